// Fuzz target of the UI layout reader. The input is a layout file's text. Whatever the text:
// - it loads, or it is refused with no tree and an error naming the file (and the error is logged);
// - a loaded layout is of the version the game reads, its root holds its timeline, and every track of
//   every animation names a widget of the tree, with keyframes at times of 0 or more;
// - loading the same text again builds a new tree of the same shape, or the same error: every load
//   stands alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Helper.h"
#include "platform/ui/LayoutLoader.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

using platform::ui::LayoutFile;
using platform::ui::LayoutLoader;
using platform::ui::Widget;
using readerFuzz::require;

const std::string kFile = "fuzz/layout.json";

// The tree's shape as names, kinds and child counts in depth-first order.
void shape(const platform::Node& node, std::vector<std::string>& out) {
    const auto* widget = dynamic_cast<const Widget*>(&node);
    out.push_back(node.getName() + "/" + std::to_string(widget ? static_cast<int>(widget->getKind()) : -1));
    std::vector<platform::RefPtr<platform::Node>> children;
    if (widget != nullptr) {
        children = widget->getChildren();
    } else {
        children.assign(node.getChildren().begin(), node.getChildren().end());
    }
    out.push_back(std::to_string(children.size()));
    for (const auto& child : children) {
        require(child != nullptr);
        shape(*child, out);
    }
}

void checkLoaded(const LayoutFile& layout) {
    require(layout.version == LayoutLoader::kVersion);
    require(layout.timeline != nullptr && layout.root->getTimeline() == layout.timeline.get());
    for (const std::string& name : layout.timeline->getAnimationNames()) {
        const auto* animation = layout.timeline->getAnimation(name);
        require(animation != nullptr && animation->name == name);
        require(animation->duration >= 0 && animation->unitTime > 0);
        for (const auto& track : animation->tracks) {
            require(platform::ui::Helper::seekWidgetByName(layout.root.get(), track.widget) != nullptr);
            for (const auto& key : track.keyframes) {
                require(key.time >= 0);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& log = readerFuzz::logLines();
    log.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LayoutFile first = LayoutLoader::loadFromString(text, kFile);
    require(first.file == kFile);
    require(first.ok() == first.error.empty());
    if (!first.ok()) {
        require(first.timeline == nullptr);
        require(first.error.find("layout '" + kFile + "': ") == 0);
        require(std::find(log.begin(), log.end(), first.error) != log.end() || log.size() >= 1000);
    } else {
        checkLoaded(first);
    }

    const LayoutFile second = LayoutLoader::loadFromString(text, kFile);
    require(second.error == first.error);
    if (first.ok()) {
        require(second.root != first.root && second.timeline != first.timeline);
        std::vector<std::string> a;
        std::vector<std::string> b;
        shape(*first.root, a);
        shape(*second.root, b);
        require(a == b);
        require(first.timeline->getAnimationNames() == second.timeline->getAnimationNames());
    }
    return 0;
}
