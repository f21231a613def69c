// The map's prompt queue: which prompts are due when the map opens, the order they show in, and the
// hand-back of every pop-up of the map when it closes.
#include <fmt/format.h>

#include <algorithm>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/system/GongGao/GongGaoUI.h"
#include "world/system/ScreenDoor.h"
#include "world/system/alertPrompt/bindAccountAlertUI.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/StageSy/ChangeNameUI.h"
#include "world/system/login/StageSy/PlotAnitmeUI.h"
#include "world/system/login/StageSy/SpiritBottleGuide.h"
#include "world/system/login/StageSy/StageFriendSendSpriteUI.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/StageSigninUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/loginPropmt.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshmanGuideUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

// Drawing order of the energy-bottle guide on the map.
constexpr int kSpiBotGuideZ = 3;

// The pop-ups that cover the map: while one stands, the queue waits.
constexpr int kCoveringTags[] = {
    g_UI_tag_StrengthUI,      g_UI_tag_FriendUI,          g_UI_tag_MailUI,
    g_UI_tag_GlodCoinUI,      g_UI_tag_StarRewardUI,      g_UI_tag_AchievementUI,
    g_UI_tag_StageSetUI,      g_UI_tag_StageSigninUI,     g_UI_tag_StageCreateNewNameUI,
    g_UI_tag_PlotAnimateUI,   g_UI_tag_InviteFriendUI,    g_UI_tag_StageFriendSendSpriteUI,
    g_UI_tag_SquirrelTaskUI,  g_UI_tag_ShopUnlockStageUI, g_UI_tag_StageSelPropUI,
    g_UI_tag_FreshManTaskUI,  g_UI_tag_InviteRewardUI,    g_UI_tag_GongGaoUI,
    g_UI_tag_endlessRewardUI, g_UI_tag_ActivityContentUI};

// A name the layout does not have is passed over silently, so callers can run through a list of
// widget names without checking each one.
void setShown(uiBase* ui, std::string_view widget, bool shown) {
    if (platform::ui::Widget* w = ui->seekWidgetByName(widget)) {
        w->setVisible(shown);
    }
}

// Null when there is no game instance or it holds no save object, so callers must test the result.
// Some then write the in-memory record directly, as the gift offer does, and others go on without
// storing anything.
userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

}  // namespace

// The task state is refreshed before the queue runs, so a squirrel task that became due while the
// pop-up stood can be shown by this same call. The closing node may still be a child of the map at
// this point, which is why it is handed on: the later checks must not count it as a pop-up that is
// still standing.
void StageUI::popupClosed(platform::Node* closing) {
    if (!isOnRunningScene()) {
        return;
    }
    isHasStageTask();
    showPromptUI(closing);
}

// Looks only at the map's direct children and stops at the first one carrying a covering tag. The
// closing node is left out of the search; with a null argument no child is excepted.
bool StageUI::isShowStageTaskUI(platform::Node* closing) const {
    for (int tag : kCoveringTags) {
        for (const auto& child : node()->getChildren()) {
            if (child->getTag() == tag && child.get() != closing) {
                return false;
            }
        }
    }
    return true;
}

// Climbs from the map to its topmost ancestor and compares that with the running scene. A map
// already detached from its scene ends the climb at its own node, so the answer is false.
bool StageUI::isOnRunningScene() const {
    platform::Node* top = node();
    while (top != nullptr && top->getParent() != nullptr) {
        top = top->getParent();
    }
    return top != nullptr && top == uiRunningScene();
}

// Opens at most one prompt per call. The rest stay queued until a pop-up of the map closes and
// popupClosed calls in again, so a pop-up that never reports its closing would hold up the queue.
void StageUI::showPromptUI(platform::Node* closing) {
    // A pop-up taken down with the whole map (the scene being left) opens nothing.
    if (!isOnRunningScene()) {
        return;
    }
    // Covers the prompts that kCoveringTags cannot recognise, such as the newcomer intro with tag
    // -1 or the energy guide with tag 0. The parent test lets a prompt that has already left the
    // map stop counting without anyone having to reset promptShowing_.
    if (platform::Node* showing = promptShowing_.get();
        showing != nullptr && showing != closing && showing->getParent() == node()) {
        return;
    }
    if (!isShowStageTaskUI(closing)) {
        return;
    }
    // An action that shows nothing hands over to the next waiting prompt at once.
    while (std::optional<PromptEntry> entry = showPromptUIList_.take()) {
        // Any other prompt taken first cancels the gift offer. With status 1 and both the sign-in
        // board and the offer queued, taking the board sets the status to 0, and when the offer's
        // turn comes openPrompt finds 0 and shows nothing. Only the value in memory changes here;
        // the save is not written.
        if (entry->key != stagePrompt::showPropBuy.key) {
            GAME_DATA_INFO.showPropBuyStatus_t.value = 0;
        }
        platform::logf(platform::LogLevel::Info, "stage map: prompt {}", entry->key);
        // True means a prompt now stands on the map and the loop must end. False lets the loop
        // take the next entry; the refused entry has already left the queue.
        if (openPrompt(*entry)) {
            return;
        }
    }
}

// Shared last step of most prompts: puts the pop-up on the map and records it as the one being
// shown. A null pop-up changes nothing, so promptShowing_ keeps its earlier value and the caller
// has to report the failure itself.
void StageUI::openPromptPopup(const platform::RefPtr<platform::Node>& popup, int tag, int z, bool dropIn) {
    if (!popup) {
        return;
    }
    node()->addChild(popup, z, tag);
    promptShowing_ = popup.get();
    // The entrance runs on uiBase screens only; another kind of node is added without one. The
    // anchor goes to the middle of the bottom edge first, because scaling works around the anchor
    // and the screen should grow from there.
    if (auto* screen = dynamic_cast<uiBase*>(popup.get()); screen != nullptr && dropIn) {
        screen->getRoot()->setAnchorPointInPlace({0.5f, 0});
        UIUtil::runScaleInAction(screen);
    }
}

// Turns a queue key into its pop-up and returns whether something was opened. Conditions that held
// when the prompt was queued may have changed while it waited, so several branches test them again
// here. A new prompt key needs a branch in this chain, or its entry is taken and dropped with a
// warning.
bool StageUI::openPrompt(const PromptEntry& entry) {
    const std::string_view key = entry.key;
    GameDataInfo& d = GAME_DATA_INFO;
    if (key == stagePrompt::plotAnitme.key) {
        NodePtr<PlotAnitmeUI> story = PlotAnitmeUI::create(this);
        openPromptPopup(story, g_UI_tag_PlotAnimateUI, 0, false);
        // The map is hidden only when the story was really created. After a failed creation no
        // story would ever close to bring the map back, and the next prompt would open over hidden
        // chapters.
        if (story && scrollView_ != nullptr) {
            // The story covers the whole screen; the chapters and the counters over them show again when
            // it closes. Hidden, what they animate meanwhile draws nothing.
            scrollView_->setVisible(false);
            getRoot()->setVisible(false);
        }
        return story != nullptr;
    }
    if (key == stagePrompt::newName.key) {
        NodePtr<ChangeNameUI> naming = ChangeNameUI::create();
        openPromptPopup(naming, g_UI_tag_StageCreateNewNameUI, 0, true);
        return naming != nullptr;
    }
    if (key == stagePrompt::signin.key) {
        NodePtr<StageSigninUI> board = StageSigninUI::create(this, true);
        openPromptPopup(board, g_UI_tag_StageSigninUI, 0, true);
        return board != nullptr;
    }
    if (key == stagePrompt::sendSpirit.key) {
        NodePtr<StageFriendSendSpriteUI> players = StageFriendSendSpriteUI::create();
        openPromptPopup(players, g_UI_tag_StageFriendSendSpriteUI, 0, true);
        return players != nullptr;
    }
    if (key == stagePrompt::freshmanTask.key) {
        // The intro stands over the map without a tag or an entrance; the window it opens follows it.
        NodePtr<FreshmanGuideUI> intro = FreshmanGuideUI::create(this);
        openPromptPopup(intro, -1, 1000, false);
        return intro != nullptr;
    }
    if (key == stagePrompt::stageTask.key) {
        // A task started since the prompt was queued (its window opened from the map's button) is not
        // shown again.
        if (!d.taskCurItem_t.value.has_value() || d.taskCurStatus_t.value == stagePrompt::taskIng) {
            return false;
        }
        NodePtr<SquirrelTaskUI> window = SquirrelTaskUI::create(this);
        openPromptPopup(window, g_UI_tag_SquirrelTaskUI, 0, true);
        return window != nullptr;
    }
    if (key == stagePrompt::gongGao.key) {
        // Tested again at showing time because the text can be emptied after queuing, for example
        // by isHasGongGao when it finds the notice already shown.
        if (d.congGao_text.value.empty()) {
            return false;
        }
        NodePtr<GongGaoUI> board = GongGaoUI::create(std::nullopt, {}, this);
        openPromptPopup(board, g_UI_tag_GongGaoUI, g_UI_tag_GongGaoUI, true);
        return board != nullptr;
    }
    if (key == stagePrompt::spiBotGuide.key) {
        return showSpiBotGuide();
    }
    if (key == stagePrompt::stageNext.key) {
        // replayShow reports no result, so the start panel's tag among the map's children decides
        // whether the queue stops here.
        replayShow();
        return node()->getChildByTag(g_UI_tag_StageSelPropUI) != nullptr;
    }
    if (key == stagePrompt::showPropBuy.key) {
        // The status is 0 here when another prompt was taken from the queue before this one, and
        // the offer is then dropped. The endless stage gets no offer either.
        if (cpLevel_ == StageId::Endless || d.showPropBuyStatus_t.value == 0 || !IsShowBuyUI) {
            return false;
        }
        // Not every stage has a gift; without one the queue moves on and the status is left as it
        // was.
        const std::optional<std::int64_t> gift = stagePrompt::giftFor(d.curSelStage_t.value);
        if (!gift) {
            return false;
        }
        DoorScreen offer = door::giftOffer(node(), *gift);
        if (!offer) {
            return false;
        }
        // Shown once: the next login of the day finds it stored as shown.
        if (userDefaultData* ud = save()) {
            ud->setInteger_Value(d.showPropBuyStatus_t, 2);
        } else {
            d.showPropBuyStatus_t.value = 2;
        }
        openPromptPopup(offer.node, g_UI_tag_ShowPropBuy, g_UI_tag_ShowPropBuy, true);
        return true;
    }
    // Returning false keeps an unknown key from blocking the prompts behind it.
    platform::logf(platform::LogLevel::Warning, "stage map: no prompt is called {}", key);
    return false;
}

// Only fills the queue; showPromptUI does the opening. Running it twice is not neutral, because
// some checks use up their condition: the new-player flag is cleared, and the newcomer task marks
// itself as registered. The bottle guide is considered only while isInit_ is still false.
void StageUI::initPromptStatus() {
    isHasPlotAnimite();
    isHasSigniUI();
    isHasSendSpirit();
    isfreshmanTaskStart();
    isHasStageTask();
    isHasGongGao();
    isShowPropBuy();
    if (!isInit_) {
        isSpiBotGuide();
    }
}

// Queues either the story or, on a device that has seen it, the name prompt, but not both from the
// same call.
void StageUI::isHasPlotAnimite() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (!d.fristCreatPlayer_t.value) {
        return;
    }
    // Cleared before the branch, so both outcomes use up the flag and a later pass over the checks
    // returns at the top.
    d.fristCreatPlayer_t.value = false;
    if (d.showWorldAnimate_t.value == 1) {
        // The device played before: the story was seen, the name is asked at once.
        d.showWorldAnimate_t.value = 0;
        isHasNewNameUI();
        return;
    }
    showPromptUIList_.add(stagePrompt::plotAnitme);
}

void StageUI::isHasNewNameUI() {
    if (g_LDType != LoginDemoTypeTable::LOGIN_DJ) {
        showPromptUIList_.add(stagePrompt::newName);
    }
}

// Applies to the first login only and not in the single-player model. The award lookup below
// serves the log line alone; the board is queued whatever it finds.
void StageUI::isHasSigniUI() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (g_GameModel_Type == GameModelTypeTable::GameSingle_Model || d.firstLogin_t.value != 1) {
        return;
    }
    if (userDefaultData* ud = save()) {
        ud->initDataStatistical();
    }
    const auto& awards = d.siginInfo_item_t.value;
    const std::int64_t today = d.siginInfo_num_t.value;
    // Days count from 1 and the list from 0, so day 3 reads awards[2]. Day 0, or day 8 with seven
    // awards, fails the range test and merely skips the log line.
    if (today >= 1 && today <= static_cast<std::int64_t>(awards.size())) {
        const SignInAwardEntry& award = awards[static_cast<std::size_t>(today - 1)];
        if (award.propId == money_item_id) {
            platform::logf(platform::LogLevel::Info,
                           "analytics: onReward {} 获赠金币 来源:每日签到奖励 天数:{}", award.propNum, today);
        }
    }
    showPromptUIList_.add(stagePrompt::signin);
}

void StageUI::isHasSendSpirit() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // The comparison is strict: a player whose friend count equals kFriendLimit is no longer
    // offered strangers.
    if (!d.getStranger_t.value.empty() && d.friendList_t.value.size() < stagePrompt::kFriendLimit) {
        showPromptUIList_.add(stagePrompt::sendSpirit);
    }
}

// guideIsRegister works as a latch in the shared game data, so the intro is queued once even
// though the checks can run again. It is set only when the prompt is actually added; a task that
// is not running yet can still qualify on a later pass.
void StageUI::isfreshmanTaskStart() {
    FreshManTaskFlags& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    if (flags.guideIsRegister) {
        return;
    }
    if (flags.isGuide == 1 && flags.taskIsRunning) {
        showPromptUIList_.add(stagePrompt::freshmanTask);
        flags.guideIsRegister = true;
    }
}

// Recomputes the task from the status list and the server time, then stores the result in
// taskCurStatus_t and taskCurItem_t, which openPrompt reads when the queued prompt's turn comes.
// It runs at start-up and after every pop-up that closes on the running map, so the widgets must
// be set in both directions, shown and hidden.
void StageUI::isHasStageTask() {
    GameDataInfo& d = GAME_DATA_INFO;
    const stagePrompt::SquirrelPick pick =
        stagePrompt::pickSquirrelTask(d.taskStatusList_t.value, serverTimeCount);
    d.taskCurStatus_t.value = pick.state;
    d.taskCurItem_t.value = pick.current;
    if (pick.queue) {
        showPromptUIList_.add(stagePrompt::stageTask);
    }
    // The acorn picture under the button goes with the task too: a claimed task leaves no icon behind.
    for (std::string_view label : {"01JM_DaoJiShi07text", "01JM_DaoJiShi08text", "01JM_DaoJiShi09text",
                                   "01JM_SongShuShiJianpanel", "01JM_SongSu01image"}) {
        setShown(this, label, pick.unfinished);
    }
    auto* button = seekWidgetByName<platform::ui::Button>("01JM_SongSuRenWubutton");
    // Three looks follow from these two flags. An unfinished task that has succeeded shows the
    // success panel with its hint and hides the button; an unfinished one in another state shows
    // the button alone; with nothing unfinished, both are hidden.
    const bool succeeded = pick.unfinished && pick.state == stagePrompt::taskSucc;
    setShown(this, "01JM_SongSupanel", succeeded);
    switchHintFrame(3, succeeded);
    button->setVisible(pick.unfinished && !succeeded);
    button->setEnabled(pick.unfinished && !succeeded);
}

// Decides between queuing the notice and discarding it. With 4 stored as the last shown id, notice
// 5 is stored and queued. On a later pass 5 equals 5, so it is queued again only if this is a
// first login; otherwise its text is emptied.
void StageUI::isHasGongGao() {
    GameDataInfo& d = GAME_DATA_INFO;
    NoticeRecord& notice = d.congGao_text;
    if (notice.value.empty()) {
        return;
    }
    // Pairs the notice's own key with a default of 0, so the last shown id is read and written
    // under that key. Without a save the last id counts as 0, and any notice with another id is
    // queued.
    IntRecord shown{notice.textIdN, 0};
    userDefaultData* ud = save();
    const std::int64_t last = ud != nullptr ? ud->getInteger(shown) : 0;
    if (notice.textId != last) {
        if (ud != nullptr) {
            ud->setInteger_Value(shown, notice.textId);
        }
        showPromptUIList_.add(stagePrompt::gongGao);
    } else if (d.firstLogin_t.value == 1) {
        showPromptUIList_.add(stagePrompt::gongGao);
    } else {
        // Emptying the text also stops an entry that is still waiting, since openPrompt refuses a
        // notice without text.
        notice.value.clear();
    }
}

void StageUI::isShowPropBuy() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // Stage 22 is the first that qualifies; 21 returns here.
    if (d.curSelStage_t.value < 22 || !IsShowBuyUI) {
        return;
    }
    // Only status 1 queues the offer. openPrompt stores 2 once it is shown, and showPromptUI sets
    // 0 when another prompt goes first, so neither of those brings it back.
    if (d.showPropBuyStatus_t.value == 1) {
        showPromptUIList_.add(stagePrompt::showPropBuy);
    }
}

// Needs a guide that is still at 0, energy below the maximum, no infinite energy and at least one
// bottle owned. The register flag keeps a waiting guide from being queued twice.
void StageUI::isSpiBotGuide() {
    GameDataInfo& d = GAME_DATA_INFO;
    SpiritBottleGuideRecord& guide = d.spiritBottle_guide;
    if (guide.value != 0 || d.curEnergy_t.value >= max_spirit || guide.guideIsRegister ||
        d.infiniteSpriteStatus.value == 1) {
        return;
    }
    std::int64_t bottles = 0;
    for (const PropInfo& prop : d.propInfos_t.value) {
        // The first entry of this type decides the count; further entries of the same type are not
        // added up.
        if (prop.propType == spirit_bottle_item_id) {
            bottles = prop.propSum;
            break;
        }
    }
    if (bottles <= 0) {
        return;
    }
    showPromptUIList_.add(stagePrompt::spiBotGuide);
    guide.guideIsRegister = true;
}

bool StageUI::showSpiBotGuide() {
    // Released before anything can fail. If the energy button is not found, the guide can still be
    // queued by a later check, as long as its value is 0.
    GAME_DATA_INFO.spiritBottle_guide.guideIsRegister = false;
    platform::ui::Widget* energy = seekWidgetByName("01JM_TiLi00button");
    if (energy == nullptr) {
        return false;
    }
    const platform::Size size = energy->getContentSize();
    // The centre is taken in the button's own space and then converted: a 100 by 40 button gives
    // (50, 20) before the conversion. The guide needs a world point because it is not a child of
    // the button.
    const platform::Vec2 at = energy->convertToWorldSpace({size.width / 2, size.height / 2});
    openPromptPopup(SpiritBottleGuide::create(this, at), 0, kSpiBotGuideZ, false);
    return true;
}

// replay_ is cleared first, so each request is served once, even when no panel can be opened for
// the stage.
void StageUI::replayShow() {
    if (!replay_) {
        return;
    }
    replay_ = false;
    auto openStartPanel = [this] {
        // A stage without a row in the stage table opens nothing.
        if (g_mdata_c_stage == nullptr || !g_mdata_c_stage->getById(cpLevel_)) {
            return;
        }
        if (cpLevel_ == StageId::Endless) {
            addChildSelEndlessUI();
            return;
        }
        // A stage that has no score entry yet opens its panel with 0 stars.
        const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(cpLevel_);
        auto frame =
            stageScrollFrame::create(this, cpLevel_, entry != nullptr ? static_cast<int>(entry->star) : 0);
        if (frame) {
            node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
            // Recorded by hand because the frame is added directly instead of through
            // openPromptPopup; without it the queue would not know this panel as its current
            // prompt.
            promptShowing_ = frame.get();
        }
    };
    switch (stageMap::returnFollowUp(isShowUnlock_, static_cast<int>(GAME_DATA_INFO.lockStatus.value))) {
        case stageMap::ReturnFollowUp::StartPanel:
            openStartPanel();
            return;
        case stageMap::ReturnFollowUp::EndlessPanel:
            if (uiBase* frame = addChildSelEndlessUI()) {
                promptShowing_ = frame->node();
            }
            return;
        case stageMap::ReturnFollowUp::UnlockOffer:
            platform::logf(platform::LogLevel::Info, "stage map: chapter unlock offer for stage {}",
                           cpLevel_ - 1);
            // The offer is made for the stage before the current one: with cpLevel_ at 31 it
            // concerns stage 30.
            openUnlockOffer(cpLevel_ - 1);
            return;
        case stageMap::ReturnFollowUp::None:
            return;
    }
}

// Rolls the daily reminder over and raises its two flags when the stored tag is 0. A tag other
// than 0 leaves the flags as they are; this method does not lower them.
void StageUI::isHasPromptProtUser() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* ud = save();
    // With a stored end of 1000, a server time of 1000 still belongs to the old period and 1001
    // starts a new one. The end then moves to today's end and the tag returns to 0, so the test
    // below raises the flags in this same call.
    if (serverTimeCount > d.promptPropUserEntTime_t.value) {
        const std::int64_t end = freshManTaskLogic::getTodayEndTime();
        if (ud != nullptr) {
            ud->setInteger_Value(d.promptPropUserEntTime_t, end);
            ud->setInteger_Value(d.promptPropUserTag_t, 0);
        } else {
            d.promptPropUserEntTime_t.value = end;
            d.promptPropUserTag_t.value = 0;
        }
    }
    const std::int64_t tag =
        ud != nullptr ? ud->getInteger(d.promptPropUserTag_t) : d.promptPropUserTag_t.value;
    if (tag == 0) {
        d.promptPropUser_t.value = true;
        d.promptPropUserGaming_t.value = true;
    }
}

// Handles two independent messages, a toast and a dialog, and both can appear in one call. They
// are added to the running scene instead of the map, with twice the drawing order of the alert
// layer.
void StageUI::showPromptLoginStatusUI() {
    GameDataInfo& d = GAME_DATA_INFO;
    platform::Scene* scene = uiRunningScene();
    const int tag = g_UI_tag_Alert_UI + g_UI_tag_Alert_UI;
    const int z = 2 * g_gameUILayer.g_UI_tag_Alert;
    if (d.loginPromptTag_t.value != 0) {
        const std::optional<int> id =
            stagePrompt::loginToastText(d.loginPromptTag_t.value, PLATFORM_ANDROID ? "android"
                                                                  : PLATFORM_IOS   ? "ios"
                                                                                   : "");
        // Reset before the toast is built, so the message is used up even when creation fails or
        // no scene is running. The dialog's tag below follows the same rule.
        d.loginPromptTag_t.value = 0;
        // A tag without a text of its own falls back to text id 0.
        const std::string text(descriptionText.getTextById(id.value_or(0)));
        platform::logf(platform::LogLevel::Info, "stage map: login toast \"{}\"", text);
        if (NodePtr<loginPropmt> toast = loginPropmt::create(text); toast && scene != nullptr) {
            scene->addChild(toast, z, tag);
        }
    }
    if (d.reConLoginTag_t.value != 0) {
        const std::optional<int> id = stagePrompt::reconnectText(d.reConLoginTag_t.value);
        d.reConLoginTag_t.value = 0;
        const std::string text(descriptionText.getTextById(id.value_or(0)));
        platform::logf(platform::LogLevel::Info, "stage map: login dialog \"{}\"", text);
        if (NodePtr<bindAccountAlertUI> dialog = bindAccountAlertUI::create(text);
            dialog && scene != nullptr) {
            scene->addChild(dialog, z, tag);
            UIUtil::runScaleInAction(dialog.get());
        }
    }
}
