#pragma once
// The trigger classes of the black hole, which swallows a shot, and of the vortex countdown bubbles
// (types 27 to 34, one class under eight table entries), which turn their row into black holes.
#include <cstdint>
#include <optional>

#include "platform/base/Geometry.h"
#include "world/system/game/trigger/BaseTrigger.h"

// Black hole (type 5).
class BlackHoleTrigger : public BaseTrigger {
  public:
    // Shots swallowed before the next one destroys the hole.
    static constexpr int kSwallowsBeforeBurst = 2;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "BlackHoleTrigger"; }
    // The bullet spirals into the hole and leaves play (INVALID_SHOOT); the third one destroys the hole.
    // A vine or frozen hole lets the shot land (NONE).
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // The hole bursts in place instead of falling; neither the vine rule nor the drop code applies.
    TriggerType drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                     std::optional<platform::Vec2> impulse) override;
};

// Vortex countdown bubble (types 27 to 34).
class ChangeVortexTrigger : public BaseTrigger {
  public:
    // Seconds from running out to the row blast, and from the blast to the conversion.
    static constexpr float kBlastDelay = 0.3f;
    static constexpr float kConvertDelay = 0.5f;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ChangeVortexTrigger"; }
    // Counts the bomb down once per shot; at 0 its blast starts on the bomb's view (CHANGE_STATE). Skipped
    // for a vine or frozen bomb, the shot after its ice broke or it was shown again, and after a win.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // Turns every bubble of the bomb's row that can be cleared into a new black hole, then reports the
    // bomb's elimination and asks the turn driver for its pass and win check.
    void changeBubble(MapData& mapdata, const platform::RefPtr<Bubble>& bomb);
    void clear() override { soundPlayed_ = false; }
    // A blast still waiting converts nothing on a board it was not started on.
    void exitSceneClear() override { ++generation_; }

  private:
    bool soundPlayed_ = false;
    std::uint64_t generation_ = 0;
};
