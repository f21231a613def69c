/*
 * Binds one day's record to a row of widgets and keeps its countdown current. create() and
 * freshUI() store the day and the optional state; show() then reads the record, picks one of six
 * display states, fills in its texts and pictures, and last sets the state widgets' visibility
 * from kShown. Countdown events come through a listener that show() adds when a state needs it,
 * and go to the label that shown_ selects, so shown_ has to be set before a countdown is written.
 * Claims and restarts go to FreshmanTaskController with the row's current day.
 */
#include "world/system/task/freshmanTask/FreshManTaskItemUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshmanTaskController.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/utils/UIUtil.h"

namespace {

using L = freshManTaskLogic;
using ShowState = FreshManTaskItemUI::ShowState;

constexpr int kLeavesItem = 2001;
// Marks the claim pulse, so that show() can find and stop the one left from an earlier showing.
constexpr int kPulseTag = 7301;
// Texts of the language table.
constexpr int kGoalStages = 602;
constexpr int kGoalPlain = 603;
constexpr int kGoalAnimals = 605;
constexpr int kGoalBosses = 606;
constexpr int kReadyToClaim = 607;

// The state widgets each display state shows, in the order of kStateWidgets.
constexpr bool kShown[6][8] = {
    {false, false, false, false, false, true, false, false},  // WeiKaiQi
    {false, false, false, false, false, false, true, false},  // WanCheng
    {false, false, false, false, false, false, false, true},  // ChongQi
    {false, false, false, false, true, false, false, false},  // NextKaiQi
    {false, true, false, true, false, false, false, false},   // KaiQi1
    {true, false, true, true, false, false, false, false},    // KaiQi2
};

// Gives an empty text when the table is not loaded or lacks the row, so callers need no check
// before formatting.
std::string languageText(int id) {
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

// A missing record reads as 0 for any key. Where 0 would mislead, as with the state flags in
// show(), the caller tests the record first.
std::int64_t field(const platform::RefPtr<modelBase>& record, std::string_view key) {
    return record ? record->getValue(key).asInt() : 0;
}

std::string pictureOf(const platform::RefPtr<modelBase>& record) {
    return record ? record->getValue("rewardPicpath").asText() : std::string();
}

// The goal text of a day in progress: what is still missing, or the stages to clear.
std::string goalText(const platform::RefPtr<modelBase>& record) {
    // With a target of 10 and progress 7, 3 are missing; progress 12 gives 0, never a negative
    // count. Type 0 shows the whole target instead, so its text does not shrink as progress grows.
    const std::int64_t target = field(record, "totalschedule");
    const std::int64_t missing = std::max<std::int64_t>(0, target - field(record, "curschedule"));
    if (field(record, "type") == 0) {
        return fmt::sprintf(languageText(kGoalStages), static_cast<int>(target));
    }
    switch (field(record, "condition")) {
        case FreshmanTaskData::kCollectAnimals:
            return fmt::sprintf(languageText(kGoalAnimals), static_cast<int>(missing));
        case FreshmanTaskData::kCollectBosses:
            return fmt::sprintf(languageText(kGoalBosses), static_cast<int>(missing));
        default:
            return fmt::sprintf(languageText(kGoalPlain), static_cast<int>(missing));
    }
}

std::string countDownText(int textId, std::int64_t hour, std::int64_t minute, std::int64_t second) {
    return fmt::sprintf(std::string(descriptionText.getTextById(textId)), static_cast<int>(hour),
                        static_cast<int>(minute), static_cast<int>(second));
}

}  // namespace

NodePtr<FreshManTaskItemUI> FreshManTaskItemUI::create(int day, std::optional<int> state) {
    NodePtr<FreshManTaskItemUI> row = uiBase::create<FreshManTaskItemUI>(g_name_json_05_RenWuTiao);
    row->node()->setContentSize(row->getRoot()->getContentSize());
    // Day and state have to be stored before show(), which reads both.
    row->day_ = day;
    row->state_ = state;
    row->show();
    FreshManTaskItemUI* self = row.get();
    // The handlers are registered once per row and read day_ at the moment of the tap, so after
    // freshUI() they act on the new day without being registered again.
    row->regEvent("05RWT_DaoJu01panel", ccClick::create([self](platform::ui::Widget*, WidgetEventKind) {
                      // A refused claim ends here without the click sound; the restart button
                      // below plays it before asking the controller.
                      if (!FreshmanTaskController::claim(self->day_)) {
                          return;
                      }
                      platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click),
                                                                          false);
                  }));
    row->regEvent("05RWT_GouMaibutton", ccClick::create([self](platform::ui::Widget*, WidgetEventKind) {
                      platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click),
                                                                          false);
                      FreshmanTaskController::buyRestart(self->day_);
                  }));
    return row;
}

// Replaces the stored state even when none is passed, so a row that was given "opens next" earlier
// is judged from its record again. Button handlers and a countdown listener already added stay in
// place.
void FreshManTaskItemUI::freshUI(int day, std::optional<int> state) {
    day_ = day;
    state_ = state;
    show();
}

void FreshManTaskItemUI::show() {
    const platform::RefPtr<modelBase> record = FreshmanTaskData::getTaskItemData(day_);
    const bool claimable = record && L::isAvailable({field(record, "isactived"), field(record, "iscompleted"),
                                                     field(record, "isawarded")});
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_TianShulabel"),
                            std::to_string(day_));

    platform::ui::Widget* claimPicture = seekWidgetByName("05RWT_DaoJu01panel");
    // The pulse has to stop before the scales are set below: it may be halted halfway through a
    // beat, and the loop then puts the picture back to its proper size.
    claimPicture->stopActionByTag(kPulseTag);
    const platform::Size rowSize = getRoot()->getContentSize();
    const bool leaves = field(record, "item") == kLeavesItem;
    // The picture is halved to 0.35 once the reward is claimable or awarded, except for
    // kLeavesItem, which keeps 0.7 in every state.
    const float pictureScale = !leaves && (claimable || field(record, "isawarded") == 1) ? 0.35f : 0.7f;
    for (int n = 1; n <= 5; ++n) {
        platform::ui::Widget* picture = seekWidgetByName(fmt::format("05RWT_DaoJu{:02d}panel", n));
        picture->setAnchorPoint({0.5f, 0.5f});
        // All five reward pictures take the same centre, whichever state is shown: in a row 600
        // wide they stand at x = 465.
        picture->setPosition({rowSize.width - kPictureInset, rowSize.height / 2});
        picture->setScale(pictureScale);
        seekWidgetByName(fmt::format("05RWT_ShuLiang{:02d}label", n))->setScale(0.27f);
    }

    // A state given by the caller wins over the record. Without a record the flags would all read
    // 0, which getTaskState() judges as a restart offer, so that case is set to "not open" here.
    const int state =
        state_.value_or(record ? L::getTaskState({field(record, "isactived"), field(record, "iscompleted"),
                                                  field(record, "isawarded")})
                               : L::FreshManTask_WEIKAIQI);
    const std::string count = fmt::format("*{}", field(record, "quantity"));
    // Each state has its own picture and quantity label, told apart by number: 1 for an open day,
    // 4 for a completed one, 5 for the restart offer.
    auto bindReward = [&](int n) {
        seekWidgetByName<platform::ui::Layout>(fmt::format("05RWT_DaoJu{:02d}panel", n))
            ->setBackGroundImage(pictureOf(record));
        UIUtil::reSetTextUISize(
            seekWidgetByName<platform::ui::TextBase>(fmt::format("05RWT_ShuLiang{:02d}label", n)), count);
    };
    switch (state) {
        case L::FreshManTask_WEIKAIQI:
            shown_ = ShowState::WeiKaiQi;
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_WeiKaiQi01text"),
                                    descriptionText.getTextById(18));
            seekWidgetByName("05RWT_DaoJu03panel")->setVisible(false);
            seekWidgetByName("05RWT_ShuLiang03label")->setVisible(false);
            break;
        case L::FreshManTask_YIWANGCHENG:
            shown_ = ShowState::WanCheng;
            bindReward(4);
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_WeiKaiQi02text"),
                                    descriptionText.getTextById(19));
            break;
        case L::FreshManTask_CHONGQI:
            shown_ = ShowState::ChongQi;
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_WeiKaiQi03text"),
                                    descriptionText.getTextById(20));
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_JiaGetext"),
                                    std::to_string(field(record, "restart")));
            bindReward(5);
            break;
        case L::FreshManTask_KAIQINEXT: {
            shown_ = ShowState::NextKaiQi;
            seekWidgetByName("05RWT_DaoJu02panel")->setVisible(false);
            seekWidgetByName("05RWT_ShuLiang02label")->setVisible(false);
            // The label gets its first value at once rather than waiting for the next event. If
            // the stored day end has passed, getCountDown() dispatches the refresh event from
            // within show().
            listenCountDown();
            const FreshManCountDown left = L::getCountDown();
            setCountDown(left.hour, left.minute, left.second);
            break;
        }
        default:
            bindReward(1);
            // An open day splits in two here: ready to claim, with a pulsing picture, or in
            // progress, with goal and countdown. Both use reward picture 1, the one that takes the
            // claim tap.
            if (claimable) {
                shown_ = ShowState::KaiQi1;
                UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_WenZi01text"),
                                        languageText(kReadyToClaim));
                // The two factors cancel out, so the picture returns to its starting size after
                // each beat and does not drift: 0.35 grows to 0.42 and comes back to 0.35.
                auto pulse = platform::RepeatForever::create(platform::Sequence::create(
                    platform::ScaleBy::create(0.3f, 1.2f), platform::ScaleBy::create(0.3f, 1.0f / 1.2f)));
                pulse->setTag(kPulseTag);
                claimPicture->runAction(pulse);
            } else {
                shown_ = ShowState::KaiQi2;
                UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWT_WenZitext"),
                                        goalText(record));
                listenCountDown();
                const FreshManCountDown left = L::getCountDown();
                setCountDown(left.hour, left.minute, left.second);
            }
            break;
    }
    // The enum value is the row index into kShown, so the order of ShowState, the rows of kShown
    // and the columns of kStateWidgets have to change together. KaiQi2, index 5, shows the goal
    // text, the countdown and the open panel, which are columns 0, 2 and 3.
    const auto& flags = kShown[static_cast<int>(shown_)];
    for (std::size_t i = 0; i < kStateWidgets.size(); ++i) {
        seekWidgetByName(kStateWidgets[i])->setVisible(flags[i]);
    }
}

void FreshManTaskItemUI::listenCountDown() {
    // A handle already held means the row is listening, so repeated calls of show() add no second
    // listener. Without an event center nothing is stored and a later show() tries again.
    if (!countDownHandle_.empty() || g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    // The listener holds the row weakly, so an event that comes after the row is gone finds
    // nothing and does nothing.
    platform::WeakRef<platform::ui::Widget> self(node());
    countDownHandle_ = g_gi->eventCenter->addEventListener(
        g_name_event_freshmanTask_UpdateCountDown, [self](const platform::Value& event) {
            if (auto* row = dynamic_cast<FreshManTaskItemUI*>(self.get())) {
                row->updateCountDown(event);
            }
        });
}

void FreshManTaskItemUI::updateCountDown(const platform::Value& event) {
    setCountDown(event.get("hour").asInt(), event.get("minute").asInt(), event.get("second").asInt());
}

// The listener stays when freshUI() moves the row to a state without a countdown; events are then
// ignored here, since neither branch matches.
void FreshManTaskItemUI::setCountDown(std::int64_t hour, std::int64_t minute, std::int64_t second) {
    if (shown_ == ShowState::KaiQi1 || shown_ == ShowState::KaiQi2) {
        seekWidgetByName<platform::ui::TextBase>("05RWT_JiShi01text")
            ->setString(countDownText(22, hour, minute, second));
    } else if (shown_ == ShowState::NextKaiQi) {
        seekWidgetByName<platform::ui::TextBase>("05RWT_DaoJiShitext")
            ->setString(countDownText(21, hour, minute, second));
    }
}

void FreshManTaskItemUI::addAnimate() {
    platform::ui::Widget* picture = seekWidgetByName("05RWT_DaoJu01panel");
    auto effect = platform::Armature::create("Common_UI_Animation");
    if (!effect) {
        return;
    }
    const bool leaves = field(FreshmanTaskData::getTaskItemData(day_), "item") == kLeavesItem;
    auto holder = platform::Node::create();
    // Makes up for the smaller picture, whose scale the effect inherits: 2.0 times 0.35 and 1.0
    // times 0.7 both give 0.7, so the effect looks equally large for either kind of reward.
    holder->setScale(leaves ? 1.0f : 2.0f);
    const platform::Size size = picture->getContentSize();
    holder->setPosition({size.width / 2, size.height / 2});
    effect->setScale(0.7f);
    holder->addChild(effect);
    picture->addChild(holder, 10);
    platform::WeakRef<platform::Node> holderRef(holder.get());
    effect->getAnimation()->setMovementEventCallFunc(
        [holderRef](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            armature->getAnimation()->stop();
            if (platform::Node* h = holderRef.get()) {
                // The holder goes a moment later by its own action and takes the armature with it,
                // so the armature is not removed while its callback is still running.
                h->runAction(platform::Sequence::create(platform::DelayTime::create(0.05f),
                                                        platform::RemoveSelf::create()));
            }
        });
    effect->getAnimation()->play("UI_Item_Get_Animation", -1, 0);
}

void FreshManTaskItemUI::onExit() {
    if (g_gi != nullptr && g_gi->eventCenter && !countDownHandle_.empty()) {
        g_gi->eventCenter->removeEventListener(countDownHandle_);
    }
    // An empty handle lets listenCountDown() register again; that happens at the next show() that
    // needs a countdown.
    countDownHandle_.clear();
}
