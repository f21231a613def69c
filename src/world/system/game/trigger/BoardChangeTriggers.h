#pragma once
// The trigger classes of the kinds that change the board in place instead of removing bubbles: fog,
// three-eyes, colour-change bubble and the magic wand. Cells change only through createBubbleAt; what is
// replaced is neither scored nor counted.
#include "world/system/game/trigger/BaseTrigger.h"

// Fog bubble (type 2): the plain bubble of its colour takes its cell and the cloud lifts.
class FogTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FogTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // Falls with no impulse; the drop code and the vine rule do not apply.
    TriggerType drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                     std::optional<platform::Vec2> impulse) override;
    // The cloud sound plays again in the next shot.
    void clear() override { soundPlayed_ = false; }

  private:
    void playSoundOnce();
    bool soundPlayed_ = false;
};

// Three-eyes bubble (type 7): opens an eye per shot and adds three plain bubbles at the third.
class ThreeEyesTrigger : public BaseTrigger {
  public:
    static constexpr int kEyes = 3;
    static constexpr int kNewBubbles = 3;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ThreeEyesTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    void clear() override { soundPlayed_ = false; }
    // Adds one plain bubble of a stage colour in a random free cell that hangs from a bubble, outside row 1
    // and away from ghosts and bosses, in the rows from the window's top to one below the last row. A
    // board with no such cell gets none (false).
    bool generateBubble(MapData& mapdata);

  private:
    bool soundPlayed_ = false;
};

// Colour-change bubble (type 11): another stage colour every shot.
class ColorChangeTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "ColorChangeTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
};

// Magic wand (type 23): recolours the wand's selection into one new colour; a boss in it takes one step
// along its own colour cycle instead. Called directly with the selection, not through the type table.
class MagicTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    using BaseTrigger::trigger;
    std::string_view className() const override { return "MagicTrigger"; }
    // The new colour is drawn among the board's colours other than the reference bubble's (a plain one of
    // the selection when there is one); an all-vine selection dissolves into plain bubbles.
    TriggerType trigger(MapData* mapData, const BubbleList& targetBubbleList, platform::Ref* effectBubble);
};
