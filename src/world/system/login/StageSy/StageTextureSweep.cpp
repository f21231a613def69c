/*
 * Decides which battle pictures can leave the texture cache. freeUnusedPictures gathers the files
 * shown under a root, compares them with the fixed battle list and removes those that are cached
 * but not shown. The list is built once, while the files in use are gathered afresh on each call.
 */
#include "world/system/login/StageSy/StageTextureSweep.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "world/system/login/LoginSy/LoadingSycnUI.h"

namespace stageSweep {

namespace {

constexpr int kBackgrounds = 6;

// Walks the whole tree below a node, which must not be null. Visibility is not looked at, so the
// picture of a hidden node counts as in use.
void collect(const platform::Node* node, std::set<std::string>& files) {
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(node)) {
        files.insert(sprite->getTextureFile());
    }
    if (const auto* image = dynamic_cast<const platform::ui::ImageView*>(node)) {
        files.insert(image->getTextureFile());
    }
    if (const auto* layout = dynamic_cast<const platform::ui::Layout*>(node)) {
        files.insert(layout->getBackGroundImageFile());
    }
    for (const auto& child : node->getChildren()) {
        collect(child.get(), files);
    }
}

}  // namespace

const std::vector<std::string>& battlePictures() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list;
        for (int i = 1; i <= kBackgrounds; ++i) {
            list.push_back(fmt::format("Battle/Image/Battle_pic_beijing_{:02}.png", i));
        }
        for (const char* file : {"Battle/Image/Battle_pic_frame.png", "Battle/Image/Battle_pic_launcher.png",
                                 "Battle/Image/Battle_pic_dingbutiao.png"}) {
            list.emplace_back(file);
        }
        for (std::string_view file : LoadingSycnUI::kCharacterTextures) {
            list.emplace_back(file);
        }
        return list;
    }();
    return files;
}

std::set<std::string> picturesInUse(const platform::Node* root) {
    std::set<std::string> files;
    if (root != nullptr) {
        collect(root, files);
    }
    // A node without a picture may report an empty name, which is no file.
    files.erase(std::string());
    return files;
}

int freeUnusedPictures(const platform::Node* root) {
    // A null root yields an empty set, so every cached battle picture is then removed.
    const std::set<std::string> used = picturesInUse(root);
    auto& cache = platform::render::TextureCache::instance();
    int freed = 0;
    for (const std::string& file : battlePictures()) {
        // The cache test keeps the count to pictures that were really loaded.
        if (used.count(file) == 0 && cache.hasTexture(file)) {
            cache.removeTexture(file);
            ++freed;
        }
    }
    platform::logf(platform::LogLevel::Info, "stage map: {} unused battle pictures freed", freed);
    return freed;
}

}  // namespace stageSweep
