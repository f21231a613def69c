#pragma once
// A node that draws its children through a grid of vertices: grid effects (the perspective action)
// move the vertices, and the children's drawing follows them. Without a grid, or with every vertex in
// its place, the children are drawn as any node's are.
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

namespace platform {

// A rectangle of the node's space cut into columns × rows cells; vertex (i, j) is column i from the
// left and row j from the bottom, (columns + 1) × (rows + 1) vertices in all. Each vertex keeps its
// original place and its current, possibly displaced, place.
class Grid {
  public:
    // At least one column and one row.
    Grid(int columns, int rows, Rect area);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const Rect& area() const { return area_; }

    Vec2 originalVertex(int i, int j) const;
    Vec2 vertex(int i, int j) const;
    void setVertex(int i, int j, Vec2 position);
    // Every vertex back to its original place.
    void reset();
    // True when some vertex is not at its original place.
    bool isDisplaced() const;

    // Where a point of the area is drawn: interpolated between the current places of its cell's
    // corners. Points outside the area are drawn where they are.
    Vec2 warp(Vec2 point) const;

  private:
    std::size_t index(int i, int j) const;

    int columns_;
    int rows_;
    Rect area_;
    std::vector<Vec2> original_;
    std::vector<Vec2> current_;
};

class GridNode : public Node {
  public:
    static RefPtr<GridNode> create() { return makeRef<GridNode>(); }

    // The grid the children are drawn through, or null.
    Grid* getGrid() { return grid_ ? &*grid_ : nullptr; }
    const Grid* getGrid() const { return grid_ ? &*grid_ : nullptr; }
    void setGrid(Grid grid) {
        grid_ = std::move(grid);
        markChanged();
    }
    void clearGrid() {
        grid_.reset();
        markChanged();
    }
    // True when the children are drawn through a grid that displaces something.
    bool isGridActive() const { return grid_ && grid_->isDisplaced(); }

  private:
    std::optional<Grid> grid_;
};

}  // namespace platform
