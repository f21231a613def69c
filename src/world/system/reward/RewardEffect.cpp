/*
 * Finds an armature that has the wanted movement, puts it under a parent node, plays it and takes
 * it away again. The two public functions differ only in where they look for the armature; run
 * does the rest, also when none was found. The callbacks hold the effect and its parent weakly, so
 * either may go while the effect plays.
 */
#include "world/system/reward/RewardEffect.h"

#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureData.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/scene/Actions.h"
#include "resList.h"

namespace rewardEffect {

namespace {

// Armature `name` of manifest `file` when it has `movement` (the file loaded on first use); else null.
platform::RefPtr<platform::Armature> armatureWith(std::string_view file, const std::string& name,
                                                  const std::string& movement) {
    // The manifest is registered before create, which builds the armature by its name alone.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(std::string(file));
    platform::RefPtr<platform::Armature> armature = platform::Armature::create(name);
    // run waits for the movement's Complete event, so an armature without the movement is turned
    // away here and run takes its path for a null effect.
    if (armature && armature->getAnimation()->getAnimationData()->find(movement) != nullptr) {
        return armature;
    }
    return nullptr;
}

void run(platform::Node* parent, platform::RefPtr<platform::Armature> effect, const std::string& movement,
         platform::Vec2 at, float scale, int z, std::function<void()> done);

// The wait is an action of `parent`, so when the node goes the action goes too and is not called.
void later(platform::Node* parent, float delay, std::function<void()> action) {
    parent->runAction(platform::Sequence::create(platform::DelayTime::create(delay),
                                                 platform::CallFunc::create(std::move(action))));
}

}  // namespace

void playOnce(platform::Node* parent, const std::string& movement, platform::Vec2 at, float scale, int z,
              std::function<void()> done) {
    if (parent == nullptr) {
        return;
    }
    platform::RefPtr<platform::Armature> effect =
        armatureWith(g_name_animation_Common_UI_Animation, "Common_UI_Animation", movement);
    // The second file is loaded only when the first does not have the movement.
    if (!effect) {
        effect = armatureWith(g_name_animation_Common_UI2_Animation, "Common_UI2_Animation", movement);
    }
    run(parent, std::move(effect), movement, at, scale, z, std::move(done));
}

void playArmatureOnce(platform::Node* parent, const std::string& file, const std::string& armature,
                      const std::string& movement, platform::Vec2 at, float scale, int z,
                      std::function<void()> done) {
    if (parent == nullptr) {
        return;
    }
    run(parent, armatureWith(file, armature, movement), movement, at, scale, z, std::move(done));
}

namespace {

void run(platform::Node* parent, platform::RefPtr<platform::Armature> effect, const std::string& movement,
         platform::Vec2 at, float scale, int z, std::function<void()> done) {
    if (!effect) {
        // A delay of 0 rather than a direct call: `done` does not run inside the caller's own
        // call, whether or not there is an effect.
        later(parent, 0, [done] {
            if (done) {
                done();
            }
        });
        return;
    }
    effect->setPosition(at);
    effect->setScale(scale);
    parent->addChild(effect, z);
    // This callback is stored in the effect's own animation, so a strong reference to the effect
    // would make it keep itself alive.
    platform::WeakRef<platform::Node> self(effect.get());
    platform::WeakRef<platform::Node> owner(parent);
    effect->getAnimation()->setMovementEventCallFunc([self, owner, done](platform::Armature* armature,
                                                                         platform::MovementEventType type,
                                                                         const std::string&) {
        if (type != platform::MovementEventType::Complete) {
            return;
        }
        armature->getAnimation()->stop();
        platform::Node* host = owner.get();
        if (host == nullptr) {
            return;
        }
        // Removal waits for a later action of the parent, because removing the armature here could
        // destroy it while its own callback still runs. If something else has removed it by then,
        // `done` still runs.
        later(host, kRemoveDelay, [self, done] {
            if (platform::Node* node = self.get()) {
                node->removeFromParent();
            }
            if (done) {
                done();
            }
        });
    });
    // Played after the callback is set, so that Complete is not missed; the last argument, 0, asks
    // for no loop.
    effect->getAnimation()->play(movement, -1, 0);
}

}  // namespace

}  // namespace rewardEffect
