#pragma once
// The ask-friends windows: every friend who may be asked now, two to a row, all ticked at first; Send
// asks the ticked friends in batch mails of at most 50 and marks them sent, stamping each so that the
// same friend is not asked again before the cooldown. ShopFriendListUI asks for energy (tag 1);
// ShopFriendListChapterHelpUI asks for help with the locked chapter (tag 0) or for an endless ticket
// (tag 2), leaving out the friends who have helped already. The shop's pop-ups open them over the map.
#include <cstdint>
#include <vector>

#include "platform/scene/Node.h"
#include "world/system/StageNetPopup.h"
#include "world/system/friend/FriendRules.h"
#include "world/system/friend/PagedRows.h"
#include "world/utils/UIUtil.h"

class ShopFriendListUI;

// One row of two candidates; the second half hides for an odd last candidate.
class ShopListItemUI : public uiBase {
  public:
    static NodePtr<ShopListItemUI> create(ShopFriendListUI* window);

    void onEnter() override;
    // Shows the candidates `first` and, when there is one, first + 1.
    void fill(std::size_t first);
    // Redraws one slot's box and sent mark.
    void changeItemStatus(const friendRules::Candidate& candidate, std::size_t slot);

  private:
    void ticked(std::size_t slot, bool on);

    platform::WeakRef<platform::Node> window_;
    std::size_t first_ = 0;
    bool registered_ = false;
};

class ShopFriendListUI : public StageNetPopup, public PopupExtras {
  public:
    static constexpr std::size_t kRowsPerFrame = 6;

    // The window of request kind `tag` (0 chapter help, 1 energy, 2 ticket) over `parentUI`: a
    // ShopFriendListChapterHelpUI for help and tickets.
    static platform::RefPtr<platform::ui::Widget> create(platform::Node* parentUI, int tag);
    // The shop's ask-friends control: the window for `tag` added to `parentUI` with the drop-in entrance
    // (in front for a ticket).
    static void openOn(platform::Node* parentUI, int tag);

    void onEnter() override;
    // After the shared exit of an add-friend press: the friend window in add mode on the parent.
    void stopEvent() override;

    // A row's box was ticked or unticked.
    void btnAllSelTag(std::size_t itemid);
    void btnAllUnSelTag(std::size_t itemid);
    // Select-all ticked (also at opening) or unticked.
    void selectAll(bool on, bool sound = true);
    // Send: waits 0.1 s behind the overlay, links first when the link is down, then asks.
    void send();
    // Asks the ticked friends of the selection.
    void sendServerMes();

    const std::vector<friendRules::Candidate>& candidates() const { return ALLOW_LIST; }
    const std::vector<std::size_t>& selection() const { return SEL_LIST; }
    friendRules::AskKind kind() const { return kind_; }

  protected:
    // Help and tickets: no shining header, and the add-friend window opens before this one closes.
    virtual bool helpWindow() const { return false; }

  private:
    void initAllowList();
    void showInitInfo();
    void listShow();
    void updateListItemUI();
    void addFriend();
    void openFriendWindow();
    void setSendActive(bool active);

    platform::WeakRef<platform::Node> parentUI_;
    friendRules::AskKind kind_ = friendRules::AskKind::Energy;
    std::vector<friendRules::Candidate> ALLOW_LIST;
    std::vector<std::size_t> SEL_LIST;  // itemids
    std::size_t rowsWanted_ = 0;
    PagedRows rows_{kRowsPerFrame};
};

class ShopFriendListChapterHelpUI : public ShopFriendListUI {
  protected:
    bool helpWindow() const override { return true; }
};
