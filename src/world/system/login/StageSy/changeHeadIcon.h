#pragma once
// The avatar picker: nine avatars over the map, the one worn framed. A touch on an avatar sends the
// choice to the game server; its reply wears it and tells the map and the info screen. A touch beside
// the avatars, the back key or a reply that never comes closes the picker.
#include "platform/base/Geometry.h"
#include "world/system/AvatarImage.h"
#include "world/system/StageNetPopup.h"

class changeHeadIcon : public StageNetPopup {
  public:
    static constexpr int kAvatars = kAvatarCount;

    // The panel's top-left corner stands at `worldPoint`.
    static NodePtr<changeHeadIcon> create(platform::Vec2 worldPoint);

    void onEnter() override;
    // Sends avatar `id` (1 to 9) as the choice.
    void choose(int id);

  private:
    void ChangeIcon_CallBack();

    platform::Vec2 point_;
    int sentIcon_ = 1;
};
