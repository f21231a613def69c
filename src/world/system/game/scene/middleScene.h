#pragma once
// The transit scene of a restart after a rewarded video: it stands under a still curtain for 0.1 s,
// marks the coming battle as a free play with the video's props and runs the battle system again on its
// normal road with the same stage. A physics scene, shown through the framework's scene manager.
#include <set>

#include "framwork/mvc/psceneBase.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class middleScene : public psceneBase {
  public:
    // The props the transit applies before play (besides marking them free); 148, the lava ball, is only
    // marked free.
    static inline const std::set<int> outPropType{148, 149, 150, 161, 164, 165, 166};
    static constexpr float kDelay = 0.1f;

    // `type` 0 after a stage of types 1 to 4, 1 after an endless run; `order` {stageid, propList =
    // [{propType}]}.
    static platform::RefPtr<middleScene> create(int type, platform::Value order);
    middleScene(int type, platform::Value order);

    // Puts up the still curtain and starts the delay.
    void init() override;
    void beforeAction() {}
    void toAction();
    // Sets the chosen stage, the free play and its props, saves and runs "game" on the stage.
    void toRestartGame();

    int _type;
    platform::Value _paraT;
};
