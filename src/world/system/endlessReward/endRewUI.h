#pragma once
// The endless rewards window of the stage map: the daily boxes on one page and last week's national
// reward on the other, drawn from the endless reward state. A claimable box is claimed from the game
// server; a paid box opens with its animation and then shows what it gave. A box is claimed once
// however often it is tapped, and only the first reply to the claim in flight marks it paid.
#include <cstdint>
#include <string>
#include <vector>

#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/StageNetPopup.h"

class endRewUI : public StageNetPopup {
  public:
    enum pageType : int { DAYREWARD = 1, NATIONALREWARD = 2 };
    // The slot of the claim in flight when none is.
    static constexpr int kNoClaim = -1;

    static NodePtr<endRewUI> create();

    void onEnter() override;
    void onExit() override;

    // Redraws the national texts and the six boxes from the endless reward state.
    void refresh();
    void showPage(pageType page);
    // A tap that selected the box of `slot` (0 weekly, 1 to 5 daily).
    void claim(int slot);
    void onDailyReply(const platform::Value& frame);
    void onWeekReply(const platform::Value& frame);

    pageType page() const { return page_; }
    int claiming() const { return claiming_; }
    float pageScale() const { return pageScale_; }

    // The text ids of the national page's two lines ("02WJJL_WenZi01text", "02WJJL_WenZi02text"; 0 empty).
    struct NationalTexts {
        int first = 0;
        int second = 0;
        bool operator==(const NationalTexts&) const = default;
    };
    static NationalTexts nationalTexts(std::int64_t beforeRewards, std::int64_t rank, bool weeklyCompleted);
    // The check box of slot `slot`.
    static std::string boxName(int slot);

  private:
    void sendClaim(int slot);
    void paid(int slot, std::int64_t value, const std::vector<protoData::Item>& items,
              std::string_view reason);
    void openBoxAni(int slot, std::vector<protoData::Item> items);
    void shiftTabs(pageType page);

    pageType page_ = DAYREWARD;
    float pageScale_ = 1;
    bool dailyPlaced_ = false;
    bool nationalPlaced_ = false;
    int claiming_ = kNoClaim;
};
