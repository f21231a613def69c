#pragma once
// The award pop-up: shows a list of awards one at a time (picture, count, caption); each press of the
// claim button shows the next and the press after the last closes it. It only shows: the awards were
// credited by the server's pushes, and the pop-up sends nothing and changes no player data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"

// One award: the item (2000 energy, 2001 leaves, else a row of the bubble-kind table) and its count.
struct AwardEntry {
    std::int64_t awardId = 0;
    std::int64_t num = 0;
    bool operator==(const AwardEntry&) const = default;
};

class MailSysUI : public uiBase {
  public:
    // Text kind 1 captions the awards with the endless mode's first-play line; any other kind with
    // "Congratulations!". The caller tags the node g_UI_tag_SYSMAILUI and adds it at z-order 99999.
    static NodePtr<MailSysUI> create(platform::Node* parent, std::vector<AwardEntry> awards,
                                     std::optional<int> textKind = std::nullopt);

    void onEnter() override;
    void onExit() override;

    // The claim press: the next award, or the close after the last.
    void claim();
    // The picture and the item panel's scale of an award.
    static std::string pictureOf(std::int64_t awardId, float& scale);

    int awardIndex() const { return awardIndex_; }
    int awardCount() const { return awardCount_; }

  private:
    void showAward(int index);

    std::vector<AwardEntry> awards_;
    std::optional<int> textKind_;
    int awardIndex_ = 1;
    int awardCount_ = 0;
    bool entered_ = false;
};
