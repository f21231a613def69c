#pragma once
// Geometry of an offset hex grid: cell centres, the cell under a point, neighbours and step distances,
// in a vertical or a horizontal orientation. Cells and the grid's half-cell rectangles are integer
// (x, y) pairs; points are in pixels.
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"

class hexagon {
  public:
    enum class director { vertical = 1, horizontal = 2 };

    struct Cell {
        int x = 0;
        int y = 0;
        bool operator==(const Cell&) const = default;
    };

    // width and height: the cell size; ext: the distance between neighbouring row centres.
    hexagon(director dir, double width, double height, double ext);

    // The squared distance between two points.
    static double getDistance(platform::Vec2 pos1, platform::Vec2 pos2);

    platform::Vec2 getCenterPos(Cell pos) const;
    // The six neighbours (horizontal grids only; a vertical grid gives none): top, bottom, left top,
    // right top, left bottom, right bottom.
    std::vector<Cell> getCircularPos(Cell pos) const;
    // Steps between two cells (vertical grids only).
    std::optional<int> getPointDistance(Cell pos1, Cell pos2) const;
    // Placeholders: they answer nothing in either orientation.
    void getVertexPos(int, platform::Vec2) const {}
    void getPosFromId(int) const {}

    double getWidth() const { return _width; }
    double getHeight() const { return _height; }
    double getExt() const { return _ext; }

    // The current sizes become the sizes given at construction times `scale`.
    void setScale(double scale);

    // The cell under the point.
    Cell calcPos(platform::Vec2 pos) const;
    // The cell of the better of two rectangles for the point p3: the one in range, else the one whose
    // cell centre is nearer (p1 on a tie, and p1 when both are out of range).
    Cell compare(Cell p1, Cell p2, platform::Vec2 p3) const;

  private:
    Cell rectToCell(Cell rect) const;

    director _director;
    double _width;
    double _height;
    double _ext;
    double rawWidth_;
    double rawHeight_;
    double rawExt_;
};
