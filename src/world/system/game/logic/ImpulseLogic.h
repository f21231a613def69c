#pragma once
// Spreads a push over the board from a cell: each legal neighbour gathers the push along its direction,
// and the push spreads on, weakened to a fifth at every step, while it stays strong enough.
#include <map>
#include <optional>
#include <set>

#include "platform/base/Geometry.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class MapData;

// One per battle, bound to the board on first use and forgotten by clear. Accumulated pushes last until
// clear.
class ImpulseLogic {
  public:
    static constexpr double kDefaultImpulse = 10'000'000;
    static constexpr double kSpreadFactor = 0.2;
    static constexpr double kSpreadThreshold = 800'000;

    // Binds the board when none is bound yet; returns this object.
    ImpulseLogic& getInstance(MapData& mapdata);
    // Adds impulse × the direction's unit vector to every legal neighbour of the cell, then spreads from
    // each neighbour that has not spread in this call with a fifth of the impulse while that is above
    // 800,000. `notFirst` marks the inner steps of one call.
    void applyImpulseAt(int row, int col, std::optional<double> impulse = {}, bool notFirst = false);
    // The push gathered by a cell; zero when none.
    platform::Vec2 getImpulseAt(int row, int col) const;
    // Forgets the board and every gathered push.
    void clear();

  private:
    BoardHandle map_;
    std::map<MapPos, platform::Vec2> impulses_;
    std::set<MapPos> spread_;
};
