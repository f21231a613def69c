/*
 * Hands out effect armatures by name, registering the manifest behind a name on its first use.
 * Both public functions go through load, which asks the armature data manager first, so a manifest
 * already defined is not registered again.
 */
#include "world/system/game/effect/PropArt.h"

#include <map>
#include <string_view>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"

namespace propart {

namespace {

// Built once, on the first call. A name absent from this table is not registered by load, yet
// still counts as loaded when other code has defined it.
const std::map<std::string, std::string, std::less<>>& propFiles() {
    static const std::map<std::string, std::string, std::less<>> files = {
        {"Item_Fairy_Animation", "Battle/Animation/Item_Fairy_Animation.ExportJson"},
        {"Item_SuperLifeBall_Animation", "Battle/Animation/Item_SuperLifeBall_Animation.ExportJson"},
        {"02_ExtraLifeBall_Animation", "Battle/Animation/02_ExtraLifeBall_Animation.ExportJson"},
        {"Battle_Leaf_Animation", "Battle/Animation/Battle_Leaf_Animation.ExportJson"},
        {"Mode_Endless_Ani", "Endless/Animation/Mode_Endless_Ani.ExportJson"},
        {"Mode_Endless_02_Ani", "Endless/Animation/Mode_Endless_02_Ani.ExportJson"},
    };
    return files;
}

}  // namespace

namespace {

// Registers the manifest of the name the first time; whether the name is now defined.
bool load(const std::string& name) {
    auto& manager = platform::ArmatureDataManager::instance();
    if (manager.getArmatureData(name) == nullptr) {
        if (const auto it = propFiles().find(name); it != propFiles().end()) {
            manager.addArmatureFileInfo(it->second);
        }
    }
    // Asked again after the registration, because a manifest that fails to load leaves the name
    // undefined.
    return manager.getArmatureData(name) != nullptr;
}

}  // namespace

platform::RefPtr<platform::Armature> armature(const std::string& name) {
    load(name);
    return platform::ArmaturePool::instance().get(name);
}

void preload(const std::string& name, std::size_t count) {
    if (load(name)) {
        platform::ArmaturePool::instance().preload(name, count);
    }
}

}  // namespace propart
