#pragma once
// The search over the board for one flight step: which bubble the ball touches first and where its
// centre stands then, whether the step reached the top row without touching anything or fell below the
// launcher, and the screen position of the landing cell. The scene's per-frame hit test and the extended
// aiming line use it.
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/BulletPosLogic.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class BattleView;
class Bubble;
class MapData;
class SegmentHitLogic;

class hitTestLogic {
  public:
    // The contact distance: twice the bubble radius.
    static constexpr double kHitDistance = 60;
    // The board's outer edges for the top-row test, and its column divisor (98, not the pitch 95).
    static constexpr double kBoardLeftEdge = 17.5;
    static constexpr double kTopRowDivisor = 98;

    // One step: its ends (screen coordinates) and the directions at them.
    struct StepArgs {
        platform::Vec2 _lastPos;
        platform::Vec2 _currentPos;
        double _lastRadian = 0;
        double _currentRadian = 0;
        // Any shot with the flight's two ends (the bullet), so the hit test needs no bullet header.
        template <class Shot>
        static StepArgs of(const Shot& bullet) {
            return {bullet._lastPos, bullet._currentPos, bullet._lastRadian, bullet._currentRadian};
        }
    };
    struct HitResult {
        // 1 or 2 for the line of the touch (2: beyond the wall); none when nothing was touched.
        std::optional<int> lineIndex;
        platform::RefPtr<Bubble> bubble;
        std::optional<platform::Vec2> contact;
        std::optional<platform::Vec2> visualContact;
    };
    struct LimitResult {
        bool reachedTop = false;
        bool fellBelow = false;
        // The top-row cell and its screen position.
        std::optional<MapPos> cell;
        std::optional<platform::Vec2> position;
    };

    // Binds the board and the scene whose layers convert positions; `bottom` becomes the launcher's
    // height in the board layer.
    void init(MapData* mapdata, BattleView* scene);

    // The first bubble the step touches, or none. Candidates are the given bubbles, or the bubbles of
    // the rows the step crosses plus a margin that lie in its contact band; flying bats are passed over.
    HitResult caculateHitPoint(const StepArgs& args, const platform::Node* parent,
                               const std::vector<platform::RefPtr<Bubble>>* candidates = nullptr) const;
    // Every bubble the step touches, nearest to its start first (the fire ball burns them all).
    std::vector<platform::RefPtr<Bubble>> collectHits(const StepArgs& args,
                                                      const platform::Node* parent) const;
    // Outside the release type: whether the step's end reached row 1's height, with the row-1 cell it
    // crosses; otherwise whether it fell below the launcher.
    LimitResult isHitLimitRow(const StepArgs& args, const platform::Node* parent) const;
    // The screen position and cell where a bullet at bulletPos touching the bubble settles; none when
    // no neighbour is free.
    struct Landing {
        MapPos cell;
        platform::Vec2 position;
    };
    std::optional<Landing> getBulletPos(const Bubble& bubble, platform::Vec2 bulletPos) const;

    // The screen centre of a cell (through the board layer, or the wheel node in the release type).
    platform::Vec2 worldPositionAt(int row, int col) const;

    // The hit test's candidates: a bubble, its centre and its squared distance from the step's start.
    struct Candidate {
        platform::RefPtr<Bubble> bubble;
        platform::Vec2 tempPos;
        double tempDist = 0;
    };
    mutable std::vector<Candidate> candidates_;  // working space, empty between calls

  private:
    // Fills candidates_ with the given bubbles, or those of the rows the step crosses plus a margin that
    // lie in its contact band.
    void gatherCandidates(const StepArgs& args, SegmentHitLogic& segment,
                          const std::vector<platform::RefPtr<Bubble>>* candidates) const;

  public:
    BoardHandle _mapdata;
    platform::WeakRef<BattleView> _scene;
    double bottom = 0;
    BulletPosLogic _bulletPosLogic;
};
