/*
 * Lets the player leave a battle early and settles what that costs. Entering announces a pause and
 * leaving announces a resume. A tap on replay or quit goes through onChoice(), which closes the
 * curtain and then runs the chosen method. That method removes the dialog, books the unfinished
 * battle, stops the running system and opens the stage map. Endless runs save score records where
 * ordinary stages count a failure towards an achievement.
 */
#include "world/system/game/gameui/gmuiExitUI.h"

#include <algorithm>
#include <string>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/systemBase.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/Curtain.h"
#include "world/system/GameEvents.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiEndlessFaildUI.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;

// Returns an empty string when the table is not loaded or has no such row, so the prompt is then
// blank.
std::string languageText(int id) {
    if (g_mdata_c_languagetext != nullptr) {
        if (auto row = g_mdata_c_languagetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

// The analytics report of a mission left unfinished.
void reportMissionFailed(const std::string& mission) {
    platform::logf(platform::LogLevel::Info, "analytics: mission {} failed: {}", mission,
                   gmuiExitUI::kLeftReason);
}

}  // namespace

NodePtr<gmuiExitUI> gmuiExitUI::create(platform::ui::Widget* hud, int level) {
    NodePtr<gmuiExitUI> dialog = uiBase::create<gmuiExitUI>(g_name_json_02_TuiChuYouXi);
    dialog->hud_ = platform::WeakRef<platform::ui::Widget>(hud);
    dialog->level_ = level;
    // For the stage HUD the cast gives null and the stage stays 1. The value is read now because
    // giveUp() saves the records only after the battle and its HUD have been stopped.
    if (const auto* endless = dynamic_cast<const endlessModeUI*>(hud)) {
        dialog->endlessStage_ = endless->stageInPlay();  // the records of a left run count its stages
    }
    dialog->getRoot()->setPositionX(GameMainUI::layoutShift());
    dialog->build();
    return dialog;
}

void gmuiExitUI::build() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* board = seekWidgetByName("02TCYX_HuangPaiimage");
    const float height = board->getContentSize().height;
    // The offsets follow the board's height: a board 500 high gives 175 and 60.
    UIUtil::addOpenStarAnimate(board, {0, 0.35f * height}, 0.5f, {0, 0.12f * height}, 0.35f);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02TCYX_WenZiTiShitext"),
                            languageText(kPrompt));
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02TCYX_ChongWantext"), kReplayCaption);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02TCYX_JieShutext"), kQuitCaption);

    regEvent("02TCYX_GuanBibutton", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 // Once a choice is made the close button is dead too, so the dialog cannot be
                 // dismissed while the curtain is closing for that choice.
                 if (!chosen_) {
                     stop();
                 }
             }));
    regEvent("02TCYX_JieSuYouXibutton", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 onChoice(&gmuiExitUI::giveUp);
             }));
    regEvent("02TCYX_JiXiYouXibutton", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 onChoice(&gmuiExitUI::replay);
             }));
    for (const char* button : {"02TCYX_GuanBibutton", "02TCYX_JieSuYouXibutton", "02TCYX_JiXiYouXibutton"}) {
        UIUtil::registButtonMusic(this, button);
    }
    getRoot()->getTimeline()->play("02TCYX_TuiChuDongHua_Animation", true);
    UIUtil::registBackKeyListener(this);
}

void gmuiExitUI::onEnter() {
    gameEvents::announce(g_name_event_scene_pause);
}

// Gives back the pause of onEnter(); the two announcements have to stay paired, or the battle
// would remain held.
void gmuiExitUI::onExit() {
    gameEvents::announce(g_name_event_scene_resume);
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

void gmuiExitUI::onChoice(void (gmuiExitUI::*choice)()) {
    // One choice per dialog: a second tap while the curtain closes changes nothing.
    if (chosen_) {
        return;
    }
    // Set before the curtain starts, since the choice itself runs later and taps made in between
    // must already find it set.
    chosen_ = true;
    curtain::afterClosing(*this, choice);
}

void gmuiExitUI::closeStageBookkeeping() {
    const auto* hud = dynamic_cast<GameMainUI*>(hud_.get());
    // Null when the HUD is gone or is not a GameMainUI; both task calculations are then handed
    // null.
    const BubbleDataManager* counters = hud != nullptr ? hud->bubbleCounters() : nullptr;
    SquirrelTaskManager::caculate(counters);
    FreshmanTaskData::caculate(counters);
    gameEvents::announce(g_name_event_scene_sendLogsvrStageLogInfo,
                         Value::record({{"isWin", false}, {"isClosed", true}}));
}

void gmuiExitUI::giveUp() {
    // The dialog goes first (its resume given back), then the battle and its HUD with the system.
    platform::RefPtr<platform::ui::Widget> keep = nodeRef();
    // Both values are copied before dtor(), so the rest of the method does not depend on the
    // dialog's members.
    const int level = level_;
    const int endlessStage = endlessStage_;
    dtor();
    // Has to run before the system is stopped: the counters belong to the HUD, which goes with the
    // battle.
    closeStageBookkeeping();
    curtain::stopRunningSystem();
    if (level == StageId::Endless) {
        // Without game data the score counts as 0, and the run is still recorded.
        const std::int64_t score = g_gi != nullptr && g_gi->gameData ? g_gi->gameData->getScore() : 0;
        // Saved before the report below, which reads the stage from the stored run figures.
        saveEndlessRecords(score, endlessStage);
        toStageMap(false, StageId::Endless, 0);
        reportMissionFailed("EndlessStage_" + std::to_string(GAME_DATA_INFO.endlessCurLevel_t.value));
        return;
    }
    toStageMap(false, level, 0);
    OneStageAchieveData::synStageAchieveData();
    // Only ordinary stages get here and add one failure; the endless branch has already returned.
    AchieveLogic::updateAchieveById(kFailuresAchievement, 1);
    reportMissionFailed("Stage_" + std::to_string(GAME_DATA_INFO.curSelStage_t.value));
}

// An endless replay saves its records and returns early; a stage replay goes through the
// bookkeeping and the failure count instead.
void gmuiExitUI::replay() {
    platform::RefPtr<platform::ui::Widget> keep = nodeRef();
    const int level = level_;
    dtor();
    if (level == StageId::Endless) {
        const std::int64_t score = g_gi != nullptr && g_gi->gameData ? g_gi->gameData->getScore() : 0;
        // The member is still readable after dtor() because `keep` holds the dialog until the
        // method returns.
        saveEndlessRecords(score, endlessStage_);
        curtain::stopRunningSystem();
        toStageMap(true, StageId::Endless, kReplayEndlessMode);
        return;
    }
    closeStageBookkeeping();
    curtain::stopRunningSystem();
    toStageMap(true, level, kReplayStageMode);
    OneStageAchieveData::synStageAchieveData();
    AchieveLogic::updateAchieveById(kFailuresAchievement, 1);
}

void gmuiExitUI::toStageMap(bool replay, int level, int mode) {
    if (g_gi != nullptr) {
        // The three values travel as a plain list, so their order (replay, level, mode) is part of
        // the contract with the stage system.
        g_gi->runSystem(g_name_system_stageSystem, Value::list({replay, level, mode}));
    }
}

void gmuiExitUI::saveEndlessRecords(std::int64_t score, int stageInPlay) {
    // Runs first because the request below takes score and stage from the stored figures, not from
    // the arguments.
    gmiEndlessFaildUI::recordRun(score, stageInPlay);
    const GameDataInfo& d = GAME_DATA_INFO;
    // Offline, only the report is skipped; the records have already been stored by then.
    if (g_connetNetStatus && g_gi != nullptr) {
        // No waiting overlay: the login's sync listener stores the server's answer.
        g_gi->sendRequest("gsErrElmScore", Value::record({{"score", d.endlessCurScroe_t.value},
                                                          {"roleid", std::to_string(d.roleid_t.value)},
                                                          {"stageid", d.endlessCurLevel_t.value}}));
    }
}
