#pragma once
// The ten-more-moves prop (and the trigger class of type 25): ten balls fly from the middle of the field
// to the moves counter, 0.3 s apart, each in 1.5 s, and each adds one move as it arrives. When the tenth
// has arrived the pre-game prop sequence goes on.
#include "world/system/game/trigger/BaseTrigger.h"

class TenStepTrigger : public BaseTrigger {
  public:
    static constexpr int kBalls = 10;
    static constexpr float kBallGap = 0.3f;
    static constexpr float kBallFlight = 1.5f;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "TenStepTrigger"; }
    // Plays the ten balls; the arguments are not used. CHANGE_STATE.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
};
