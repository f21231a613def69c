#pragma once
// The nearby page of the add-friend screen: it asks the phone for its position and reports it to the game
// server, asks the server two seconds after opening for the players near the player, and shows at most
// eight of them on cards whose add buttons send friend requests (again on every tap).
#include <vector>

#include "platform/base/Value.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/friend/AddFriendUI.h"

class NearPlayerItemUI : public uiBase {
  public:
    static NodePtr<NearPlayerItemUI> create(const protoData::FriendInfo& player);

    void onEnter() override;
    std::uint64_t roleid() const { return player_.roleid; }

  private:
    void add();

    protoData::FriendInfo player_;
    bool registered_ = false;
};

class NearPlayUI : public FriendAddPage {
  public:
    static constexpr float timeSum = 2;  // seconds before the neighbours request

    static NodePtr<NearPlayUI> create(FriendUI* parent, bool isAddUI);
    NearPlayUI() : FriendAddPage(friendRules::AddTab::Nearby, "03FJTJ_") {}

    void onEnter() override;
    void onExit() override;
    // The position request to the phone.
    void getNearPlayer();
    // The per-frame step: the neighbours request once two seconds have been counted.
    void updateProgress(float dt);
    void LBSNeighbors_CallBack(const platform::Value& event);
    // The phone's answer to the position request.
    void locationAnswer(const platform::ValueList& values);
    std::vector<NearPlayerItemUI*> cards() const;
    bool counting() const { return switchTag; }

  protected:
    void beforeLeaving() override;

  private:
    void askNeighbours();
    void fetchAgain();

    bool switchTag = false;
    float timeCount = 0;
    bool setUp_ = false;
};
