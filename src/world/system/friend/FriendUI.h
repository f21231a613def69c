#pragma once
// The friend list window: the player and every friend ranked by progress (highest stage, then stars),
// crowns on the first three places, the player's own place apart, a delete mode that ticks friends and
// removes them with one request, and the way to the add-friend pages. Opened from the stage map's friend
// button with the drop-in entrance, or in add mode (the add-friend page over it from the start, closing
// with that page) by the mail box and the ask-friends windows. One window at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "world/system/StageNetPopup.h"
#include "world/system/friend/PagedRows.h"
#include "world/utils/GameDataRows.h"

class FriendUI;

// A place badge: the place number (or a text) in its one label. Also the ranking panel's.
class OrderUI : public uiBase {
  public:
    static NodePtr<OrderUI> create(const std::string& text);
    static NodePtr<OrderUI> create(std::int64_t place) { return create(std::to_string(place)); }
};

// One row of the friend list. Rows are kept and filled again when the list is redrawn.
class FriendItemUI : public uiBase {
  public:
    static NodePtr<FriendItemUI> create(FriendUI* window);

    void onEnter() override;
    // Shows `row` in the mode (true: delete mode, the tick box on every friend's row).
    void fill(const FriendEntry& row, bool deleteMode);
    std::int64_t roleid() const { return roleid_; }

  private:
    void ticked(bool on);

    platform::WeakRef<platform::Node> window_;
    std::int64_t roleid_ = 0;
    std::vector<std::pair<platform::ui::Widget*, float>> movable_;  // moved left in delete mode
    bool registered_ = false;
};

class FriendUI : public StageNetPopup {
  public:
    // Rows made per frame while a long list fills.
    static constexpr std::size_t kRowsPerFrame = 8;

    // The window, or nothing while friend features are off or a friend window is open already.
    static NodePtr<FriendUI> create(platform::Node* opener, bool isAddUI);
    // The map's friend button: the window over the map under its tag, with the drop-in entrance.
    static void openOnMap(platform::Node* map);
    // The open friend window, if any.
    static FriendUI* openWindow();

    void onEnter() override;
    void onExit() override;
    // Closes the window: at once in add mode, with the drop-in's exit when the map opened it, else
    // after the panel's slide to the left.
    void stop() override;

    // Redraws the list and the buttons in the mode (true: delete mode); empties the selection.
    void showUI(bool deleteMode);
    // After a row's tick changed: OK takes touches exactly while the selection is not empty.
    void btnSel_changeStatus(bool deleteMode);
    // Delete mode: removes the ticked friends from the list and asks the server to end the friendships.
    void sendServerMsg();
    // Opens an add-friend page over the list (add mode: closing it closes the window).
    void openAddPage(bool addMode);

    void select(std::int64_t roleid, bool on);
    const std::vector<std::int64_t>& selection() const { return SEL_LIST; }
    bool isAddUI() const { return isAddUI_; }
    bool deleteMode() const { return deleteMode_; }

  private:
    void changeBtnStatus(bool deleteMode);

    bool isAddUI_ = false;
    bool droppedIn_ = false;
    bool deleteMode_ = false;
    std::vector<std::int64_t> SEL_LIST;
    std::size_t rowsWanted_ = 0;
    PagedRows rows_{kRowsPerFrame};
};
