#pragma once
// What one battle has come to: the stage type and id it plays, how far its start sequence has gone, won or
// lost, the win volley, the success and its steps, the dialogs holding it, the bonus game, the balls falling,
// the stage log record it sends at its end (and what was sent) and the balls given at a revival. The battle
// owns it while it is open and the scene shows it; a scene keeps a state of its own for the time it has no
// battle (see BattleScene::state).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "world/utils/GameDataRows.h"

struct BattleState {
    // The stage type (1 to 5) and the stage id (0 in endless mode) of the scene that shows the battle, set
    // when the scene is made.
    int cs_type = 0;
    int cs_level = 0;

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

    // ---- The start sequence ----

    // The launcher has been started (once per battle), and it has reported its first bullets.
    bool launcherStarted = false;
    bool firstBulletsLoaded = false;
    // Bubbles placed at load plus the stage's shots (the debug counters' sum).
    int bubblesAndShots = 0;

    // ---- Play ----

    // The endless mode's bonus game is running (the launcher's census stands still).
    bool bonusGameRunning = false;
    // The balls falling at the last frame's falling-ball bookkeeping.
    int lastFallingCount = 0;

    // ---- The outcome ----

    // The success sequence has started (once).
    bool successShown = false;
    // The fail result has been shown (until a revive or a continue).
    bool failShown = false;
    // Steps of the outcome as they happened ("win", "volley", "success", "result won", "fail",
    // "result lost", "continue"), for the log and the tests.
    std::vector<std::string> outcomeTimeline;
    // The last stage log sent or kept, and whether it went over the link.
    std::optional<StageLog> sentStageLog;
    bool stageLogSentOnline = false;
};
