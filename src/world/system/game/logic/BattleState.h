#pragma once
// What one battle has come to: won or lost, the win volley, the dialogs holding it, the stage log record it
// sends at its end and the balls given at a revival. The battle owns it while it is open and the scene shows
// it; a scene keeps a state of its own for the time it has no battle (see BattleScene::state).
#include <map>

#include "platform/base/Value.h"

struct BattleState {
    bool won = false;
    bool failed = false;
    // The win volley has been started (or every ball had fallen when the win was declared).
    bool volleyStarted = false;
    // The dialogs holding the battle; while above 0 the battle's per-frame work stands still.
    int pauseCount = 0;
    bool paused() const { return pauseCount != 0; }
    // Stage log record {roleid, begintime_, stageid, lastball, itemlist = [{id, num}]}.
    platform::Value stageLog;
    // Balls given at a revival and not yet fired, by id (148 lava ball, 145 rainbow ball).
    std::map<int, int> givenBalls;
};
