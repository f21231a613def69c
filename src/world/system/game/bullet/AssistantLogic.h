#pragma once
// The idle aim hint's answer for one aim angle: the first bubble a straight shot at that angle reaches
// before its first wall rebound, and whether the current bullet would clear a group there (the group, so
// the launcher can make it blink), whether the next bullet would ("next": the swap arrow), or neither.
#include <set>
#include <vector>

#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"

class BattleView;
class Bubble;
class Bullet;
class MapData;

class AssistantLogic {
  public:
    static constexpr double kHitDistance = 60;

    struct Hint {
        enum class Kind { None, List, Next };
        Kind kind = Kind::None;
        // The line-clear or scream bubble alone, or the current colour's group (Kind::List).
        std::vector<platform::RefPtr<Bubble>> bubbles;
    };

    // The hint for one angle (radians counter-clockwise from +x) over the board shown in the scene (the
    // scene manager's running scene when none is given). Nothing without a board or scene, or for a
    // colourless current bullet.
    Hint run(MapData* mapdata, const Bullet* currentBullet, const Bullet* nextBullet, double radians,
             const BattleView* scene = nullptr);
    // The same-colour group around a bubble, in the order its members were reached (depth first,
    // directions 0 to 5); flying bats never join.
    std::vector<platform::RefPtr<Bubble>> getList(const platform::RefPtr<Bubble>& bubble);
    // Whether a neighbour of the bubble matches it.
    bool getNextEnable(const Bubble& bubble) const;
    // Same colour, not 0, and neither a fog bubble.
    static bool checkBallEliminate(const Bubble& ball1, const Bubble& ball2);

  private:
    BoardHandle mapdata_;
    // The bubbles already put into a group during the current call.
    std::set<const Bubble*> _checkedList;
};
