#pragma once
// Finding widgets in a tree: depth first from the root (the root itself first), through every node of
// the subtree, drawing order among siblings. The first match wins when names repeat.
#include <string_view>

#include "platform/ui/Widget.h"

namespace platform::ui {

class Helper {
  public:
    static Widget* seekWidgetByName(Node* root, std::string_view name);
    static Widget* seekWidgetByTag(Node* root, int tag);

    // The same, as a given kind (null when the match is of another kind).
    template <typename T>
    static T* seekWidget(Node* root, std::string_view name) {
        return dynamic_cast<T*>(seekWidgetByName(root, name));
    }
};

}  // namespace platform::ui
