/*
 * Runs the loss panel of a normal stage, built once and armed anew for each loss. Building sets
 * the captions and buttons that never change; preinit then resets the state of the last loss,
 * counts this one, chooses the plain or the squirrel-task body and asks for the friend ranking.
 * The entrance plays a banner, and its end reveals the chosen body and perhaps a prop offer. On
 * exit the listeners, the frame tick and the ranking rows go, which leaves the panel ready to be
 * hosted again.
 */
#include "world/system/game/gameui/gmiFail.h"

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/systemBase.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/Curtain.h"
#include "world/system/GameEvents.h"
#include "world/system/ScreenListen.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmiTaskSlots.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::Value;
using platform::ui::Widget;

constexpr const char* kVideoEntry = "Failure";
// The endless result uses the same entry with sub id 2, so the two must stay different to be told
// apart.
constexpr int kVideoSubId = 1;
constexpr const char* kVideoButtons[] = {"02SB_QiangHuabutton", "02SB_QiangHua01button"};

}  // namespace

NodePtr<FailUI> FailUI::create() {
    NodePtr<FailUI> panel = uiBase::create<FailUI>(g_name_json_02_ShiBai);
    panel->build();
    return panel;
}

FailUI* FailUI::shared() {
    return preloadedPanel<FailUI>(kPreloadKey);
}

// Holds only what is the same for every loss; whatever depends on the stage or the task belongs in
// preinit. Both bodies are filled, since the choice between them comes later.
void FailUI::build() {
    for (const char* label : {"02SB_ChongXinKaiShitext", "02RWSB_ChongXinKaiShitext"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(label), kRetryCaption);
    }
    for (const char* label : {"02SB_QiangHuatext", "02RWSB_QiangHua01text"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(label), kVideoCaption);
    }
    for (const char* label : {"02SB_ShiBaitext", "02SB_BiaoTiZi00text", "02RWSB_BiaoTitext"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(label), kTitleText);
    }
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02SB_ShiBaiWenZi00text"), kFailLine);
    // The two bodies repeat the same buttons under their own prefix, so 02SB and 02RWSB each get a
    // close and a retry button with the same handlers.
    for (const char* prefix : {"02SB", "02RWSB"}) {
        const std::string p(prefix);
        regEvent(p + "_GuanBibutton", ccClick::create([this](Widget*, WidgetEventKind) { onButton(false); }));
        regEvent(p + "_ChongXinKaiShibutton",
                 ccClick::create([this](Widget*, WidgetEventKind) { onButton(true); }));
        UIUtil::registButtonMusic(this, p + "_GuanBibutton");
        UIUtil::registButtonMusic(this, p + "_ChongXinKaiShibutton");
    }
    for (const char* button : kVideoButtons) {
        regEvent(button, ccClick::create([](Widget*, WidgetEventKind) {
                     native.ad.getQvAdUI(kVideoEntry, kVideoSubId);
                 }));
        UIUtil::registButtonMusic(this, button);
    }
}

// True for a task that is active, neither finished nor succeeded, and has more than 3 left on its
// clock. With activetime 1000 and durationtime 600, a server time of 1500 leaves 100 and passes,
// while 1597 leaves exactly 3 and fails. No current task gives false.
bool FailUI::isTasking() {
    const auto& task = GAME_DATA_INFO.taskCurItem_t.value;
    return task && task->finishstatus == 0 && task->activestatus == 1 && task->succstatus == 0 &&
           task->durationtime + task->activetime - serverTimeCount > 3;
}

// Picks the widget name of the body in use, so isShowTaskUI must be settled before anything asks
// for the ranking panel.
std::string FailUI::body(std::string_view plain, std::string_view task) const {
    return std::string(isShowTaskUI ? task : plain);
}

// Arms the panel for one loss, and must run before each showing. The task count comes before the
// body choice, and the body choice before the entrance and the first ranking, because both depend
// on it.
FailUI* FailUI::preinit(gmiResoutFrame* frame, int level) {
    // Taking the node off its old parent could drop the last reference to it, so one is held here.
    // The removal is done without clean-up, as the panel is used again.
    platform::RefPtr<platform::Node> keep = nodeRef();
    node()->removeFromParent(false);
    level_ = level;
    frame_ = platform::WeakRef<Widget>(frame != nullptr ? frame->node() : nullptr);
    // Still true from the exit of the last loss; left that way, every button and the back key
    // would stay dead.
    leaving_ = false;
    progress_.stop();
    if (frame != nullptr) {
        frame->setSizeUI(true);
    }
    GameDataInfo& d = GAME_DATA_INFO;
    // Only a loss on the highest stage sets the mark; replaying an earlier stage leaves it alone.
    if (d.curSelStage_t.value == d.curMaxStage_t.value) {
        d.maxLevelResult_t.value = true;
    }
    AchieveLogic::updateAchieveById(kFailuresAchievement, 1);
    // The bubble counters come from the HUD the frame holds. Without a frame, or with another kind
    // of HUD, the count gets a null pointer.
    const auto* hud = frame != nullptr ? dynamic_cast<GameMainUI*>(frame->S_UI.get()) : nullptr;
    SquirrelTaskManager::caculate(hud != nullptr ? hud->bubbleCounters() : nullptr);
    // After the count: a task this very loss completed shows the plain body.
    isShowTaskUI = isTasking() && SquirrelTaskManager::currentTaskState().has_value();
    // Clears listeners left from an earlier arming, so one event is not handled twice, and lowers
    // the pending flag of an old query.
    removeListeners();
    platform::WeakRef<Widget> self(node());
    screenListen::onEvent(*this, g_name_event_ui_Qvadgv_showstatus, [self](const Value&) {
        if (auto* panel = dynamic_cast<FailUI*>(self.get())) {
            panel->upAdUi();
        }
    });
    screenListen::onReply(*this, "gsGetStageScoreRank_New_R", [self](const Value& event) {
        if (auto* panel = dynamic_cast<FailUI*>(self.get())) {
            panel->rankReply(event);
        }
    });
    upAdUi();
    entrance();
    rankList_.clear();
    showRanking(rankList_);
    if (g_connetNetStatus && g_gi != nullptr) {
        // Raised before sending, so that the reply finds its query open.
        rankQueryPending_ = true;
        g_gi->sendRequest("gsGetStageScoreRank_New", Value::record({{"stageid", level_}}));
    }
    if (level_ != 0) {
        platform::logf(platform::LogLevel::Info, "analytics: mission Stage_{} failed: {}", level_,
                       kFailReason);
    }
    // The old tick goes first, so that repeated arming leaves a single one running.
    node()->unschedule(update_);
    update_ = node()->schedule([this](float dt) { updateProgress(dt); }, 0);
    gameEvents::announce(g_name_event_scene_sendLogsvrStageLogInfo,
                         Value::record({{"isWin", false}, {"isClosed", false}}));
    return this;
}

// Both bodies stay hidden while the banner plays; the end of its animation swaps them in. The
// callback checks the panel through a weak reference because it may be gone by then.
void FailUI::entrance() {
    seekWidgetByName("02SB_BeiJingpanel")->setVisible(false);
    seekWidgetByName("02RWSB_RenWuShiBaigpanel")->setVisible(false);
    seekWidgetByName("02SB_ShiBaipanel")->setVisible(true);
    platform::ui::Timeline* timelines = getRoot()->getTimeline();
    timelines->setUnitTime("02SB_ShiBai_Animation", kBannerUnitTime);
    platform::WeakRef<Widget> self(node());
    timelines->play("02SB_ShiBai_Animation", false, [self] {
        auto* panel = dynamic_cast<FailUI*>(self.get());
        if (panel == nullptr) {
            return;
        }
        // Undoes the size that preinit set for the banner, before the body shows.
        if (auto* frame = dynamic_cast<gmiResoutFrame*>(panel->frame_.get())) {
            frame->setSizeUI(false);
        }
        if (panel->isShowTaskUI) {
            panel->seekWidgetByName("02RWSB_RenWuShiBaigpanel")->setVisible(true);
            panel->showTaskUI();
        } else {
            panel->seekWidgetByName("02SB_BeiJingpanel")->setVisible(true);
        }
        panel->seekWidgetByName("02SB_ShiBaipanel")->setVisible(false);
        panel->getRoot()->getTimeline()->play(panel->isShowTaskUI ? "02RWSB_GuoGuanShiBai_Animation"
                                                                  : "02SB_GuoGuanShiBai_Animation");
        // Comes last, so an offer opens over a body that is already visible.
        panel->showBuyPropUI();
    });
}

// Offers only active props whose type lies in 145 to 149, both ends included: an active 147 is
// listed, an active 150 or an inactive 147 is not.
std::vector<std::int64_t> FailUI::propOfferCandidates() {
    std::vector<std::int64_t> props;
    for (const PropInfo& prop : GAME_DATA_INFO.propInfos_t.value) {
        if (prop.propType >= 145 && prop.propType <= 149 && prop.propActive == 1) {
            props.push_back(prop.propType);
        }
    }
    return props;
}

void FailUI::showBuyPropUI() {
    if (!IsShowBuyUI || !IsShowBuyUI_RMB) {
        return;
    }
    const std::vector<std::int64_t> props = propOfferCandidates();
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    if (props.empty() || scene == nullptr) {
        return;
    }
    // Both bounds can be drawn, hence size - 1: three candidates give index 0, 1 or 2. The empty
    // list has to be turned away above, as it would make the upper bound -1.
    const auto pick = static_cast<std::size_t>(
        platform::Random::shared().nextInt(0, static_cast<std::int64_t>(props.size()) - 1));
    NodePtr<ShopAdvertisementUI> offer = ShopAdvertisementUI::create(node(), props[pick], true);
    scene->addChild(offer);
    UIUtil::runScaleInAction(offer.get());
    platform::logf(platform::LogLevel::Info, "fail panel: offer of prop {}", props[pick]);
}

void FailUI::showTaskUI() {
    progress_.start(*this);
}

// The tick runs from preinit on, whereas progress_ is started only once the task body shows.
void FailUI::updateProgress(float dt) {
    progress_.step(*this, dt);
}

// Sets the video buttons of both bodies, so it can run before or after the body is chosen.
void FailUI::upAdUi() {
    const bool available = native.ad.isShowAdEntry(kVideoEntry).first;
    for (const char* name : kVideoButtons) {
        Widget* button = seekWidgetByName(name);
        button->setVisible(IsShowAdSDK);
        button->setBright(available);
        button->setTouchEnabled(available);
    }
}

void FailUI::onEnter() {
    // Armed for every loss: the key listener goes with the panel's clean-up at each exit.
    backKey_ = platform::KeyListener::create();
    // Leaves for the stage system at once, without the curtain wait of the buttons. Raising
    // leaving_ also blocks a button tap that follows, and a button pressed first blocks the key.
    backKey_->onKeyReleased = [this](platform::KeyCode key, platform::KeyEvent& event) {
        if (key != platform::KeyCode::Back || leaving_) {
            return;
        }
        event.stopPropagation();
        leaving_ = true;
        platform::Director::instance().input().removeListener(backKey_.get());
        curtain::stopRunningSystem();
        if (g_gi != nullptr) {
            g_gi->runSystem(g_name_system_stageSystem);
        }
    };
    platform::Director::instance().input().addKeyListener(backKey_, node());
}

void FailUI::onButton(bool retry) {
    // One choice per loss: a second tap while the curtain closes changes nothing.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    curtain::afterClosing(*this, &FailUI::enterStage, retry);
}

void FailUI::enterStage(bool retry) {
    // Keeps the node alive to the end of the call, since leaving may remove the frame together
    // with this panel.
    platform::RefPtr<platform::Node> keep = nodeRef();
    gmiResoutFrame::leaveForStageMap(frame_.get(), level_,
                                     retry ? std::optional<int>(kRetryMode) : std::nullopt);
}

void FailUI::removeListeners() {
    releaseListeners();
    rankQueryPending_ = false;
}

// When no rows come out of the reply, the ranking on screen stays. Otherwise the player's place is
// worked out from the stored best of the stage, not from the score just lost.
void FailUI::rankReply(const Value& event) {
    std::optional<std::vector<RankRow>> friends = resultRank::friendRowsOfReply(event, rankQueryPending_);
    if (!friends) {
        return;
    }
    rankList_ = resultRank::failRows(std::move(*friends), resultRank::storedBest(level_));
    showRanking(rankList_);
}

void FailUI::showRanking(const std::vector<RankRow>& rows) {
    gmiRankList::showIn(*seekWidgetByName(body("02SB_PaiHangChengpanel", "02RWSB_PaiHangChengpanel")), rows);
}

void FailUI::onExit() {
    removeListeners();
    node()->unschedule(update_);
    update_ = {};
    progress_.stop();
    if (backKey_) {
        platform::Director::instance().input().removeListener(backKey_.get());
        backKey_.reset();
    }
    // isShowTaskUI still holds the choice of this loss, so the rows are removed from the panel
    // they were put in; the next preinit may choose the other body.
    seekWidgetByName(body("02SB_PaiHangChengpanel", "02RWSB_PaiHangChengpanel"))->removeAllChildren(true);
}
