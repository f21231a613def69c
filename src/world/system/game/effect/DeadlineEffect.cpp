/*
 * Builds a hidden line once per init() and then shows, hides or re-times it from playAni(). The
 * module keeps weak handles, so the scene decides how long the line lives and playAni() does
 * nothing once it is gone.
 */
#include "world/system/game/effect/DeadlineEffect.h"

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmaturePool.h"
#include "world/system/game/logic/SceneEffect.h"

void DeadlineEffectModule::init(double verticalDistance) {
    auto container = platform::Node::create();
    // A row pitch of 90 puts the line at 1750 - 12 * 90 = 670.
    container->setPosition(kX, static_cast<float>(kTopLimit - kRowsBelowTop * verticalDistance));
    platform::RefPtr<platform::Armature> line = platform::ArmaturePool::instance().get(kArmature);
    container->addChild(line);
    container->setVisible(false);
    container_ = platform::WeakRef<platform::Node>(container.get());
    armature_ = platform::WeakRef<platform::Armature>(line.get());
    sceneEffect::add(container, kZOrder, SceneLayerID.DISPLAY_LAYER);
}

void DeadlineEffectModule::playAni(int state) {
    platform::Node* container = container_.get();
    platform::Armature* line = armature_.get();
    if (container == nullptr || line == nullptr) {
        return;
    }
    if (state < kFirstShownState || state > static_cast<int>(kSpeedTable.size())) {
        container->setVisible(false);
        line->getAnimation()->stop();
        return;
    }
    container->setVisible(true);
    line->getAnimation()->play(kMovement);
    // The table starts at state 1, so state 2 reads index 1; the range test above keeps the index
    // inside it.
    line->getAnimation()->setSpeedScale(kSpeedTable[static_cast<std::size_t>(state - 1)]);
}
