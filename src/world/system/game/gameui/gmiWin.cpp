#include "world/system/game/gameui/gmiWin.h"

#include "config/gameConfig.h"
#include "game.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/GAME_DATA_INFO.h"

void gmiWin::updateStageInfo() {
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t reached = d.curMaxStage_t.value;
    if (g_mdata_c_stage == nullptr || reached >= max_level || d.curSelStage_t.value != reached) {
        return;
    }
    const auto won = g_mdata_c_stage->getById(reached);
    const auto next = g_mdata_c_stage->getById(reached + 1);
    if (!won || !next || reached != static_cast<std::int64_t>(won->getChapter()) * max_s_chapter) {
        return;
    }
    d.unLockChapter.value = static_cast<std::int64_t>(next->getChapter());
    d.lockStatus.value = static_cast<std::int64_t>(next->getNeedlock());
    d.unLockMoney_t.value = static_cast<std::int64_t>(next->getUnlock_money());
    d.unLockRole_t.value.clear();
    d.unLockTime.value = static_cast<std::int64_t>(next->getUnlock_time()) * 3600;
    d.unLockSaveServerTime.value = serverTimeCount;
    d.unLockSaveTime.value = d.unLockTime.value;
    g_gi->saveUnLockStage();
}
