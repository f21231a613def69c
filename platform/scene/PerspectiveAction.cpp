/*
 * Turns four corner points into a displaced vertex grid. The constructor solves the map's
 * coefficients once; starting on a target picks the source area, and makeGrid sends every vertex
 * through mapUnit and then rotates it. Corners that give no usable projective map leave
 * projective_ false, which switches mapUnit to bilinear blending.
 */
#include "platform/scene/PerspectiveAction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Log.h"

namespace platform {

namespace {

// True when the corners, in order, turn the same way at every corner.
bool isConvex(const std::array<Vec2, 4>& p) {
    // Either winding passes, as long as the sign of the turn never flips. Three corners in line,
    // or two that coincide, give a turn near zero and fail.
    int sign = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec2 edge = p[(k + 1) % 4] - p[k];
        const Vec2 next = p[(k + 2) % 4] - p[(k + 1) % 4];
        const float turn = edge.cross(next);
        if (std::abs(turn) < 1e-6f) {
            return false;
        }
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

}  // namespace

RefPtr<PerspectiveAction> PerspectiveAction::create(float angle, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft,
                                                    Vec2 bottomRight, int cells) {
    return makeRef<PerspectiveAction>(angle, topLeft, topRight, bottomLeft, bottomRight, cells);
}

PerspectiveAction::PerspectiveAction(float angle, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft,
                                     Vec2 bottomRight, int cells)
    : angle_(angle), corners_{bottomLeft, bottomRight, topRight, topLeft}, cells_(std::max(1, cells)) {
    if (!isConvex(corners_)) {
        return;
    }
    // Unit square (0,0), (1,0), (1,1), (0,1) onto the corners in that order.
    const auto [x0, y0] = corners_[0];
    const auto [x1, y1] = corners_[1];
    const auto [x2, y2] = corners_[2];
    const auto [x3, y3] = corners_[3];
    const float sx = x0 - x1 + x2 - x3;
    const float sy = y0 - y1 + y2 - y3;
    // Both sums vanish for a parallelogram: the map is then affine, and g_ and h_ stay 0 so that w
    // is 1 everywhere.
    if (std::abs(sx) < 1e-6f && std::abs(sy) < 1e-6f) {
        a_ = x1 - x0, b_ = x3 - x0, c_ = x0;
        d_ = y1 - y0, e_ = y3 - y0, f_ = y0;
    } else {
        const float dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const float det = dx1 * dy2 - dx2 * dy1;
        if (std::abs(det) < 1e-9f) {
            return;
        }
        // For corners (0,0), (4,0), (3,2), (1,2), sx is -2, sy 0 and det -4, giving g_ = 0 and h_
        // = 1. The unit point (0,1) then has w = 2 and lands on (2/2, 4/2) = (1,2), the top-left
        // corner.
        g_ = (sx * dy2 - dx2 * sy) / det;
        h_ = (dx1 * sy - sx * dy1) / det;
        a_ = x1 - x0 + g_ * x1, b_ = x3 - x0 + h_ * x3, c_ = x0;
        d_ = y1 - y0 + g_ * y1, e_ = y3 - y0 + h_ * y3, f_ = y0;
    }
    projective_ = true;
}

RefPtr<Action> PerspectiveAction::clone() const {
    // create takes the top corners first while corners_ starts at bottom-left, hence the indices
    // 3, 2, 0, 1.
    auto copy = create(angle_, corners_[3], corners_[2], corners_[0], corners_[1], cells_);
    copy->setTag(getTag());
    return copy;
}

Rect PerspectiveAction::sourceArea(const Node& node) const {
    const Size size = node.getContentSize();
    if (size.width > 0 && size.height > 0) {
        return {{0, 0}, size};
    }
    float x0 = corners_[0].x, y0 = corners_[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : corners_) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 PerspectiveAction::mapUnit(float u, float v) const {
    if (projective_) {
        const float w = g_ * u + h_ * v + 1;
        return {(a_ * u + b_ * v + c_) / w, (d_ * u + e_ * v + f_) / w};
    }
    const Vec2 bottom = Vec2::lerp(corners_[0], corners_[1], u);
    const Vec2 top = Vec2::lerp(corners_[3], corners_[2], u);
    return Vec2::lerp(bottom, top, v);
}

Grid PerspectiveAction::makeGrid(const Rect& area) const {
    Grid grid(cells_, cells_, area);
    const Vec2 centre{area.midX(), area.midY()};
    const float radians = angle_ * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    // Inclusive bounds, because n cells have n + 1 vertices along each side.
    for (int j = 0; j <= cells_; ++j) {
        for (int i = 0; i <= cells_; ++i) {
            const Vec2 mapped = mapUnit(static_cast<float>(i) / cells_, static_cast<float>(j) / cells_);
            const Vec2 d = mapped - centre;
            // Clockwise with y up: at 90 degrees an offset of (1,0) becomes (0,-1).
            grid.setVertex(i, j, {centre.x + d.x * cosA + d.y * sinA, centre.y - d.x * sinA + d.y * cosA});
        }
    }
    return grid;
}

void PerspectiveAction::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    auto* node = dynamic_cast<GridNode*>(target);
    if (node == nullptr) {
        // Shared by all instances, so later misuses stay silent.
        static bool warned = false;
        if (!warned) {
            warned = true;
            logLine(LogLevel::Warning, "a perspective action runs only on a grid node");
        }
        return;
    }
    node->setGrid(makeGrid(sourceArea(*node)));
}

}  // namespace platform
