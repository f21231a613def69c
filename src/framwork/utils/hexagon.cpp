/*
 * Converts between cells, pixel points and half-cell rectangles. calcPos turns a point into two
 * candidate rectangles, and compare maps them to cells with rectToCell and picks one by its
 * distance to getCenterPos. These steps use the scaled sizes, so points must be given in the scale
 * last set.
 */
#include "framwork/utils/hexagon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

hexagon::hexagon(director dir, double width, double height, double ext)
    : _director(dir),
      _width(width),
      _height(height),
      _ext(ext),
      rawWidth_(width),
      rawHeight_(height),
      rawExt_(ext) {}

// No root is taken: compare only needs to know which distance is smaller, and squares keep that
// order.
double hexagon::getDistance(platform::Vec2 pos1, platform::Vec2 pos2) {
    const double dx = static_cast<double>(pos1.x) - pos2.x;
    const double dy = static_cast<double>(pos1.y) - pos2.y;
    return dx * dx + dy * dy;
}

// Integer % keeps the sign of the dividend, which is the rule of these formulas.
platform::Vec2 hexagon::getCenterPos(Cell pos) const {
    if (_director == director::vertical) {
        // Odd rows sit half a cell to the right: with width 10, cell (0,0) has its centre at x 5
        // and cell (0,1) at x 10.
        return {static_cast<float>(_width * pos.x + (pos.y % 2 + 1) * _width / 2),
                static_cast<float>(_height / 2 + _ext * pos.y)};
    }
    return {static_cast<float>(_width / 2 + (pos.y - 1) * _ext),
            static_cast<float>(_height * (pos.x - 1) + (pos.y % 2) * _height / 2)};
}

std::vector<hexagon::Cell> hexagon::getCircularPos(Cell pos) const {
    if (_director != director::horizontal) {
        return {};
    }
    const int x = pos.x;
    const int y = pos.y;
    // s is 1 for an even x and 0 for an odd one (x from 0 up). Cell (2,3) thus gets its four
    // diagonal neighbours at y 2 and 3, cell (3,3) at y 3 and 4.
    const int s = (x + 1) % 2;
    return {{x, y - 1}, {x, y + 1}, {x - 1, y - s}, {x + 1, y - s}, {x - 1, y + 1 - s}, {x + 1, y + 1 - s}};
}

std::optional<int> hexagon::getPointDistance(Cell pos1, Cell pos2) const {
    if (_director != director::vertical) {
        return std::nullopt;
    }
    const int dx = std::abs(pos1.x - pos2.x);
    int c = 0;
    if (pos1.x != pos2.x) {
        const int d = pos1.y - pos2.y;
        const int b = pos2.x < pos1.x ? 1 : 0;
        // c is the number of column steps that the row steps cover on the way, at most dx. An odd
        // row difference depends on the starting row's parity and the direction: (0,1) to (1,0)
        // has c = 1 and takes 1 step, (0,0) to (1,1) has c = 0 and takes 2.
        c = std::min(std::abs(d / 2 + (d % 2) * ((pos1.y + b) % 2)), dx);
    }
    return dx + std::abs(pos1.y - pos2.y) - c;
}

void hexagon::setScale(double scale) {
    // Starts from the raw sizes, so calls do not compound: scale 2 followed by 3 gives three times
    // the original, not six.
    _width = rawWidth_ * scale;
    _height = rawHeight_ * scale;
    _ext = rawExt_ * scale;
}

hexagon::Cell hexagon::rectToCell(Cell rect) const {
    if (_director == director::vertical) {
        // Two half-cell columns make one cell, shifted by one in odd rows: in row 1, rectangles 1
        // and 2 both give cell 0.
        return {(rect.x - rect.y % 2) / 2, rect.y};
    }
    return {(rect.x + 1 + (rect.y + 1) % 2) / 2, rect.y};
}

hexagon::Cell hexagon::calcPos(platform::Vec2 pos) const {
    const int r = static_cast<int>(std::trunc(pos.y / _ext));
    const int c = static_cast<int>(std::trunc(pos.x / (_width / 2)));
    // Where cells are taller than ext, neighbouring rows overlap, so the point may belong to row r
    // or the one before. In row 0 the second candidate has y -1, and compare then takes the first.
    return compare({c, r}, {c, r - 1}, pos);
}

hexagon::Cell hexagon::compare(Cell p1, Cell p2, platform::Vec2 p3) const {
    const auto outOfRange = [](Cell rect) { return rect.x < 0 || rect.y < 0; };
    if (outOfRange(p2)) {
        return rectToCell(p1);
    }
    if (outOfRange(p1)) {
        return rectToCell(p2);
    }
    const Cell c1 = rectToCell(p1);
    const Cell c2 = rectToCell(p2);
    return getDistance(getCenterPos(c2), p3) < getDistance(getCenterPos(c1), p3) ? c2 : c1;
}
