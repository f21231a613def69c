#pragma once
// The recommended players the game server pushed, offered after a login: the player ticks whom to greet
// and send sends each ticked player a friend request. The list is emptied however the pop-up closes, so
// the same players are not offered again until the server pushes a new list.
#include <cstdint>

#include "world/system/StageNetPopup.h"
#include "world/utils/GameDataRows.h"

class StageFriendSendSpriteUI;

// One recommended player's row: avatar, name, a line of text and the tick box.
class SFLCHItemUI : public uiBase {
  public:
    static NodePtr<SFLCHItemUI> create(StageFriendSendSpriteUI* popup, StrangerEntry& entry);

    void onEnter() override;
    std::int64_t roleid() const { return roleid_; }

  private:
    void setTicked(bool ticked);

    platform::WeakRef<platform::Node> popup_;
    std::int64_t roleid_ = 0;
};

class StageFriendSendSpriteUI : public StageNetPopup {
  public:
    static NodePtr<StageFriendSendSpriteUI> create();

    void onEnter() override;
    void _dtor() override;

    // After a row was ticked: the select-all box follows whether every player is ticked.
    void setSelAllBtn();
    // After a row was unticked: the select-all box is unticked.
    void setSelUnAllBtn();
    // The send button takes touches while at least one player is ticked.
    void updateBtnStatus();
    // Ticks or unticks every player and builds the rows again.
    void selectAll(bool ticked);
    // Sends a friend request to each ticked player, in the list's order, and closes.
    void sendAll();
    // The row of this player changed its tick.
    void tick(std::int64_t roleid, bool ticked);

  private:
    void fillList();
};
