#pragma once
// The perspective grid effect: run on a GridNode, it gives the node a grid whose vertices show the
// node's content rectangle with its four corners moved to four given points, in true perspective (a
// projective map, so straight lines stay straight), then turned by an angle about the rectangle's
// centre. The displaced grid stays on the node after this instant action ends; starting it again (on
// re-entering a scene) lays the grid anew.
#include <array>

#include "platform/scene/Action.h"
#include "platform/scene/GridNode.h"

namespace platform {

class PerspectiveAction : public ActionInstant {
  public:
    static constexpr int kDefaultCells = 8;

    // Corners in the node's space; the angle in degrees, clockwise. `cells` columns and rows.
    static RefPtr<PerspectiveAction> create(float angle, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft,
                                            Vec2 bottomRight, int cells = kDefaultCells);
    PerspectiveAction(float angle, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft, Vec2 bottomRight, int cells);

    RefPtr<Action> clone() const override;
    // Lays the grid on the target; a target that is not a GridNode is left alone, with one warning.
    void startWithTarget(Node* target) override;

    // The rectangle that is mapped: the node's content rectangle, or, for a node without a size, the
    // rectangle that bounds the four corners.
    Rect sourceArea(const Node& node) const;
    // Where the point (u, v) of the unit square over `area` is drawn (before the turn); a quad whose
    // corners are not in convex order is mapped bilinearly instead.
    Vec2 mapUnit(float u, float v) const;
    // The grid this action lays on a node of that source area.
    Grid makeGrid(const Rect& area) const;

    float getAngle() const { return angle_; }

  private:
    float angle_;
    std::array<Vec2, 4> corners_;  // bottom-left, bottom-right, top-right, top-left
    int cells_;
    // The projective map of the unit square onto the corners: x = (a u + b v + c) / (g u + h v + 1), y
    // likewise with d, e, f; unset when the quad is not convex.
    bool projective_ = false;
    float a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0, g_ = 0, h_ = 0;
};

}  // namespace platform
