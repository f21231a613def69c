/*
 * Converts between cells and points for two boards, one laid out from a start point with a
 * vertical offset, the other measured from a centre cell. Each getMapPos finds the row first,
 * because the row's line flag decides the half-pitch shift to take out of x. It divides by the
 * pitches, so init must have set them to non-zero values.
 */
#include "world/system/game/logic/BubblePosLogic.h"

#include <cmath>

void BubblePosLogic::init(double horstart, double verstart, double hordis, double verdis) {
    _horstart = horstart;
    _verstart = verstart;
    _hordis = hordis;
    _verdis = verdis;
    _offsetY = 0;
    _rlf = 1;
}

platform::Vec2 BubblePosLogic::getBubblePos(int line_flag, int row, int col) const {
    double x = _horstart + _hordis * (col - 1);
    if (line_flag == HexagonMapHelper::LINE_FLAG_LESS) {
        x += _hordis / 2;
    }
    const double y = _verstart - _verdis * (row - 1) + _offsetY;
    return {static_cast<float>(x), static_cast<float>(y)};
}

MapPos BubblePosLogic::getMapPos(double x, double y) const {
    // With _verstart 100, _verdis 20 and no offset, y = 70 gives (100 - 70 + 10) / 20 = 2, so row
    // 3. A bare cast would turn -0.3 into 0 and report row 1 for a point above its band; floor
    // gives row 0.
    const int row = static_cast<int>(std::floor((_verstart + _offsetY - y + _verdis / 2) / _verdis)) + 1;
    const int flag = HexagonMapHelper::lineFlagOf(row, _rlf);
    const double shift = flag == HexagonMapHelper::LINE_FLAG_LESS ? _hordis / 2 : 0;
    const int col = static_cast<int>(std::floor((x - shift - _horstart + _hordis / 2) / _hordis)) + 1;
    return {row, col};
}

void ReleaseBubblePosLogic::init(int centerRow, int centerCol, double hordis, double verdis,
                                 int root_line_flag) {
    _crow = centerRow;
    _ccol = centerCol;
    _hordis = hordis;
    _verdis = verdis;
    _rlf = root_line_flag;
    _cf = HexagonMapHelper::lineFlagOf(centerRow, root_line_flag);
}

platform::Vec2 ReleaseBubblePosLogic::getBubblePos(int row, int col) const {
    const int flag = HexagonMapHelper::lineFlagOf(row, _rlf);
    // With _cf 1, column _ccol of a flag-0 row stands at x = 0.5 * _hordis; getMapPos subtracts
    // the same half.
    const double x = (col - _ccol + 0.5 * (_cf - flag)) * _hordis;
    const double y = (_crow - row) * _verdis;
    return {static_cast<float>(x), static_cast<float>(y)};
}

MapPos ReleaseBubblePosLogic::getMapPos(double x, double y) const {
    const int row = static_cast<int>(std::floor(_crow - y / _verdis + 0.5));
    const int flag = HexagonMapHelper::lineFlagOf(row, _rlf);
    const int col = static_cast<int>(std::floor(x / _hordis + _ccol - 0.5 * (_cf - flag) + 0.5));
    return {row, col};
}
