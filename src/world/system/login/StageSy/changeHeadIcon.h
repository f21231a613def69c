#pragma once
// The avatar picker: nine avatars over the map, the one worn framed. A touch on an avatar sends the
// choice to the game server; its reply wears it and tells the map and the info screen. A touch beside
// the avatars, the back key or a reply that never comes closes the picker.
#include "platform/base/Geometry.h"
#include "world/system/login/StageSy/StageNetPopup.h"

class changeHeadIcon : public StageNetPopup {
  public:
    static constexpr int kAvatars = 9;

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

// The picture of avatar `id`: ids 1 to 9 use the pictures numbered 00 to 08, an id below 1 counts as 1
// and one above 9 as 9.
std::string avatarImage(std::int64_t id);
