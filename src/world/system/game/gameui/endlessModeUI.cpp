/*
 * Runs the HUD of an endless run: score, stage, props and the friend to beat next. build copies
 * the friend ranking, spends a ticket unless the run is free, and fills the widgets. Score events
 * only raise _hasScoreChanged, and the scheduled update then redraws score and friend panel.
 * getPrevRank moves curRank up the ranking as the score grows and never back, so the calls must
 * come with rising scores. A loss leads from resultCallBack either to the revive offer or to the
 * result frame.
 */
#include "world/system/game/gameui/endlessModeUI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/protocol/protoData/EndlessMessages.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiEndlessBanners.h"
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::ui::Widget;

// Limits both the prop kinds accepted, 0 to 2 counted from kFirstProp, and the number of panels
// filled.
constexpr int kSlots = 3;

// Null when no game is running; each caller has its own answer to that.
GameData* figures() {
    return g_gi != nullptr ? g_gi->gameData.get() : nullptr;
}

// The player's own row as the HUD shows it: the nickname, not the ranking's "me".
RankRow ownHudRow(std::int64_t score) {
    const GameDataInfo& d = GAME_DATA_INFO;
    return {d.roleid_t.value, 1, d.otherName_t.value, score, resultRank::headIconPath(d.headIcon_t.value)};
}

}  // namespace

// Spends one ticket, free ones first: 1 free and 2 others become 0 and 2. The caller must have
// checked g_gi and its _ud.
void endlessModeUI::updateTicket() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData& save = *g_gi->_ud;
    if (d.curTicket_freeNum_t.value > 0) {
        --d.curTicket_freeNum_t.value;
    } else if (d.curTicket_t.value > 0) {
        --d.curTicket_t.value;
    }
    save.setIntegerValues(
        {{&d.curTicket_freeNum_t, d.curTicket_freeNum_t.value}, {&d.curTicket_t, d.curTicket_t.value}});
    // Everything below is for the moment when both counts stand at 0; with a ticket left the
    // method ends here.
    if (d.curTicket_freeNum_t.value != 0 || d.curTicket_t.value != 0) {
        return;
    }
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_ticketStatus)}, {"value", false}}));
    d.replyTicketRole_t.value.clear();
    // The wait for new tickets starts over at its full length, with the current server time stored
    // beside it.
    save.setIntegerValues({{&d.replyTicketTime_t, d.replyTicketSumTime_t.value},
                           {&d.replyTicketSaveServerTime, serverTimeCount}});
    // The records above are written with or without a connection; only the report depends on it.
    if (g_connetNetStatus) {
        // Negative values become 0 before the cast, since -1 as an unsigned 64-bit number would be
        // 18446744073709551615.
        const auto roleid = d.roleid_t.value > 0 ? static_cast<std::uint64_t>(d.roleid_t.value) : 0u;
        const protoData::OutgoingMessage report = protoData::lastTicketUsed(
            roleid, static_cast<std::uint64_t>(std::max<std::int64_t>(d.replyTicketSaveServerTime.value, 0)));
        g_gi->sendRequest(report.key, report.fields);
    }
}

endlessModeUI::endlessModeUI() : GameMainUI("02QSJM_") {}
endlessModeUI::~endlessModeUI() = default;

NodePtr<endlessModeUI> endlessModeUI::create() {
    NodePtr<endlessModeUI> hud = uiBase::create<endlessModeUI>(g_name_json_02_QiuShengJieMian);
    hud->build();
    return hud;
}

void endlessModeUI::build() {
    _cpLevel = StageId::Endless;
    getRoot()->setPositionX(layoutShift());
    // Half the visible width beyond 540: a width of 1080 gives 0, one of 1280 gives 100.
    _gpdist = platform::Director::instance().getVisibleSize().width / 2 - 540;

    // The friend ranking the entry screen (or the last result) left; the HUD never asks for it.
    GameDataInfo& d = GAME_DATA_INFO;
    // A ranking that was never set becomes an empty list, so that it can be read below.
    if (!d.endlessFriendRank_t.value) {
        d.endlessFriendRank_t.value = std::vector<RankRow>{};
    }
    ELRank = *d.endlessFriendRank_t.value;
    // curRank counts from 1 and starts at the last row: with 5 rows the first target is ELRank[4].
    // The rows must be ordered from best to worst for the climb to work. 0 means that nobody is
    // left to beat.
    curRank = static_cast<int>(ELRank.size());
    // With no friends the player's own row fills the list, and curRank 0 keeps update away from
    // the friend panel.
    if (ELRank.empty()) {
        myElRank = ownHudRow(0);
        ELRank = {myElRank};
        ElRankScore = 0;
        curRank = 0;
    } else {
        ElRankScore = ELRank.back().score;
    }
    _buttonEnabled = false;
    strongDisableButton = false;
    _hasScoreChanged = false;

    const GameData* data = figures();
    // Missing figures count as a run that is not free, so a ticket is spent.
    if ((data == nullptr || !data->_isFree) && g_gi != nullptr && g_gi->_ud) {
        updateTicket();
    }
    setUpBackground();
    setUpPropSlots();
    part<platform::ui::TextBase>("DenFenlabel")->setString("0");
    auto* stage = part<platform::ui::TextBase>("GuanShulabel");
    stage->setString("0");
    stage->setLocalZOrder(100);
    setUpFriendPanel();

    // Several score changes between two updates cost a single redraw, because the score itself is
    // read in update.
    listen(g_name_event_data_score, [this](const Value&) { _hasScoreChanged = true; });
    listen(g_name_event_ui_show_stage, [this](const Value& e) {
        stage_ = static_cast<int>(e.get("value").asInt());
        part<platform::ui::TextBase>("GuanShulabel")->setString(std::to_string(stage_));
    });
    wireControls();
}

void endlessModeUI::setUpFriendPanel() {
    // This call can already move the target. With rows of 500, 200 and 0 points, a score of 0
    // equals the last row, so the panel starts with the 200.
    const RankRow& row = getPrevRank(0);
    showFriend(row, std::max<std::int64_t>(row.score, 0));
}

void endlessModeUI::showFriend(const RankRow& row, std::int64_t missing) {
    auto* icon = part<platform::ui::Layout>("TouXiangpanel");
    // A row without an image leaves the picture already on the icon.
    if (!row.img.empty()) {
        icon->setBackGroundImage(row.img);
    }
    icon->setScale(kFriendIconScale);
    part<platform::ui::TextBase>("NiChengtext")->setString(row.name);
    part<platform::ui::TextBase>("DeFenlabel")->setString(std::to_string(missing));
}

void endlessModeUI::setUpPropSlots() {
    std::vector<int> candidates;
    int next = 0;
    // The loop takes a reference because propUI gets the record's address; a copy would be gone
    // after each turn.
    for (PropInfo& record : GAME_DATA_INFO.propInfos_t.value) {
        const int kind = static_cast<int>(record.propType) - kFirstProp;
        if (kind < 0 || kind >= kSlots || next >= kSlots) {
            continue;
        }
        // Slots fill in the order of the records, not by kind: kinds 2 and 0 land in slots 0 and
        // 1, and the tag keeps the kind.
        Widget* panel = propPanel(next);
        NodePtr<propUI> button = propUI::create(this, &record);
        const platform::Size size = button->getContentSize();
        button->setPosition(-0.3f * size.width, -0.05f * size.height);
        button->setTag(kind);
        panel->addChild(button);
        // Only props that are owned and active can be hinted at. The list holds slot numbers, not
        // kinds.
        if (record.propSum > 0 && record.propActive == 1) {
            candidates.push_back(next);
        }
        ++next;
    }
    setUpPropHint(candidates);
}

// Take rows of 900, 500 and 200. A score of 550 passes 200 and 500, stops at curRank 1 and returns
// the 900. The result refers to ELRank or myElRank, so it lasts only until those change.
const RankRow& endlessModeUI::getPrevRank(std::int64_t score) {
    // One jump in the score can pass several friends, hence a loop. An equal score already passes
    // a friend here.
    while (curRank > 1 && score >= ElRankScore) {
        --curRank;
        ElRankScore = ELRank[static_cast<std::size_t>(curRank - 1)].score;
    }
    if (curRank == 1) {
        // The leader must be beaten outright: 900 against 900 still returns the leader, 901
        // returns the player's own row and ends the climb.
        if (score > ElRankScore) {
            myElRank = ownHudRow(score);
            curRank = 0;
            return myElRank;
        }
        return ELRank.front();
    }
    if (curRank == 0) {
        return myElRank;
    }
    return ELRank[static_cast<std::size_t>(curRank - 1)];
}

void endlessModeUI::update(float) {
    if (!_hasScoreChanged) {
        return;
    }
    const GameData* data = figures();
    const std::int64_t score = data != nullptr ? data->getScore() : 0;
    part<platform::ui::TextBase>("DenFenlabel")->setString(std::to_string(score));
    // Once the leader is beaten, curRank stays 0 and the friend panel keeps its last state.
    if (curRank != 0) {
        // This call may itself set curRank to 0. It then returns the player's row with the current
        // score, so the gap is 0 and the branch below swaps the friend's texts for the record
        // sign.
        const RankRow row = getPrevRank(score);
        const std::int64_t gap = row.score - score;
        if (gap <= 0) {
            part("DeFenlabel")->setVisible(false);
            part("NiChengtext")->setVisible(false);
            part("FenShuDiimage")->setVisible(false);
            part("XinJiLuimage")->setVisible(true);
        } else {
            part<platform::ui::TextBase>("DeFenlabel")->setString(std::to_string(gap));
            part<platform::ui::TextBase>("NiChengtext")->setString(row.name);
        }
        auto* icon = part<platform::ui::Layout>("TouXiangpanel");
        if (!row.img.empty()) {
            icon->setBackGroundImage(row.img);
        }
        icon->setScale(kFriendIconScale);
    }
    _hasScoreChanged = false;
}

void endlessModeUI::onEnter() {
    // Dropping the earlier schedule first keeps a second entry from running update twice per
    // frame.
    node()->unschedule(update_);
    update_ = node()->schedule([this](float dt) { update(dt); }, 0);
}

void endlessModeUI::onExit() {
    // Stops the updates before the base class takes the HUD down.
    node()->unschedule(update_);
    GameMainUI::onExit();
}

void endlessModeUI::startMode(std::function<void()> sceneStart) {
    // With the demo on, the banner receives sceneStart and the buttons stay off for now. Otherwise
    // the buttons come on and the finish event goes out before the scene starts, and an empty
    // callback is skipped.
    if (g_show_start_demo) {
        disableAllButton();
        node()->addChild(gmuiEndlessStartUI::create(this, std::move(sceneStart)), kStartBannerZOrder);
    } else {
        enableAllButton();
        dispatch(g_name_event_ui_startUIFinish);
        if (sceneStart) {
            sceneStart();
        }
    }
    // Runs on both paths. The direct one has already called it through enableAllButton, so
    // continueMode must bear a second call.
    continueMode();
}

void endlessModeUI::restartMode(int level, std::function<void()> callback) {
    node()->addChild(gmuiEndlessRestartUI::create(this, level, std::move(callback)), kStageBannerZOrder);
}

void endlessModeUI::enableAllButton(bool weak) {
    // A weak call cannot lift a strong disable: while strongDisableButton is set,
    // enableAllButton(true) changes nothing and enableAllButton(false) clears it.
    if (weak && strongDisableButton) {
        return;
    }
    strongDisableButton = false;
    _buttonEnabled = true;
    // The props stay banned through a bonus stage; the scene unbans them when the next stage starts.
    if (!bonusStage_) {
        dispatch(g_name_event_ui_banPropUi, Value::record({{"state", false}}));
    }
    continueMode();
}

platform::Vec2 endlessModeUI::getTargetPos() const {
    return {0, 0};
}

platform::Vec2 endlessModeUI::getMovesDisplayPos() const {
    return slotPoint("BuShu01label", false);
}

void endlessModeUI::resultCallBack(bool win) {
    disablePauseButton();
    if (win) {
        return;  // an endless run is never won
    }
    const GameData* data = figures();
    // Without figures the loss counts as one too many, which skips the revive offer. If
    // kRevivableLosses were 2, losses 1 and 2 would bring the offer and loss 3 the result frame.
    const int losses = data != nullptr ? data->getFailCount() : kRevivableLosses + 1;
    platform::logf(platform::LogLevel::Info, "endless HUD: loss {} of the run in stage {}", losses, stage_);
    if (losses <= kRevivableLosses) {
        node()->addChild(gmuiEndlessFailBuyUI::create(node()), kResultZOrder);
        return;
    }
    node()->addChild(gmiResoutFrame::create(false, node(), StageId::Endless), kResultZOrder);
}
