/*
 * Shows the chosen squirrel task with its text, reward, progress and clock, and lets the player
 * claim the reward of a succeeded one. On entering, openingAction() first moves the task on
 * according to taskCurStatus_t, then show() fills the window and a per-frame callback watches the
 * time. A claim runs from continueTapped() through sendClaim() to onAwardReply(), guarded by
 * claiming_ while it is under way and by paid_ once it is settled. Task changes go through
 * changeCurrent(), which keeps the list and taskCurItem_t alike, and saveAndNotifyTaskStatus()
 * then stores and reports them.
 */
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "rank.pb.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/TaskMessages.h"
#include "world/system/MapHost.h"
#include "world/system/reward/GoalText.h"
#include "world/system/reward/RewardEffect.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr std::string_view kContinue = "05SSRW_JiXuYouXibutton";
constexpr std::string_view kClose = "05SSRW_GuanBibutton";
constexpr std::string_view kReward = "05SSRW_JiangLipanel";
constexpr std::string_view kOpening = "05SSRW_SongSuRenWu_Animation";
constexpr std::string_view kLeavesPicture = "Achievement/Image/Achievement_pic_jinbi_00.png";
constexpr float kStatusFontSize = 36;

// Applies `change` to the current task in the list and in the map's copy of it.
template <class F>
SquirrelTaskEntry* changeCurrent(F change) {
    // currentTask() returns null when the chosen task is not in the list. Then `change` is not
    // applied at all, and callers have to expect the null.
    SquirrelTaskEntry* task = SquirrelTaskManager::currentTask();
    if (task == nullptr) {
        return nullptr;
    }
    change(*task);
    if (GAME_DATA_INFO.taskCurItem_t.value) {
        GAME_DATA_INFO.taskCurItem_t.value = *task;
    }
    return task;
}

}  // namespace

NodePtr<SquirrelTaskUI> SquirrelTaskUI::create(MapHost* parentUI) {
    NodePtr<SquirrelTaskUI> window = uiBase::create<SquirrelTaskUI>(g_name_json_05_SongSuRenWu);
    // The window can be built without a map. currentLeft() then has no countdown to ask for.
    if (parentUI != nullptr) {
        window->map_ = parentUI->mapScreen()->node();
    }
    // The claim's reply is listened for from the start, as the window is built.
    platform::WeakRef<platform::ui::Widget> self(window->node());
    window->listenReply("gsTaskAward_R", [self](const platform::Value& frame) {
        if (auto* w = dynamic_cast<SquirrelTaskUI*>(self.get())) {
            w->onAwardReply(frame);
        }
    });
    return window;
}

std::string SquirrelTaskUI::progressBand(std::int64_t curschedule) {
    // Whole-number division drops the remainder: 137 / 50 is 2, so the band is 100-149. Negative
    // progress counts as 0 and gives 0-49.
    const std::int64_t lo = 50 * (std::max<std::int64_t>(curschedule, 0) / 50);
    return fmt::format("{}-{}", lo, lo + 49);
}

std::string SquirrelTaskUI::collectText(const SquirrelTaskEntry& task) {
    int id = 0;
    // These are the same three kinds that the manager knows how to count. Any other kind gives an
    // empty text, so a new kind needs an entry in both places.
    switch (task.collecttype) {
        case 100:
            id = 701;
            break;
        case 136:
            id = 702;
            break;
        case 138:
            id = 703;
            break;
        default:
            return {};
    }
    return goalText::withNumber(goalText::language(id), task.totalschedule);
}

SquirrelTaskUI::Clock SquirrelTaskUI::clockOf(std::int64_t left) {
    // Zero and negative times show as zeros, so the divisions below only see positive values. For
    // example, 3725 s gives 01, 02 and 05.
    if (left < 1) {
        return {"00", "00", "00"};
    }
    return {goalText::twoDigits(left / 3600), goalText::twoDigits(left % 3600 / 60),
            goalText::twoDigits(left % 60)};
}

void SquirrelTaskUI::onEnter() {
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    UIUtil::registBackKeyListener(this);
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play(std::string(kOpening));
    }
    // openingAction() has to run before show() fills the window: it may start or close the task,
    // and it returns the status text that show() displays.
    show(openingAction());
    regEvent(kClose, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent(kContinue,
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { continueTapped(); }));
    UIUtil::registButtonMusic(this, kClose);
    UIUtil::registButtonMusic(this, kContinue);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("05SSRW_JiXuYouXitext"), kTextContinue);
    // The map refreshes its countdown each frame before this window looks at it.
    update_ = node()->schedule([this](float) { updateCountdown(); });
    // Draws the clock at once, so the layout's own figures do not stand there until the first
    // callback.
    showClock(currentLeft());
}

std::string SquirrelTaskUI::openingAction() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (!d.taskCurItem_t.value) {
        return {};
    }
    switch (d.taskCurStatus_t.value) {
        case squirrelTask::taskOpen:
            // Opening the window is what starts the task: its time runs from the current server
            // time. taskCurStatus_t is left at taskOpen here, which is why the countdown code
            // accepts taskOpen as well as taskIng.
            changeCurrent([](SquirrelTaskEntry& t) {
                t.activestatus = 1;
                t.tasktimestatus = 0;
                t.activetime = serverTimeCount;
            });
            platform::logf(platform::LogLevel::Info, "squirrel task: task {} started",
                           d.taskCurItem_t.value->taskid);
            saveAndNotifyTaskStatus();
            return collectText(*d.taskCurItem_t.value);
        case squirrelTask::taskIng:
            return collectText(*d.taskCurItem_t.value);
        case squirrelTask::taskSucc:
            changeCurrent([](SquirrelTaskEntry& t) { t.isopenawarded = 1; });
            return goalText::language(kTextSucceeded);
        case squirrelTask::taskFiald: {
            // A failed task is closed as finished; succstatus 1 tells the server it is over.
            const SquirrelTaskEntry* task = changeCurrent([](SquirrelTaskEntry& t) {
                t.activestatus = 0;
                t.succstatus = 1;
                t.finishstatus = 1;
            });
            // The task is null if the chosen one is no longer in the list, and then there is
            // nothing to log.
            if (task != nullptr) {
                platform::logf(platform::LogLevel::Info, "analytics: event {} 任务ID{}=Number_{}",
                               g_name_analytics_taskStatus_fail, task->taskid,
                               progressBand(task->curschedule));
            }
            saveAndNotifyTaskStatus();
            return goalText::language(kTextFailed);
        }
        default:
            return {};
    }
}

void SquirrelTaskUI::show(const std::string& status) {
    GameDataInfo& d = GAME_DATA_INFO;
    platform::ui::Widget* panel = seekWidgetByName("05SSRW_BeiJingpanel");
    // The anchor is moved to the middle first, so that the scaling shrinks or grows the panel
    // around its centre and not towards a corner.
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    platform::ui::Widget* image = seekWidgetByName("05SSRW_BeiJing01image");
    UIUtil::addOpenStarAnimate(image, {0, 0.2f * image->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
    auto* statusText = seekWidgetByName<platform::ui::TextBase>("05SSRW_WenZiTiShitext");
    statusText->setFontSize(kStatusFontSize);
    UIUtil::reSetTextUISize(statusText, status);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("05SSRW_JinDuWenZitext"), kTextProgress);
    if (auto shine = platform::Armature::create("Common_UI2_Animation")) {
        platform::ui::Widget* circle = seekWidgetByName("05SSRW_Yuanimage");
        const platform::Size size = circle->getContentSize();
        shine->setPosition(size.width / 2, size.height / 2);
        shine->setScale(0.4f);
        circle->addChild(shine, 5);
        shine->getAnimation()->play("UI_ShineStar_Animation");
    }
    std::optional<SquirrelTaskEntry>& task = d.taskCurItem_t.value;
    // Without a chosen task the window keeps only its status text and decoration; the reward and
    // the progress below need the entry.
    if (!task) {
        return;
    }
    // The reward: its picture, and its count when it has one.
    const auto row = g_mdata_c_squirrel != nullptr ? g_mdata_c_squirrel->getById(task->taskid) : std::nullopt;
    auto* count = seekWidgetByName<platform::ui::TextBase>("05SSRW_ShuLianglabel");
    if (row) {
        const auto quantity = static_cast<std::int64_t>(row->getQuantity());
        const auto item = static_cast<std::int64_t>(row->getItem());
        // A quantity of 0 hides the count and leaves only the picture.
        count->setVisible(quantity > 0);
        UIUtil::reSetTextUISize(count, fmt::format("*{}", quantity));
        auto* reward = seekWidgetByName<platform::ui::Layout>(kReward);
        // Leaves have a fixed picture of their own; for every other item the path comes from the
        // bubble table. An item missing there keeps the layout's picture and is logged.
        if (item == money_item_id) {
            reward->setBackGroundImage(std::string(kLeavesPicture));
        } else if (const auto bubble =
                       g_mdata_Bubble != nullptr ? g_mdata_Bubble->getById(item) : std::nullopt) {
            reward->setBackGroundImage(bubble->getPicpath() + ".png");
        } else {
            platform::logf(platform::LogLevel::Warning, "squirrel task: reward {} has no picture", item);
        }
    } else {
        platform::logf(platform::LogLevel::Warning, "squirrel task: task {} has no row", task->taskid);
        count->setVisible(false);
    }
    // Keeps the figures and the bar within the target: 130 of 120 is shown as 120/120. The cap is
    // written to the map's copy, not to the list entry.
    task->curschedule = std::min(task->curschedule, task->totalschedule);
    // 30 of 120 fills the bar to 25 percent. A target of 0 counts as full, which also avoids
    // dividing by zero.
    const double percent = task->totalschedule > 0
                               ? 100.0 * static_cast<double>(task->curschedule) / task->totalschedule
                               : 100.0;
    seekWidgetByName<platform::ui::LoadingBar>("05SSRW_JinDuTiaobar")
        ->setPercent(static_cast<float>(percent));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05SSRW_ShuZi01text"),
                            fmt::format("{}/{}", task->curschedule, task->totalschedule));
}

std::int64_t SquirrelTaskUI::currentLeft() const {
    // Only a task under way counts down; a finished one shows no time left.
    const std::int64_t state = GAME_DATA_INFO.taskCurStatus_t.value;
    if (state != squirrelTask::taskIng && state != squirrelTask::taskOpen) {
        return 0;
    }
    auto* map = MapHost::of(map_.get());
    // If the map is gone, the time reads as 0, and for a task under way updateCountdown() then
    // closes the window.
    return map != nullptr ? map->getTaskCurTimeUpdate() : 0;
}

void SquirrelTaskUI::showClock(std::int64_t left) {
    const Clock clock = clockOf(left);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05SSRW_Shitext"), clock.hours);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05SSRW_Fentext"), clock.minutes);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05SSRW_Miaotext"), clock.seconds);
}

void SquirrelTaskUI::updateCountdown() {
    const std::int64_t left = currentLeft();
    showClock(left);
    const std::int64_t state = GAME_DATA_INFO.taskCurStatus_t.value;
    // The test is at most 1 and not 0, so the window closes with the last second still on the
    // clock. The state is checked too, because currentLeft() returns 0 for succeeded and failed
    // tasks, whose windows must stay open.
    if ((state == squirrelTask::taskIng || state == squirrelTask::taskOpen) && left <= 1) {
        platform::logLine(platform::LogLevel::Info, "squirrel task: time is up");
        // Stopped before stop() is called, so this callback cannot ask for the close again on the
        // next frame. Setting the handle to 0 keeps onExit() from stopping it twice.
        node()->unschedule(update_);
        update_ = 0;
        stop();
    }
}

void SquirrelTaskUI::continueTapped() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // The button claims only for a succeeded task; in every other state it simply closes the
    // window.
    if (d.taskCurStatus_t.value != squirrelTask::taskSucc || !d.taskCurItem_t.value) {
        stop();
        return;
    }
    // One claim at a time: a second press while the first waits for its reply sends nothing.
    if ((claiming_ && g_connetNet_sendStatus) || paid_) {
        return;
    }
    claiming_ = true;
    // The id is copied now, because the request may go out only later, when the link is up, and
    // must still name the task that was on screen at the press.
    const std::int64_t taskid = d.taskCurItem_t.value->taskid;
    platform::WeakRef<platform::ui::Widget> self(node());
    whenLinked([self, taskid] {
        if (auto* window = dynamic_cast<SquirrelTaskUI*>(self.get())) {
            window->sendClaim(taskid);
        }
    });
}

void SquirrelTaskUI::sendClaim(std::int64_t taskid) {
    platform::WeakRef<platform::ui::Widget> self(node());
    // The callback given to the waiting display releases claiming_, so the player can press again.
    // A reply that arrives after that is ignored by onAwardReply() unless a new claim has been
    // made.
    showWaiting([self] {
        if (auto* window = dynamic_cast<SquirrelTaskUI*>(self.get())) {
            window->claiming_ = false;
        }
    });
    const protoData::OutgoingMessage request = protoData::taskAwardReq(static_cast<std::uint32_t>(taskid));
    platform::logf(platform::LogLevel::Info, "squirrel task: claim for task {} sent", taskid);
    send(request.key, request.fields);
}

void SquirrelTaskUI::onAwardReply(const platform::Value& frame) {
    // The waiting display is removed for any reply to this key, even one that the check below then
    // ignores.
    hideWaiting();
    GameDataInfo& d = GAME_DATA_INFO;
    // Only the reply to this window's claim counts, and only once.
    if (!claiming_ || paid_) {
        return;
    }
    claiming_ = false;
    // Remembered here because the state is overwritten with taskNull just below, while the reward
    // animation further down still depends on the old value.
    const bool succeeded = d.taskCurStatus_t.value == squirrelTask::taskSucc;
    if (succeeded) {
        paid_ = true;
        d.taskCurStatus_t.value = squirrelTask::taskNull;
        changeCurrent([](SquirrelTaskEntry& t) {
            t.activestatus = 0;
            t.succstatus = 1;
            t.finishstatus = 1;
            t.isawarded = 1;
        });
        // Saved after all four fields have changed, so the stored and reported entry is the closed
        // one.
        saveAndNotifyTaskStatus();
    }
    const int code = readReply(frame).code;
    // The error is shown and the window stays open; the player leaves it with a button.
    if (code == ERROE_SERVER_CODE.ERR_NOTASK) {
        if (g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(code);
        }
        return;
    }
    if (code == ERROE_SERVER_CODE.ERR_TASKAWARDALREADY) {
        // The error parser may run its callback later, so the callback holds only a weak
        // reference. Without a parser nobody would call it, and the window is closed directly.
        platform::WeakRef<platform::ui::Widget> self(node());
        if (g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(code, std::function<void()>([self] {
                                         if (auto* window = dynamic_cast<SquirrelTaskUI*>(self.get())) {
                                             window->stop();
                                         }
                                     }));
        } else {
            stop();
        }
        return;
    }
    // The reward animation needs both a message in the reply and a task that had succeeded before
    // it. Otherwise the window stays as it is.
    if (receivedMessage(frame) == nullptr || !succeeded) {
        return;
    }
    if (d.taskCurItem_t.value) {
        platform::logf(platform::LogLevel::Info, "analytics: event {} 任务ID={}",
                       g_name_analytics_taskStatus_succ, d.taskCurItem_t.value->taskid);
        platform::logf(platform::LogLevel::Info, "squirrel task: task {} claimed",
                       d.taskCurItem_t.value->taskid);
    }
    platform::ui::Widget* reward = seekWidgetByName(kReward);
    const platform::Size size = reward->getContentSize();
    platform::WeakRef<platform::ui::Widget> self(node());
    // The window closes from the animation's callback, so the effect is seen to its end. The weak
    // reference covers a window that has been closed in the meantime.
    rewardEffect::playOnce(reward, "UI_Item_Get_Animation", {size.width / 2, size.height / 2}, 2, 10, [self] {
        if (auto* window = dynamic_cast<SquirrelTaskUI*>(self.get())) {
            window->stop();
        }
    });
}

void SquirrelTaskUI::saveAndNotifyTaskStatus() {
    // The task is looked up again so that the list entry is passed on, with the changes
    // changeCurrent() has just made to it.
    if (const SquirrelTaskEntry* task = SquirrelTaskManager::currentTask()) {
        SquirrelTaskManager::taskStatisticalResult(*task);
    }
}

void SquirrelTaskUI::onExit() {
    // Actions, listeners, timeline and schedule are all stopped before the base class leaves, so
    // none of them can call into a window that is going away.
    node()->stopAllActions();
    removeListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    if (update_ != 0) {
        node()->unschedule(update_);
        update_ = 0;
    }
    uiBase::onExit();
    // A task still marked as under way ends here without telling the map. For the other states
    // popupClosed() is called, and only if the window hangs directly on the map screen's node.
    if (GAME_DATA_INFO.taskCurStatus_t.value == squirrelTask::taskIng) {
        return;
    }
    if (auto* map = MapHost::of(map_.get());
        map != nullptr && node()->getParent() == map->mapScreen()->node()) {
        map->popupClosed(node());
    }
}
