#pragma once
// Builds a widget tree and its timeline from one of our layout files (JSON, described in
// docs/layout-format.md), read through FileUtils. A bad file never throws or crashes: the result
// carries an error naming the file and the widget path, and the error is logged.
#include <string>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/ui/Timeline.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

// One loaded layout.
struct LayoutFile {
    std::string file;
    int version = 0;
    Size designSize;
    RefPtr<Widget> root;
    // The layout's animations; the root holds it too (getTimeline()).
    RefPtr<Timeline> timeline;
    // Why loading failed; "" when it worked.
    std::string error;

    bool ok() const { return root != nullptr; }
};

// Reads layout files; every call stands alone (no cache), so a screen built twice gets two trees.
class LayoutLoader {
  public:
    static constexpr int kVersion = 1;

    static LayoutFile load(const std::string& file);
    // The same from text already read; `file` names it in messages.
    static LayoutFile loadFromString(std::string_view text, const std::string& file);

    // A fresh widget of the kind, with the kind's defaults.
    static RefPtr<Widget> createWidget(WidgetKind kind);
};

}  // namespace platform::ui
