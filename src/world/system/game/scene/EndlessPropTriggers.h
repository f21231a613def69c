#pragma once
// The props of endless mode, which act on the scrolling board rather than on one bubble: the time stop
// (168), the rebound (167) and the shield (166) hold or move the board; the impact rush (165) sends the
// board down fast through a clearing line at the start of a run; the meteor shower (169) strikes three
// bubbles low on the board. One set per endless battle, held by its scene.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioBackend.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class EndlessModeScene;
class MapData;

// Prop 168: the board stands still for 7 s of scroll time, with its animation.
class PauseTrigger {
  public:
    static constexpr int kPropId = PropId::Pause;
    explicit PauseTrigger(EndlessModeScene& scene) : scene_(scene) {}
    void trigger();
    void playPauseAni();
    // The scene's pause and resume reach the running animation.
    void pauseAni();
    void resumeAni();
    void exitScene();

    platform::RefPtr<platform::Node> _pauseview;
    platform::RefPtr<platform::Armature> _pauseani;

  private:
    EndlessModeScene& scene_;
};

// Prop 167: the board is pushed back up by up to 6 rows in 1 s, never above 1 row shown.
class RebindTrigger {
  public:
    static constexpr int kPropId = PropId::Rebind;
    static constexpr double kRows = 6;
    static constexpr float kMoveTime = 1;
    explicit RebindTrigger(EndlessModeScene& scene) : scene_(scene) {}
    // The rise in pixels for `d` rows shown: 6 rows from 7 rows shown, else down to 1 row shown.
    static double distanceFor(double d);
    void trigger();
    void playRebindAni();
    // Where the last animation was placed.
    platform::Vec2 lastAniPosition;

  private:
    EndlessModeScene& scene_;
};

// Prop 166: a dome at the death line from the start; once, the run's death becomes a move of the board back
// to 3.5 rows shown.
class ShieldTrigger {
  public:
    static constexpr int kPropId = PropId::Shield;
    static constexpr double kDisplayRow = 3.5;
    static constexpr int endRow = 12;
    explicit ShieldTrigger(EndlessModeScene& scene) : scene_(scene) {}
    static void initUseCount();
    static void updateUseCount(int useCount);
    // The dome, then the next opening of the pre-game sequence.
    void effect();
    // Uses the shield: the board back to `displayRow` rows shown, then stop.
    void trigger(double displayRow);
    void stop();
    void exitScene();

    platform::RefPtr<platform::Node> _view;
    platform::RefPtr<platform::Armature> _ani;
    bool _running = false;

  private:
    EndlessModeScene& scene_;
};

// Prop 165: at the run's start the board rushes down at 20 times its speed, and a curved line in the upper
// playfield eats every clearable bubble crossing it, for 50 board rows or until it eats the boss.
class ImpactTrigger {
  public:
    static constexpr int kPropId = PropId::Impact;
    static constexpr int kRows = 50;
    static constexpr double startRow = 6.0;
    static constexpr int kAniStartRow = 12;
    // The clearing line lies a·dx² below its apex: 2 row pitches lower at 5.5 column pitches.
    static double curvature();
    explicit ImpactTrigger(EndlessModeScene& scene) : scene_(scene) {}
    void startEffect();
    // Charges rows to the budget; returns the rows charged. The last charge ends the rush.
    int updateUseCount(int useCount);
    // One frame of the rush.
    void trigger();
    void stop();
    void pass();
    void exitScene();
    // Rows to charge when the lowest unpaid row's centre lies at world height y.
    static int rowsToCharge(double y, double limitY);
    // Whether a bubble at world point p is past the line of apex (centreX, limitY).
    static bool pastLine(platform::Vec2 p, double centreX, double limitY);

    bool _isRunning = false;
    platform::audio::EffectHandle _musicEffect = 0;
    platform::RefPtr<platform::Node> _view;
    platform::RefPtr<platform::Armature> _ani;
    double _center = 0;
    double _limitY = 0;
    std::optional<int> _lastCleanRow;
    int eaten = 0;

  private:
    void removeAni();
    EndlessModeScene& scene_;
};

// Prop 169: three meteors half a second apart, each striking a bubble low on the board and its neighbours.
class MeteorTrigger {
  public:
    static constexpr int kPropId = PropId::Meteor;
    static constexpr int kMeteors = 3;
    static constexpr float kInterval = 0.5f;
    static constexpr float kStrikeDelay = 0.4f;
    explicit MeteorTrigger(EndlessModeScene& scene) : scene_(scene) {}
    // Bubbles a meteor may strike or take along.
    static bool eligible(const Bubble& bubble);
    void trigger();
    // A target among the visible rows, the lowest-rightmost most likely; null when none.
    platform::RefPtr<Bubble> getAChooseBubble(MapData& mapdata);
    // The eligible neighbours of the target, reserved.
    std::vector<platform::RefPtr<Bubble>> getNeiborTarget(const Bubble& target, MapData& mapdata);
    void exitScene();

    platform::audio::EffectHandle _meteorAudio = 0;
    bool running = false;
    // The cells struck, in order (for the log and the tests).
    std::vector<MapPos> struck;

  private:
    void strike(int meteor, platform::WeakRef<Bubble> target);
    void finish();
    EndlessModeScene& scene_;
    platform::RefPtr<platform::Node> view_;
    platform::RefPtr<platform::Armature> ani_;
    int turnsDone_ = 0;
};

class EndlessProps {
  public:
    explicit EndlessProps(EndlessModeScene& scene)
        : pause(scene), rebind(scene), shield(scene), impact(scene), meteor(scene) {}
    void exitScene();

    PauseTrigger pause;
    RebindTrigger rebind;
    ShieldTrigger shield;
    ImpactTrigger impact;
    MeteorTrigger meteor;
};
