/*
 * Books a won battle: the stage's score and stars go into the shared in-memory records first, then
 * the changed row, the upload queue and the whole score table are saved from them. A win on the
 * highest stage also moves the map's selection, and a final write saves the player's data.
 */
#include "world/system/login/StageSy/StageBattleReturn.h"

#include <algorithm>

#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace stageBattleReturn {

void recordStageResult(int stage, std::int64_t score, bool won) {
    if (!won || stage < 1 || stage > max_level || g_gi == nullptr || !g_gi->_ud) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData& save = *g_gi->_ud;
    // A won stage earns at least one star, whatever its score.
    const std::int64_t stars = std::max<std::int64_t>(save.getstarNum(stage, score, 0), 1);
    StageScoreEntry* old = d.stageScoresInfo_t.value.find(stage);
    if (old == nullptr || score > old->score) {
        // Stars never drop with a better score: an old row with 3 stars and a new win worth 2 is
        // stored with 3.
        const StageScoreEntry entry{stage, score, std::max(stars, old != nullptr ? old->star : 0)};
        d.stageScoresInfo_t.value.put(entry);
        save.writeStageScoresInfoItem(stage, entry);
        d.stageScoresInfo_t_Change.value.push_back(entry);
        save.saveChangeStageDataInfo();
        save.writeStageScoresInfo();
    }
    if (stage == d.curMaxStage_t.value && stage < max_level) {
        d.curSelStage_t.value = stage;
        WinUI::updateStageInfo();
    }
    save.writeUserDefault();
    // The lookup cannot miss here, because a stage without a row has just been given one above.
    platform::logf(platform::LogLevel::Info,
                   "stage map: stage {} won with {} points, {} stars; highest stage {}", stage, score,
                   d.stageScoresInfo_t.value.find(stage)->star, d.curMaxStage_t.value);
}

}  // namespace stageBattleReturn
