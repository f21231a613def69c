#pragma once
// One day's row of the newcomer task window: the day number, and by the day's state its goal and
// countdown, its reward to claim, the countdown to its opening, "not open", "completed" or the restart
// offer with its price. A row listens to the task's countdown from the first time it shows one.
#include <array>
#include <optional>
#include <string>

#include "framwork/mvc/uiBase.h"

class FreshManTaskItemUI : public uiBase {
  public:
    // The display states, each a set of the row's eight state widgets shown.
    enum class ShowState { WeiKaiQi, WanCheng, ChongQi, NextKaiQi, KaiQi1, KaiQi2 };
    static constexpr std::array<const char*, 8> kStateWidgets = {
        "05RWT_WenZitext",      "05RWT_WenZi01text",   "05RWT_JiShi01text",     "05RWT_KaiQipanel",
        "05RWT_KaiQiNextpanel", "05RWT_WeiKaiQipanel", "05RWT_YiWanChengpanel", "05RWT_ChongQipanel"};

    // The row of day `day`; `state` (opens next or not open) is given by the list, else judged.
    static NodePtr<FreshManTaskItemUI> create(int day, std::optional<int> state = std::nullopt);

    // Shows the row again for `day` with `state` (none: judged again).
    void freshUI(int day, std::optional<int> state = std::nullopt);
    // The countdown event {hour, minute, second}.
    void updateCountDown(const platform::Value& event);
    // The reward's get animation on the reward picture.
    void addAnimate();

    void onExit() override;

    int day() const { return day_; }
    ShowState shown() const { return shown_; }

    // How far the reward pictures stand from the row's right edge.
    static constexpr float kPictureInset = 135;

  private:
    void show();
    void listenCountDown();
    void setCountDown(std::int64_t hour, std::int64_t minute, std::int64_t second);

    int day_ = 0;
    std::optional<int> state_;
    ShowState shown_ = ShowState::WeiKaiQi;
    std::string countDownHandle_;
};
