/*
 * Walks a node tree recursively until a widget satisfies a predicate; the name and tag lookups
 * differ only in the predicate they pass.
 */
#include "platform/ui/Helper.h"

namespace platform::ui {

namespace {

// Nodes that are not widgets cannot match, but their children are still searched. A null root
// gives null, as does a tree without a match.
template <typename Match>
Widget* seek(Node* node, const Match& match) {
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* widget = dynamic_cast<Widget*>(node); widget != nullptr && match(*widget)) {
        return widget;
    }
    // Node's list: the inner containers of scroll views are walked like any child.
    for (const RefPtr<Node>& child : node->Node::getChildren()) {
        if (Widget* found = seek(child.get(), match)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, std::string_view name) {
    return seek(root, [&](const Widget& w) { return w.getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [&](const Widget& w) { return w.getTag() == tag; });
}

}  // namespace platform::ui
