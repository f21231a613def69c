#pragma once
// The trigger class of the bat (type 8): a bat that loses its hold flies to a free cell next to other
// bubbles instead of falling. Its destination is its cell from the start of the flight; a listener on that
// cell sends it elsewhere when another bubble takes the cell. At a win every bat flies off the screen.
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/trigger/BaseTrigger.h"

class BatTrigger : public BaseTrigger {
  public:
    using Cell = std::pair<int, int>;

    // Chance in 100 that the full search stops at the hang place it just met.
    static constexpr int kStopChance = 30;
    // Flight shape: sideways reach of the first control point, and rows it dips below the start.
    static constexpr float kFlightReach = 200;
    static constexpr int kFlightDipRows = 4;
    // Gliding on the release board: pixels per second on each axis, and the snap distance.
    static constexpr float kGlideSpeed = 300;
    static constexpr float kSnap = 5;
    // Where a bat sent off at a win flies, from its place.
    static constexpr platform::Vec2 kFlyOff{1000, 100};

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "BatTrigger"; }

    // Re-hangs the bat (CHANGE_POSITION); NONE for a vine bat, a frozen one (it pops) and after a win (it
    // is sent off), or when no cell is free (it is sent off as at a win).
    TriggerType drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                     std::optional<platform::Vec2> impulse) override;
    // Sends the bat off the screen, once per bat (PASS_DROP, then NONE); the bubble falls without picture.
    TriggerType pass(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble) override;
    // The listener of a flight's destination: another bubble taking the cell re-plans the bat in flight.
    void reFindPos(int row, int col, const platform::RefPtr<Bubble>& data);
    // Re-plans a bat in flight from where it is, on the battle's board (`mapdata` before the first drop).
    void registerEventAgain(const platform::RefPtr<Bubble>& bat, MapData* mapdata);
    // Trims the board's row count; the lowest row holding a bubble in place, 0 for none.
    int checkCurrrentRow(MapData& mapdata) const;
    // The candidates gathered by the bats of one drop pass are forgotten.
    void clear() override {
        _preHangPosList.clear();
        _preHash.clear();
    }
    // Carries the bats in flight on the release board.
    void update(float dt) override;
    void exitSceneClear() override;

    // The bat flying to each destination cell.
    std::map<Cell, platform::RefPtr<Bubble>> _bubbleToDes;

  private:
    struct Band {
        int minRow = 0;
        int maxRow = 0;
        bool holds(int row) const { return row >= minRow && row <= maxRow; }
    };
    struct Search {
        Band band;
        std::set<Cell> visited;
        std::optional<Cell> selected;
        std::optional<Cell> fallback;
        bool ended = false;
    };

    bool isHangPlace(MapData& mapdata, const Band& band, Cell cell) const;
    bool isBossSide(MapData& mapdata, const Band& band, Cell cell) const;
    // A free destination, or none when neither the candidates nor a full search give one.
    std::optional<Cell> selectDestination(MapData& mapdata, Band& band, const Bubble& bat);
    std::optional<Cell> fullSearch(MapData& mapdata, Band& band, const Bubble& bat,
                                   std::optional<Cell>& fallback);
    void walk(MapData& mapdata, Search& search, Cell cell);
    void fly(MapData& mapdata, const platform::RefPtr<Bubble>& bat, Cell destination);
    void arrive(Bubble& bat);
    void forget(const platform::RefPtr<Bubble>& bat, Cell cell);

    BoardHandle _mapData;
    // Bats carried by update (release board), keyed by the bubble.
    std::map<const Bubble*, platform::RefPtr<Bubble>> _needMoveBubbles;
    std::vector<Cell> _preHangPosList;
    std::set<Cell> _preHash;
    std::optional<int> _minRow;
    bool _isPassed = false;
    std::map<const Bubble*, platform::RefPtr<Bubble>> removedBubbles;
};
