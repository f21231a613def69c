#pragma once
// The registry of armature definitions, filled from manifest files. Screens register a file, then create
// its armatures by name. One instance for the process; a file is read once, and a bad file adds nothing.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/ArmatureData.h"

namespace platform {

class ArmatureDataManager {
  public:
    static ArmatureDataManager& instance();
    ArmatureDataManager() = default;
    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    // Reads the manifest through FileUtils::instance() and adds its armatures. A file already added is
    // not read again (true). A missing or bad file logs an error naming it (once per distinct error)
    // and adds nothing (false); a later call tries the file again.
    // An armature name that another file defined already is replaced, with a warning.
    bool addArmatureFileInfo(const std::string& file);
    // Adds the armatures of manifest text as if read from `file` (tools and tests).
    bool addArmatureFileText(const std::string& file, const std::string& text);
    // Forgets the file and the armatures it defined. Armatures already created keep their data.
    void removeArmatureFileInfo(const std::string& file);
    bool isFileLoaded(const std::string& file) const;
    // Forgets every file and armature.
    void clear();

    // Null when no registered file defines the name.
    const ArmatureData* getArmatureData(const std::string& name) const;
    const AnimationData* getAnimationData(const std::string& name) const;
    // Both parts, shared, for armatures that must keep them past a removal.
    std::optional<ArmatureDefinition> findDefinition(const std::string& name) const;
    // Every armature name, sorted.
    std::vector<std::string> armatureNames() const;

    // Loads the sprite sheets the armature's pictures come from into SpriteFrameCache::instance(), each
    // when it is not there yet. A sheet that fails to load (the cache logs why) is not tried again until
    // clear(); its sprites show the missing-picture placeholder.
    void loadSheets(const ArmatureData& armature);

  private:
    struct Entry {
        ArmatureDefinition definition;
        std::string file;
    };

    std::map<std::string, Entry> armatures_;
    std::map<std::string, std::vector<std::string>> files_;  // file -> the names it defined
    std::set<std::string> failedSheets_;
};

}  // namespace platform
