/*
 * Plays the moods of a ghost and its two closing movements. A trigger picks the movement from the
 * progress, which sets the pose, and from whether something was eliminated, which sets the mood.
 * The closing movements share a helper that reports completion through a callback, so a caller can
 * wait for them before going on.
 */
#include "world/system/game/bubble/Ghost.h"

#include <string>
#include <utility>

#include "platform/anim/ArmaturePool.h"

namespace {

// Plays the movement once and runs the callback when it completes, or at once when the armature has
// nothing to play.
void playThen(platform::Armature& armature, const char* movement, std::function<void()> callback) {
    // An empty armature would never report a completion, and a caller waiting for the callback
    // would be stuck, so it is run directly. An empty callback is allowed on both paths.
    if (armature.isEmpty()) {
        if (callback) {
            callback();
        }
        return;
    }
    // The handler is in place before the movement starts, so its completion cannot be missed.
    armature.getAnimation()->setMovementEventCallFunc(
        [callback = std::move(callback)](platform::Armature*, platform::MovementEventType type,
                                         const std::string&) {
            if (type == platform::MovementEventType::Complete && callback) {
                callback();
            }
        });
    armature.getAnimation()->play(movement, -1, 0);
}

}  // namespace

// Any emotion other than HAPPY takes the second pair. The views point at string literals, so they
// stay valid after the return.
std::string_view Ghost::GhostAnimate(GhostEmotion emotion, GhostState state) {
    if (emotion == GhostEmotion::HAPPY) {
        return state == GhostState::NORMAL ? "02_XiaoYouLingGaoXing01_Animation"
                                           : "02_XiaoYouLingGaoXing02_Animation";
    }
    return state == GhostState::NORMAL ? "02_XiaoYouLingJuSang01_Animation"
                                       : "02_XiaoYouLingJuSang02_Animation";
}

void Ghost::init() {
    _ghostState = GhostState::NORMAL;
    addPicture();
    _ghostAni = platform::ArmaturePool::instance().get(kArmature);
    _view->addChild(_ghostAni);
    _ghostAni->getAnimation()->play(std::string(GhostAnimate(GhostEmotion::DEPRESSED, GhostState::NORMAL)));
}

void Ghost::trigger(int currentProgress, bool hasEliminate) {
    // The threshold itself already counts as the second pose. For example, reaching it exactly
    // with an elimination plays 02_XiaoYouLingGaoXing02_Animation, and without one
    // 02_XiaoYouLingJuSang02_Animation.
    const GhostState state = currentProgress >= kSecondPoseProgress ? GhostState::IKUIKU : GhostState::NORMAL;
    const GhostEmotion emotion = hasEliminate ? GhostEmotion::HAPPY : GhostEmotion::DEPRESSED;
    _ghostAni->getAnimation()->play(std::string(GhostAnimate(emotion, state)));
    _ghostState = state;
}

void Ghost::playFinalAnimate(std::function<void()> callback) {
    // The body leaves the physics world before the movement starts, so nothing collides with the
    // ghost while it flies away.
    if (_physicsBody) {
        _physicsBody->removeFromWorld();
    }
    _ghostAni->getAnimation()->stop();
    playThen(*_ghostAni, kFlyAway, std::move(callback));
}

void Ghost::playFinalHitAnimate(std::function<void()> callback) {
    // The hit is a second armature added to the same view; the ghost's own armature is neither
    // stopped nor replaced by it.
    _finalHitAnim = platform::ArmaturePool::instance().get(kFinalHitArmature);
    _view->addChild(_finalHitAnim);
    playThen(*_finalHitAnim, kFinalHit, std::move(callback));
}
