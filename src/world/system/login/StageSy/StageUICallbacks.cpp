// The map's answers to events and to other screens: where the player's figure stands, the squirrel-task
// countdown, the system-mail icon, the ticket count, the claimable hints and the refresh after a purchase.
#include "config/config.h"
#include "config/gameConfig.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"

void StageUI::setCurStageTagAnimatePos() {
    if (!figure_) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.lockStatus.value == 1 && d.unLockChapter.value < max_chapter) {
        if (roleUnLockPos_) {
            figure_->setPosition(*roleUnLockPos_);
        }
    } else if (roleLockPos_) {
        figure_->setPosition(*roleLockPos_);
    }
}
