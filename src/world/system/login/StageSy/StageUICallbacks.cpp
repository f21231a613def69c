// The map's answers to events and to other screens: where the player's figure stands, the player's own
// avatar when it changes, the squirrel-task countdown, the system-mail icon, the ticket count, the
// claimable looks of achievements and endless rewards, a rewarded video's reply and the refresh after a
// purchase changed the account.
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Text.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/AdMessages.h"
#include "world/system/ScreenListen.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/login/StageSy/StageHudRules.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StagePropPanel.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

// A name that finds no widget is passed over, so the callers below need no check of their own.
void setShown(uiBase* ui, std::string_view widget, bool shown) {
    if (platform::ui::Widget* w = ui->seekWidgetByName(widget)) {
        w->setVisible(shown);
    }
}

void setText(uiBase* ui, std::string_view widget, const std::string& text) {
    UIUtil::reSetTextUISize(ui->seekWidgetByName<platform::ui::TextBase>(widget), text);
}

}  // namespace

// The handlers capture this, so they must be dropped through releaseCallbacks before the screen
// goes. The event handlers read their number from the "value" field, while the ones that ignore
// their argument work from GAME_DATA_INFO instead.
void StageUI::listenCallbacks() {
    listen(std::string(g_name_event_ui_changeHeadIconStage),
           [this](const platform::Value& e) { changeIconCallback(e.get("value").asInt()); });
    listen(std::string(g_name_event_data_taskTime), [this](const platform::Value& e) { showTaskTime(e); });
    listen(std::string(g_name_event_data_sysmail), [this](const platform::Value& e) { sysmailCallBack(e); });
    listen(std::string(g_name_event_ticketStatus),
           [this](const platform::Value&) { ticketStatusCallBack(); });
    listen(std::string(g_name_event_ui_achieve),
           [this](const platform::Value& e) { achieveState(e.get("value").asInt()); });
    listen(std::string(g_name_event_endlessReward_refreshUI),
           [this](const platform::Value&) { updateEndlessRewardS(); });
    screenListen::onReply(*this, "gsErrGetAdAward_R",
                          [this](const platform::Value& frame) { getAdAward_CallBack(frame); });
}

void StageUI::releaseCallbacks() {
    // The counters' events and the replies alike.
    releaseListeners();
}

// Places the figure and the marker from lockStatus as it stands at the call, so a caller that
// changes the lock must do so first, as initUnLockStageStatus does. A position that has not been
// set yet leaves its node where it was.
void StageUI::setCurStageTagAnimatePos() {
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::Node* shine = csbaview_ ? csbaview_->getChildByTag(0) : nullptr;
    if (csbaview_) {
        csbaview_->setVisible(true);
    }
    // Both conditions are needed: once unLockChapter has reached max_chapter no further gate
    // counts, and the ordinary placement below is used even with lockStatus at 1.
    if (d.lockStatus.value == 1 && d.unLockChapter.value < max_chapter) {
        // A chapter waits: the figure by its gate, the marker's sparks beside the figure, no shine.
        if (shine != nullptr) {
            shine->setVisible(false);
        }
        if (roleUnLockPos_) {
            if (figure_) {
                figure_->setPosition(*roleUnLockPos_);
            }
            if (csbaview_) {
                // The marker stands 55 to the right of the figure and 85 less in y: a gate at
                // (300, 400) puts it at (355, 315).
                csbaview_->setPosition(roleUnLockPos_->x + 55, roleUnLockPos_->y - 85);
            }
        }
        return;
    }
    if (shine != nullptr) {
        shine->setVisible(true);
    }
    if (csbaview_ && tagLockPos_) {
        csbaview_->setPosition(*tagLockPos_);
    }
    if (figure_ && roleLockPos_) {
        figure_->setPosition(*roleLockPos_);
    }
}

// Stores the new avatar index first and then swaps the sprite, so the choice is kept even when the
// map has no scroll view or no avatar to replace.
void StageUI::changeIconCallback(std::int64_t index) {
    GameDataInfo& d = GAME_DATA_INFO;
    // Both branches have to leave the new index in headIcon_t, because the sprite's path is built
    // from that value further down.
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.headIcon_t, index);
    } else {
        d.headIcon_t.value = index;
    }
    if (scrollView_ == nullptr) {
        return;
    }
    const int tag = static_cast<int>(d.headiconStageTag_t.value);
    platform::Node* own = scrollView_->getInnerContainer()->getChildByTag(tag);
    if (own == nullptr) {
        // Not on the map now (a chapter waits, say): shown when the map next draws the avatars.
        return;
    }
    // The old sprite goes before the new one is added, so one child at most carries this tag. The
    // new one gets the same tag, which is how the next change finds it. Position and order come
    // from GAME_DATA_INFO, not from the node just removed.
    own->removeFromParent(true);
    auto sprite = platform::Sprite::create(StagePropPanel::headIconPath(d.headIcon_t.value));
    sprite->setScale(0.7f);
    sprite->setPosition(d.headiconStagePos_t.value);
    scrollView_->addChild(sprite, static_cast<int>(d.headiconStageOrder_t.value), tag);
}

// Receives the seconds left that updateTaskStatus announces. Zero or less means the task has run
// out: both labels go to "00" and, if the map is free, the prompt is opened.
void StageUI::showTaskTime(const platform::Value& event) {
    const std::int64_t left = event.get("value").asInt();
    curTaskTimeUpdate_ = left;
    // Only the split into units is clamped at zero; curTaskTimeUpdate_ keeps the number as
    // announced.
    const UIUtil::TimeSplit t = UIUtil::getTimeStamp(static_cast<double>(std::max<std::int64_t>(left, 0)));
    if (left <= 0) {
        setText(this, "01JM_DaoJiShi07text", "00");
        setText(this, "01JM_DaoJiShi09text", "00");
        // The task's result opens at once on a map nothing covers.
        if (isShowStageTaskUI()) {
            isHasStageTask();
            showPromptUI();
        }
        return;
    }
    // Two labels serve three units, so the larger pair is shown. 3725 seconds give "01" and "02"
    // (hours and minutes), 125 seconds give "02" and "05" (minutes and seconds). The switch comes
    // at exactly 3600, which reads "01" and "00".
    const bool hours = left >= 3600;
    setText(this, "01JM_DaoJiShi07text", stageHud::twoDigits(hours ? t.hours : t.minutes));
    setText(this, "01JM_DaoJiShi09text", stageHud::twoDigits(hours ? t.minutes : t.seconds));
}

void StageUI::sysmailCallBack(const platform::Value& event) {
    // The count is kept because updateProgress reads it again and also asks for a connection, so
    // the visibility set here holds only until that next runs.
    e_sysmailSize_ = event.get("value").asInt();
    setShown(this, "01JM_YouJian01panel", e_sysmailSize_ > 0);
}

void StageUI::ticketStatusCallBack() {
    if (!IsShowEndless) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    // Both ticket counts are added for the icon and the label: 0 and 2 show "2". At a sum of 0 the
    // label is hidden and its old text is left alone.
    const std::int64_t tickets = d.curTicket_t.value + d.curTicket_freeNum_t.value;
    setShown(this, "01JM_MenPiaoimage", tickets > 0);
    setShown(this, "01JM_ShuZi02label", tickets > 0);
    if (tickets > 0) {
        setText(this, "01JM_ShuZi02label", std::to_string(tickets));
    }
}

void StageUI::achieveState(std::int64_t value) {
    // A value of 1 is enough by itself and isAvailable is then not asked. Another value does not
    // clear the look: with 0 announced while isAvailable returns 1, the claimable panel stays.
    const bool claimable = value == 1 || AchieveLogic::isAvailable() == 1;
    setShown(this, "01JM_ChengJiuDongHuapanel", claimable);
    setShown(this, "01JM_ChengJiubutton", !claimable);
    // The first argument tells the hints apart: 2 for achievements here, 6 for endless rewards, 1
    // for stars and 5 for the newcomer tasks.
    switchHintFrame(2, claimable);
}

void StageUI::updateEndlessRewardS() {
    if (!IsShowEndless) {
        return;
    }
    const bool claimable = GAME_DATA_INFO.endlessRewardS_t.hasAvailable != 0;
    // Nothing to claim: the plain gift button still opens the reward window.
    setShown(this, "01JM_WuJinLiBaopanel", claimable);
    setShown(this, "01JM_WuJinLiBaobutton", !claimable);
    switchHintFrame(6, claimable);
}

// A reply that cannot be read as GetADAwardRsp changes nothing. Otherwise the count and time are
// stored before the event goes out, so that listeners redrawing the video's status find the new
// numbers.
void StageUI::getAdAward_CallBack(const platform::Value& event) {
    const auto* message = readReply(event).as<gserrproto::GetADAwardRsp>();
    if (message == nullptr || g_gi == nullptr) {
        return;
    }
    const protoData::AdAward award = protoData::readGetADAwardRsp(*message);
    GameDataInfo& d = GAME_DATA_INFO;
    if (g_gi->_ud) {
        // Both arrays are keyed by the ad's id and written whether or not the award was granted.
        // The time is the server's count, not the device clock.
        g_gi->_ud->setInteger_Array_ud(d.AdTimes_t, {{award.adid, award.count}});
        g_gi->_ud->setInteger_Array_ud(d.AdTimestamp_t, {{award.adid, serverTimeCount}});
    }
    if (g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_Qvadgv_showstatus)}}));
    }
    if (g_gi->errorParser) {
        // The error parser reports both outcomes, so a granted award also passes through it, with
        // a success code.
        g_gi->errorParser->parse(award.awarded() ? ERROE_SERVER_CODE.ERR_AD_ADD_LEAVES_SUC
                                                 : ERROE_SERVER_CODE.ERR_AD_NO_MORE_VIDEO);
    }
}

void StageUI::updateShowUI() {
    playAnimata();
    // While the flag is down updateProgress skips the chapter unlock and the task countdown, so
    // neither works on a map that is half rebuilt. It goes up again only after the last step.
    isInit_ = false;
    showUI();
    redrawAvatars();
    initPromptStatus();
    if (isShowStageTaskUI()) {
        showPromptUI();
    }
    setCurStageTagAnimatePos();
    isInit_ = true;
}
