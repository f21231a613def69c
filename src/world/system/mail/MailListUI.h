#pragma once
// One row of the mail box: the sender's avatar and name, what the mail asks, the subject's picture and
// the tick box. A row is kept for the whole opening of the box and shows whichever mail record the box
// hands it, so switching tabs or growing the list reuses the rows already built.
#include "framwork/mvc/uiBase.h"
#include "world/system/mail/MailBoxModel.h"

class MailUI;

class MailListUI : public uiBase {
  public:
    // A row of `box` showing `row`.
    static NodePtr<MailListUI> create(MailUI* box, const MailRow& row);

    void onEnter() override;
    // Shows `row`: background and picture of its subject, avatar, name, description, tick and mark.
    void show(const MailRow& row);
    // Brings the tick box and the agreed or ignored mark in line with `row`.
    void changeItemStatus(const MailRow& row);
    int litemid() const { return litemid_; }

  private:
    void touched();

    platform::WeakRef<platform::Node> box_;
    int litemid_ = 0;
    bool registered_ = false;
};
