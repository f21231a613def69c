/*
 * Shows the endless reward boxes on a daily and a national page and claims them from the server. A
 * tap goes through claim and sendClaim; the matching reply handler releases the claim and passes
 * the items to paid, which records the box as claimed, announces the change and starts the opening
 * animation. Drawing is separate: refresh reads the state from endRewLogic and runs on entry and
 * on the refreshUI event. claiming_ links a request to its reply, and pageScale_ must be set
 * before the first showPage, because the tab placement depends on it.
 */
#include "world/system/endlessReward/endRewUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/EndlessMessages.h"
#include "world/system/endlessReward/endRewLogic.h"
#include "world/system/reward/GoalText.h"
#include "world/system/reward/RewardEffect.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr std::string_view kDailyPage = "02WJJL_JiangLipanel";
constexpr std::string_view kNationalPage = "02WJJL_LingJiangpanel";
constexpr std::string_view kAttention = "02WJJL_XiangZi_Animation";
constexpr int kTextDaily = 2002;
constexpr float kBattleWidth = 1440;
constexpr float kBattleHeight = 1920;
constexpr float kTabShiftTime = 0.01f;
constexpr int kOpeningTag = 7801;
// A claimed box is drawn dimmed.
constexpr platform::Color3B kBrightColour{255, 255, 255};
constexpr platform::Color3B kDimColour{130, 130, 130};

// The tabs and the close button of a page: its daily tab, its national tab, its close button.
struct PageWidgets {
    std::string_view page, dailyTab, nationalTab, close;
};
// The pages hold separate copies of the two tabs and the close button, so handlers and positions
// have to be set up for both sets.
constexpr PageWidgets kDaily{kDailyPage, "02WJJL_MeiRiJiangLibox", "02WJJL_QuanGuoJiangLibox",
                             "02WJJL_GuanBibutton"};
constexpr PageWidgets kNational{kNationalPage, "02WJJL_MeiRiJiangLi00box", "02WJJL_QuanGuoJiangLi00box",
                                "02WJJL_GuanBi00button"};

std::int64_t slotValue(int slot) {
    // Reads the raw stored number, with 0 for a slot that was never written. Unlike
    // endRewLogic::getState it does not run the daily reset.
    const auto& values = GAME_DATA_INFO.endlessRewardS_t.value;
    const auto it = values.find(slot);
    return it == values.end() ? 0 : it->second;
}

}  // namespace

NodePtr<endRewUI> endRewUI::create() {
    return uiBase::create<endRewUI>(g_name_json_02_WuJinJiangLi);
}

std::string endRewUI::boxName(int slot) {
    // Slot 0 has no number in its widget name, while slot 3 gives "02WJJL_XiangZi03box".
    return slot == 0 ? std::string("02WJJL_XiangZibox") : fmt::format("02WJJL_XiangZi{:02}box", slot);
}

endRewUI::NationalTexts endRewUI::nationalTexts(std::int64_t beforeRewards, std::int64_t rank,
                                                bool weeklyCompleted) {
    // The order of the checks matters: a pending earlier reward hides both the rank and the
    // claimed state, and a rank of 0 is handled before the weekly state is looked at. With no
    // earlier reward, rank 12 and a claimed box the result is {2003, 2007}.
    if (beforeRewards != 0) {
        return {2005, 0};
    }
    if (rank == 0) {
        return {2008, 2007};
    }
    return {2003, weeklyCompleted ? 2007 : 2006};
}

void endRewUI::onEnter() {
    listenReply("gsErrDailyElmAwards_R", [this](const platform::Value& frame) { onDailyReply(frame); });
    listenReply("gsErrEndlessWeekAward_R", [this](const platform::Value& frame) { onWeekReply(frame); });
    listenEvent(g_name_event_endlessReward_refreshUI, [this](const platform::Value&) { refresh(); });
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    // The larger ratio wins, so a 1440 by 1920 page covers the whole visible area and may run over
    // its edges. For 1080 by 2400 the ratios are 0.75 and 1.25, and the page is scaled by 1.25.
    pageScale_ = std::max(visible.width / kBattleWidth, visible.height / kBattleHeight);
    for (std::string_view name : {kDailyPage, kNationalPage}) {
        platform::ui::Widget* page = seekWidgetByName(name);
        // The anchor moves to the centre first, so that the scaling grows the page evenly to all
        // sides.
        page->setAnchorPointInPlace({0.5f, 0.5f});
        page->setScale(pageScale_);
    }
    for (int slot = endRewLogic::MinRewardLevel + 1; slot <= endRewLogic::MaxRewardLevel; ++slot) {
        // Without the table or the row the stage number is left blank; endRewLogic then never
        // finds that box reached either.
        const auto row = g_mdata_c_endless_dailyaward != nullptr ? g_mdata_c_endless_dailyaward->getById(slot)
                                                                 : std::nullopt;
        UIUtil::reSetTextUISize(
            seekWidgetByName<platform::ui::TextBase>(fmt::format("02WJJL_GuanShuZi{:02}text", slot)),
            row ? std::to_string(static_cast<std::int64_t>(row->getStage())) : std::string());
    }
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02WJJL_WenZitext"),
                            goalText::language(kTextDaily));
    // page_ already starts as DAYREWARD, so this first call sets up the tabs without touching the
    // earlier reward flag.
    showPage(DAYREWARD);
    refresh();
    for (int slot = endRewLogic::MinRewardLevel; slot <= endRewLogic::MaxRewardLevel; ++slot) {
        regEvent(boxName(slot),
                 ccSelect::create([this, slot](platform::ui::Widget*, WidgetEventKind) { claim(slot); }));
        UIUtil::registButtonMusic(this, boxName(slot));
    }
    // Only the tab leading to the other page gets a handler, since showPage turns off touches on a
    // page's own tab.
    regEvent(kDaily.nationalTab,
             ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { showPage(NATIONALREWARD); }));
    regEvent(kNational.dailyTab,
             ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { showPage(DAYREWARD); }));
    for (std::string_view widget : {kDaily.nationalTab, kNational.dailyTab}) {
        UIUtil::registButtonMusic(this, widget);
    }
    for (std::string_view close : {kDaily.close, kNational.close}) {
        regEvent(close, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
        UIUtil::registButtonMusic(this, close);
    }
    UIUtil::registBackKeyListener(this);
}

void endRewUI::refresh() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // getState(0) can itself reset an expired day, so the stored daily values may change while the
    // window is being redrawn.
    const NationalTexts texts = nationalTexts(d.endlessBeforeRewards.value, d.endlessNativeRank.value,
                                              endRewLogic::getState(0) == endRewLogic::Completed);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02WJJL_WenZi01text"),
                            goalText::withNumber(goalText::language(texts.first), d.endlessNativeRank.value));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02WJJL_WenZi02text"),
                            texts.second != 0 ? goalText::language(texts.second) : std::string());
    platform::ui::Timeline* timeline = getRoot()->getTimeline();
    // The attention animation is stopped before the boxes are drawn and started again only if slot
    // 0 is still available. A box that has just been claimed therefore stops calling for
    // attention.
    if (timeline != nullptr) {
        timeline->stop(std::string(kAttention));
    }
    for (int slot = endRewLogic::MinRewardLevel; slot <= endRewLogic::MaxRewardLevel; ++slot) {
        auto* box = seekWidgetByName<platform::ui::CheckBox>(boxName(slot));
        // Brightness and colour are put back first because only the Completed case changes them.
        // Without this a box dimmed yesterday would stay dim after the daily reset.
        box->setBright(true);
        box->setColor(kBrightColour);
        switch (endRewLogic::getState(slot)) {
            case endRewLogic::NotCompleted:
                box->setEnabled(false);
                // For these check boxes the selected look means not yet reached, and the
                // unselected look is used for claimable and claimed boxes.
                box->setSelected(true);
                break;
            case endRewLogic::Available:
                box->setEnabled(true);
                box->setSelected(false);
                if (slot == 0 && timeline != nullptr) {
                    timeline->play(std::string(kAttention), true);
                }
                break;
            case endRewLogic::Completed:
                box->setEnabled(false);
                box->setSelected(false);
                box->setBright(false);
                box->setColor(kDimColour);
                break;
        }
    }
}

void endRewUI::showPage(pageType page) {
    // Moving from the daily to the national page counts as having seen the notice about the
    // earlier reward, so its flag is dropped. showPage does not redraw the texts itself;
    // nationalTexts picks other lines at the next refresh.
    if (page == NATIONALREWARD && page_ == DAYREWARD && GAME_DATA_INFO.endlessBeforeRewards.value != 0) {
        endRewLogic::setBeforeRewardDate(false);
    }
    page_ = page;
    const PageWidgets& shown = page == DAYREWARD ? kDaily : kNational;
    const PageWidgets& hidden = page == DAYREWARD ? kNational : kDaily;
    seekWidgetByName(shown.page)->setVisible(true);
    seekWidgetByName(hidden.page)->setVisible(false);
    // The page's own tab stands selected and takes no touches; the tab to the other page waits for one.
    auto* own =
        seekWidgetByName<platform::ui::CheckBox>(page == DAYREWARD ? shown.dailyTab : shown.nationalTab);
    own->setSelected(true);
    own->setTouchEnabled(false);
    auto* other =
        seekWidgetByName<platform::ui::CheckBox>(page == DAYREWARD ? shown.nationalTab : shown.dailyTab);
    other->setSelected(false);
    other->setTouchEnabled(true);
    // Placement waits until a page is first shown, and page_ and the tab states are already set by
    // then.
    shiftTabs(page);
}

void endRewUI::shiftTabs(pageType page) {
    // Moves the tabs and the close button of a page inwards to make up for its scaled width. The
    // shift is relative, so the flag for the page lets it happen once; a second run would move the
    // widgets further each time the page is opened.
    bool& placed = page == DAYREWARD ? dailyPlaced_ : nationalPlaced_;
    if (placed) {
        return;
    }
    placed = true;
    const PageWidgets& w = page == DAYREWARD ? kDaily : kNational;
    // At scale 1 the shift is (1440 - 1080) / 2 = 180, and at scale 1.25 it is (1800 - 1080) / 2 =
    // 360. The daily tab moves right by it, the national tab and the close button left.
    const float shift = (kBattleWidth * pageScale_ - 1080) / 2;
    platform::ui::Widget* daily = seekWidgetByName(w.dailyTab);
    platform::ui::Widget* national = seekWidgetByName(w.nationalTab);
    platform::ui::Widget* close = seekWidgetByName(w.close);
    national->setPositionX(national->getPositionX() - shift);
    close->setPositionX(close->getPositionX() - shift);
    // Both tabs stay hidden until the daily tab has finished its move, so it is not seen jumping.
    daily->setVisible(false);
    national->setVisible(false);
    // The action may finish after the window has gone, so the callback holds a weak reference and
    // looks the widgets up again by name.
    platform::WeakRef<platform::ui::Widget> self(node());
    const std::string dailyName(w.dailyTab);
    const std::string nationalName(w.nationalTab);
    daily->runAction(platform::Sequence::create(platform::MoveBy::create(kTabShiftTime, {shift, 0}),
                                                platform::CallFunc::create([self, dailyName, nationalName] {
                                                    if (auto* ui = dynamic_cast<endRewUI*>(self.get())) {
                                                        ui->seekWidgetByName(dailyName)->setVisible(true);
                                                        ui->seekWidgetByName(nationalName)->setVisible(true);
                                                    }
                                                })));
}

void endRewUI::claim(int slot) {
    // The tap has just selected the check box, which is the look of a box not reached, so the
    // claimable look is restored before any early return.
    seekWidgetByName<platform::ui::CheckBox>(boxName(slot))->setSelected(false);
    // One claim at a time: a tap while a claim waits for its reply sends nothing.
    if (claiming_ != kNoClaim && g_connetNet_sendStatus) {
        return;
    }
    if (endRewLogic::getState(slot) != endRewLogic::Available) {
        return;
    }
    // The slot is noted before the connection is ready, so a claim still waiting for the link
    // already counts as pending.
    claiming_ = slot;
    platform::WeakRef<platform::ui::Widget> self(node());
    whenLinked([self, slot] {
        if (auto* ui = dynamic_cast<endRewUI*>(self.get())) {
            ui->sendClaim(slot);
        }
    });
}

void endRewUI::sendClaim(int slot) {
    showWaiting();
    const protoData::OutgoingMessage request =
        slot == 0 ? protoData::getEndlessWeekAwardReq(
                        static_cast<std::uint32_t>(std::max<std::int64_t>(slotValue(0), 0)))
                  : protoData::getDailyElmAwardsReq(static_cast<std::uint32_t>(slot));
    platform::logf(platform::LogLevel::Info, "endless rewards: claim for box {} sent", slot);
    send(request.key, request.fields);
}

void endRewUI::onDailyReply(const platform::Value& frame) {
    // The waiting display is taken down before any check, so a refused or unexpected reply cannot
    // leave it on screen.
    hideWaiting();
    const ReceivedReply received = readReply(frame);
    // Rejects a reply when nothing is pending (-1) or when the pending claim is the national one
    // (0). A repeated reply stops here too, because the first one resets claiming_.
    if (claiming_ < 1) {
        return;
    }
    // Released before the result is checked, so that after a refusal the player can tap the box
    // again.
    claiming_ = kNoClaim;
    if (!received.ok()) {
        return;
    }
    const auto* message = received.as<gserrproto::GetDailyElmAwardsRsp>();
    if (message == nullptr) {
        return;
    }
    const protoData::DailyBoxAward award = protoData::readGetDailyElmAwardsRsp(*message);
    // The box number comes from the reply, not from claiming_, which is why paid checks its range.
    // The stored 1 makes getState answer Completed once the stage is reached.
    paid(static_cast<int>(award.box), 1, award.items, "获赠金币 来源:无尽模式每日奖励 任务id:");
}

void endRewUI::onWeekReply(const platform::Value& frame) {
    hideWaiting();
    const ReceivedReply received = readReply(frame);
    // Slot 0 is a real claim here and kNoClaim is -1, so the test has to be against 0 exactly.
    if (claiming_ != 0) {
        return;
    }
    claiming_ = kNoClaim;
    if (!received.ok()) {
        return;
    }
    const auto* message = received.as<gserrproto::GetEndlessWeekAwardRsp>();
    if (message == nullptr) {
        return;
    }
    // The stored -1 is what getState reads as a claimed national reward; a positive number would
    // make the box claimable again.
    paid(0, -1, protoData::readGetEndlessWeekAwardRsp(*message), "获赠金币 来源:无尽模式全国奖励 任务id:");
}

void endRewUI::paid(int slot, std::int64_t value, const std::vector<protoData::Item>& items,
                    std::string_view reason) {
    if (slot < endRewLogic::MinRewardLevel || slot > endRewLogic::MaxRewardLevel) {
        platform::logf(platform::LogLevel::Warning, "endless rewards: a reply names box {}, which is none",
                       slot);
        return;
    }
    std::vector<protoData::Item> awards;
    for (const protoData::Item& item : items) {
        // Entries with id 0 are empty places in the reply and are left out of the awards.
        if (item.id == 0) {
            continue;
        }
        awards.push_back(item);
        if (item.id == money_item_id) {
            platform::logf(platform::LogLevel::Info, "analytics: onReward {} {}{}", item.num, reason, slot);
        }
    }
    // A reply without a single real item leaves the box unclaimed: nothing is stored and no
    // animation starts.
    if (awards.empty()) {
        return;
    }
    // The claim is stored before hasAvailable runs, because that call recomputes the flag from the
    // stored slots and prompts the redraw. The other way round, the box would still count as
    // claimable.
    endRewLogic::setRewardState(slot, value);
    platform::logf(platform::LogLevel::Info, "endless rewards: box {} claimed", slot);
    endRewLogic::hasAvailable();
    openBoxAni(slot, std::move(awards));
}

void endRewUI::openBoxAni(int slot, std::vector<protoData::Item> items) {
    if (slot == 0) {
        if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
            timeline->stop(std::string(kAttention));
        }
    }
    auto* box = seekWidgetByName<platform::ui::CheckBox>(boxName(slot));
    // The box is made invisible and disabled while the animation stands in for it; the completion
    // callback brings its opacity back.
    box->setOpacity(0);
    box->setEnabled(false);
    platform::RefPtr<platform::Node> holder = platform::Node::create();
    const platform::Size size = box->getContentSize();
    holder->setPosition(size.width / 2, size.height / 2);
    // The page scale is divided out so the effect keeps its size on every screen. At page scale
    // 1.25 the holder gets 2, and 2 times 1.25 is 2.5 again.
    holder->setScale(2.5f / pageScale_);
    box->addChild(holder, 10, kOpeningTag);
    platform::WeakRef<platform::ui::Widget> self(node());
    // Only this animation carries the completion callback; the fore animation started below just
    // plays along. The items are captured by value because the callback runs after this method has
    // returned.
    rewardEffect::playOnce(holder.get(), "UI_Gift_Back_Ani", {0, 0}, 1, 0, [self, slot, items] {
        auto* ui = dynamic_cast<endRewUI*>(self.get());
        if (ui == nullptr) {
            return;
        }
        if (g_gi != nullptr && g_gi->eventCenter) {
            // Prompts a redraw before the opacity returns, so the box reappears in its claimed
            // look.
            g_gi->eventCenter->dispatchEvent(
                platform::Value::record({{"name", std::string(g_name_event_endlessReward_refreshUI)}}));
        }
        platform::ui::Widget* opened = ui->seekWidgetByName(boxName(slot));
        opened->setOpacity(255);
        if (platform::Node* shown = opened->getChildByTag(kOpeningTag)) {
            // The holder is hidden at once but removed only after kRemoveDelay, so it is not
            // destroyed from inside the callback of an animation that plays in it. The tag is how
            // both steps find it.
            shown->setVisible(false);
        }
        opened->runAction(platform::Sequence::create(
            platform::DelayTime::create(rewardEffect::kRemoveDelay), platform::CallFunc::create([self, slot] {
                if (auto* u = dynamic_cast<endRewUI*>(self.get())) {
                    u->seekWidgetByName(boxName(slot))->removeChildByTag(kOpeningTag);
                }
            })));
        for (const protoData::Item& item : items) {
            platform::logf(platform::LogLevel::Info, "endless rewards: award {} x{}", item.id, item.num);
        }
    });
    rewardEffect::playOnce(holder.get(), "UI_Gift_Fore_Ani", {0, 0}, 1, 1);
}

void endRewUI::onExit() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    StageNetPopup::onExit();
}
