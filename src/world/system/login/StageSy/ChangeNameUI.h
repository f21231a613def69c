#pragma once
// The naming pop-up the map offers a new role: keep the name given at creation, draw a random one or
// type one. Confirm checks the name by length; online the name is sent and stored when the game server
// agrees (a refused name leaves the old one), offline it is stored at once and reaches the servers with
// the next login. However it closes, the map goes on with its next prompt.
#include <string>

#include "world/system/StageNetPopup.h"

class ChangeNameUI : public StageNetPopup {
  public:
    static NodePtr<ChangeNameUI> create();

    void onEnter() override;
    void _dtor() override;

    void randomName();
    void confirm();

  private:
    void ChangeName_CallBack();
    static void storeName(const std::string& name);
    // The waiting overlay of a request stands on the running scene.
    static bool waitingShown();

    std::string sentName_;
};
