/*
 * Keeps two maps in step: armature name to definition and source file, and file to the names it
 * currently supplies. Loading by path reads the text and hands it to the text variant, which
 * parses the whole manifest before touching either map. The later load wins a name, and removal
 * follows the file's list, so both maps must change whenever a name passes to another file. Sprite
 * sheets are loaded separately, on request.
 */
#include "platform/anim/ArmatureDataManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (isFileLoaded(file)) {
        return true;
    }
    std::optional<std::string> text = FileUtils::instance().getStringFromFile(file);
    if (!text) {
        logOnce(LogLevel::Error, fmt::format("armature file '{}': not found", file));
        return false;
    }
    return addArmatureFileText(file, *text);
}

bool ArmatureDataManager::addArmatureFileText(const std::string& file, const std::string& text) {
    if (isFileLoaded(file)) {
        return true;
    }
    std::string error;
    auto definitions = parseArmatureManifest(text, file, error);
    if (!definitions) {
        logOnce(LogLevel::Error, error);
        return false;
    }
    // This lookup creates the entry that marks the file as loaded, even when the manifest defines
    // no armatures. It must therefore come after the parse has succeeded.
    std::vector<std::string>& names = files_[file];
    for (auto& def : *definitions) {
        // A copy, because def is moved from before the name is last used.
        const std::string name = def.armature->name;
        if (auto it = armatures_.find(name); it != armatures_.end()) {
            logf(LogLevel::Warning, "armature '{}' of '{}' replaces the one of '{}'", name, file,
                 it->second.file);
            // Without this, removing the earlier file would erase the newer definition. If A and
            // then B define "x", removing A leaves B's "x" in place. A name repeated within one
            // file also ends up listed once.
            std::erase(files_[it->second.file], name);
        }
        armatures_[name] = Entry{std::move(def), file};
        names.push_back(name);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        return;
    }
    for (const std::string& name : it->second) {
        armatures_.erase(name);
    }
    files_.erase(it);
}

bool ArmatureDataManager::isFileLoaded(const std::string& file) const {
    return files_.contains(file);
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
    failedSheets_.clear();
}

void ArmatureDataManager::loadSheets(const ArmatureData& armature) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (const std::string& sheet : armature.sheets) {
        if (cache.isSpriteFramesWithFileLoaded(sheet) || failedSheets_.contains(sheet)) {
            continue;
        }
        if (!cache.addSpriteFramesWithFile(sheet)) {
            failedSheets_.insert(sheet);
        }
    }
}

// The pointer is borrowed: replacing or removing the name can end its life unless a shared
// definition is held elsewhere.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.definition.armature.get();
}

const AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.definition.animation.get();
}

std::optional<ArmatureDefinition> ArmatureDataManager::findDefinition(const std::string& name) const {
    auto it = armatures_.find(name);
    if (it == armatures_.end()) {
        return std::nullopt;
    }
    return it->second.definition;
}

std::vector<std::string> ArmatureDataManager::armatureNames() const {
    std::vector<std::string> names;
    names.reserve(armatures_.size());
    for (const auto& [name, entry] : armatures_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace platform
