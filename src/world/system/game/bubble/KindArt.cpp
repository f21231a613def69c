/*
 * Helpers that the bubble kinds call to get armatures, play movements and finish off a bubble.
 * Armatures come from the pool once their manifest is registered; end movements go through
 * playThenRemove, which ties the removal of a node to the movement's completion. Apart from the
 * manifest map and the reused eliminate event, the functions keep no state of their own and work
 * on the bubble or armature passed in.
 */
#include "world/system/game/bubble/KindArt.h"

#include <map>
#include <memory>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Value.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/SceneEffect.h"

namespace kindart {

namespace {

// Manifest files of the kind armatures that the shared resource list does not name.
const std::map<std::string, std::string, std::less<>>& kindFiles() {
    // Built at the first call and kept, so it does not depend on the order in which other files'
    // statics are initialised.
    static const std::map<std::string, std::string, std::less<>> files = {
        {"02_XiaoHangQiu_Animation", "Battle/Animation/02_XiaoHangQiu_Animation.ExportJson"},
        {"Element_CloudBall_Animation", "Battle/Animation/Element_CloudBall_Animation.ExportJson"},
        {"Element_BlackHole_Animation", "Battle/Animation/Element_BlackHole_Animation.ExportJson"},
        {"Element_TristateBall_Animation", "Battle/Animation/Element_TristateBall_Animation.ExportJson"},
        {"02_bat_Animation", "Battle/Animation/02_bat_Animation.ExportJson"},
        {"02_XuanZhuanQiu_Animation", "Battle/Animation/02_XuanZhuanQiu_Animation.ExportJson"},
        {"Element_HoleCreate_Animation", "Battle/Animation/Element_HoleCreate_Animation.ExportJson"},
        {"02_HeiTieQiu_Animation", "Battle/Animation/02_HeiTieQiu_Animation.ExportJson"},
        {"02_BaoZhaQiu_Animation", "Battle/Animation/02_BaoZhaQiu_Animation.ExportJson"},
        {"02_ChuanRanQiu_Animation", "Battle/Animation/02_ChuanRanQiu_Animation.ExportJson"},
        {"02_ExtraLifeBall_Animation", "Battle/Animation/02_ExtraLifeBall_Animation.ExportJson"},
        {"02_BianSeQiu_Animation", "Battle/Animation/02_BianSeQiu_Animation.ExportJson"},
        {"Element_Dragon_Animation", "Battle/Animation/Element_Dragon_Animation.ExportJson"},
        {"Common_UI_Animation", "Common/Animation/Common_UI_Animation.ExportJson"},
    };
    return files;
}

}  // namespace

platform::RefPtr<platform::Armature> armature(const std::string& name) {
    auto& manager = platform::ArmatureDataManager::instance();
    // The manifest is added only while the manager has no data for the name, so later requests
    // skip it. A name that is not in the map goes straight to the pool.
    if (manager.getArmatureData(name) == nullptr) {
        if (const auto it = kindFiles().find(name); it != kindFiles().end()) {
            manager.addArmatureFileInfo(it->second);
        }
    }
    return platform::ArmaturePool::instance().get(name);
}

platform::RefPtr<platform::Armature> armatureIn(platform::Node& parent, const std::string& name) {
    auto made = armature(name);
    // The parent holds the armature as its child, and the caller gets a counted reference as well.
    parent.addChild(made);
    return made;
}

void play(platform::Armature* armature, const std::string& movement, bool once) {
    if (armature != nullptr && !armature->isEmpty()) {
        // The last argument is the loop setting: 0 plays once, -1 leaves it to the manifest. An
        // armature without art is skipped, so a caller waiting for a completion must handle that
        // case itself.
        armature->getAnimation()->play(movement, -1, once ? 0 : -1);
    }
}

// The view runs the action itself, so the wait and the removal need no help from the bubble
// afterwards.
void removeViewLater(Bubble& bubble, float delay) {
    if (bubble._view) {
        bubble._view->runAction(
            platform::Sequence::create(platform::DelayTime::create(delay), platform::RemoveSelf::create()));
    }
}

void playThenRemove(platform::Node& removed, platform::Armature& armature, const std::string& movement,
                    float delay) {
    // The armature may have been hidden by a pause or by stopAndHide; the end movement has to be
    // seen.
    armature.setVisible(true);
    if (armature.isEmpty()) {
        removed.runAction(
            platform::Sequence::create(platform::DelayTime::create(delay), platform::RemoveSelf::create()));
        return;
    }
    // Weak, since the removed node is usually an ancestor of the armature that stores this
    // handler, and a counted reference would keep both alive.
    platform::WeakRef<platform::Node> target(&removed);
    // Held by shared pointer so that copies of the handler see the same flag. It lets only the
    // first matching end schedule a removal, even if a looping movement reports several.
    auto removing = std::make_shared<bool>(false);
    armature.getAnimation()->setMovementEventCallFunc(
        [target, movement, removing, delay](platform::Armature*, platform::MovementEventType type,
                                            const std::string& id) {
            // A movement that loops may report the end of a loop rather than a completion, so
            // either one counts. The id check ignores ends reported for other movements.
            const bool ended = type == platform::MovementEventType::Complete ||
                               type == platform::MovementEventType::LoopComplete;
            if (!ended || id != movement || *removing) {
                return;
            }
            *removing = true;
            if (platform::Node* node = target.get()) {
                node->runAction(platform::Sequence::create(platform::DelayTime::create(delay),
                                                           platform::RemoveSelf::create()));
            }
        });
    // The handler is in place before the movement starts, so an end cannot be missed.
    armature.getAnimation()->play(movement, -1, 0);
}

void playEnd(Bubble& bubble, platform::Armature& armature, const std::string& movement) {
    if (bubble._view) {
        playThenRemove(*bubble._view, armature, movement);
    }
}

void addSceneEffect(const platform::RefPtr<platform::Node>& node, int zOrder, int layerId) {
    sceneEffect::add(node, zOrder, layerId);
}

platform::Vec2 positionIn(const platform::Node* layer, const Bubble& bubble) {
    if (!bubble._view) {
        return {};
    }
    const platform::Vec2 at = bubble._view->getPosition();
    const platform::Node* parent = bubble._view->getParent();
    if (layer == nullptr || parent == nullptr) {
        return at;
    }
    // The view's position is relative to its parent, so it goes through world space. With
    // unscaled, unrotated nodes, a view at (10, 20) in a parent whose origin is at (100, 50) is at
    // (110, 70) in the world; in a layer whose origin is at (40, 0) that becomes (70, 70).
    return layer->convertToNodeSpace(parent->convertToWorldSpace(at));
}

void stopAndHide(platform::Armature* armature) {
    if (armature != nullptr) {
        armature->getAnimation()->stop();
        armature->setVisible(false);
    }
}

void addGlow(Bubble& bubble, const char* frame) {
    if (!bubble._view) {
        return;
    }
    // The earlier glow leaves the view first; otherwise it would stay there as a child that
    // `_light` no longer points to.
    if (bubble._light) {
        bubble._light->removeFromParent();
    }
    bubble._light = platform::Sprite::createWithSpriteFrameName(frame);
    bubble._view->addChild(bubble._light, Bubble::kLightZ, g_tag_light);
}

void sendEliminated(Bubble& bubble) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        // One event object is built at the first send and reused, so the bubble field is set again
        // for each send.
        static KeptEvent eliminated(g_name_event_scene_eliminate_bubble);
        eliminated.send(*g_gi->eventCenter, [&bubble](platform::Value& e) {
            e.set("bubble", platform::RefPtr<platform::Ref>(&bubble));
        });
    }
}

void book(const Bubble& bubble, int id, bool always) {
    // A bubble with _isvortexeliminate set counts only when `always` is true; any other bubble
    // adds 1 either way.
    if (always || !bubble._isvortexeliminate) {
        OneStageAchieveData::setStageAchieveUpdateData(id, 1);
    }
}

std::string_view colourWord(int color, const std::string_view (&words)[5]) {
    // Colours are 1-based and the array 0-based: colour 3 gives words[2], while 0, 6 or 99 give an
    // empty view.
    return color >= 1 && color <= 5 ? words[color - 1] : std::string_view{};
}

void thaw(Bubble& bubble) {
    // The check lets callers thaw at the start of any ending without knowing whether the bubble is
    // frozen.
    if (bubble._isfreeze) {
        bubble.breakIce();
    }
}

void removeBody(Bubble& bubble) {
    if (bubble._physicsBody) {
        bubble._physicsBody->removeFromWorld();
    }
}

}  // namespace kindart
