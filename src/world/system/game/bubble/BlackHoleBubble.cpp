/*
 * Animates the black hole and turns a loss of support into a burst. drop calls eliminate and skips
 * the base fall; _eliminate reports and books at once, while the view waits, shrinks and gives way
 * to a dispel effect.
 */
#include "world/system/game/bubble/BlackHoleBubble.h"

#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/BattleView.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "Element_BlackHole_Animation";
constexpr const char* kDispel = "02_BlackHole_dispel_Animation";
constexpr float kPulseHalf = 0.25f;
constexpr float kBurstWait = 0.5f;
constexpr float kShrink = 0.5f;
constexpr int kDispelZ = 1002;
constexpr int kAchievement = 9;

}  // namespace

void BlackHoleBubble::init() {
    addTablePicture();
    _counter = 0;
    initAni();
    _isvortexeliminate = false;
}

void BlackHoleBubble::initAni() {
    _ani = kindart::armature(kArmature);
    _ani->setScaleX(-1);
    _view->addChild(_ani);
    kindart::play(_ani.get(), "02_BlackHoleChangTai01_Animation");
}

void BlackHoleBubble::trigger() {
    _view->stopActionByTag(kPulseTag);
    // ScaleBy multiplies the current scale, so a pulse cut off halfway would distort the next one.
    // A full pulse ends at 1 x 1.2 x 0.8 = 0.96, which this also resets.
    _view->setScale(1);
    platform::RefPtr<platform::Action> pulse = platform::Sequence::create(
        platform::ScaleBy::create(kPulseHalf, 1.2f), platform::ScaleBy::create(kPulseHalf, 0.8f));
    pulse->setTag(kPulseTag);
    _view->runAction(pulse);
}

void BlackHoleBubble::drop(std::optional<platform::Vec2>) {
    kindart::thaw(*this);
    eliminate();
}

void BlackHoleBubble::_eliminate() {
    // A second call during the burst would report and book the hole twice.
    if (bursting_) {
        return;
    }
    bursting_ = true;
    tellCoreBurst();
    kindart::thaw(*this);
    const bool silent = _isvortexeliminate;
    // Keeps the bubble alive for the second until the callback, which still needs its position and
    // view.
    platform::RefPtr<BlackHoleBubble> self(this);
    _view->runAction(platform::Sequence::create(
        platform::DelayTime::create(kBurstWait), platform::ScaleTo::create(kShrink, 0),
        platform::CallFunc::create([self, silent] {
            auto node = platform::Node::create();
            kindart::addSceneEffect(node, kDispelZ, SceneLayerID.MAP_LAYER);
            node->setPosition(kindart::positionIn(node->getParent(), *self));
            // A silent burst hides only the effect; the sound plays either way.
            node->setVisible(!silent);
            auto dispel = kindart::armatureIn(*node, kArmature);
            kindart::playThenRemove(*node, *dispel, kDispel, 0);
            if (self->_ani) {
                self->_ani->getAnimation()->stop();
            }
            self->_view->removeFromParent();
            AudioUtil.playEffect(g_name_music_element_blackhole_boom);
        })));
    kindart::sendEliminated(*this);
    kindart::book(*this, kAchievement);
}
