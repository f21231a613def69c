#pragma once
// The add-friend screen: three pages shown as tabs of one window over the friend list (find a player by
// id, recommended players, nearby players). FriendAddPage is what the three share: the tabs and their
// markers, close (which in add mode also closes the friend list), the back key (the page only) and the
// frame fitted to the screen. The id page types a numeric id on its own keypad, asks the game server for
// that player and sends the player found a friend request.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/Node.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/StageNetPopup.h"
#include "world/system/friend/FriendRules.h"

class FriendUI;

class FriendAddPage : public StageNetPopup {
  public:
    // Builds the page of `tab` over the friend list `parent` and adds it there.
    static void open(friendRules::AddTab tab, FriendUI* parent, bool isAddUI);

    // Closes the page; in add mode the friend list as well.
    void closePage();
    bool isAddUI() const { return isAddUI_; }

  protected:
    FriendAddPage(friendRules::AddTab tab, std::string prefix) : tab_(tab), prefix_(std::move(prefix)) {}

    // The tabs, close, back key, markers and frame; every button plays the click sound on touch-down.
    void setUpPage();
    // The nearby page removes the waiting overlay before its close, tabs and back key.
    virtual void beforeLeaving() {}
    std::string w(std::string_view name) const { return prefix_ + std::string(name); }
    FriendUI* friendList() const;

    platform::WeakRef<platform::Node> listWindow_;
    bool isAddUI_ = false;

  private:
    void switchTo(friendRules::AddTab tab);

    friendRules::AddTab tab_;
    std::string prefix_;
};

// Sends the friend request of a player card to `target` and reports how the player was found.
void sendFriendRequest(std::uint64_t target, std::string_view method);
// A card's avatar, name and stage line.
void showPlayerCard(uiBase& card, std::string_view prefix, const protoData::FriendInfo& player,
                    const std::string& stageFormat);

class AddFriendUI;

// The on-screen keypad of the id page: ten digits, delete and OK; at most nine digits.
class KeyBodyUI : public uiBase {
  public:
    static NodePtr<KeyBodyUI> create(AddFriendUI* page);

    void onEnter() override;
    const std::string& text() const { return ID_Num.text(); }

  private:
    void press(int digit);
    void erase();
    // Plays the closing action, then after 0.1 s searches for the text (when `search`) and closes.
    void closeKeypad(bool search);

    platform::WeakRef<platform::Node> page_;
    friendRules::KeypadText ID_Num;
    bool closing_ = false;
};

class AddFriendUI : public FriendAddPage {
  public:
    // The states of the page's info area.
    enum class State { Initial, Typing, Found, Message, Sent };

    static NodePtr<AddFriendUI> create(FriendUI* parent, bool isAddUI);
    AddFriendUI() : FriendAddPage(friendRules::AddTab::Id, "03IDTJ_") {}

    void onEnter() override;
    // Searches for the typed id (the keypad's OK).
    void sendSeachID(const std::string& typed);
    // Shows a language text in the message panel.
    void showMessage(int textId);
    // The reply to the search (gsGetUserInfo_R).
    void searchReply(const platform::Value& frame);
    State state() const { return state_; }
    const std::optional<protoData::FriendInfo>& found() const { return _searchfri_t; }

  private:
    void enter(State state);
    void openKeypad();
    void addFound();

    std::optional<protoData::FriendInfo> _searchfri_t;
    State state_ = State::Initial;
    bool setUp_ = false;
};
