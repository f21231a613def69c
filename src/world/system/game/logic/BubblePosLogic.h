#pragma once
// Cell centres of the hanging board (stage types 1, 3, 4 and 5) in the board layer's coordinates, and
// the cell under a point. Row 1 stands at the top; rows go down by one row pitch each.
#include "platform/base/Geometry.h"
#include "world/system/game/logic/HexagonMapHelper.h"

// One per battle: each scene's map set-up initialises it before any bubble is born. The conversions are
// closed formulas; a point converts by rectangular bands, not by the nearest centre.
class BubblePosLogic {
  public:
    // Column 1's x on a full row, row 1's y, and the two pitches; resets the offset to 0 and the root
    // line flag to 1.
    void init(double horstart, double verstart, double hordis, double verdis);
    // Added to every row's y in later conversions.
    void setOffsetY(double offsetY) { _offsetY = offsetY; }

    // The centre of a cell; the caller passes the row's line flag.
    platform::Vec2 getBubblePos(int line_flag, int row, int col) const;
    // The cell whose band holds the point: a row owns the band from half a pitch below its centre line
    // (exclusive) to half a pitch above (inclusive), a column the strip from half a pitch left of its
    // centre (inclusive) to half a pitch right (exclusive). The cell may be illegal (row or column ≤ 0).
    MapPos getMapPos(double x, double y) const;

    double _horstart = 0;
    double _verstart = 0;
    double _hordis = 0;
    double _verdis = 0;
    double _offsetY = 0;
    int _rlf = 1;
};

// Cell centres on the release stage's rotating wheel, relative to its centre cell in the wheel's own
// (unrotated) frame, y up. The release scene initialises it after loading its layout.
class ReleaseBubblePosLogic {
  public:
    void init(int centerRow, int centerCol, double hordis, double verdis, int root_line_flag);

    platform::Vec2 getBubblePos(int row, int col) const;
    // The nearest row and column, halves going to the higher number.
    MapPos getMapPos(double x, double y) const;

    int _crow = 0;
    int _ccol = 0;
    int _rlf = 1;
    double _hordis = 0;
    double _verdis = 0;
    int _cf = 1;
};
