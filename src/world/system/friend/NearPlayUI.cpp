/*
 * Two paths start when the page is entered: a position request to the phone, whose answer is
 * passed on to the server, and a countdown in the per-frame step, whose end sends the neighbours
 * request without waiting for that answer. The server's reply then replaces the cards in the slot
 * holders. switchTag ties the paths together: it keeps the countdown running and, off iOS, also
 * decides whether a phone answer is still taken, so one that arrives after the countdown is
 * ignored there.
 */
#include "world/system/friend/NearPlayUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/FriendMessages.h"
#include "world/system/friend/FriendUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

// Tag of the card inside its slot holder; the next reply finds the old card by it, and so does
// cards().
constexpr int kCardTag = 7303;

// Slot 3 gives "03FJTJ_BuJu03panel". The 0 is part of the literal, so the two-digit form holds for
// slots 0 to 9.
std::string slotName(std::size_t slot) {
    return "03FJTJ_BuJu0" + std::to_string(slot) + "panel";
}

// Does nothing while the game object or its parser does not exist.
void parseError(int code) {
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(code);
    }
}

std::uint64_t ownRole() {
    return static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value);
}

}  // namespace

NodePtr<NearPlayerItemUI> NearPlayerItemUI::create(const protoData::FriendInfo& player) {
    NodePtr<NearPlayerItemUI> card = uiBase::create<NearPlayerItemUI>(g_name_json_03_FuJinXianShi);
    card->player_ = player;
    // Icon ids start at 1 here: 0 becomes 1, 5 stays 5. The card's own copy is changed before
    // showPlayerCard reads it.
    card->player_.iconid = std::max<std::uint32_t>(player.iconid, 1);
    showPlayerCard(*card, "03FJXS_", card->player_, std::string(descriptionText.getTextById(24)));
    // A new card starts as not asked, even for a player asked on an earlier card, since every
    // reply builds the cards afresh.
    card->seekWidgetByName("03FJXS_JiaHaobutton")->setVisible(true);
    card->seekWidgetByName("03FJXS_YiChengGongimage")->setVisible(false);
    return card;
}

void NearPlayerItemUI::onEnter() {
    // A node can enter more than once; the handlers must be registered a single time, or one tap
    // would send several requests.
    if (registered_) {
        return;
    }
    registered_ = true;
    // Both buttons send the request. add() hides the first but not the second, which therefore can
    // send again.
    for (const char* button : {"03FJXS_JiaHaobutton", "03FJXS_XianShibutton"}) {
        regEvent(button, ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { add(); }));
    }
    UIUtil::registButtonMusic(this, "03FJXS_XianShibutton");
}

void NearPlayerItemUI::add() {
    // Offline the card is left as it was, so the player can tap again later.
    if (!g_connetNetStatus) {
        parseError(ERROE_SERVER_CODE.ERR_NOT_NET);
        return;
    }
    sendFriendRequest(player_.roleid, "附近玩家");
    // The mark changes as soon as the request is sent; no reply is awaited.
    seekWidgetByName("03FJXS_JiaHaobutton")->setVisible(false);
    seekWidgetByName("03FJXS_YiChengGongimage")->setVisible(true);
}

NodePtr<NearPlayUI> NearPlayUI::create(FriendUI* parent, bool isAddUI) {
    NodePtr<NearPlayUI> page = uiBase::create<NearPlayUI>(g_name_json_03_FuJinTianJia);
    page->listWindow_ = platform::WeakRef<platform::Node>(parent->node());
    page->isAddUI_ = isAddUI;
    // The step runs from creation on but returns at once until onEnter() sets switchTag. The
    // callback belongs to the page's own node, and a counted reference in it would make the page
    // keep itself alive.
    page->node()->schedule([raw = page.get()](float dt) { raw->updateProgress(dt); });
    return page;
}

void NearPlayUI::onEnter() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    listenReply("gsLBSNeighborsRsp_R",
                [this](const platform::Value& event) { LBSNeighbors_CallBack(event); });
    // The countdown is held while the position is requested and armed afterwards, from zero.
    switchTag = false;
    timeCount = 0;
    getNearPlayer();
    switchTag = true;
    setUpPage();
    regEvent(w("ChongXinHuoQubutton"),
             ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { fetchAgain(); }));
    UIUtil::registButtonMusic(this, w("ChongXinHuoQubutton"));
}

void NearPlayUI::onExit() {
    // Ends the step scheduled in create(), which holds a plain pointer to the page.
    node()->unscheduleAllCallbacks();
    FriendAddPage::onExit();
}

void NearPlayUI::beforeLeaving() {
    // A request may still be unanswered when the page is left, and its reply would no longer take
    // the waiting display down.
    hideWaiting();
}

void NearPlayUI::getNearPlayer() {
    // The phone may answer after the page has gone; the weak reference then gives null and the
    // answer is dropped.
    platform::WeakRef<platform::ui::Widget> self(node());
    auto answer = [self](const platform::ValueList& values) {
        if (auto* page = dynamic_cast<NearPlayUI*>(self.get())) {
            page->locationAnswer(values);
        }
    };
    if (PLATFORM_IOS) {
        native.personalData.startLocationService(answer);
        return;
    }
    // Other platforms get no position request, yet the countdown still runs and asks for
    // neighbours.
    if (!PLATFORM_ANDROID) {
        return;
    }
    if (g_connetNetStatus) {
        // locationAnswer() does not take this display down; the neighbours reply or leaving the
        // page does.
        showWaiting();
        native.personalData.startLocationService(answer);
        return;
    }
    whenLinked([answer] {
        showWaiting();
        native.personalData.startLocationService(answer);
    });
}

void NearPlayUI::locationAnswer(const platform::ValueList& values) {
    std::optional<protoData::OutgoingMessage> report;
    if (PLATFORM_IOS) {
        // On iOS the answer is a success flag as text, then latitude and longitude; anything
        // shorter or not "true" reports nothing.
        if (values.size() >= 3 && values[0].asText() == "true") {
            // Assigned, not a conditional copy into the record: GCC 12's optimiser warns falsely on that.
            platform::Value latitude(0.0), longitude(0.0);
            if (values[1].isNumber()) {
                latitude = values[1];
            }
            if (values[2].isNumber()) {
                longitude = values[2];
            }
            report = protoData::OutgoingMessage{
                "gsUpdateGeoPosition", platform::Value::record({{"latitude", latitude},
                                                                {"longitude", longitude},
                                                                {"roleid", std::to_string(ownRole())}})};
        }
    } else if (switchTag && !values.empty()) {
        // Elsewhere the first value goes on whole, as text, and just while the countdown is
        // running.
        report = protoData::updateGeoPosition(ownRole(), values[0].asText());
    }
    if (report) {
        send(report->key, report->fields);
        platform::logLine(platform::LogLevel::Info, "nearby players: position reported");
    }
}

void NearPlayUI::updateProgress(float dt) {
    if (!switchTag) {
        return;
    }
    // The limit is tested before dt is added: with steps of 0.5 the fourth brings the count to 2
    // and the fifth sends the request.
    if (timeCount < timeSum) {
        timeCount += dt;
        return;
    }
    timeCount = 0;
    // Makes the request a one-time event; later ones come from fetchAgain().
    switchTag = false;
    if (g_connetNetStatus) {
        askNeighbours();
    } else {
        parseError(ERROE_SERVER_CODE.ERR_NOT_NET);
    }
}

void NearPlayUI::askNeighbours() {
    const protoData::OutgoingMessage request = protoData::lbsNeighborsReq(ownRole());
    send(request.key, request.fields);
}

void NearPlayUI::fetchAgain() {
    const protoData::OutgoingMessage request = protoData::lbsNeighborsReq(ownRole());
    // Captures the finished request and not the page, as whenLinked() may run it later.
    auto ask = [request] {
        showWaiting();
        send(request.key, request.fields);
    };
    if (g_connetNetStatus) {
        ask();
    } else {
        whenLinked(ask);
    }
}

void NearPlayUI::LBSNeighbors_CallBack(const platform::Value& event) {
    const auto* rsp = receivedMessage<gsproto::LBSNeighborsRsp>(event);
    if (rsp == nullptr) {
        return;
    }
    hideWaiting();
    const std::vector<protoData::FriendInfo> players = protoData::readLBSNeighborsRsp(*rsp);
    // Goes through every slot, not just those with a player: after a reply with three players,
    // slots 3 and up are left empty.
    for (std::size_t slot = 0; slot < protoData::nearbyPlayersShown; ++slot) {
        platform::ui::Widget* holder = seekWidgetByName(slotName(slot));
        // The old card goes first, because the new one takes the same tag.
        if (platform::Node* old = holder->getChildByTag(kCardTag)) {
            old->removeFromParent();
        }
        if (slot < players.size()) {
            holder->addChild(NearPlayerItemUI::create(players[slot])->nodeRef(), 0, kCardTag);
        }
    }
    platform::logf(platform::LogLevel::Info, "nearby players: {} shown",
                   std::min(players.size(), protoData::nearbyPlayersShown));
}

// One entry per slot, in slot order, with null for an empty slot, so callers must test each one.
std::vector<NearPlayerItemUI*> NearPlayUI::cards() const {
    std::vector<NearPlayerItemUI*> out;
    for (std::size_t slot = 0; slot < protoData::nearbyPlayersShown; ++slot) {
        out.push_back(
            dynamic_cast<NearPlayerItemUI*>(seekWidgetByName(slotName(slot))->getChildByTag(kCardTag)));
    }
    return out;
}
