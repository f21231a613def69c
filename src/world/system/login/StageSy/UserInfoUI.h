#pragma once
// The player info screen of the map menu: the player's id, highest stage, stars, avatar and name. The
// name is renamed in place (checked by length, then sent; stored once the game server agrees) and a
// touch on the avatar opens the avatar picker over the map.
#include <string>

#include "world/system/StageNetPopup.h"

class MapHost;

class UserInfoUI : public StageNetPopup {
  public:
    static NodePtr<UserInfoUI> create(MapHost* map);

    void onEnter() override;
    void _dtor() override;

    // The keyboard closed: the typed name is checked and, when accepted, sent.
    void renameCheck();
    // The avatar marker shows avatar `id` (1 to 9).
    void changeIcon(int id);
    // The name the screen holds as the player's (the stored name until a rename is confirmed).
    const std::string& confirmedName() const { return confirmedName_; }

  private:
    void showSelfPlayerName();
    void ChangeName_CallBack();
    void openPicker();

    platform::WeakRef<platform::Node> parUI;
    std::string confirmedName_;
    std::string sentName_;
};
