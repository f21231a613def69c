#pragma once
// The ghost of a release stage (type 18), in the centre cell of the turning board. It only shows how the
// player is doing: pleased or downcast after each shot, in a second pose once four of its six neighbour
// cells are free, and it flies away when the stage is won.
#include <functional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class Ghost : public Bubble {
  public:
    enum class GhostEmotion { HAPPY = 1, DEPRESSED = 2 };
    enum class GhostState { NORMAL = 1, IKUIKU = 2 };

    static constexpr const char* kArmature = "02_XiaoYouLing_Animation";
    static constexpr const char* kFinalHitArmature = "Mode_Common_Animation";
    static constexpr const char* kFlyAway = "02_XiaoYouLingFeiZou_Animation";
    static constexpr const char* kFinalHit = "Mode_TopClear_Point_Animation";
    // From this progress on the ghost takes its second pose.
    static constexpr int kSecondPoseProgress = 4;

    // The movement of an emotion in a pose.
    static std::string_view GhostAnimate(GhostEmotion emotion, GhostState state);

    static platform::RefPtr<Ghost> create(int type, int color) { return createKind<Ghost>(type, color); }
    using Bubble::Bubble;
    std::string_view className() const override { return "Ghost"; }

    // The picture and the armature join the view, downcast in the first pose.
    void init();
    using Bubble::trigger;
    // After a shot: the pose from the progress (free cells around the ghost), the emotion from whether
    // the shot eliminated anything.
    void trigger(int currentProgress, bool hasEliminate);
    // The fly-away at the win; the callback runs when it has played (at once without the ghost's art).
    void playFinalAnimate(std::function<void()> callback);
    // The last-hit mark over the ghost; the callback runs when it has played.
    void playFinalHitAnimate(std::function<void()> callback);

    GhostState _ghostState = GhostState::NORMAL;
    platform::RefPtr<platform::Armature> _ghostAni;
    platform::RefPtr<platform::Armature> _finalHitAnim;
};
