/*
 * Shows the game server's recommended players and lets the player ask each of them once. Entering
 * the page hooks up the reply listener and sends the first request; the refresh button sends the
 * same request again. Each reply replaces the cards in the page's fixed slots, and a card keeps
 * its own sent flag, so a player who comes back in a later reply gets a fresh card that can send
 * again.
 */
#include "world/system/friend/ForwardFriendUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/FriendMessages.h"
#include "world/system/friend/FriendUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr int kTextStage = 402;
constexpr int kCardTag = 7302;

// Slots count from 0, so slot 2 gives "03TJTJ_BuJu02panel". The "0" is fixed text, which fits
// single-digit slots.
std::string slotName(std::size_t slot) {
    return "03TJTJ_BuJu0" + std::to_string(slot) + "panel";
}

void parseError(int code) {
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(code);
    }
}

}  // namespace

NodePtr<ForFriItemUI> ForFriItemUI::create(const protoData::FriendInfo& player) {
    NodePtr<ForFriItemUI> card = uiBase::create<ForFriItemUI>(g_name_json_03_TuiJianXianShi);
    card->player_ = player;
    // Icon ids start at 1 here, so an icon id of 0 becomes 1 before the card is drawn.
    card->player_.iconid = std::max<std::uint32_t>(player.iconid, 1);
    std::string stage;
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(kTextStage)) {
            stage = row->getText();
        }
    }
    showPlayerCard(*card, "03TJXS_", card->player_, stage);
    card->seekWidgetByName<platform::ui::TextBase>("03TJXS_GuanShulabel")
        ->setString(std::to_string(player.score));
    card->seekWidgetByName("03TJXS_JiaHaobutton")->setVisible(true);
    card->seekWidgetByName("03TJXS_YiFaSongimage")->setVisible(false);
    return card;
}

void ForFriItemUI::onEnter() {
    // A node can enter the scene more than once; the flag keeps the buttons from being registered
    // twice.
    if (registered_) {
        return;
    }
    registered_ = true;
    for (const char* button : {"03TJXS_JiaHaobutton", "03TJXS_XianShibutton"}) {
        regEvent(button, ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { add(); }));
        UIUtil::registButtonMusic(this, button);
    }
}

// Both buttons of the card end up here. A refusal leaves `sent_` false, so the player can tap
// again once the cause is gone.
void ForFriItemUI::add() {
    if (sent_) {
        return;
    }
    if (static_cast<int>(GAME_DATA_INFO.friendList_t.value.size()) >= max_friends_count) {
        parseError(ERROE_SERVER_CODE.ERR_ADD_FRIEND_SELF_COUNT_LIMIT);
        return;
    }
    if (!g_connetNetStatus) {
        parseError(ERROE_SERVER_CODE.ERR_NOT_NET);
        return;
    }
    sendFriendRequest(player_.roleid, "好友推送");
    sent_ = true;
    // The add button gives way to the sent mark, and the card's background stops taking touches as
    // well, since it also calls `add`.
    seekWidgetByName("03TJXS_JiaHaobutton")->setVisible(false);
    seekWidgetByName("03TJXS_YiFaSongimage")->setVisible(true);
    seekWidgetByName("03TJXS_XianShibutton")->setTouchEnabled(false);
}

NodePtr<ForwardFriendUI> ForwardFriendUI::create(FriendUI* parent, bool isAddUI) {
    NodePtr<ForwardFriendUI> page = uiBase::create<ForwardFriendUI>(g_name_json_03_TuiJianTianJia);
    page->listWindow_ = platform::WeakRef<platform::Node>(parent->node());
    page->isAddUI_ = isAddUI;
    return page;
}

void ForwardFriendUI::onEnter() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // The listener has to stand before `getForwardFriend` below, so that the reply finds it.
    listenReply("gsRfriend_R", [this](const platform::Value& event) { reply(event); });
    setUpPage();
    getForwardFriend();
    regEvent(w("ChongXinHuoQubutton"),
             ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { getForwardFriend(); }));
    UIUtil::registButtonMusic(this, w("ChongXinHuoQubutton"));
}

void ForwardFriendUI::getForwardFriend() {
    const protoData::OutgoingMessage request =
        protoData::rfriendReq(static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value));
    if (g_connetNetStatus) {
        showWaiting();
        send(request.key, request.fields);
        return;
    }
    // The lambda holds its own copy of the request because it may run after this method has
    // returned.
    whenLinked([request] { send(request.key, request.fields); });
}

void ForwardFriendUI::reply(const platform::Value& event) {
    // The overlay goes before the message is read, so a reply that can't be read doesn't leave the
    // page covered. In that case the old cards stay.
    hideWaiting();
    const auto* rsp = receivedMessage<gsproto::RfriendRsp>(event);
    if (rsp == nullptr) {
        return;
    }
    const std::vector<protoData::FriendInfo> players = protoData::readRfriendReply(*rsp);
    // The loop runs over the slots, not the players: with 2 players, slots 0 and 1 get new cards
    // and the others are emptied. Players beyond the last slot are ignored.
    for (std::size_t slot = 0; slot < protoData::recommendedPlayersShown; ++slot) {
        platform::ui::Widget* holder = seekWidgetByName(slotName(slot));
        if (platform::Node* old = holder->getChildByTag(kCardTag)) {
            old->removeFromParent();
        }
        if (slot < players.size()) {
            holder->addChild(ForFriItemUI::create(players[slot])->nodeRef(), 0, kCardTag);
        }
    }
}

std::vector<ForFriItemUI*> ForwardFriendUI::cards() const {
    std::vector<ForFriItemUI*> out;
    for (std::size_t slot = 0; slot < protoData::recommendedPlayersShown; ++slot) {
        // The cast gives null for a slot without a card, so the result has one entry per slot.
        out.push_back(dynamic_cast<ForFriItemUI*>(seekWidgetByName(slotName(slot))->getChildByTag(kCardTag)));
    }
    return out;
}
