#pragma once
// The two lasting props chosen before a battle that have no bubble of their own: the long aiming line
// (161) and the score multiplier (164). Each marks itself in force in the figures' lasting props for
// the whole battle; the pre-game prop sequence plays their openings.
#include <functional>

#include "config/GameNumbers.h"
#include "platform/scene/Node.h"
#include "world/system/game/trigger/BaseTrigger.h"

class GameData;

class SublinePropTrigger : public BaseTrigger {
  public:
    static constexpr int kPropId = PropId::LongLine;
    // The introduction's length, after which the sequence goes on.
    static constexpr float kIntroTime = 1.6f;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "SublinePropTrigger"; }
    // Enters the prop in the lasting props with 1.
    static void initUseCount(GameData& figures);
    // Lowers the count; the entry goes at 0 or below.
    static void updateUseCount(GameData& figures, int useCount);
    // Shows the long line's introduction on the display layer; NONE.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
};

class MutiScoreTrigger : public BaseTrigger {
  public:
    static constexpr int kPropId = PropId::Score;
    static constexpr double mutileParameter = 1.25;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "MutiScoreTrigger"; }
    static void initUseCount(GameData& figures);
    static void updateUseCount(GameData& figures, int useCount);
    // Every score of the battle from now on is multiplied by 1.25 (rounded up where it is counted); NONE.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // What the opening is played on: the HUD's launcher panel (null without a HUD: the second animation
    // then plays on the display layer and no badge shows) and the hold of the HUD buttons, shooting and
    // the board's scroll (called with true at the start and false at the end).
    struct Opening {
        platform::Node* launcherPanel = nullptr;
        std::function<void(bool held)> hold;
    };
    // The opening: two animations while the battle is held, then the hold ends, the sequence goes on
    // and the badge shows over the launcher panel.
    void startEffect(const Opening& opening);
    // The badge over the launcher panel for the rest of the battle.
    void effect(platform::Node* launcherPanel);
    // Takes the badge away.
    TriggerType pass(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble) override;
    void stop();
    void exitSceneClear() override;

    bool _running = false;

  private:
    platform::WeakRef<platform::Node> _view;
};
