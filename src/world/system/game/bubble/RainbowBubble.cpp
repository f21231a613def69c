/*
 * Layers two armatures of the same art on _view, an idle in _ani1 and a sparkle in _ani2.
 * _eliminate stops both, takes the physics body out of its world and reuses _ani1 for the burst,
 * whose end event removes the whole view through removeViewSoon.
 */
#include "world/system/game/bubble/RainbowBubble.h"

#include <string>

#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "02_CaiHong_Animation";
constexpr const char* kBurst = "02_CaiHongXiaoChu_Animation";
constexpr float kViewRemoveDelay = 0.05f;

void removeViewSoon(platform::Armature& armature) {
    armature.getAnimation()->stop();
    // The parent is the bubble's _view, so removing it takes both armatures along. The delay of
    // 0.05 keeps the view in place until the movement callback that called this has returned.
    if (platform::Node* view = armature.getParent()) {
        view->runAction(platform::Sequence::create(platform::DelayTime::create(kViewRemoveDelay),
                                                   platform::RemoveSelf::create()));
    }
}

}  // namespace

void RainbowBubble::init() {
    auto& pool = platform::ArmaturePool::instance();
    _ani1 = pool.get(kArmature);
    _ani2 = pool.get(kArmature);
    _view->addChild(_ani1);
    _view->addChild(_ani2);
    _ani1->getAnimation()->play("02_CaiHongChangTai_Animation");
    _ani2->getAnimation()->play("02_QiuShanGuang_Animation");
}

void RainbowBubble::_eliminate() {
    AudioUtil.playEffect(g_name_music_item_colorchange);
    _ani1->getAnimation()->stop();
    _ani2->getAnimation()->stop();
    _ani2->setVisible(false);
    if (_physicsBody) {
        _physicsBody->removeFromWorld();
    }
    // An empty armature has no burst whose end could trigger the removal, so the view's removal is
    // booked at once.
    if (_ani1->isEmpty()) {
        removeViewSoon(*_ani1);
        return;
    }
    _ani1->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* armature, platform::MovementEventType type, const std::string& name) {
            // The name is compared as well, so the end of another movement on this armature cannot
            // remove the view.
            if (type == platform::MovementEventType::Complete && name == kBurst) {
                removeViewSoon(*armature);
            }
        });
    _ani1->getAnimation()->play(kBurst, -1, 0);
}
