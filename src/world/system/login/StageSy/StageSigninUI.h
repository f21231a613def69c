#pragma once
// The daily sign-in board: one slot per day of the cycle with its reward, the days claimed marked, and
// a claim button for today's reward while it is due. The claim goes to the game server, which credits
// the reward; the board only shows it. A claim is sent once however often the button is pressed, and
// only the first successful reply marks the day.
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"

class MapHost;

class StageSigninUI : public uiBase {
  public:
    // The board over `map`; `fromQueue` says the prompt queue opened it (it changes nothing).
    static NodePtr<StageSigninUI> create(MapHost* map, bool fromQueue);

    void onEnter() override;
    void onExit() override;

    // The claim button: sends the claim while the link is up, once.
    void claim();
    // The claim's reply, as the network client delivers it ({data = the received frame}).
    void onClaimReply(const platform::Value& event);

    bool claimSent() const { return sent_; }

    static constexpr float kCloseDelay = 0.05f;

  private:
    void draw();
    void setClaimable(bool claimable);
    void markClaimed(int slot);

    platform::WeakRef<platform::ui::Widget> map_;
    bool sent_ = false;
    bool claimed_ = false;
};
