// The map's counters and countdowns: energy with its refill and unlimited time, leaves, stars, mail, the
// newcomer and squirrel tasks, and the per-frame work that finishes a chapter unlock once its countdown
// has ended.
#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/StageSy/StageHudRules.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

void setShown(uiBase* ui, std::string_view widget, bool shown) {
    if (platform::ui::Widget* w = ui->seekWidgetByName(widget)) {
        w->setVisible(shown);
    }
}

// The widget named `widget`, sought only when the handle has none yet (or its widget has gone).
void setShown(uiBase* ui, platform::WeakRef<platform::ui::Widget>& handle, std::string_view widget,
              bool shown) {
    // updateProgress uses this overload to spare itself a search by name on each call. A widget
    // that was not found leaves the handle expired, so it is sought again next time.
    if (handle.expired()) {
        handle = ui->seekWidgetByName(widget);
    }
    if (platform::ui::Widget* w = handle.get()) {
        w->setVisible(shown);
    }
}

void setText(uiBase* ui, std::string_view widget, const std::string& text) {
    UIUtil::reSetTextUISize(ui->seekWidgetByName<platform::ui::TextBase>(widget), text);
}

void setFontSize(uiBase* ui, std::string_view widget, float size) {
    ui->seekWidgetByName<platform::ui::TextBase>(widget)->setFontSize(size);
}

std::int64_t intField(const platform::Value& event, std::string_view field) {
    // The field is read as a number and cut towards zero, so 12.9 becomes 12.
    return static_cast<std::int64_t>(event.get(field).asNumber());
}

// Gives a borrowed pointer that g_gi still owns, or null when there is no g_gi or no save object.
// Callers test it and otherwise keep the value in memory only.
userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

// The stars the map counts: the stored sum, or the stages' own stars when they are more.
std::int64_t starSum() {
    // With a stored sum of 40 and 43 stars counted from the stages, the result is 43. Nothing is
    // written back to either.
    const GameDataInfo& d = GAME_DATA_INFO;
    return std::max(d.starSum_t.value, d.stageScoresInfo_t.value.starSum());
}

// In these three tables the first and last names take the digits. The middle one never gets a text
// here; it is only shown, hidden or sized along with them.
constexpr std::string_view kRefill[] = {"01JM_DaoJiShi01text", "01JM_DaoJiShi02text", "01JM_DaoJiShi03text"};
constexpr std::string_view kUnlimited[] = {"01JM_DaoJiShi11text", "01JM_DaoJiShi12text",
                                           "01JM_DaoJiShi13text"};
constexpr std::string_view kFreshman[] = {"01JM_DaoJiShi04text", "01JM_DaoJiShi05text",
                                          "01JM_DaoJiShi06text"};

}  // namespace

void StageUI::listenCounters() {
    listen(std::string(g_name_event_data_energyc),
           [this](const platform::Value& e) { updateEneryCValue(intField(e, "value")); });
    listen(std::string(g_name_event_data_energys),
           [this](const platform::Value& e) { updateEnerySValue(intField(e, "value")); });
    listen(std::string(g_name_event_data_energyt), [this](const platform::Value& e) { showEneryTime(e); });
    listen(std::string(g_name_event_data_money), [this](const platform::Value& e) { updateMoneySValue(e); });
    listen(std::string(g_name_event_data_starcountc),
           [this](const platform::Value&) { updateStarCountCValue(); });
    listen(std::string(g_name_event_data_starcounts),
           [this](const platform::Value&) { updateStarCountSValue(); });
    listen(std::string(g_name_event_data_mailcount), [this](const platform::Value& e) { mail_newNoti(e); });
    listen(std::string(g_name_event_ui_newMail),
           [this](const platform::Value& e) { newMailChangeStatus(e); });
    listen(std::string(g_name_event_freshmanTask_refreshUI),
           [this](const platform::Value&) { freshmanTaskRefreshUI(); });
    listen(std::string(g_name_event_freshmanTask_UpdateCountDown),
           [this](const platform::Value& e) { updateCountDown(e); });
}

// The elapsed time is ignored: the task countdown is worked out from serverTimeCount, so a slow or
// skipped frame does not make it drift. Unlocking and the task wait for isInit_, while the buttons
// and the login prompt below do not.
void StageUI::updateProgress(float) {
    if (isInit_) {
        updateUnLockStageStatus();
        updateTaskStatus();
    }
    setShown(this, signInButton_, "01JM_QianDaobutton",
             g_GameModel_Type != GameModelTypeTable::GameSingle_Model);
    const GameDataInfo& d = GAME_DATA_INFO;
    // The prompt is asked for only while the login is not a bound one and at least one of the two
    // tags is set.
    if (g_LoginChannel.LOGINC_STATUS != LoginChannelTable::LOGINC_BIND &&
        (d.loginPromptTag_t.value != 0 || d.reConLoginTag_t.value != 0)) {
        showPromptLoginStatusUI();
    }
    // Losing the connection hides the panel and the button but leaves the count alone, so both
    // come back with the connection if system mails are still waiting.
    setShown(this, sysMailPanel_, "01JM_YouJian01panel", e_sysmailSize_ > 0 && g_connetNetStatus);
    // The collect button under the system-mail icon claims the waiting system mails.
    setShown(this, sysMailCollect_, "01JM_YouJian02button", e_sysmailSize_ > 0 && g_connetNetStatus);
}

// switchLock_t is a one-time signal: at 1 a chapter unlock is due, at anything else the call ends
// at once, which is the usual case.
void StageUI::updateUnLockStageStatus() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.switchLock_t.value != 1) {
        return;
    }
    // Lowered before the work starts, so the next frame does not unlock again.
    d.switchLock_t.value = 0;
    // The lock state is cleared first; the chapters' buttons, the avatars and the figure are
    // refreshed afterwards and so are drawn with the lock already gone.
    initUnLockStageStatus();
    updateStageUnlock();
    // The player's own avatar and the friends' avatars stand again at the stages now open.
    redrawAvatars();
    updateRolePos(static_cast<int>(d.curMaxStage_t.value));
    platform::logf(platform::LogLevel::Info, "stage map: chapter {} unlocked", d.unLockChapter.value);
}

// Works in two passes over the chapters: the icons are taken off all of them before any are
// placed. Chapter numbers start at 1, hence the index plus one, and an entry that is not a
// StageMapItemUI is skipped but still uses up its number.
void StageUI::redrawAvatars() {
    initData();
    const std::vector<uiBase*> items = chapterItems();
    for (std::size_t c = 0; c < items.size(); ++c) {
        if (auto* item = dynamic_cast<StageMapItemUI*>(items[c])) {
            item->updateremoveIcon(static_cast<int>(c) + 1);
        }
    }
    // H holds the summed heights of the chapters already passed. With heights of 1000, 1200 and
    // 900 the calls receive 0, 1000 and 2200, so the height must be added after updateTagPos, not
    // before.
    float H = 0;
    for (std::size_t c = 0; c < items.size(); ++c) {
        if (auto* item = dynamic_cast<StageMapItemUI*>(items[c])) {
            item->updateTagPos(static_cast<int>(c) + 1, H);
            H += item->getRoot()->getContentSize().height;
        }
    }
}

// Returns the lock to its resting state in memory, then moves the figure, then saves. Saving comes
// last so that the cleared values are the ones stored.
void StageUI::initUnLockStageStatus() {
    GameDataInfo& d = GAME_DATA_INFO;
    d.unLockTime.value = 0;
    d.unLockSaveServerTime.value = 0;
    d.unLockSaveTime.value = 0;
    d.lockStatus.value = 0;
    d.unLockMoney_t.value = 0;
    d.unLockRole_t.value.clear();
    // The same friends may be asked again for the next chapter.
    for (FriendEntry& f : d.friendList_t.value) {
        f.unlock_time = 0;
    }
    // This second list is reset as well, before saveUnLockStage has the save object store it;
    // otherwise the old times would be written out again.
    for (FriendUnlockTimer& f : d.friendList_rCS_t.value) {
        f.unlock_time = 0;
    }
    // Reads lockStatus, so it must follow the reset above: with 0 there it takes the figure away
    // from the gate and shows the shine again.
    setCurStageTagAnimatePos();
    saveUnLockStage();
}

// Goes over all chapters rather than just the new one, and passes chapter numbers that start at 1.
void StageUI::updateStageUnlock() {
    const std::vector<uiBase*> items = chapterItems();
    for (std::size_t c = 0; c < items.size(); ++c) {
        if (auto* item = dynamic_cast<StageMapItemUI*>(items[c])) {
            item->updateMenuBtnEvent(static_cast<int>(c) + 1);
        }
    }
}

void StageUI::saveUnLockStage() {
    // Without g_gi nothing is stored and the changed state lives in memory only. The friends'
    // timers need the save object too, so they have a check of their own.
    if (g_gi == nullptr) {
        return;
    }
    g_gi->saveUnLockStage();
    if (userDefaultData* ud = save()) {
        ud->setSaveFriendList_rCS_tTable();
    }
}

void StageUI::updateTaskStatus() {
    GameDataInfo& d = GAME_DATA_INFO;
    std::optional<SquirrelTaskEntry>& task = d.taskCurItem_t.value;
    // Nothing is counted when there is no task, when its time has already run out, when it has
    // been achieved, or when it has not been activated.
    if (!task || task->tasktimestatus == 1 || task->succstatus == 1 || task->activestatus == 0) {
        return;
    }
    // The end is the activation time plus the duration. Activated at 1000 for 600, with the server
    // at 1450, the task has 150 left.
    std::int64_t left = task->durationtime + task->activetime - serverTimeCount;
    if (left <= 0) {
        // Marking the task as run out makes the next call return early, so this function announces
        // zero once for a task and showTaskTime does not open the prompt again on every frame.
        task->tasktimestatus = 1;
        left = 0;
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        // "old" and "value" carry the same number; showTaskTime reads "value".
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_data_taskTime)}, {"old", left}, {"value", left}}));
    }
}

// Takes a newly announced energy value, shows or hides the refill countdown, and stores the result
// both in GAME_DATA_INFO and in the save. The label is written from the capped value: with
// max_spirit at 30, an announced 32 reads "30/30".
void StageUI::updateEneryCValue(std::int64_t value) {
    GameDataInfo& d = GAME_DATA_INFO;
    for (std::string_view part : kRefill) {
        setShown(this, part, value < max_spirit);
    }
    // The map holds at most the maximum: energy announced above it is shown and stored as the maximum.
    d.curEnergy_t.value = std::min<std::int64_t>(value, max_spirit);
    // Full energy has nothing left to refill, so the refill's times and its running mark are all
    // cleared. The saved time is cleared as well, so that no old refill remains in the save.
    if (value >= max_spirit) {
        d.restoreER_Time_t.value = 0;
        d.curEnergyTime_t.value = 0;
        d.isRestoreEnergy_t.value = 0;
        if (userDefaultData* ud = save()) {
            ud->setInteger_Value(d.restoreEnergy_Time_t, 0);
        } else {
            d.restoreEnergy_Time_t.value = 0;
        }
        for (std::string_view part : {kRefill[0], kRefill[2]}) {
            setText(this, part, "00");
            setFontSize(this, part, 40);
        }
    }
    setText(this, "01JM_TiLiShulabel", fmt::format("{}/{}", d.curEnergy_t.value, max_spirit));
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(d.curEnergy_t, d.curEnergy_t.value);
    }
}

void StageUI::updateEnerySValue(std::int64_t value) {
    // max_spirit is shared: updateEneryCValue caps against it and showEneryTime decides by it
    // whether the refill countdown is shown. Only the label is redrawn here; the current energy is
    // left as it is.
    max_spirit = static_cast<int>(value);
    setText(this, "01JM_TiLiShulabel", fmt::format("{}/{}", GAME_DATA_INFO.curEnergy_t.value, max_spirit));
}

// Serves two countdowns. During unlimited energy the time comes from infiniteSpriteCountTime and
// the event's value is not read; otherwise the event's seconds are shown as the refill time.
void StageUI::showEneryTime(const platform::Value& event) {
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::ui::Widget* energyButton = seekWidgetByName("01JM_TiLi00button");
    if (d.infiniteSpriteStatus.value == 1) {
        const stageHud::Countdown left = stageHud::unlimitedCountdown(d.infiniteSpriteCountTime.value);
        setText(this, kUnlimited[0], left.first);
        setText(this, kUnlimited[2], left.second);
        for (std::string_view part : kUnlimited) {
            setShown(this, part, left.visible);
            setFontSize(this, part, 40);
        }
        setShown(this, "01JM_WuXianTiLipanel", left.visible);
        // The energy button and the unlimited panel stand in for each other, so one is hidden
        // whenever the other is shown.
        energyButton->setVisible(!left.visible);
        return;
    }
    // Undoes the look of the unlimited branch, which may have hidden the button on an earlier
    // call.
    energyButton->setVisible(true);
    setShown(this, "01JM_WuXianTiLipanel", false);
    // The refill shows minutes and seconds only: 125 seconds give "02" and "05".
    const UIUtil::TimeSplit t = UIUtil::getTimeStamp(static_cast<double>(intField(event, "value")));
    setText(this, kRefill[0], stageHud::twoDigits(t.minutes));
    setText(this, kRefill[2], stageHud::twoDigits(t.seconds));
    for (std::string_view part : kRefill) {
        // A refill event that arrives when energy is already full must not bring the countdown
        // back, so the labels are tested against the maximum again.
        setShown(this, part, d.curEnergy_t.value < max_spirit);
        setFontSize(this, part, 40);
    }
}

void StageUI::updateMoneySValue(const platform::Value& event) {
    // The event carries the new total, not a difference, so it replaces both the label and
    // money_t.
    const std::int64_t leaves = intField(event, "value");
    setText(this, "01JM_JinBiShulabel", std::to_string(leaves));
    GAME_DATA_INFO.money_t.value = leaves;
}

void StageUI::updateStarCountCValue() {
    // A level without a row in the table gives an empty result, and the label then shows the sum
    // alone. With a row asking for 60 and a sum of 43 it reads "43/60".
    const std::optional<stageHud::StarLevel> level = stageHud::starLevelRow(GAME_DATA_INFO.starLevel_t.value);
    const std::int64_t sum = starSum();
    setText(this, "01JM_TiaoJianXianShilabel",
            level ? fmt::format("{}/{}", sum, level->starlevel) : std::to_string(sum));
}

// Unlike updateStarCountCValue, this builds the label with starLabel, which also takes the row
// before the current one, and it settles the claimable look as well.
void StageUI::updateStarCountSValue() {
    const std::int64_t levelId = GAME_DATA_INFO.starLevel_t.value;
    const std::optional<stageHud::StarLevel> level = stageHud::starLevelRow(levelId);
    const std::int64_t sum = starSum();
    // A star-reward level past the end of the table shows the sum alone and no claimable look.
    setText(
        this, "01JM_TiaoJianXianShilabel",
        level ? stageHud::starLabel(sum, *level, stageHud::starLevelRow(levelId - 1)) : std::to_string(sum));
    // The test for a row comes first because the other two read from it. A sum equal to the
    // requirement is enough: 60 stars meet a row of 60, provided the row's open is 1.
    const bool claimable = level && sum >= level->starlevel && level->open == 1;
    setShown(this, "01JM_JiangLiDongHuapanel", claimable);
    setShown(this, "01JM_XingJiangLibutton", !claimable);
    switchHintFrame(1, claimable);
}

// Draws one of three looks from the stored count and tag: no mail shows the plain button without
// the number, new mail shows the animated panel with it, and mail already noticed shows the plain
// button with it. Without mail the new tag is not looked at.
void StageUI::mailrefreshUI() {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.mail_count_t.value <= 0) {
        setShown(this, "01JM_YouJianbutton", true);
        setShown(this, "01JM_YouJianDongHuapanel", false);
        setShown(this, "01JM_YouJianShuimage", false);
        return;
    }
    setShown(this, "01JM_YouJianShuimage", true);
    setShown(this, "01JM_YouJianDongHuapanel", d.mail_newTag_t.value);
    setShown(this, "01JM_YouJianbutton", !d.mail_newTag_t.value);
}

void StageUI::mail_newNoti(const platform::Value& event) {
    const std::int64_t count = intField(event, "value");
    // Stored before mailrefreshUI, which takes the count from GAME_DATA_INFO and not from the
    // event.
    GAME_DATA_INFO.mail_count_t.value = count;
    setText(this, "01JM_ShuZi01label", std::to_string(count));
    mailrefreshUI();
}

void StageUI::newMailChangeStatus(const platform::Value& event) {
    const platform::Value& state = event.get("state");
    // The state may come as a number or as another kind of value. A number counts as new mail
    // unless it is 0; anything else goes by its truthiness.
    GAME_DATA_INFO.mail_newTag_t.value = state.isNumber() ? state.asNumber() != 0 : state.truthy();
    mailrefreshUI();
}

// Hides the whole group or shows it with fresh flags and time. The group is hidden while offline,
// while no task is running and during part of the guide.
void StageUI::freshmanTaskRefreshUI() {
    const FreshManTaskFlags& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    constexpr std::string_view kAll[] = {"01JM_HuaRenWubutton", "01JM_Huapanel", "01JM_HuaShiJianpanel",
                                         kFreshman[0],          kFreshman[1],    kFreshman[2]};
    if (!g_connetNetStatus || !flags.taskIsRunning) {
        for (std::string_view w : kAll) {
            setShown(this, w, false);
        }
        return;
    }
    // Guide steps 1 to 4 keep the entry hidden; 0 and steps from 5 on let it show.
    if (flags.isGuide != 0 && flags.isGuide < 5) {
        for (std::string_view w : kAll) {
            setShown(this, w, false);
        }
        return;
    }
    for (std::string_view w :
         {kFreshman[0], kFreshman[1], kFreshman[2], std::string_view("01JM_HuaShiJianpanel")}) {
        setShown(this, w, true);
    }
    // The plain button and the claimable panel are opposites, so exactly one of them is meant to
    // be visible once the group is shown.
    setShown(this, "01JM_HuaRenWubutton", !flags.hasAvailable);
    setShown(this, "01JM_Huapanel", flags.hasAvailable);
    switchHintFrame(5, flags.hasAvailable);
    // The labels are filled at once through the handler that the countdown event uses, so they do
    // not show an old time until the next event. The record must therefore carry the same three
    // field names.
    const FreshManCountDown left = freshManTaskLogic::getCountDown();
    updateCountDown(
        platform::Value::record({{"hour", left.hour}, {"minute", left.minute}, {"second", left.second}}));
}

// Two labels show the larger pair of units. 1 hour, 5 minutes and 9 seconds read "01" and "05";
// with no hours left, 5 minutes and 9 seconds read "05" and "09".
void StageUI::updateCountDown(const platform::Value& event) {
    const std::int64_t hours = intField(event, "hour");
    const std::int64_t minutes = intField(event, "minute");
    const std::int64_t seconds = intField(event, "second");
    setText(this, kFreshman[0], stageHud::twoDigits(hours == 0 ? minutes : hours));
    setText(this, kFreshman[2], stageHud::twoDigits(hours == 0 ? seconds : minutes));
}
