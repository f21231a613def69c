/*
 * Fills the texture cache with the map's images and empties it again, following index lists worked
 * out by stageMap. A load takes the images around a chapter synchronously and requests the rest
 * asynchronously, with pending_ counting the answers still due. The last answer ends the load,
 * which clears _loading, announces completion and repeats an eviction asked for meanwhile.
 */
#include "world/system/login/StageSy/StageImageManager.h"

#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"
#include "world/system/login/StageSy/StageMapRules.h"

StageImageManager::StageImageManager() {
    for (int i = 0; i <= 2 * max_chapter; ++i) {
        textures_.push_back(stageMap::imagePath(i));
    }
}

void StageImageManager::loadTexturesAnsync(std::optional<int> chapter) {
    if (_loading) {
        return;
    }
    _loading = true;
    auto& cache = platform::render::TextureCache::instance();
    const stageMap::ImagePlan plan = stageMap::imagePlan(chapter, highestIndex());
    for (int i : plan.atOnce) {
        cache.getTexture(textures_[static_cast<std::size_t>(i)]);
    }
    // The full count is set before the first request goes out, so an early answer cannot bring it
    // to zero while others are still to be queued.
    pending_ = static_cast<int>(plan.queued.size());
    if (pending_ == 0) {
        loadStageImageCompleteCallback();
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    for (int i : plan.queued) {
        const std::string path = textures_[static_cast<std::size_t>(i)];
        cache.addImageAsync(path, [this, path, alive](const platform::render::Texture& texture) {
            if (alive.expired()) {
                return;
            }
            if (!texture.placeholder) {
                loadStageImageStepCallback(path);
            } else {
                platform::logf(platform::LogLevel::Warning, "stage map: image {} did not load", path);
            }
            // A failed image counts down too; otherwise _loading would stay true and later loads
            // would be ignored.
            if (--pending_ == 0) {
                loadStageImageCompleteCallback();
            }
        });
    }
}

void StageImageManager::loadStageImageStepCallback(const std::string& path) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", path}}));
    }
}

void StageImageManager::loadStageImageCompleteCallback() {
    // Cleared before the eviction below, since unloadTexture resets _needUnload only when no load
    // runs.
    _loading = false;
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_stage_image_load_complete)}}));
    }
    if (_needUnload) {
        unloadTexture(std::nullopt);
    }
}

void StageImageManager::unloadTexture(std::optional<int> chapter) {
    if (chapter) {
        _unloadChapter = chapter;
    }
    // The eviction still runs now; the flag asks for a second pass, as queued images may enter the
    // cache later.
    if (_loading) {
        _needUnload = true;
    }
    auto& cache = platform::render::TextureCache::instance();
    for (int i : stageMap::imagesToUnload(_unloadChapter, highestIndex())) {
        cache.removeTexture(textures_[static_cast<std::size_t>(i)]);
    }
    if (!_loading) {
        _needUnload = false;
    }
}
