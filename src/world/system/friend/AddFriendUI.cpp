/*
 * Runs the add-friend pages: the frame shared by the three tabs, the number keypad, and the page
 * that looks a player up by id. The keypad sends typed text to the id page as events and hands
 * over the final id when it closes; the page then asks the server, shows the player card and can
 * send a friend request. The id page is a small state machine whose enter method sets the visible
 * panels. Pages and keypad refer to their owners weakly and hold a reference to themselves while
 * closing.
 */
#include "world/system/friend/AddFriendUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/FriendMessages.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/AvatarImage.h"
#include "world/system/friend/ForwardFriendUI.h"
#include "world/system/friend/FriendUI.h"
#include "world/system/friend/NearPlayUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextStage = 402;
constexpr float kKeypadY = 500;

std::string languageText(int id) {
    // A missing table or row gives an empty string, so callers can show the result without a
    // check.
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

void playEffect(std::string_view name) {
    platform::audio::AudioEngine::instance().playEffect(std::string(name), false);
}

}  // namespace

// ---- What the three pages share ----

void FriendAddPage::open(friendRules::AddTab tab, FriendUI* parent, bool isAddUI) {
    // The create functions use the parent without a check of their own, so this test has to come
    // first. With no parent nothing is opened.
    if (parent == nullptr) {
        return;
    }
    // This reference keeps the new page alive between the end of its create statement, where the
    // temporary handle goes away, and addChild.
    platform::RefPtr<platform::ui::Widget> page;
    switch (tab) {
        case friendRules::AddTab::Id:
            page = AddFriendUI::create(parent, isAddUI)->nodeRef();
            break;
        case friendRules::AddTab::Recommended:
            page = ForwardFriendUI::create(parent, isAddUI)->nodeRef();
            break;
        case friendRules::AddTab::Nearby:
            page = NearPlayUI::create(parent, isAddUI)->nodeRef();
            break;
    }
    parent->node()->addChild(page, 10);
}

FriendUI* FriendAddPage::friendList() const {
    // Gives null once the friend list window is gone, so callers have to be ready for that.
    return dynamic_cast<FriendUI*>(listWindow_.get());
}

void FriendAddPage::setUpPage() {
    using friendRules::AddTab;
    const std::array<bool, 6> markers = friendRules::tabMarkers(tab_);
    // The image names count from 1 while the array counts from 0: markers[0] drives the image
    // ending in 01, markers[5] the one ending in 06.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        seekWidgetByName(w("SanJiao0" + std::to_string(i + 1) + "image"))->setVisible(markers[i]);
    }
    platform::ui::Widget* frame = seekWidgetByName(w("BeiJingKuangpanel"));
    frame->setAnchorPointInPlace({0.5f, 0.5f});
    frame->setScale(fitRatio());
    const std::pair<const char*, AddTab> tabs[] = {{"IdChaZhaobutton", AddTab::Id},
                                                   {"FuJinWanJiabutton", AddTab::Nearby},
                                                   {"HaoYouTuiJianbutton", AddTab::Recommended}};
    for (const auto& [name, tab] : tabs) {
        if (tab == tab_) {
            // The current page's own tab does nothing; the recommended page leaves it enabled.
            seekWidgetByName(w(name))->setEnabled(tab == AddTab::Recommended);
        } else {
            // The tab is copied into the handler, because the local table it comes from no longer
            // exists when the button is tapped.
            regEvent(w(name), ccClick::create([this, tab = tab](platform::ui::Widget*, WidgetEventKind) {
                         switchTo(tab);
                     }));
        }
        UIUtil::registButtonMusic(this, w(name));
    }
    regEvent(w("GuanBibutton"), ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 beforeLeaving();
                 closePage();
             }));
    UIUtil::registButtonMusic(this, w("GuanBibutton"));
    // The back key closes this page only. The close button goes through closePage, which can also
    // stop the friend list behind it.
    UIUtil::registBackKeyListener(this, [this] {
        beforeLeaving();
        // The extra reference keeps the page alive until the handler returns, even if dtor gives
        // up the others.
        platform::RefPtr<platform::ui::Widget> hold = nodeRef();
        dtor();
    });
}

void FriendAddPage::switchTo(friendRules::AddTab tab) {
    beforeLeaving();
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    // The new page is opened while this one still exists, because the list window and the isAddUI_
    // flag are read from it. If the list window has gone, open does nothing and this page still
    // closes.
    open(tab, friendList(), isAddUI_);
    dtor();
}

void FriendAddPage::closePage() {
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    // The list is fetched before dtor takes the page down; hold keeps the members readable
    // afterwards for the isAddUI_ test.
    FriendUI* list = friendList();
    dtor();
    if (isAddUI_ && list != nullptr) {
        list->stop();
    }
}

void sendFriendRequest(std::uint64_t target, std::string_view method) {
    const GameDataInfo& d = GAME_DATA_INFO;
    // A friend request travels as a mail, so the sender's role id, name and icon are packed in for
    // the other player to see.
    const protoData::MailSender from{static_cast<std::uint64_t>(d.roleid_t.value), d.otherName_t.value,
                                     static_cast<std::int32_t>(d.headIcon_t.value)};
    const protoData::OutgoingMessage mail = protoData::friendRequestMail(from, target);
    if (g_gi != nullptr) {
        g_gi->sendRequest(mail.key, mail.fields);
    }
    platform::logf(platform::LogLevel::Info, "friends: friend request to {} sent", target);
    platform::logf(platform::LogLevel::Info, "analytics: event {} 添加好友方式={}",
                   g_name_analytics_add_friends, method);
}

void showPlayerCard(uiBase& card, std::string_view prefix, const protoData::FriendInfo& player,
                    const std::string& stageFormat) {
    const std::string p(prefix);
    card.seekWidgetByName<platform::ui::Layout>(p + "TouXiangpanel")
        ->setBackGroundImage(avatarImage(std::max<std::int64_t>(player.iconid, 1)));
    UIUtil::reSetTextUISize(card.seekWidgetByName<platform::ui::TextBase>(p + "NiChengtext"), player.name);
    UIUtil::reSetTextUISize(card.seekWidgetByName<platform::ui::TextBase>(p + "GuoGuanShutext"),
                            friendRules::withNumber(stageFormat, player.level));
}

// ---- The keypad ----

NodePtr<KeyBodyUI> KeyBodyUI::create(AddFriendUI* page) {
    NodePtr<KeyBodyUI> keypad = uiBase::create<KeyBodyUI>(g_name_json_03_JianPan);
    // The keypad keeps the page weakly, so it does not hold the page alive and has to check it
    // again before starting a search.
    keypad->page_ = platform::WeakRef<platform::Node>(page->node());
    keypad->node()->setPositionY(kKeypadY);
    return keypad;
}

void KeyBodyUI::onEnter() {
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = "03JP_" + std::to_string(digit) + "button";
        regEvent(name,
                 ccClick::create([this, digit](platform::ui::Widget*, WidgetEventKind) { press(digit); }));
        UIUtil::registButtonMusic(this, name);
    }
    regEvent("03JP_ShanChubutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { erase(); }));
    regEvent("03JP_QueDingbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { closeKeypad(true); }));
    UIUtil::registButtonMusic(this, "03JP_ShanChubutton");
    UIUtil::registButtonMusic(this, "03JP_QueDingbutton");
    // Back closes the keypad without searching, and the confirm button closes it with a search;
    // both take the same closing path.
    UIUtil::registBackKeyListener(this, [this] { closeKeypad(false); });
    getRoot()->getTimeline()->play("03JP_TanChu_Animation");
}

namespace {

// Tells listeners how the typed id changed. The old and new text are added only when the change
// has them, so a listener must expect either field to be absent.
void dispatchTyped(const friendRules::KeypadText::Change& change) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    platform::Value event = platform::Value::record({{"name", std::string(g_name_event_data_idSearchText)}});
    if (change.old) {
        event.set("old", *change.old);
    }
    if (change.value) {
        event.set("value", *change.value);
    }
    g_gi->eventCenter->dispatchEvent(event);
}

}  // namespace

void KeyBodyUI::press(int digit) {
    // ID_Num decides whether a digit is taken; when it reports no change no event goes out and the
    // shown text stays as it is. The same holds for erase.
    if (const auto change = ID_Num.digit(digit)) {
        dispatchTyped(*change);
    }
}

void KeyBodyUI::erase() {
    if (const auto change = ID_Num.erase()) {
        dispatchTyped(*change);
    }
}

void KeyBodyUI::closeKeypad(bool search) {
    // The exit animation takes time, and a second tap during it would otherwise start another
    // search and close the keypad twice.
    if (closing_) {
        return;
    }
    closing_ = true;
    // Both nested callbacks carry this reference, so the keypad and its typed text live through
    // the animation and the delay that follows.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    getRoot()->getTimeline()->play("03JP_TuiHui_Animation", false, [this, hold, search] {
        node()->scheduleOnce(
            [this, hold, search](float) {
                if (auto* page = dynamic_cast<AddFriendUI*>(page_.get()); page != nullptr && search) {
                    // The search must start before dtor, because the typed text belongs to the
                    // keypad. If the page has gone meanwhile, the id is simply dropped.
                    page->sendSeachID(ID_Num.text());
                }
                dtor();
            },
            0.1f);
    });
}

// ---- The id page ----

NodePtr<AddFriendUI> AddFriendUI::create(FriendUI* parent, bool isAddUI) {
    NodePtr<AddFriendUI> page = uiBase::create<AddFriendUI>(g_name_json_03_IdTianJia);
    page->listWindow_ = platform::WeakRef<platform::Node>(parent->node());
    page->isAddUI_ = isAddUI;
    return page;
}

void AddFriendUI::onEnter() {
    // onEnter may run more than once for the same page; the flag keeps listeners and button
    // handlers from being registered again.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    playEffect(g_name_music_ui_popup_open);
    listenEvent(g_name_event_data_idSearchText, [this](const platform::Value& event) {
        seekWidgetByName<platform::ui::TextBase>(w("ShuRutext"))->setString(event.get("value").asText());
    });
    listenReply("gsGetUserInfo_R", [this](const platform::Value& event) { searchReply(event); });
    // The reply to a friend request is accepted and ignored, because addFound has already moved
    // the page to Sent without waiting for it.
    listenReply("gsSendMail_R", [](const platform::Value&) {});
    setUpPage();
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(w("IdXianShitext")),
                            std::to_string(GAME_DATA_INFO.roleid_t.value));
    // The panels are put into their starting state before the input field and the add button get
    // their handlers.
    enter(State::Initial);
    regEvent(w("ShuRutext"),
             ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { openKeypad(); }));
    regEvent(w("JiaWeiHaoYou"),
             ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { addFound(); }));
    UIUtil::registButtonMusic(this, w("JiaWeiHaoYou"));
}

void AddFriendUI::enter(State state) {
    state_ = state;
    // The frame shows in every state but Initial. While typing it stands empty, as both result
    // panels are hidden.
    const bool info = state != State::Initial;
    seekWidgetByName(w("XinXiKuangimage"))->setVisible(info);
    seekWidgetByName(w("ChaZhao01panel"))->setVisible(state == State::Found || state == State::Sent);
    seekWidgetByName(w("ChaZhao02panel"))->setVisible(state == State::Message);
    // Typing brings the add button back after an earlier request had hidden it. Found does not
    // touch the button, so a search has to pass through Typing first, which openKeypad sees to.
    if (state == State::Typing) {
        seekWidgetByName(w("JiaWeiHaoYou"))->setVisible(true);
        seekWidgetByName(w("JiaHaoYoutext"))->setVisible(true);
        seekWidgetByName(w("YiChengGongimage"))->setVisible(false);
        seekWidgetByName(w("MoRenTuimage"))->setVisible(false);
    } else if (state == State::Sent) {
        seekWidgetByName(w("JiaWeiHaoYou"))->setVisible(false);
        seekWidgetByName(w("JiaHaoYoutext"))->setVisible(false);
        seekWidgetByName(w("YiChengGongimage"))->setVisible(true);
    }
}

void AddFriendUI::showMessage(int textId) {
    enter(State::Message);
    // Text id 0 stands for an empty line, but the page still changes to the Message state and
    // hides the player card.
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(w("TiShitext")),
                            textId == 0 ? std::string() : languageText(textId));
}

void AddFriendUI::openKeypad() {
    // The field is emptied together with opening a new keypad, so the old id is not left standing
    // beside a fresh entry.
    seekWidgetByName<platform::ui::TextBase>(w("ShuRutext"))->setString("");
    enter(State::Typing);
    NodePtr<KeyBodyUI> keypad = KeyBodyUI::create(this);
    node()->addChild(keypad->nodeRef(), 20);
}

void AddFriendUI::sendSeachID(const std::string& typed) {
    const std::uint64_t own = static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value);
    const std::optional<protoData::OutgoingMessage> request = protoData::getUserInfo(own, typed);
    // An empty id, or one that getUserInfo cannot turn into a request, is refused locally with the
    // text used for the server's own bad id code, so nothing is sent.
    if (typed.empty() || !request) {
        showMessage(friendRules::searchRefusalText(ERROE_SERVER_CODE.ERR_SEACHIDEORRO));
        return;
    }
    whenLinked([request = *request] {
        showWaiting();
        send(request.key, request.fields);
    });
}

void AddFriendUI::searchReply(const platform::Value& event) {
    // The waiting display goes first, so that it also disappears when the search is refused or the
    // message cannot be read.
    hideWaiting();
    const int code = readReply(event).code;
    if (code != 0) {
        showMessage(friendRules::searchRefusalText(code));
        return;
    }
    const auto* reply = receivedMessage<gsproto::UserInfoRsp>(event);
    if (reply == nullptr) {
        return;
    }
    // The player is stored before the page enters Found, because addFound needs both the state and
    // the stored player to act.
    _searchfri_t = protoData::readUserInfoRsp(*reply);
    enter(State::Found);
    showPlayerCard(*this, "03IDTJ_", *_searchfri_t, languageText(kTextStage));
}

void AddFriendUI::addFound() {
    // Only Found lets a request out. After sending, the state is Sent, and after a refusal it is
    // Message, so further taps do nothing until a new search succeeds.
    if (!_searchfri_t || state_ != State::Found) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    const auto target = static_cast<std::int64_t>(_searchfri_t->roleid);
    // The rules are checked locally against the friend list, the player's own id and the friend
    // limit. A result is the text id of the refusal, and no result means the request may go out.
    if (const auto refusal =
            friendRules::addRefusal(d.friendList_t.value, d.roleid_t.value, target, max_friends_count)) {
        showMessage(*refusal);
        return;
    }
    sendFriendRequest(_searchfri_t->roleid, "ID查找");
    enter(State::Sent);
}
