#pragma once
// The mail box, a pop-up of the stage map: the mails other players sent (friend requests, energy gifts
// and requests, chapter-unlock help and ticket requests) in three tabs, listed once the whole list has
// arrived from the game server. The player selects rows and agrees to them or ignores them under the
// daily limits of MailBoxModel; the server carries out what an agreed mail means and tells the game
// through its pushes.
#include <cstdint>
#include <vector>

#include "world/system/StageNetPopup.h"
#include "world/system/mail/MailBoxModel.h"
#include "world/system/mail/MailListUI.h"
#include "world/utils/UIUtil.h"

namespace rankproto {
class MailListRsp;
}

class MailUI : public StageNetPopup, public PopupExtras {
  public:
    // Rows built or refilled per frame while a tab fills, so a long list never stalls a frame.
    static constexpr int kRowsPerFrame = 8;

    // The box over `parent` (the stage map); the caller tags it, adds it and gives it the drop-in.
    static NodePtr<MailUI> create(platform::Node* parent);

    void onEnter() override;
    void onExit() override;
    // After the slide-out of a close by the add-friend prompt: the friend window in add mode.
    void stopEvent() override;

    // Re-evaluates the tab boxes, the select-all box, the agree and ignore buttons and the empty-tab
    // prompt for the shown tab.
    void updateBtnStatus();
    // A row's background was touched: toggles the selection of a pending row.
    void rowTouched(int litemid);
    // Agree (SSMS_AGREE) or ignore (SSMS_OVERLOOK) the selected rows.
    void sendServerMsg(SendSMStatus state);
    // The tab `tab` becomes current and is shown.
    void selectTab(int tab);
    // The select-all box ticked (or unticked): every pending row of the tab.
    void selectAllRows(bool selected);

    // One page of the mail list reply (`body` null when it came without one): the tab shows once the
    // list is complete.
    void receiveList(int retcode, const rankproto::MailListRsp* body);

    const MailBoxModel& model() const { return model_; }
    // The rows in the list view, in the shown order (fewer while a tab is still filling).
    std::vector<MailListUI*> shownRows() const;
    // Whether the shown tab's rows are all in the list view.
    bool filled() const { return filled_ >= model_.shownRows().size(); }

  private:
    void requestList();
    void onListReply(const platform::Value& event);
    void onCheckReply(const platform::Value& event);
    // Shows the current tab: the list view refilled a few rows a frame, buttons and badges.
    void showTab();
    void fillStep();
    void refreshBadges();
    void refreshRows(const std::vector<int>& litemids);

    MailBoxModel model_;
    platform::WeakRef<platform::Node> opener_;
    std::size_t filled_ = 0;
    platform::ScheduleId fill_ = 0;
    std::int64_t bottlesAtOpen_ = 0;
};
