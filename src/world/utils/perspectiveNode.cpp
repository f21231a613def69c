/*
 * Makes a grid node, runs its perspective action and starts that action again whenever the node
 * reports "enter". The node's event handler turns each platform event into its name and passes it
 * to onNodeEvent.
 */
#include "world/utils/perspectiveNode.h"

namespace {

// onNodeEvent compares against these exact strings. They are literals, so the returned view stays
// valid; a value outside the listed ones gives an empty name.
std::string_view eventName(platform::NodeEvent event) {
    switch (event) {
        case platform::NodeEvent::Enter:
            return "enter";
        case platform::NodeEvent::EnterTransitionFinish:
            return "enterTransitionFinish";
        case platform::NodeEvent::ExitTransitionStart:
            return "exitTransitionStart";
        case platform::NodeEvent::Exit:
            return "exit";
        case platform::NodeEvent::Cleanup:
            return "cleanup";
    }
    return {};
}

}  // namespace

NodePtr<perspectiveNode> perspectiveNode::create(float angle, platform::Vec2 topLeft, platform::Vec2 topRight,
                                                 platform::Vec2 bottomLeft, platform::Vec2 bottomRight) {
    NodePtr<perspectiveNode> made = makeNodeBacked<perspectiveNode>();
    perspectiveNode& self = *made;
    self._action = platform::PerspectiveAction::create(angle, topLeft, topRight, bottomLeft, bottomRight);
    // The same action object is run here and kept in _action, which lets a later "enter" restart
    // it without the angle and corners.
    self.node()->runAction(self._action);
    // The handler lives in the node that this object is, so `self` is alive whenever it runs.
    self.node()->setNodeEventHandler(
        [&self](platform::NodeEvent event) { self.onNodeEvent(eventName(event)); });
    self.init();
    return made;
}

void perspectiveNode::onNodeEvent(std::string_view event) {
    if (event == "enter" && _action != nullptr) {
        _action->startWithTarget(node());
    }
}
