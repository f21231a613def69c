#pragma once
// The star-total reward pop-up of the stage map: the reward of the current star level, claimable once the
// player's star total reaches the level's threshold. The game server pays it; the pop-up then moves on to
// the next level. A claim is sent once however often the button is pressed, and only the reply to the
// claim in flight moves the level on, so a repeated reply pays nothing twice.
#include <cstdint>
#include <string>

#include "world/system/StageNetPopup.h"

class StarRewardUI : public StageNetPopup {
  public:
    static NodePtr<StarRewardUI> create();

    void onEnter() override;
    void onExit() override;

    // The claim button: ends the first-level guide, then claims the shown level once.
    void claim();
    // gsStarAwardItemsReq_R, as the network client delivers it.
    void onClaimReply(const platform::Value& frame);

    bool guideShowing() const { return guide_; }
    bool claimInFlight() const { return claiming_ != 0; }

    // A reward's description: every "@" of `text` replaced by `count`.
    static std::string describe(std::string text, std::int64_t count);

    static constexpr int kTextClaim = 115;        // c_uitext
    static constexpr int kTextTooFewStars = 201;  // c_startasktext

  private:
    // Shows the reward of the current star level; false when the table has no row for it.
    bool showLevel();
    void setClaimable(bool claimable);
    void startGuide();
    void endGuide();
    void sendClaim(std::int64_t level);
    // The back key closes the pop-up unless the guide shows.
    void armBackKey();

    bool guide_ = false;
    platform::ScheduleId watch_ = 0;
    // The level whose claim is in flight, 0 for none.
    std::int64_t claiming_ = 0;
};
