#pragma once
// The trigger classes of the kinds that blast their surroundings or pay out when set off: line blast,
// bomb, infect bubble, extra-moves bubble, gift chest and the fire ball. The self-listing ones mark their
// bubble disappearing and report it; its elimination then runs the blast or the pay-out, so a blast that
// lists another blast sets that one off inside the same report.
#include <unordered_set>
#include <vector>

#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/trigger/BaseTrigger.h"

// A kind that blasts an area when set off: the chain that sets it off lists it; its elimination marks it
// disappearing, takes it off its vine cell and reports the blastable bubbles of its area.
class AreaBlastTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;

  protected:
    // The blastable bubbles the blast of `blaster` takes.
    virtual BubbleList area(MapData& mapdata, const Bubble& blaster) const = 0;
};

// Line blast (type 3): eliminates its row.
class ClearRowTrigger : public AreaBlastTrigger {
  public:
    using AreaBlastTrigger::AreaBlastTrigger;
    std::string_view className() const override { return "ClearRowTrigger"; }

  protected:
    BubbleList area(MapData& mapdata, const Bubble& blaster) const override;
};

// Bomb (type 6): eliminates its six neighbours.
class ScreamTrigger : public AreaBlastTrigger {
  public:
    using AreaBlastTrigger::AreaBlastTrigger;
    std::string_view className() const override { return "ScreamTrigger"; }

  protected:
    BubbleList area(MapData& mapdata, const Bubble& blaster) const override;
};

// Infect bubble (type 9): turns the landed shot that matched nothing into an infect bubble and bursts the
// connected chain of unfrozen infect bubbles that holds it when it counts kChainLength or more.
class InfectTrigger : public BaseTrigger {
  public:
    static constexpr int kChainLength = 5;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "InfectTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;

    // The chain search from the new infect bubble; ELIMINATE when the chain bursts, else CHANGE_STATE.
    TriggerType normalEliminate(MapData& mapdata, const platform::RefPtr<Bubble>& target_ball);
    // True when ball2 has ball1's type and is not frozen.
    static bool checkBallEliminate(const Bubble& ball1, const Bubble& ball2);
    // Marks the chain disappearing and reports it.
    void ExacuteEliminateAction();

  private:
    void search(const HexagonMapHelper& helper, MapData& mapdata, const platform::RefPtr<Bubble>& from);

    std::unordered_set<const Bubble*> examined_;
    std::unordered_set<const Bubble*> accepted_;
    BubbleList chain_;
};

// Extra-moves bubble (type 10): three moves fly to the counter.
class AddTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "AddTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
};

// Fire ball come to rest as a board bubble (type 22): removes itself and the bubble it struck.
class FireTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FireTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
};

// Gift chest (type 35): opens.
class GiftTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "GiftTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
};
