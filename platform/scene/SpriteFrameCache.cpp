/*
 * Fills and serves one map from frame name to frame. Atlas files are read as text, parsed and
 * checked frame by frame, and each entry remembers its atlas so that the frames of one file can be
 * dropped together. Frames added by code carry no atlas name and are outside that removal. Names
 * and textures are registered as kept names on the way in, ahead of their use by sprites.
 */
#include "platform/scene/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/base/JsonText.h"
#include "platform/base/KeptName.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace platform {
namespace {

// Keeps the trailing slash so a file name can be appended: "ui/balls.json" gives "ui/", and a bare
// file name gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui/balls.json" becomes "ui/balls.png",
// while "ui.v2/balls" becomes "ui.v2/balls.png".
std::string defaultTextureFor(const std::string& atlasFile) {
    auto slash = atlasFile.find_last_of('/');
    auto dot = atlasFile.find_last_of('.');
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? atlasFile.substr(0, dot)
                           : atlasFile;
    return stem + ".png";
}

// A value of the wrong type is treated like a missing one, so a bad optional field does not reject
// its frame.
float numberOr(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, SpriteFrame frame) {
    if (frame.originalSize == Size{}) {
        frame.originalSize = frame.rect.size;
    }
    // Kept now, so the sprites that show the frame later take its names without allocating.
    keptName(name);
    keptName(frame.texture);
    frames_[name] = Entry{std::move(frame), {}};
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    auto text = FileUtils::instance().getStringFromFile(atlasFile);
    if (!text) {
        logf(LogLevel::Warning, "sprite atlas '{}' not found", atlasFile);
        return false;
    }
    return addSpriteFramesWithJson(*text, atlasFile);
}

bool SpriteFrameCache::addSpriteFramesWithJson(const std::string& json, const std::string& atlasFile) {
    std::string jsonError;
    std::optional<nlohmann::json> parsed = parseJsonText(json, jsonError);
    if (!parsed) {
        logf(LogLevel::Warning, "sprite atlas '{}' is not JSON ({})", atlasFile, jsonError);
        return false;
    }
    nlohmann::json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_object()) {
        logf(LogLevel::Warning, "sprite atlas '{}' is not an atlas (needs a \"frames\" object)", atlasFile);
        return false;
    }
    std::string texture = defaultTextureFor(atlasFile);
    if (auto it = doc.find("texture"); it != doc.end() && it->is_string()) {
        texture = directoryOf(atlasFile) + it->get<std::string>();
    }
    for (const auto& [name, f] : doc["frames"].items()) {
        // Once false, complete short-circuits the rest, so f[key] is read only on an object that
        // has the key. The same order protects the get calls in the test below.
        bool complete = f.is_object();
        for (const char* key : {"x", "y", "w", "h"}) {
            complete = complete && f.contains(key) && f[key].is_number();
        }
        if (!complete || f["w"].get<float>() < 0 || f["h"].get<float>() < 0) {
            logf(LogLevel::Warning, "sprite atlas '{}': frame '{}' needs numbers x, y, w, h", atlasFile,
                 name);
            // A bad frame costs only itself: the rest still load, and the function returns true
            // even if none were usable.
            continue;
        }
        SpriteFrame frame;
        frame.texture = texture;
        frame.rect = Rect(f["x"].get<float>(), f["y"].get<float>(), f["w"].get<float>(), f["h"].get<float>());
        if (auto r = f.find("rotated"); r != f.end() && r->is_boolean()) {
            frame.rotated = r->get<bool>();
        }
        frame.originalSize =
            Size(numberOr(f, "ow", frame.rect.size.width), numberOr(f, "oh", frame.rect.size.height));
        frame.offset = Vec2(numberOr(f, "ox", 0), numberOr(f, "oy", 0));
        // Both names are registered before the frame is moved into the map, as its texture string
        // is gone from here afterwards.
        keptName(name);
        keptName(frame.texture);
        // A name already in the map is overwritten and now belongs to this atlas, so removing the
        // earlier atlas leaves it in place.
        frames_[name] = Entry{std::move(frame), atlasFile};
    }
    return true;
}

// Judged by the frames still present: an atlas that gave no usable frames, or whose frames were
// all removed or replaced, counts as not loaded. It scans the map until a match.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    if (atlasFile.empty()) {
        return false;
    }
    for (const auto& [name, entry] : frames_) {
        if (entry.atlas == atlasFile) {
            return true;
        }
    }
    return false;
}

std::optional<SpriteFrame> SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        return std::nullopt;
    }
    return it->second.frame;
}

// Adding other frames does not move this one, since unordered_map keeps its elements in place when
// it grows. Adding the same name again changes the frame behind the pointer.
const SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second.frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasFile) {
    // Frames added by code store an empty atlas name, so an empty argument would wipe them all.
    if (atlasFile.empty()) {
        return;
    }
    std::erase_if(frames_, [&](const auto& kv) { return kv.second.atlas == atlasFile; });
}

// Matches the stored path, directory included, whether the frame came from code or from an atlas.
void SpriteFrameCache::removeSpriteFramesFromTexture(const std::string& texture) {
    std::erase_if(frames_, [&](const auto& kv) { return kv.second.frame.texture == texture; });
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
}

}  // namespace platform
