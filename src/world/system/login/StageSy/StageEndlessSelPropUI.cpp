/*
 * Runs the start panel of the endless stage on top of the shared prop panel. Opening it measures
 * where the tutorial must point, fills texts and slots, hooks up the events and asks the server
 * for the weekly friend ranking, whose reply fills the rows later. A tap on either button does not
 * start anything itself: it leaves a stop event on the surrounding scroll frame and stops that
 * frame. Ticket counts, tutorial state and prop marks live in GAME_DATA_INFO, so they are shared
 * with the rest of the game.
 */
#include "world/system/login/StageSy/StageEndlessSelPropUI.h"

#include <algorithm>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenListen.h"
#include "world/system/StageSelPropRules.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr int kTextGetTicket = 149;
constexpr int kTextBest = 152;

}  // namespace

NodePtr<StageEndlessSelPropUI> StageEndlessSelPropUI::create(MapHost* map, stageScrollFrame* frame,
                                                             int stage) {
    NodePtr<StageEndlessSelPropUI> panel = uiBase::create<StageEndlessSelPropUI>(g_name_json_02_WuJinGuanKa);
    // Either argument may be null; the panel then keeps a null node, which btnStart checks before
    // it uses the frame.
    panel->map_ = map != nullptr ? map->mapScreen()->node() : nullptr;
    panel->frame_ = frame != nullptr ? frame->node() : nullptr;
    panel->stage_ = stage;
    // Creating the panel already moves the shared stage selection to this stage, before it is ever
    // shown.
    GAME_DATA_INFO.curSelStage_t.value = stage;
    panel->setAnchorPoint({0.5f, 1});
    panel->setContentSize(panel->getRoot()->getContentSize());
    return panel;
}

// Owned and free tickets count alike: 0 owned and 1 free is enough, 0 and 0 is not.
bool StageEndlessSelPropUI::hasTicket() {
    const GameDataInfo& d = GAME_DATA_INFO;
    return d.curTicket_t.value + d.curTicket_freeNum_t.value > 0;
}

void StageEndlessSelPropUI::onEnter() {
    // A node can enter the scene more than once; the guard keeps a later entry from registering
    // the listeners and sending the request again.
    if (!openOnce()) {
        return;
    }
    // Last time's weekly best is dropped here, and the ranking reply below sets the current one.
    GAME_DATA_INFO.endlessWeekMaxeScore_t.value = 0;
    unlockProps();
    seekWidgetByName("02WJGK_BeiJingpanel")->setScale(uiFitRatio());
    _startButtonPosW = restingPosition("02WJGK_KaiShiYouXibutton");
    _propPosW = restingPosition("02WJGK_DaoJuBeiJing01image");
    // Only the height is fitted to the screen ratio, x stays as measured: at a ratio of 0.9, a y
    // of 400 becomes 360.
    for (std::optional<platform::Vec2>* at : {&_startButtonPosW, &_propPosW}) {
        if (*at) {
            (*at)->y *= uiFitRatio();
        }
    }
    platform::ui::Widget* plate = seekWidgetByName("02WJGK_ShangChengpanel");
    const float plateHeight = plate->getContentSize().height;
    UIUtil::addOpenStarAnimate(plate, {0, 0.4f * plateHeight}, 1, {0, 0.35f * plateHeight}, 0.7f);
    seekWidgetByName<platform::ui::TextBase>("02WJGK_GuanKaShulabel")
        ->setString(std::to_string(GAME_DATA_INFO.endlessMaxLevel_t.value));
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02WJGK_BiaoTitext"), kTextBest);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02WJGK_KaiShiYouXitext"), 101);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02WJGK_HuoQuMenPiaotext"), kTextGetTicket);
    showTicketButtons(hasTicket());
    drawAllSlots(true);
    // Both buttons run the same handler. It asks hasTicket again at the tap, so the outcome
    // follows the ticket count of that moment and not which button was showing.
    for (const char* button : {"02WJGK_KaiShiYouXibutton", "02WJGK_HuoQuMenPiaobutton"}) {
        regEvent(button, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnStart(); }));
        UIUtil::registButtonMusic(this, button);
    }
    bindCommon();
    // A ticket gained or lost while the panel is open swaps the buttons through this event, which
    // carries the new state as a bool.
    screenListen::onEvent(*this, g_name_event_ticketStatus, [this](const platform::Value& event) {
        showTicketButtons(event.get("value").asBool());
    });
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        for (const char* name :
             {"02WJGK_KaiShiYouXi_Animation", "02WJGK_HuoQuMenPiao_Animation", "02WJGK_QiQiu_Animation"}) {
            timeline->play(name, true);
        }
    }
    listenRanking<gserrproto::GetFriendElmRankRsp>(
        "gsErrGetEMFriendRank_R", [this](const gserrproto::GetFriendElmRankRsp& reply,
                                         const std::vector<stageProps::ReplyScore>& scores) {
            GameDataInfo& d = GAME_DATA_INFO;
            // The weekly best must be stored before the rows are built, because the player's own
            // row is made from it.
            d.endlessWeekMaxeScore_t.value = reply.weekmaxelmscore();
            const std::vector<RankRow> rows =
                stageProps::rankRows(scores, friends(), ownRow(d.endlessWeekMaxeScore_t.value), true);
            d.endlessFriendRank_t.value = rows;
            showRows(rows);
        });
    // The request goes out after its listener is in place, and only with a live connection.
    // Offline, no ranking is asked for and the empty row list set below stays.
    if (g_connetNetStatus && g_gi != nullptr) {
        g_gi->sendRequest("gsErrGetEMFriendRank", platform::Value::record());
    }
    showRows({});
    // Comes last because the tutorial step may start at once and needs the positions measured
    // above and the finished slots.
    guideCheck();
}

platform::Vec2 StageEndlessSelPropUI::restingPosition(const char* name) const {
    // The frame's scroll content stands at the screen's origin once the frame has slid in (it is still
    // on its way when the panel opens), so a point in the panel's parent is where it will be seen.
    const platform::ui::Widget* widget = seekWidgetByName(name);
    // A widget's position is given in its parent's space, so the conversion to world space has to
    // start from the parent and not from the widget.
    const platform::Vec2 world = widget->getParent()->convertToWorldSpace(widget->getPosition());
    const platform::Node* parent = node()->getParent();
    // Without a parent the world point is returned unconverted.
    return parent != nullptr ? parent->convertToNodeSpace(world) : world;
}

void StageEndlessSelPropUI::onExit() {
    // The tutorial is told first, while the panel is still whole; the base class takes its own
    // leave afterwards.
    GuideStep::instance().endlessPanelLeft(*this);
    StagePropPanel::onExit();
}

// Works out the tutorial state from the two saved values, the progress count and the ticket, saves
// what changed, and runs the outside step if the rule says so.
void StageEndlessSelPropUI::guideCheck() {
    GameDataInfo& d = GAME_DATA_INFO;
    std::int64_t steps = 0;
    for (const AchieveInfo& a : d.achieveInfos_t.value) {
        // The count comes from the achievement with id 24; it stays 0 when the list has no such
        // entry.
        steps = a.id == 24 ? a.num : steps;
    }
    const stageProps::EndlessGuideState state =
        stageProps::endlessGuideCheck(d.endlessGuideS1.value, d.endlessGuideS2.value, steps, hasTicket());
    if (g_gi != nullptr && g_gi->_ud) {
        // Each value is written only when the rule changed it, so opening the panel with nothing
        // new causes no save.
        if (state.s1 != d.endlessGuideS1.value) {
            g_gi->_ud->setInteger_Value(d.endlessGuideS1, state.s1);
        }
        if (state.s2 != d.endlessGuideS2.value) {
            g_gi->_ud->setInteger_Value(d.endlessGuideS2, state.s2);
        }
    }
    if (state.run) {
        platform::logf(platform::LogLevel::Info, "stage map: endless tutorial step {} due", state.s1);
        GuideStep::instance().endlessGuideOut(*this);
    }
}

void StageEndlessSelPropUI::chooseProp(std::int64_t id) {
    // The slot's tap would toggle the prop, so one that is already chosen has to return before
    // btnProp is reached.
    if (std::find(selPropList_.begin(), selPropList_.end(), id) != selPropList_.end()) {
        return;
    }
    for (std::size_t i = 0; i < slotRecords_.size(); ++i) {
        if (slotRecords_[i] != id) {
            continue;
        }
        // Slots count from 1 while the records are indexed from 0: with records 8, 9 and 10, id 9
        // is found at index 1 and becomes slot 2.
        const int slot = static_cast<int>(i) + 1;
        if (PropInfo* prop = propRecord(id)) {
            // A mark left from before this panel opened is not a choice of it: this chooses, never unchooses.
            prop->SelStatus = 0;
            // A slot still locked by the stage reached opens for this panel (the next one locks it again).
            if (prop->propActive != 1) {
                prop->propActive = 1;
                drawSlot(slot, true);
            }
        }
        btnProp(slot);
        return;
    }
}

void StageEndlessSelPropUI::showTicketButtons(bool ticket) {
    seekWidgetByName("02WJGK_KaiShiYouXibutton")->setVisible(ticket);
    seekWidgetByName("02WJGK_HuoQuMenPiaobutton")->setVisible(!ticket);
}

void StageEndlessSelPropUI::btnStart() {
    // Taps are ignored only while the link is down and a login is under way. Offline with no login
    // running, the start goes on.
    if (!g_connetNetStatus && g_connetNet_logining) {
        return;
    }
    // Marks kept from an earlier tap are dropped first, so a start with a ticket leaves none
    // behind.
    saveProp_t.clear();
    stageScrollFrame* f = frame();
    if (f == nullptr) {
        return;
    }
    if (!hasTicket()) {
        // Without a ticket the current prop marks are copied out before the frame closes, so the
        // choice outlives this panel.
        saveProp_t = stageProps::marksOf(GAME_DATA_INFO.propInfos_t.value);
        f->setHasStopEvent(stageScrollFrame::kNoTicket);
    } else {
        f->setHasStopEvent(stageScrollFrame::kStart);
    }
    // The stop event must be set before this call, since it tells the frame what its closing is
    // for.
    f->stop();
}

void StageEndlessSelPropUI::startGaming() {
    // The stage start's: props applied, the save written, "game" run on the endless stage. The endless
    // HUD spends the ticket.
    StageSelPropUI::startGaming(StageId::Endless);
}
