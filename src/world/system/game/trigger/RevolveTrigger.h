#pragma once
// The trigger class of both revolving bubbles (types 12 and 13, one class under two table entries): after
// the drop it turns the ring of cells around the revolver's cluster (the revolvers that touch it) by one
// cell, clockwise for type 12 and anticlockwise for 13; the revolvers stay put.
#include <set>
#include <utility>
#include <vector>

#include "world/system/game/trigger/BaseTrigger.h"

class BatTrigger;

class RevolveTrigger : public BaseTrigger {
  public:
    using Cell = std::pair<int, int>;

    // Seconds a turned bubble's view takes to reach its new cell.
    static constexpr float kMoveTime = 0.7f;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "RevolveTrigger"; }
    // Turns the ring (CHANGE_POSITION); NONE for a revolver already turned with its cluster in this shot,
    // or one surrounded by revolvers. The cells the turn empties are reported for the next drop pass.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // The revolvers turned with another's cluster may turn again in the next shot.
    void clear() override;
    void exitSceneClear() override { _spinedRevolveList.clear(); }
    // The bat trigger that re-plans a bat in flight instead of turning it.
    void setBatTrigger(BatTrigger* bat) { bat_ = bat; }

    std::vector<platform::RefPtr<Bubble>> _spinedRevolveList;

  private:
    struct Turn {
        std::vector<Cell> ring;
        std::set<Cell> inRing;
        std::set<const Bubble*> met;
    };
    Cell outline(MapData& mapdata, Turn& turn, Cell cell, Cell entry);

    BatTrigger* bat_ = nullptr;
};
