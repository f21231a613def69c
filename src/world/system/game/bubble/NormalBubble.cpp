/*
 * Builds a coloured ball in layers on _view: its table picture, an armature in _defaultAni that
 * plays the movement for _color, a sheen in _initAnimate and a light sprite. drop and _eliminate
 * thaw a frozen ball first and then hand over to the base class. A burst is let through once by
 * bursting_, and shortly afterwards it releases _defaultAni, so the methods that may run later
 * accept a null armature.
 */
#include "world/system/game/bubble/NormalBubble.h"

#include <array>
#include <string>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Value.h"
#include "platform/scene/Sprite.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/KeptEvent.h"

namespace {

constexpr const char* kArmature = "02_PuTongQiu_Animation";
constexpr const char* kSheen = "02_PuTongQiuChangTai_Animation";
constexpr std::array<std::string_view, 5> kIdle = {"Ball_Idle_Red_Animation", "Ball_Idle_Yellow_Animation",
                                                   "Ball_Idle_Blue_Animation", "Ball_Idle_Green_Animation",
                                                   "Ball_Idle_Purple_Animation"};
constexpr std::array<std::string_view, 5> kDrop = {"Ball_Drop_Red_Animation", "Ball_Drop_Yellow_Animation",
                                                   "Ball_Drop_Blue_Animation", "Ball_Drop_Green_Animation",
                                                   "Ball_Drop_Purple_Animation"};

// Skips a null armature, as _defaultAni is after a burst, and an empty name, as idleMovement and
// dropMovement return for a colour outside 1 to 5.
void playIfAny(platform::Armature* armature, std::string_view movement) {
    if (armature != nullptr && !movement.empty()) {
        armature->getAnimation()->play(movement);
    }
}

}  // namespace

std::string_view NormalBubble::idleMovement(int color) {
    // Colours count from 1 and the array from 0: colour 3 reads kIdle[2], the blue idle, while 0
    // or 6 gives an empty view instead of reading outside the array.
    return color >= 1 && color <= 5 ? kIdle[static_cast<std::size_t>(color - 1)] : std::string_view{};
}

std::string_view NormalBubble::dropMovement(int color) {
    return color >= 1 && color <= 5 ? kDrop[static_cast<std::size_t>(color - 1)] : std::string_view{};
}

void NormalBubble::init() {
    // The ball's own picture of its colour; the armature's shimmer and burst play over it.
    addTablePicture();
    _defaultAni = platform::ArmaturePool::instance().get(kArmature);
    _view->addChild(_defaultAni);
    playIfAny(_defaultAni.get(), idleMovement(_color));
    playInitAnimate();
    _light = platform::Sprite::createWithSpriteFrameName("Common_effect_sunshine.png");
    _view->addChild(_light, kLightZ, g_tag_light);
}

void NormalBubble::playInitAnimate() {
    // The sheen armature is made on the first call only; a later call plays the same one again.
    // createInitAnimate has to fill _initAnimate, which is dereferenced right after.
    if (!_initAnimate) {
        createInitAnimate();
    }
    // The handler works on the armature it is handed and captures nothing, so it does not depend
    // on the bubble's lifetime. Both end events are accepted, which covers a movement that loops
    // as well as one that ends.
    _initAnimate->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete ||
                type == platform::MovementEventType::LoopComplete) {
                armature->setOpacity(kSheenOpacity);
            }
        });
    _initAnimate->getAnimation()->play(kSheen);
}

void NormalBubble::drop(std::optional<platform::Vec2> impulse) {
    if (_isfreeze) {
        breakIce();
    }
    Bubble::drop(impulse);
    playIfAny(_defaultAni.get(), dropMovement(_color));
}

void NormalBubble::_eliminate() {
    // A burst runs once: what the vine system does on a core's end may come back here for this bubble.
    if (bursting_) {
        return;
    }
    // Set before tellCoreBurst, because that call may lead back into this method; with the two
    // lines swapped, the nested call would pass the check above and burst the ball a second time.
    bursting_ = true;
    tellCoreBurst();
    if (!_defaultAni) {
        return;
    }
    resetAssistant();
    if (_isfreeze) {
        breakIce();
    }
    Bubble::_eliminate();
    if (_image) {
        _image->setVisible(false);
    }
    // The armature stays for another 0.03 after the burst starts. Resetting the pointer along with
    // the removal is what makes playIfAny, pauseAni and resumeAni skip it from then on.
    runLater(*_view, kIdleRemoveDelay, [](Bubble& bubble) {
        auto& self = static_cast<NormalBubble&>(bubble);
        if (self._defaultAni) {
            self._defaultAni->removeFromParent();
            self._defaultAni.reset();
        }
    });
    if (g_gi != nullptr && g_gi->eventCenter) {
        // One event object serves every NormalBubble, so the callback writes the bursting bubble
        // into it at each send.
        static KeptEvent eliminated(g_name_event_scene_eliminate_bubble);
        eliminated.send(*g_gi->eventCenter, [this](platform::Value& e) {
            e.set("bubble", platform::RefPtr<platform::Ref>(this));
        });
    }
}

void NormalBubble::changeColor(int color) {
    // The colour has to change first: readTableRow looks up the row by type and colour, and the
    // picture added below follows from it.
    _color = color;
    readTableRow();
    // The picture is replaced only where there is one; a ball without a picture does not gain one
    // by being recoloured.
    if (_image) {
        _image->removeFromParent();
        _image.reset();
        addPicture();
    }
    playIfAny(_defaultAni.get(), idleMovement(color));
}

void NormalBubble::playAssitant() {
    playAssistantAnimate(_defaultAni.get());
}

void NormalBubble::resetAssistant() {
    resetAssistantAnimate(_defaultAni.get());
}

void NormalBubble::pauseAni() {
    Bubble::pauseAni();
    for (platform::Armature* armature : {_defaultAni.get(), _initAnimate.get()}) {
        if (armature != nullptr) {
            armature->getAnimation()->pause();
        }
    }
}

void NormalBubble::resumeAni() {
    Bubble::resumeAni();
    for (platform::Armature* armature : {_defaultAni.get(), _initAnimate.get()}) {
        if (armature != nullptr) {
            armature->getAnimation()->resume();
        }
    }
}
