#pragma once
// The trigger classes of the goals of the save, release and defeat stages: the animals to save with their
// air bubbles, the ghost, and the boss with its filler cells. Removing any part of an animal makes the
// whole animal fall, which saves it; the ghost answers every shot with its mood; a shot of the boss's
// colour next to a filler defeats the boss, another colour moves it to its next colour.
#include "world/system/game/trigger/BaseTrigger.h"

class GameData;

// Mouse, the small animal (type 14): lets the mouse bark again after each shot.
class MouseTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MouseTrigger"; }
    void clear() override;
    void exitSceneClear() override { clear(); }
};

// Frog, the middle animal (type 15): eliminated, it falls whole with its two air bubbles.
class FrogTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FrogTrigger"; }
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
    void clear() override;
    void exitSceneClear() override { clear(); }
};

// Owl, the big animal (type 16): eliminated, it falls whole with its six air bubbles.
class OwlTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "OwlTrigger"; }
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
    void clear() override;
    void exitSceneClear() override { clear(); }
};

// An air bubble of an animal (type 17): eliminated, its animal falls whole.
class AirTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "AirTrigger"; }
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
};

// Ghost (type 18): at the end of each shot it shows the player's progress and whether the shot removed
// anything.
class GhostTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "GhostTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // The figures the ghost reads (the game's when none is set).
    void setGameData(GameData* gameData) { gameData_ = gameData; }

  private:
    GameData* gameData_ = nullptr;
};

// Boss (type 19): eliminated, it takes its six fillers with it.
class MorganaTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MorganaTrigger"; }
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
};

// A filler cell of the boss (type 20): a shot next to it strikes the boss; a filler eliminated otherwise
// defeats an awake boss. At most one colour change and one defeat through a filler per shot.
class FillBubbleTrigger : public BaseTrigger {
  public:
    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FillBubbleTrigger"; }
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
    void clear() override;
    void exitSceneClear() override { clear(); }

    bool colorChanged() const { return colorChanged_; }
    bool defeatedByFiller() const { return defeatedByFiller_; }

  private:
    bool colorChanged_ = false;
    bool defeatedByFiller_ = false;
};
