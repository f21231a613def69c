/*
 * Shows a squirrel task's collected counts and animates its progress on a result panel.
 * ProgressCountUp::start reads the task from SquirrelTaskManager, fills the slots and sets off two
 * separate movements: the bar, which moveBar schedules on the bar itself, and the figure, which
 * climbs only as the panel calls step. Both are timed over kSeconds so that they arrive together.
 */
#include "world/system/game/gameui/gmiTaskSlots.h"

#include <algorithm>
#include <memory>

#include "framwork/mvc/uiBase.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"

namespace taskslots {

// Labels do not follow the id order: with prefix 02RWSB_, bubble 101 uses 02RWSB_HongQiupanel and
// 02RWSB_ShuLiang05text. An unknown kind gives an empty list, which makes fill do nothing.
std::vector<Slot> slotsOf(std::int64_t collecttype) {
    switch (collecttype) {
        case 100:
            return {{101, "Hong", 5, "Battle_ele_1001.png"},
                    {102, "Huang", 4, "Battle_ele_1002.png"},
                    {103, "Lan", 3, "Battle_ele_1003.png"},
                    {104, "Lv", 2, "Battle_ele_1004.png"},
                    {105, "Zi", 1, "Battle_ele_1005.png"}};
        case 136:
            return {{133, "Lv", 2, "Animal_small_save.png"},
                    {134, "Lan", 3, "Animal_middle_save.png"},
                    {135, "Huang", 4, "Animal_big_save.png"}};
        case 138:
            return {{139, "Hong", 5, "Boss_head_purple.png"},
                    {140, "Huang", 4, "Boss_head_green.png"},
                    {141, "Lan", 3, "Boss_head_blue.png"},
                    {142, "Lv", 2, "Boss_head_yellow.png"},
                    {143, "Zi", 1, "Boss_head_red.png"}};
        default:
            return {};
    }
}

void fill(uiBase& panel, const std::string& prefix, std::int64_t collecttype,
          const std::map<int, std::int64_t>& counts) {
    constexpr int kPictureTag = 7301;
    for (const Slot& slot : slotsOf(collecttype)) {
        auto* holder = panel.seekWidgetByName<platform::ui::Layout>(prefix + slot.colour + "Qiupanel");
        if (collecttype == 100) {
            // One picture per slot: a later showing replaces the one of the showing before.
            holder->removeChildByTag(kPictureTag);
            auto picture = platform::Node::create();
            const platform::Size size = holder->getContentSize();
            picture->setPosition(size.width / 2, size.height / 2);
            picture->addChild(platform::Sprite::createWithSpriteFrameName(slot.picture));
            picture->addChild(platform::Sprite::createWithSpriteFrameName("Common_effect_sunshine.png"));
            holder->addChild(picture, 1, kPictureTag);
        } else {
            holder->setBackGroundImage(slot.picture);
        }
        // A bubble id without an entry shows 0, so no figure of an earlier showing remains.
        const auto it = counts.find(slot.bubbleId);
        panel
            .seekWidgetByName<platform::ui::TextBase>(prefix + "ShuLiang0" + std::to_string(slot.label) +
                                                      "text")
            ->setString(std::to_string(it != counts.end() ? it->second : 0));
    }
}

void moveBar(platform::ui::LoadingBar* bar, double from, double to, double total, float seconds) {
    // Guards the division by total below; without a total the bar is simply empty.
    if (total <= 0) {
        bar->setPercent(0);
        return;
    }
    const auto percent = [total](double v) {
        return static_cast<float>(std::clamp(v / total, 0.0, 1.0) * 100);
    };
    bar->setPercent(percent(from));
    // Held by shared pointer because the count has to outlive this function and carry over from
    // one callback run to the next.
    auto elapsed = std::make_shared<float>(0.0f);
    // Ends a movement still running from an earlier call, so that two callbacks do not set the bar
    // in turn.
    bar->unscheduleAllCallbacks();
    bar->schedule(
        [bar, elapsed, from, to, seconds, percent](float dt) {
            *elapsed = std::min(*elapsed + dt, seconds);
            // Elapsed time is capped at `seconds`, so the last frame lands on `to`: 10 to 25 of 50
            // over 1.5 seconds starts at 20 percent, passes 35 at 0.75 and ends at 50.
            bar->setPercent(percent(from + (to - from) * (*elapsed / seconds)));
            if (*elapsed >= seconds) {
                bar->unscheduleAllCallbacks();
            }
        },
        0);
}

void ProgressCountUp::start(uiBase& panel) {
    auto task = *SquirrelTaskManager::currentTaskState();
    fill(panel, prefix_, task.collecttype, SquirrelTaskManager::getLevelData());
    // `task` is a copy, so the cap goes into the manager's entry as well: 53 of 50 becomes 50 in
    // both.
    if (task.curschedule > task.totalschedule) {
        task.curschedule = task.totalschedule;
        if (SquirrelTaskEntry* entry = SquirrelTaskManager::currentTask()) {
            entry->curschedule = task.totalschedule;
        }
    }
    const double before = static_cast<double>(SquirrelTaskManager::lastSchedule());
    shown_ = before;
    target_ = static_cast<double>(task.curschedule);
    // Going from 20 to 50 in 1.5 seconds, the figure gains 20 a second.
    speed_ = (target_ - before) / kSeconds;
    counting_ = true;
    panel.seekWidgetByName<platform::ui::TextBase>(prefix_ + widgets_.figure)
        ->setString(std::to_string(static_cast<std::int64_t>(before)));
    panel.seekWidgetByName<platform::ui::TextBase>(prefix_ + widgets_.total)
        ->setString(std::to_string(task.totalschedule));
    moveBar(panel.seekWidgetByName<platform::ui::LoadingBar>(prefix_ + widgets_.bar), before, target_,
            static_cast<double>(task.totalschedule), kSeconds);
}

void ProgressCountUp::step(uiBase& panel, float dt) {
    if (!counting_) {
        return;
    }
    shown_ += dt * speed_;
    // Overshoot is cut back to the target. A target equal to or below the start ends the climb in
    // the first step.
    if (shown_ >= target_) {
        shown_ = target_;
        counting_ = false;
    }
    panel.seekWidgetByName<platform::ui::TextBase>(prefix_ + widgets_.figure)
        ->setString(std::to_string(static_cast<std::int64_t>(shown_)));
}

}  // namespace taskslots
