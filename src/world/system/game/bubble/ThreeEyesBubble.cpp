/*
 * Moves the eyes through a cycle of movements: trigger plays the opening for _eyeNumber, and the
 * end of that movement makes onAnimationOver choose the next idle. This code resets _eyeNumber in
 * init and otherwise only reads it, so the caller must set it before trigger. Since a newly
 * started movement would run even on a paused bubble, holdIfPaused applies the pause again
 * afterwards.
 */
#include "world/system/game/bubble/ThreeEyesBubble.h"

#include <array>

#include "world/system/game/bubble/KindArt.h"

namespace {

constexpr const char* kArmature = "Element_TristateBall_Animation";
constexpr std::array<const char*, 3> kOpen = {
    "Tristate_State01_Open_Animation", "Tristate_State02_Open_Animation", "Tristate_State03_Open_Animation"};
constexpr std::array<const char*, 3> kIdle = {"Tristate_State01_Normal_Animation",
                                              "Tristate_State02_Normal_Animation",
                                              "Tristate_State03_Normal_Animation"};
constexpr float kPauseCheck = 0.1f;
constexpr int kAchievement = 14;

void holdIfPaused(Bubble& bubble) {
    if (bubble._ispauseani && bubble._ani) {
        bubble._ani->setScale(kindart::kPausedScale);
        bubble._ani->getAnimation()->pause();
    }
}

}  // namespace

void ThreeEyesBubble::init() {
    addTablePicture();
    _eyeNumber = 0;
    _ani = kindart::armatureIn(*_view, kArmature);
    // The bubble owns _ani and _ani keeps the handler, so a strong reference here would form a
    // cycle that never frees either. The weak one yields null once the bubble is gone, and the
    // event is then ignored.
    platform::WeakRef<ThreeEyesBubble> self(this);
    _ani->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature* armature, platform::MovementEventType type, const std::string& movement) {
            if (ThreeEyesBubble* owner = self.get()) {
                owner->onAnimationOver(armature, type, movement);
            }
        });
    kindart::play(_ani.get(), kIdle[0]);
    _isvortexeliminate = false;
    _justbreakice = false;
    // Looks at the pause flag 0.1 after the idle has started, so a pause set in the meantime still
    // freezes the armature.
    runLater(*_view, kPauseCheck, [](Bubble& bubble) { holdIfPaused(bubble); });
}

void ThreeEyesBubble::trigger() {
    // The range check guards the array index: eye 2 plays kOpen[1], while 0, meaning no eye yet,
    // or a value above 3 plays nothing.
    if (_eyeNumber >= 1 && _eyeNumber <= 3) {
        kindart::play(_ani.get(), kOpen[static_cast<std::size_t>(_eyeNumber - 1)]);
    }
}

void ThreeEyesBubble::onAnimationOver(platform::Armature*, platform::MovementEventType type,
                                      const std::string& movement) {
    if (type != platform::MovementEventType::Complete) {
        return;
    }
    // Finishing the opening of eye 2 matches i = 1, so state becomes 2 and kIdle[2], the idle of
    // state 3, follows. Any movement not found in kOpen leaves 0 and leads to kIdle[0].
    std::size_t state = 0;
    for (std::size_t i = 0; i < kOpen.size(); ++i) {
        if (movement == kOpen[i]) {
            state = i + 1;
        }
    }
    // After eye 1 the bubble idles in state 2, after eye 2 in state 3, after eye 3 in state 1 again.
    state = state % 3;
    kindart::play(_ani.get(), kIdle[state]);
    holdIfPaused(*this);
}

void ThreeEyesBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    // The handler goes before the falling movement starts; otherwise the end of that movement
    // would put the falling ball back into an idle.
    _ani->getAnimation()->setMovementEventCallFunc(nullptr);
    kindart::play(_ani.get(), "Tristate_Drop_Animation");
    _ani->getAnimation()->stop();
    kindart::addGlow(*this);
    Bubble::drop(impulse);
    kindart::book(*this, kAchievement);
}

void ThreeEyesBubble::_eliminate() {
    kindart::thaw(*this);
    kindart::stopAndHide(_ani.get());
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
    kindart::sendEliminated(*this);
}

void ThreeEyesBubble::pauseAni() {
    Bubble::pauseAni();
}

void ThreeEyesBubble::resumeAni() {
    Bubble::resumeAni();
    // Raised on every resume; within this class only init lowers it again.
    _justbreakice = true;
    _ani->getAnimation()->resume();
    _ani->setScale(1.0f);
}
