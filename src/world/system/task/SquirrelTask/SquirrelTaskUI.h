#pragma once
// The squirrel task window of the stage map: what the current task collects, its progress, the time left
// and its reward. Opening it starts a task that was only offered and closes a task whose time ran out;
// its continue button claims the reward of a task that reached its target. The claim is sent once
// however often the button is pressed, and only the first reply to it closes the task as paid.
#include <cstdint>
#include <string>

#include "platform/scene/Node.h"
#include "world/system/StageNetPopup.h"
#include "world/utils/GameDataRows.h"

class MapHost;

class SquirrelTaskUI : public StageNetPopup {
  public:
    // The window over `parentUI`, the stage map, which supplies the countdown.
    static NodePtr<SquirrelTaskUI> create(MapHost* parentUI);

    void onEnter() override;
    void onExit() override;

    // The continue button: claims in the succeeded state, else closes.
    void continueTapped();
    // gsTaskAward_R, as the network client delivers it.
    void onAwardReply(const platform::Value& frame);
    // One frame of the countdown, from the map's seconds left.
    void updateCountdown();

    bool claimInFlight() const { return claiming_; }

    // The 50-wide band the failure report files a progress under: "0-49", "50-99", ...
    static std::string progressBand(std::int64_t curschedule);
    // The collect text of a task: the kind's text with the target in it; empty for an unknown kind.
    static std::string collectText(const SquirrelTaskEntry& task);
    // Hours (not wrapped at a day), minutes and seconds of `left`, two digits each; "00" three times
    // below one second.
    struct Clock {
        std::string hours, minutes, seconds;
        bool operator==(const Clock&) const = default;
    };
    static Clock clockOf(std::int64_t left);

    static constexpr int kTextContinue = 123;   // c_uitext
    static constexpr int kTextProgress = 135;   // c_uitext
    static constexpr int kTextSucceeded = 704;  // c_languagetext
    static constexpr int kTextFailed = 705;     // c_languagetext

  private:
    // The change of hands at opening: start an offered task, mark a succeeded one prompted, close a
    // failed one. Returns the status text.
    std::string openingAction();
    void show(const std::string& status);
    void sendClaim(std::int64_t taskid);
    std::int64_t currentLeft() const;
    void showClock(std::int64_t left);
    // Saves the task list and reports the current task while the link is up.
    static void saveAndNotifyTaskStatus();

    platform::WeakRef<platform::ui::Widget> map_;
    platform::ScheduleId update_ = 0;
    bool claiming_ = false;
    bool paid_ = false;
};
