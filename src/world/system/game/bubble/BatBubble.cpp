/*
 * Runs the bat's idle, hit and burst on one armature and announces its flight. _eliminate hides
 * the bat, runs the base elimination, reports it and, unless _isvortexeliminate is set, dispatches
 * an event with the start and end points of the flight. Movement names are built from the bat's
 * colour whenever one is needed.
 */
#include "world/system/game/bubble/BatBubble.h"

#include <string>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Value.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/BattleView.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "02_bat_Animation";
// A bat that bursts at (200, 500) flies towards (1200, 600).
constexpr platform::Vec2 kFlightOffset{1000, 100};
constexpr int kAchievement = 15;

platform::Value pointValue(platform::Vec2 p) {
    return platform::Value::record({{"x", p.x}, {"y", p.y}});
}

}  // namespace

void BatBubble::init() {
    addTablePicture();
    isiceeliminate = false;
    _fly = false;
    _initAnim = kindart::armatureIn(*_view, kArmature);
    kindart::play(_initAnim.get(), movement("Normal"));
    // The freeze is checked only after a random wait of up to 2 s, so bats that start frozen can
    // stop in different poses of their idle.
    const auto delay = static_cast<float>(platform::Random::shared().nextInt(0, 2));
    runLater(*_view, delay, [](Bubble& bubble) {
        auto& self = static_cast<BatBubble&>(bubble);
        if (self._isfreeze) {
            self._initAnim->getAnimation()->pause();
        }
    });
}

void BatBubble::_eliminate() {
    kindart::thaw(*this);
    resetAssistant();
    kindart::stopAndHide(_initAnim.get());
    const BattleView* scene = _scene.get();
    // Read before Bubble::_eliminate, while the view still stands in its cell.
    const platform::Vec2 srcPos =
        kindart::positionIn(scene != nullptr ? scene->boardLayer() : nullptr, *this);
    const platform::Vec2 dstPos{srcPos.x + kFlightOffset.x, srcPos.y + kFlightOffset.y};
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
    kindart::sendEliminated(*this);
    if (!_isvortexeliminate && g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", g_name_event_scene_batfly},
                                                                  {"srcPos", pointValue(srcPos)},
                                                                  {"dstPos", pointValue(dstPos)}}));
    }
    AudioUtil.playEffect(g_name_music_element_batflapping_fly);
    if (!isiceeliminate) {
        kindart::book(*this, kAchievement);
    }
}

// With the colour word Blue, "Hit" gives "02_BatHit_Blue_Animation".
std::string BatBubble::movement(std::string_view kind) const {
    return "02_Bat" + std::string(kind) + "_" + std::string(kindart::colourWord(_color, _colorName)) +
           "_Animation";
}

void BatBubble::playHit() {
    if (!_initAnim || _initAnim->isEmpty()) {
        return;
    }
    const std::string hit = movement("Hit");
    platform::logf(platform::LogLevel::Debug, "battle: the bat at ({}, {}) flinches beside a landing", _row,
                   _col);
    // Weak, because the bat owns the armature that stores this handler and a strong reference
    // would close a cycle.
    platform::WeakRef<BatBubble> self(this);
    _initAnim->getAnimation()->setMovementEventCallFunc(
        [self, hit](platform::Armature* armature, platform::MovementEventType type, const std::string& id) {
            const BatBubble* bat = self.get();
            // The name is compared so that the end of another movement does not restart the idle.
            if (type == platform::MovementEventType::Complete && id == hit && bat != nullptr) {
                armature->getAnimation()->play(bat->movement("Normal"));
            }
        });
    // Played once without looping, so that it completes and the handler can bring back the idle.
    _initAnim->getAnimation()->play(hit, -1, 0);
}

void BatBubble::playAssitant() {
    playAssistantAnimate(_initAnim.get());
}

void BatBubble::resetAssistant() {
    resetAssistantAnimate(_initAnim.get());
}

void BatBubble::pauseAni() {
    Bubble::pauseAni();
    _initAnim->setScale(kindart::kPausedScale);
    _initAnim->getAnimation()->pause();
}

void BatBubble::resumeAni() {
    Bubble::resumeAni();
    // Returns to a fixed 1 and not to a remembered scale, so any other scale given to the armature
    // is lost by a pause.
    _initAnim->setScale(1.0f);
    _initAnim->getAnimation()->resume();
}
