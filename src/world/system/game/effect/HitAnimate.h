#pragma once
// The hit wave: when a shot lands, the landed bubble recoils against its heading and a push spreads out
// through the occupied cells around it, weaker at every ring; a shot that touches a black hole pulls up to
// three rings of bubbles toward the hole instead. Only bubble views move, and each comes back exactly to
// where it stood: no cell, state or score changes. One per battle, held by the battle's turn driver and
// bound to the battle's board while it runs.
#include <array>
#include <map>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "world/system/game/logic/BoardHandle.h"

class MapData;
class Bubble;
class Bullet;

namespace platform {
class Node;
}

// One cell reached by a wave, in the order cells are first reached (the starting cell first).
struct HitWaveEntry {
    int level = 0;  // the ring: 0 for the starting cell, the discovering cell's ring + 1 for the others
    int row = 0;
    int col = 0;
    double angle = 0;  // degrees: the shot's heading at the start, else the direction it was reached in
    double d_x = 0;    // accumulated push, pixels
    double d_y = 0;
    double displacement = 0;  // length of (d_x, d_y)
};

class HitAnimateModule {
  public:
    // The landed bubble's push, and the push a cell must exceed to pass the wave on (pixels).
    static constexpr double default_displacement = 32;
    static constexpr double min_displacement = 4;
    // The landed bubble recoils by this share of its push.
    static constexpr double kRecoilShare = 0.618;
    // The pull toward a black hole by ring, 1 to 3 (index 0 unused): 8, 8^0.6, (8^0.6)^0.6.
    static const std::array<double, 4> BlackHolePower;
    // The tag of the motion that carries a view's pushes (one per view).
    static constexpr int kWaveTag = 0x48574156;

    // Binds the board of a battle that starts (the turn driver's init).
    void init(MapData& mapdata);
    // Forgets the board (the turn driver's clear at the battle scene's exit).
    void clear() { mapdata_ = {}; }
    // Plays the effect of one contact: `shooter` is the bubble just created in the landing cell, or the
    // bullet itself when a black hole swallowed it; `hit` is the board bubble the shot touched; the
    // heading is in degrees (0 right, 90 up, negative after a bounce off the top). Any of them may be
    // missing, and a call outside a battle does nothing.
    void caculator(const Bubble* shooter, const Bubble* hit, double shooter_angle);
    void caculator(const Bullet* shooter, const Bubble* hit, double shooter_angle);

    // The normal wave from the shooter's cell: builds the entries, starts the moves and returns the entries.
    std::vector<HitWaveEntry> normalHit(const Bubble& shooter_ball, double shooter_angle);
    // The pull around the black hole `hit_ball`; `shooter_ball` (a bubble or a bullet) never moves.
    std::vector<HitWaveEntry> BlackHoleHit(const void* shooter_ball, const Bubble& hit_ball);
    // The transfer ratio between two directions in degrees: (180 − t) × 0.002 for an unsigned angle t
    // between them below 120, else 0.
    static double caculateDisplacementScale(double angle1, double angle2);
    // The elastic ease-out of period p at progress t (0 to 1), ending exactly on 1.
    static double elasticOut(double t, double period);
    // Where the view stands without the wave's pushes: the rest position while a wave moves it, else its
    // position. The rules read this, so a view shaking never changes what the battle decides.
    static platform::Vec2 restPositionOf(const platform::Node& view);
    // Ends the wave's motion of the view and puts it back at rest (a bubble that starts to fall falls from
    // its cell, so where it lands never depends on the wave).
    static void settle(platform::Node& view);

    MapData* mapdata() const { return mapdata_.get(); }
    // Contacts that started an effect since the last init, for the turn driver's tests.
    int playCount() const { return playCount_; }

  private:
    // The wave's cells, its entries from the block pool: a wave runs at every landing.
    using CellLookup =
        std::map<std::pair<int, int>, std::size_t, std::less<std::pair<int, int>>,
                 platform::BlockPoolAllocator<std::pair<const std::pair<int, int>, std::size_t>>>;
    void play(const void* shooter, const Bubble* landed, const Bubble* hit, double shooter_angle);
    void caculateNeighboor(std::size_t centre, std::vector<HitWaveEntry>& entries, CellLookup& lookup);
    void caculateNbr(std::size_t centre, std::vector<HitWaveEntry>& entries, CellLookup& lookup,
                     platform::Vec2 hole);
    // The board bubble of a cell that a wave may reach (a legal cell, not a bat in flight), or null.
    Bubble* occupant(int row, int col) const;

    BoardHandle mapdata_;
    // Degrees of the six neighbour directions, in direction order (x right, y up, counter-clockwise).
    std::array<double, 6> hexagon_angle{};
    int playCount_ = 0;
};
