/*
 * Shows the result of a finished endless run. The run's figures go into the shared game data and
 * the save first, and the panel then draws itself from that data, so a missing reply costs only
 * the ranking, the server's bests and the award. After that, replies drive it: the score reply
 * sets the bests and may lead to the award request, the rank reply rebuilds the friend list, and
 * the award reply opens the award window. Pending flags decide whether rank and award replies
 * count, and one leaving flag lets a single exit through, whether by button or back key.
 */
#include "world/system/game/gameui/gmiEndlessFaildUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Helper.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/Curtain.h"
#include "world/system/ScreenListen.h"
#include "world/system/StageSelPropRules.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/mail/MailSysUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::ui::Widget;

constexpr const char* kVideoEntry = "Failure";
constexpr const char* kVideoButtons[] = {"02SB_QiangHuabutton", "02SB_QiangHua01button"};
// The first-play award: captioned with the endless mode's first-play line, above everything of the battle.
constexpr int kFirstAwardText = 1;
constexpr int kAwardZ = 99999;

// Gate of all three reply handlers: a refused reply changes no figures and leaves the pending
// flags set, so a later good reply still counts.
bool retcodeOk(const Value& event) {
    return readReply(event).ok();
}

}  // namespace

NodePtr<gmiEndlessFaildUI> gmiEndlessFaildUI::create(gmiResoutFrame* frame, int level, std::int64_t score,
                                                     int stageInPlay) {
    // The normal fail panel loads this same layout, so build has to show and hide its parts by
    // hand.
    NodePtr<gmiEndlessFaildUI> panel = uiBase::create<gmiEndlessFaildUI>(g_name_json_02_ShiBai);
    panel->build(frame, level, score, stageInPlay);
    return panel;
}

// Needs no panel, only the shared data. Current figures are overwritten by each run, while the
// four bests can only rise here.
void gmiEndlessFaildUI::recordRun(std::int64_t score, int stageInPlay) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.endlessCurScroe_t.value = score;
    // The stage in play was lost, so it does not count: stage 4 gives 3 completed, stage 1 gives
    // 0, and max keeps a lower input from going negative.
    d.endlessCurLevel_t.value = std::max(stageInPlay - 1, 0);
    userDefaultData* save = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    // Writes only on a strictly higher value: with a best of 500, a run of 620 stores 620 and a
    // run of 500 saves nothing. Without a save object the record still rises in memory.
    auto raise = [save](auto& record, std::int64_t value) {
        if (value > record.value) {
            record.value = value;
            if (save != nullptr) {
                save->setInteger_Value(record, value);
            }
        }
    };
    // Score and stages are compared separately, so the two bests may come from different runs.
    raise(d.endlessMaxScroe_t, d.endlessCurScroe_t.value);
    raise(d.endlessMaxLevel_t, d.endlessCurLevel_t.value);
    raise(d.endlessDayMaxScore, d.endlessCurScroe_t.value);
    raise(d.endlessDayMaxLevel, d.endlessCurLevel_t.value);
}

// The order matters: reply listeners are on before any request goes out, and the run is recorded
// before showRecords and the score request read it back.
void gmiEndlessFaildUI::build(gmiResoutFrame* frame, int level, std::int64_t score, int stageInPlay) {
    frame_ = platform::WeakRef<Widget>(frame != nullptr ? frame->node() : nullptr);
    level_ = level;
    platform::WeakRef<Widget> self(node());
    // The stored callback copies the weak reference and the handler pointer, so it may fire after
    // the panel is gone and then does nothing. The outer lambda captures by reference and must not
    // be kept beyond build.
    auto listenReply = [&](const char* key, void (gmiEndlessFaildUI::*handler)(const Value&)) {
        screenListen::onReply(*this, key, [self, handler](const Value& e) {
            if (auto* panel = dynamic_cast<gmiEndlessFaildUI*>(self.get())) {
                (panel->*handler)(e);
            }
        });
    };
    listenReply("gsErrElmScore_R", &gmiEndlessFaildUI::scoreReply);
    listenReply("gsErrGetEMFriendRank_R", &gmiEndlessFaildUI::rankReply);
    listenReply("gsErrGetFirstAward_R", &gmiEndlessFaildUI::awardReply);
    // The records first: a kill while the panel shows keeps the run.
    recordRun(score, stageInPlay);
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::logf(platform::LogLevel::Info, "analytics: mission EndlessStage_{} failed: {}",
                   d.endlessCurLevel_t.value, kFailReason);
    platform::logf(platform::LogLevel::Info, "endless result: score {} after {} stages (best {} and {})",
                   d.endlessCurScroe_t.value, d.endlessCurLevel_t.value, d.endlessMaxScroe_t.value,
                   d.endlessMaxLevel_t.value);
    // The event refreshes the video buttons whenever the ad status changes; the direct call below
    // sets their first state without waiting for one.
    screenListen::onEvent(*this, g_name_event_ui_Qvadgv_showstatus, [self](const Value&) {
        if (auto* panel = dynamic_cast<gmiEndlessFaildUI*>(self.get())) {
            panel->upAdUi();
        }
    });
    upAdUi();

    // The body shows at once; the banner panel that opens a normal loss is skipped.
    seekWidgetByName("02SB_BeiJingpanel")->setVisible(true);
    seekWidgetByName("02SB_ShiBaipanel")->setVisible(false);
    // The squirrel-task body of the shared layout has no part in an endless result.
    seekWidgetByName("02RWSB_RenWuShiBaigpanel")->setVisible(false);
    // The layout carries two sets of title and text images: 00 is hidden here and 01 shown below.
    // A name the layout lacks is skipped.
    for (const char* name : {"02SB_BiaoTiZi00image", "02SB_ShiBaiWenZi00image"}) {
        if (Widget* w = platform::ui::Helper::seekWidgetByName(getRoot(), name)) {
            w->setVisible(false);
        }
    }
    for (const char* name : {"02SB_BiaoTiZi01image", "02SB_ShiBaiWenZi01image"}) {
        if (Widget* w = platform::ui::Helper::seekWidgetByName(getRoot(), name)) {
            w->setVisible(true);
        }
    }
    showRecords();
    // The short delay lets build return before the frame changes size and the animation starts.
    // Panel and frame are both looked up again through weak references, as either may be gone by
    // then.
    node()->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.01f), platform::CallFunc::create([self] {
                                       auto* panel = dynamic_cast<gmiEndlessFaildUI*>(self.get());
                                       if (panel == nullptr) {
                                           return;
                                       }
                                       if (auto* f = dynamic_cast<gmiResoutFrame*>(panel->frame_.get())) {
                                           f->setSizeUI(false);
                                       }
                                       panel->getRoot()->getTimeline()->play("02SB_GuoGuanShiBai_Animation");
                                   })));

    for (const char* name : {"02RWSB_ChongXinKaiShitext", "02SB_ChongXinKaiShitext"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(name), kReplayCaption);
    }
    for (const char* name : {"02SB_QiangHuatext", "02RWSB_QiangHua01text"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(name), kVideoCaption);
    }
    // Close and replay share one path; the flag only decides whether a mode is handed to the stage
    // map.
    regEvent("02SB_GuanBibutton", ccClick::create([this](Widget*, WidgetEventKind) { onButton(false); }));
    regEvent("02SB_ChongXinKaiShibutton",
             ccClick::create([this](Widget*, WidgetEventKind) { onButton(true); }));
    // The video button goes straight to the ad part and leaves leaving_ alone, so close and replay
    // still work after it.
    regEvent("02SB_QiangHuabutton", ccClick::create([](Widget*, WidgetEventKind) {
                 native.ad.getQvAdUI(kVideoEntry, kVideoSubId);
             }));
    for (const char* name : {"02SB_GuanBibutton", "02SB_ChongXinKaiShibutton", "02SB_QiangHuabutton"}) {
        UIUtil::registButtonMusic(this, name);
    }

    // An empty ranking is drawn first, so the panel has a defined state until the reply brings
    // rows.
    rankList_.clear();
    showRanking(rankList_);
    if (g_connetNetStatus && g_gi != nullptr) {
        // The stageid sent is the number of completed stages, not the stage in play: a run lost on
        // stage 4 reports 3.
        g_gi->sendRequest("gsErrElmScore", Value::record({{"score", d.endlessCurScroe_t.value},
                                                          {"roleid", std::to_string(d.roleid_t.value)},
                                                          {"stageid", d.endlessCurLevel_t.value}}));
        // Set before the request is sent, because rankReply drops any reply that finds the flag
        // down.
        rankPending_ = true;
        g_gi->sendRequest("gsErrGetEMFriendRank", Value::record());
    } else {
        // Offline the run stays on the device; the next login reports today's bests.
        showRanking(rankList_);
    }

    // The back key shares leaving_ with the buttons, so whichever comes first wins. It stops the
    // running system and starts the stage system directly, without the curtain wait or the replay
    // mode.
    UIUtil::registBackKeyListener(this, [self] {
        auto* panel = dynamic_cast<gmiEndlessFaildUI*>(self.get());
        if (panel == nullptr || panel->leaving_) {
            return;
        }
        panel->leaving_ = true;
        curtain::stopRunningSystem();
        if (g_gi != nullptr) {
            g_gi->runSystem(g_name_system_stageSystem);
        }
    });
}

// Reads the shared data, so recordRun must have run before. A missing text table or row yields an
// empty caption, and the figures still appear.
void gmiEndlessFaildUI::showRecords() {
    auto uiText = [](int id) {
        const auto row = g_mdata_c_uitext != nullptr ? g_mdata_c_uitext->getById(id) : std::nullopt;
        return row ? row->getText() : std::string();
    };
    const GameDataInfo& d = GAME_DATA_INFO;
    if (auto* title = dynamic_cast<platform::ui::TextBase*>(
            platform::ui::Helper::seekWidgetByName(getRoot(), "02SB_BiaoTiZi01text"))) {
        title->setString(uiText(kTitleText));
    }
    if (auto* line = dynamic_cast<platform::ui::TextBase*>(
            platform::ui::Helper::seekWidgetByName(getRoot(), "02SB_ShiBaiWenZi01text"))) {
        // With score 1200, 3 stages and a best of 5000 the line holds each caption followed by
        // 1200, 3 and 5000, the parts set apart by four spaces.
        line->setString(uiText(kScoreText) + " " + std::to_string(d.endlessCurScroe_t.value) + "    " +
                        uiText(kStagesText) + " " + std::to_string(d.endlessCurLevel_t.value) + "    " +
                        uiText(kBestText) + " " + std::to_string(d.endlessMaxScroe_t.value));
    }
}

// Two separate conditions: IsShowAdSDK decides whether the buttons exist on screen at all, while
// availability only dims them and turns touch off, so the layout stays put when no ad is ready.
void gmiEndlessFaildUI::upAdUi() {
    const bool available = native.ad.isShowAdEntry(kVideoEntry).first;
    for (const char* name : kVideoButtons) {
        Widget* button = seekWidgetByName(name);
        button->setVisible(IsShowAdSDK);
        button->setBright(available);
        button->setTouchEnabled(available);
    }
}

void gmiEndlessFaildUI::scoreReply(const Value& event) {
    if (!retcodeOk(event)) {
        return;
    }
    const auto* reply = receivedMessage<gserrproto::SetElmScoreRsp>(event);
    if (reply == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    if (g_gi != nullptr && g_gi->_ud) {
        // The server's bests are taken as they come, without the higher-only test of recordRun.
        // With no save object they go into memory alone.
        g_gi->_ud->setInteger_Value(d.endlessMaxScroe_t, reply->maxelmscore());
        g_gi->_ud->setInteger_Value(d.endlessMaxLevel_t, reply->maxstageid());
    } else {
        d.endlessMaxScroe_t.value = reply->maxelmscore();
        d.endlessMaxLevel_t.value = reply->maxstageid();
    }
    // The award is requested if either the stored flag or this reply announces it. awardPending_
    // stops a second score reply from asking again while the first request is open.
    if ((d.firstawardflag_t.value != 0 || reply->firstawardflag()) && !awardPending_ && g_gi != nullptr &&
        g_connetNetStatus) {
        awardPending_ = true;
        g_gi->sendRequest("gsErrGetFirstAward", Value::record());
    }
}

void gmiEndlessFaildUI::rankReply(const Value& event) {
    // Only the reply to this panel's query counts, once.
    if (!rankPending_ || !retcodeOk(event)) {
        return;
    }
    const auto* reply = receivedMessage<gserrproto::GetFriendElmRankRsp>(event);
    if (reply == nullptr) {
        return;
    }
    // Lowered only once the message could be read, so an unreadable reply leaves the query open.
    rankPending_ = false;
    GameDataInfo& d = GAME_DATA_INFO;
    // Must be stored before rankRows is called, since the player's own row is made from this
    // value.
    d.endlessWeekMaxeScore_t.value = reply->weekmaxelmscore();
    std::vector<stageProps::ReplyScore> scores;
    for (const auto& r : reply->scoreranks()) {
        // A role id that cannot be parsed becomes 0, and its score still takes part in the
        // ranking.
        scores.push_back(
            {static_cast<std::int64_t>(protoData::parseRoleId(r.roleid()).value_or(0)), r.score(), r.rank()});
    }
    rankList_ = stageProps::rankRows(scores, d.friendList_t.value,
                                     resultRank::ownRow(d.endlessWeekMaxeScore_t.value), true);
    // The endless HUD reads this shared list when it is built, so the next run starts from this
    // ranking.
    d.endlessFriendRank_t.value = rankList_;
    showRanking(rankList_);
}

void gmiEndlessFaildUI::awardReply(const Value& event) {
    if (!awardPending_ || !retcodeOk(event)) {
        return;
    }
    const auto* reply = receivedMessage<gserrproto::GetFirstAwardRsp>(event);
    if (reply == nullptr) {
        return;
    }
    // Both flags drop before the items are looked at, so even an empty award counts as collected
    // and is not requested again on the stored flag.
    awardPending_ = false;
    GAME_DATA_INFO.firstawardflag_t.value = 0;
    // The server grants the items (its item push follows); the panel only shows them, one after another
    // over the running scene.
    std::vector<AwardEntry> awards;
    for (const auto& item : reply->itemlist().items()) {
        platform::logf(platform::LogLevel::Info, "endless result: first award item {} x{}", item.id(),
                       item.num());
        awards.push_back({static_cast<std::int64_t>(item.id()), static_cast<std::int64_t>(item.num())});
    }
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    if (awards.empty() || scene == nullptr) {
        return;
    }
    // The window hangs on the scene, not on this panel, so closing the panel does not take it
    // away.
    scene->addChild(MailSysUI::create(scene, std::move(awards), kFirstAwardText), kAwardZ,
                    g_UI_tag_SYSMAILUI);
}

void gmiEndlessFaildUI::showRanking(const std::vector<RankRow>& rows) {
    gmiRankList::showIn(*seekWidgetByName("02SB_PaiHangChengpanel"), rows);
}

// The first choice wins: later taps and the back key do nothing while the curtain closes, and
// leave runs only afterwards.
void gmiEndlessFaildUI::onButton(bool replay) {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    curtain::afterClosing(*this, &gmiEndlessFaildUI::leave, replay);
}

void gmiEndlessFaildUI::leave(bool replay) {
    // Holds the node until the function ends, because leaving may take down the frame that hosts
    // this panel.
    platform::RefPtr<platform::Node> keep = nodeRef();
    gmiResoutFrame::leaveForStageMap(frame_.get(), level_,
                                     replay ? std::optional<int>(kReplayEndlessMode) : std::nullopt);
}

// Lowering the pending flags along with the listeners makes rankReply and awardReply ignore
// anything that still arrives.
void gmiEndlessFaildUI::removeListeners() {
    releaseListeners();
    rankPending_ = false;
    awardPending_ = false;
}

void gmiEndlessFaildUI::onExit() {
    removeListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}
