/*
 * Holds an even lattice of vertices twice, as first laid out and as currently displaced, and
 * carries points through the difference. Both vectors are stored row by row and share index().
 * Callers move vertices with setVertex(), after which warp() blends the four corners around a
 * point, and reset() copies the original lattice back.
 */
#include "platform/scene/GridNode.h"

#include <algorithm>

#include "platform/scene/Director.h"

namespace platform {

Grid::Grid(int columns, int rows, Rect area)
    : columns_(std::max(1, columns)), rows_(std::max(1, rows)), area_(area) {
    original_.reserve(static_cast<std::size_t>((columns_ + 1) * (rows_ + 1)));
    for (int j = 0; j <= rows_; ++j) {
        for (int i = 0; i <= columns_; ++i) {
            original_.push_back({area_.minX() + area_.size.width * static_cast<float>(i) / columns_,
                                 area_.minY() + area_.size.height * static_cast<float>(j) / rows_});
        }
    }
    current_ = original_;
}

// Reads beyond the edge return the nearest edge vertex. A row holds columns_ + 1 entries, so with
// 4 columns vertex (2, 1) is at 1 * 5 + 2 = 7.
std::size_t Grid::index(int i, int j) const {
    i = std::clamp(i, 0, columns_);
    j = std::clamp(j, 0, rows_);
    return static_cast<std::size_t>(j * (columns_ + 1) + i);
}

Vec2 Grid::originalVertex(int i, int j) const {
    return original_[index(i, j)];
}

Vec2 Grid::vertex(int i, int j) const {
    return current_[index(i, j)];
}

void Grid::setVertex(int i, int j, Vec2 position) {
    // Writes are dropped rather than clamped, since index() would otherwise move an edge vertex.
    if (i < 0 || i > columns_ || j < 0 || j > rows_) {
        return;
    }
    current_[index(i, j)] = position;
    // A grid does not know its node: any displaced vertex redraws the frame.
    markSceneChanged();
}

void Grid::reset() {
    current_ = original_;
    markSceneChanged();
}

bool Grid::isDisplaced() const {
    return current_ != original_;
}

Vec2 Grid::warp(Vec2 point) const {
    if (!area_.containsPoint(point) || area_.size.width <= 0 || area_.size.height <= 0) {
        return point;
    }
    const float gx = (point.x - area_.minX()) / area_.size.width * columns_;
    const float gy = (point.y - area_.minY()) / area_.size.height * rows_;
    // A point on the right or top edge gives gx equal to columns_; it belongs to the last cell,
    // with s = 1.
    const int i = std::min(static_cast<int>(gx), columns_ - 1);
    const int j = std::min(static_cast<int>(gy), rows_ - 1);
    const float s = gx - static_cast<float>(i);
    const float t = gy - static_cast<float>(j);
    const Vec2 bottom = Vec2::lerp(vertex(i, j), vertex(i + 1, j), s);
    const Vec2 top = Vec2::lerp(vertex(i, j + 1), vertex(i + 1, j + 1), s);
    return Vec2::lerp(bottom, top, t);
}

}  // namespace platform
