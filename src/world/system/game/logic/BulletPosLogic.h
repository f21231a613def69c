#pragma once
// The landing cell of a shot: the free cell next to the touched bubble in the direction nearest to the
// line from the bubble's centre to the bullet's, trying the other directions in order of nearness when
// that one is taken. Bound to the board by the turn driver at battle start, released at scene exit.
#include <array>
#include <numbers>
#include <optional>
#include <span>

#include "platform/base/Geometry.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class Bubble;
class MapData;

class BulletPosLogic {
  public:
    // The direction from a cell's centre to each neighbour's centre, by direction 0..5.
    static constexpr std::array<double, 6> kStandardAngle{
        2 * std::numbers::pi / 3, std::numbers::pi / 3,      0,
        -std::numbers::pi / 3,    -2 * std::numbers::pi / 3, std::numbers::pi};

    void init(MapData* mapdata) { _mapdata = mapdata; }
    void clear() { _mapdata = nullptr; }

    // The landing cell for a bullet centred at bulletpos that touched the bubble of (row, col) centred at
    // bubblepos, the board turned by mapRotation degrees (clockwise positive); none when every direction
    // is taken or illegal, or without a board.
    std::optional<MapPos> getBulletPos(platform::Vec2 bubblepos, platform::Vec2 bulletpos, int row, int col,
                                       double mapRotation, int type) const;
    // Two directions whose angular distances from the shot differ by no more than this (radians) are
    // equally near. It is far above the rounding of the angle arithmetic (about 1e-15) and far below any
    // aim a player can tell apart, so a bullet straight below a bubble's centre is an exact tie.
    static constexpr double kTieTolerance = 1e-9;
    // The direction whose standard angle lies nearest to the radian, among those not excluded; of two
    // equally near directions (within kTieTolerance) the later one. None when all six are excluded.
    static std::optional<int> getNearestDirection(double radian, std::span<const int> exceptList);
    // Whether the cell holds a flying bat (type 8 with `_fly` set).
    bool checkBatAt(int row, int col) const;
    // A bat on its way to its cell: the hit test, the aiming lines and the aim hint pass over it.
    static bool isFlyingBat(const Bubble* bubble);

    BoardHandle _mapdata;
};
