#pragma once
// A node that shows its children in perspective: a grid node running the perspective action made from
// an angle and four corner points. The action is kept so that the perspective is laid again each time
// the node enters a scene.
#include <string_view>

#include "framwork/mvc/nodeBase.h"
#include "platform/base/Geometry.h"
#include "platform/scene/GridNode.h"
#include "platform/scene/PerspectiveAction.h"

class perspectiveNode : public nodeBase<platform::GridNode> {
  public:
    // A grid node of this class, initialised: its perspective action is made, kept in _action and run,
    // and the node's events reach onNodeEvent. Corners in the node's space, the angle in degrees.
    static NodePtr<perspectiveNode> create(float angle, platform::Vec2 topLeft, platform::Vec2 topRight,
                                           platform::Vec2 bottomLeft, platform::Vec2 bottomRight);

    // Called with "enter", "enterTransitionFinish", "exitTransitionStart", "exit" and "cleanup"; on
    // "enter" the kept action lays its grid again.
    void onNodeEvent(std::string_view event);
    // Empty.
    void init() {}

    platform::PerspectiveAction* action() const { return _action.get(); }

  protected:
    platform::RefPtr<platform::PerspectiveAction> _action;
};
