#pragma once
// The gift-code pop-up: the player types a code and the game server answers with what it grants. The
// code goes out as typed (in upper case) in its own field of the request; a refused code shows the
// server's reason and leaves the pop-up open for another try. The items themselves reach the player's
// records through the server's pushes; the pop-up shows them and closes.
#include <string>
#include <vector>

#include "world/system/StageNetPopup.h"
#include "world/system/task/freshmanTask/FreshmanTaskChangeUI.h"

class ChangeCenterUI : public StageNetPopup {
  public:
    // One granted item as the award pop-up takes it.
    using AwardEntry = FreshmanTaskChangeUI::AwardEntry;

    // `parentUI` is the screen that holds the pop-up and shows the awards.
    static NodePtr<ChangeCenterUI> create(uiBase* parentUI);

    void onEnter() override;
    void redeem();

  private:
    void sendCode(const std::string& code);
    void awardCallBack(const platform::Value& reply);

    platform::WeakRef<platform::Node> parUI;
};
