#pragma once
// The recommended page of the add-friend screen: the game server's recommended players on four cards,
// each with an add button (and its background) that sends that player a friend request once.
#include <vector>

#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/friend/AddFriendUI.h"

class ForFriItemUI : public uiBase {
  public:
    static NodePtr<ForFriItemUI> create(const protoData::FriendInfo& player);

    void onEnter() override;
    bool sent() const { return sent_; }

  private:
    void add();

    protoData::FriendInfo player_;
    bool sent_ = false;
    bool registered_ = false;
};

class ForwardFriendUI : public FriendAddPage {
  public:
    static NodePtr<ForwardFriendUI> create(FriendUI* parent, bool isAddUI);
    ForwardFriendUI() : FriendAddPage(friendRules::AddTab::Recommended, "03TJTJ_") {}

    void onEnter() override;
    // Asks the game server for the recommended players.
    void getForwardFriend();
    // The cards now shown, slot by slot (null for an empty slot).
    std::vector<ForFriItemUI*> cards() const;
    // The recommended players (gsRfriend_R) fill the four slots again.
    void reply(const platform::Value& event);

  private:
    bool setUp_ = false;
};
