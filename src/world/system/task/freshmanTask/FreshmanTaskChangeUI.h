#pragma once
// The award step-through pop-up: a list of awards shown one at a time, each press of its button showing
// the next, the press after the last closing it. The gift-code screen shows a redeemed code's awards
// with it.
#include <vector>

#include "framwork/mvc/uiBase.h"

class FreshmanTaskChangeUI : public uiBase {
  public:
    // One granted item.
    struct AwardEntry {
        int awardId = 0;
        int num = 0;
        bool operator==(const AwardEntry&) const = default;
    };

    // `awards` holds at least one entry; an empty list closes at the first press.
    static NodePtr<FreshmanTaskChangeUI> create(std::vector<AwardEntry> awards);

    void onExit() override;
    // The button: the next award, or the close after the last.
    void next();

    std::size_t index() const { return index_; }

  private:
    void showAward();

    std::vector<AwardEntry> awards_;
    std::size_t index_ = 0;
};
