/*
 * Plays one armature on a panel and swaps its movements on combo events. init registers the
 * listener and hangs the armature in a container of its own; a combo event reaches dealCombo,
 * which picks a movement for play. When a movement ends, the callback set in init returns to the
 * idle, so no caller has to. The armature is held weakly: once its panel is destroyed, play does
 * nothing.
 */
#include "world/system/game/effect/PetAnimate.h"

#include <string>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"

namespace {

constexpr const char* kListenerTag = "PetAnimate";

}  // namespace

void PetAnimateModule::init(platform::Node* panel) {
    // Runs before the null check, so the listener is bound even without a panel; the reset below
    // then leaves play without a target.
    listen();
    armature_.reset();
    if (panel == nullptr) {
        return;
    }
    auto container = platform::Node::create();
    panel->addChild(container);
    platform::RefPtr<platform::Armature> pet = platform::ArmaturePool::instance().get(kArmature);
    const platform::Size size = panel->getContentSize();
    pet->setPosition(size.width * kAtWidth, size.height * kAtHeight);
    container->addChild(pet);
    armature_ = platform::WeakRef<platform::Armature>(pet.get());
    platform::WeakRef<platform::Node> holder(container.get());
    pet->getAnimation()->setMovementEventCallFunc(
        [holder](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            platform::Node* box = holder.get();
            if (type == platform::MovementEventType::Start || box == nullptr) {
                return;
            }
            // The end of the idle itself also arrives here, so the idle starts again after each
            // pass. The pause runs on the container, and the weak reference covers an armature
            // destroyed meanwhile.
            armature->getAnimation()->stop();
            platform::WeakRef<platform::Armature> seen(armature);
            box->runAction(platform::Sequence::create(platform::DelayTime::create(kIdleAgain),
                                                      platform::CallFunc::create([seen] {
                                                          if (platform::Armature* again = seen.get()) {
                                                              again->getAnimation()->play(kIdle);
                                                          }
                                                      })));
        });
    play(kIdle);
}

void PetAnimateModule::listen() {
    EventProtocol* centre = listeners_.rebind();
    if (centre == nullptr) {
        return;
    }
    listeners_.add(
        *centre, g_name_event_data_combol,
        [this](const platform::Value& e) { dealCombo(static_cast<int>(e.get("value").asInt())); },
        kListenerTag);
}

void PetAnimateModule::play(const std::string& movement) {
    if (platform::Armature* pet = armature_.get()) {
        pet->getAnimation()->play(movement);
    }
}

void PetAnimateModule::dealCombo(int combo) {
    // The win is tested first, so a combo of 6 on a won stage celebrates instead of jumping.
    if (stageWon && stageWon()) {
        play("Pet_GameEnd_Animation");
    } else if (combo == kJumpCombo) {
        play("Pet_Combo5Hit_Animation");
    } else {
        play(kIdle);
    }
}

PetAnimateModule::~PetAnimateModule() = default;

void PetAnimateModule::clear() {
    listeners_.clear();
}
