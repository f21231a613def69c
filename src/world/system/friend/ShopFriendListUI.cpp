/*
 * Lists the friends who can be asked for something, two to a row, and mails a request to those
 * ticked. ALLOW_LIST holds the candidates and SEL_LIST the indexes of those picked; rows keep no
 * ticks of their own but report them to the window, which updates both lists and the buttons. The
 * kind worked out from the opener's tag decides who is listed, which mail goes out and which table
 * is saved. Sending changes the candidates first, and rows and buttons are redrawn from them
 * afterwards.
 */
#include "world/system/friend/ShopFriendListUI.h"

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/AvatarImage.h"
#include "world/system/friend/FriendUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kList = "04HYLB_LieBiaoChenglist";
constexpr const char* kAll = "04HYLB_QuanXuanbox";
constexpr const char* kSend = "04HYLB_FaSongbutton";
constexpr const char* kAddFriend = "04HYLB_TianJiabutton";
constexpr const char* kClose = "04HYLB_GuanBibutton";
constexpr int kTextStage = 402;
constexpr int kTextSend = 123;
constexpr int kTextSelectAll = 124;

void clickSound() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
}

// ("NiCheng", 1, "text") gives "04HYXS_NiCheng01text".
std::string slotWidget(const char* stem, std::size_t n, const char* kind) {
    return std::string("04HYXS_") + stem + "0" + std::to_string(n) + kind;
}

}  // namespace

// ---- Rows ----

NodePtr<ShopListItemUI> ShopListItemUI::create(ShopFriendListUI* window) {
    NodePtr<ShopListItemUI> row = uiBase::create<ShopListItemUI>(g_name_json_04_HaoYouXianShi);
    // The row refers to its window weakly, so fill() and ticked() look it up again and do nothing
    // once it has gone.
    row->window_ = platform::WeakRef<platform::Node>(window->node());
    return row;
}

void ShopListItemUI::onEnter() {
    // Keeps a second entry from registering the tick handlers twice.
    if (registered_) {
        return;
    }
    registered_ = true;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        regEvent(
            slotWidget("XuanZeKuang", slot, "box"),
            ccSelect::create([this, slot](platform::ui::Widget*, WidgetEventKind) { ticked(slot, true); }),
            ccUnselect::create(
                [this, slot](platform::ui::Widget*, WidgetEventKind) { ticked(slot, false); }));
    }
}

// `first` is the index of the left candidate; the right one is first + 1. It is stored before
// anything else because ticked() works out its index from it.
void ShopListItemUI::fill(std::size_t first) {
    first_ = first;
    auto* window = dynamic_cast<ShopFriendListUI*>(window_.get());
    if (window == nullptr) {
        return;
    }
    // Stays empty when the language table or its row is missing; the stage number is still passed
    // on.
    std::string stage;
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(kTextStage)) {
            stage = row->getText();
        }
    }
    const auto& list = window->candidates();
    // Hides the right half when the count is odd: with 5 candidates the last row has first = 4,
    // and 5 < 5 fails. The loop below then stops after slot 0.
    seekWidgetByName("04HYXS_BeiJing02panel")->setVisible(first + 1 < list.size());
    for (std::size_t slot = 0; slot < 2 && first + slot < list.size(); ++slot) {
        const friendRules::Candidate& c = list[first + slot];
        seekWidgetByName<platform::ui::Layout>(slotWidget("TouXiang", slot, "panel"))
            ->setBackGroundImage(avatarImage(c.iconid));
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(slotWidget("NiCheng", slot, "text")),
                                c.name);
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(slotWidget("GuanShu", slot, "text")),
                                friendRules::withNumber(stage, c.stageLevel));
        changeItemStatus(c, slot);
    }
}

// Shows a candidate either with a tick box or, once asked, with the sent image. Used for a new row
// and again for existing rows after a selection or a send.
void ShopListItemUI::changeItemStatus(const friendRules::Candidate& candidate, std::size_t slot) {
    auto* box = seekWidgetByName<platform::ui::CheckBox>(slotWidget("XuanZeKuang", slot, "box"));
    box->setSelected(candidate.cb_sel);
    box->setVisible(!candidate.send_status);
    box->setTouchEnabled(!candidate.send_status);
    // The sent images are numbered from 1 and the boxes from 0: slot 0 has box 00 and image 01.
    seekWidgetByName(slotWidget("YiFaSong", slot + 1, "image"))->setVisible(candidate.send_status);
}

void ShopListItemUI::ticked(std::size_t slot, bool on) {
    if (auto* window = dynamic_cast<ShopFriendListUI*>(window_.get())) {
        if (on) {
            // Turns the half of the row into an index in ALLOW_LIST: the row with first_ = 6
            // reports its right half as 7.
            window->btnAllSelTag(first_ + slot);
        } else {
            window->btnAllUnSelTag(first_ + slot);
        }
    }
}

// ---- The window ----

platform::RefPtr<platform::ui::Widget> ShopFriendListUI::create(platform::Node* parentUI, int tag) {
    const friendRules::AskKind kind = friendRules::askKindOfTag(tag);
    // A plain pointer for the setup shared by both classes; `node` holds the counted reference
    // once `made` has left its block.
    ShopFriendListUI* window = nullptr;
    platform::RefPtr<platform::ui::Widget> node;
    if (kind == friendRules::AskKind::Energy) {
        auto made = uiBase::create<ShopFriendListUI>(g_name_json_04_HaoYouLieBiao);
        window = made.get();
        node = made;
    } else {
        auto made = uiBase::create<ShopFriendListChapterHelpUI>(g_name_json_04_HaoYouLieBiao);
        window = made.get();
        node = made;
    }
    window->parentUI_ = platform::WeakRef<platform::Node>(parentUI);
    window->kind_ = kind;
    // The energy title for tag 1, the help title for any other tag but the ticket's, which has none.
    window->seekWidgetByName("04HYLB_BiaoTiZi01image")->setVisible(tag == 1);
    window->seekWidgetByName("04HYLB_BiaoTiZi00image")->setVisible(tag != 1 && tag != 2);
    return node;
}

void ShopFriendListUI::openOn(platform::Node* parentUI, int tag) {
    if (parentUI == nullptr) {
        return;
    }
    platform::RefPtr<platform::ui::Widget> window = create(parentUI, tag);
    platform::logf(platform::LogLevel::Info, "ask friends: window for tag {}", tag);
    // The ticket window is placed at 999, the other kinds at 0.
    parentUI->addChild(window, friendRules::askKindOfTag(tag) == friendRules::AskKind::Ticket ? 999 : 0);
    if (auto* screen = dynamic_cast<uiBase*>(window.get())) {
        screen->getRoot()->setAnchorPointInPlace({0.5f, 0});
        UIUtil::runScaleInAction(screen);
    }
}

void ShopFriendListUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // The reply just ends the waiting; the candidates were already marked as asked when the mails
    // were sent.
    listenReply("gsBatMailSend_R", [](const platform::Value&) { hideWaiting(); });
    SEL_LIST.clear();
    ALLOW_LIST.clear();
    platform::ui::Widget* panel = seekWidgetByName("04HYLB_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    if (!helpWindow()) {
        platform::ui::Widget* header = seekWidgetByName("04HYLB_BeiJing01image");
        const float height = header->getContentSize().height;
        UIUtil::addOpenStarAnimate(header, {0, 0.2f * height}, 0.8f, {0, 0.2f * height}, 0.5f);
    }
    // The order matters: the candidates must exist before the rows are counted and made, and
    // selectAll() below needs both.
    initAllowList();
    showInitInfo();
    listShow();
    const bool any = !ALLOW_LIST.empty();
    seekWidgetByName("04HYLB_LieBiaoChengpanel")->setVisible(any);
    // The hint for an empty list appears only while friend features are on.
    seekWidgetByName("04HYLB_TiShipanel")->setVisible(!any && IsFriendEnabled);
    // Opens with everyone not yet asked picked, without the click sound. Rows made in later frames
    // show the same ticks, since fill() reads them from the candidates.
    selectAll(true, false);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04HYLB_FaSongtext"), kTextSend);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04HYLB_QuanXuantext"), kTextSelectAll);
    regEvent(kAll, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAll(true); }),
             ccUnselect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAll(false); }));
    regEvent(kClose, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent(kSend, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { send(); }));
    regEvent(kAddFriend, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { addFriend(); }));
    for (const char* button : {kClose, kSend, kAddFriend}) {
        UIUtil::registButtonMusic(this, button);
    }
    UIUtil::registBackKeyListener(this);
}

void ShopFriendListUI::initAllowList() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // Stands in for the energy kind, which has no list of friends who helped. It is a named local
    // because `helped` is a reference and must stay valid through the call below.
    const std::vector<FriendHelpEntry> none;
    const std::vector<FriendHelpEntry>& helped =
        kind_ == friendRules::AskKind::ChapterHelp ? d.unLockRole_t.value
        : kind_ == friendRules::AskKind::Ticket    ? d.replyTicketRole_t.value
                                                   : none;
    ALLOW_LIST = friendRules::allowList(d.friendList_t.value, d.roleid_t.value, kind_, serverTimeCount,
                                        r_FriendSpace_time, helped);
}

void ShopFriendListUI::setSendActive(bool active) {
    platform::ui::Widget* button = seekWidgetByName(kSend);
    button->setBright(active);
    button->setTouchEnabled(active);
}

// Sets the buttons from the two lists, on opening and after a send.
void ShopFriendListUI::showInitInfo() {
    // Select-all can be used while at least one candidate is not yet asked; an empty list gives
    // false and turns it off.
    const bool unsent = std::any_of(ALLOW_LIST.begin(), ALLOW_LIST.end(),
                                    [](const friendRules::Candidate& c) { return !c.send_status; });
    auto* all = seekWidgetByName<platform::ui::CheckBox>(kAll);
    all->setSelected(false);
    all->setBright(unsent);
    all->setTouchEnabled(unsent);
    setSendActive(!SEL_LIST.empty());
}

void ShopFriendListUI::listShow() {
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    // Must come before the fill, which counts the rows already in the list and would otherwise add
    // none or too few.
    list->removeAllItems();
    // Two candidates a row.
    rowsWanted_ = (ALLOW_LIST.size() + 1) / 2;
    rows_.fill(
        node(), list, [this] { return rowsWanted_; },
        [this, list](std::size_t i) {
            // PagedRows calls this only while the list exists, so the plain `list` pointer can be
            // used here in later frames.
            NodePtr<ShopListItemUI> row = ShopListItemUI::create(this);
            row->fill(i * 2);
            list->pushBackCustomItem(row->nodeRef());
        });
}

void ShopFriendListUI::updateListItemUI() {
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    for (const friendRules::Candidate& c : ALLOW_LIST) {
        // The reverse of the row layout: itemid 7 is row 3, right half. Rows still to be made take
        // their state from ALLOW_LIST when they are filled.
        if (auto* row = dynamic_cast<ShopListItemUI*>(list->getItem(c.itemid / 2))) {
            row->changeItemStatus(c, c.itemid % 2);
        }
    }
}

// Sets every candidate's tick and builds SEL_LIST anew, leaving out those already asked so that
// they are not mailed again.
void ShopFriendListUI::selectAll(bool on, bool sound) {
    if (sound) {
        clickSound();
    }
    SEL_LIST.clear();
    for (friendRules::Candidate& c : ALLOW_LIST) {
        c.cb_sel = on;
        if (on && !c.send_status) {
            SEL_LIST.push_back(c.itemid);
        }
    }
    setSendActive(!SEL_LIST.empty());
    // With nobody left to pick, the select-all box stays unticked even when `on` is true.
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(on && !SEL_LIST.empty());
    updateListItemUI();
}

void ShopFriendListUI::btnAllSelTag(std::size_t itemid) {
    clickSound();
    if (itemid >= ALLOW_LIST.size()) {
        return;
    }
    ALLOW_LIST[itemid].cb_sel = true;
    // Rebuilt from the ticks, not appended to, so a repeated tick cannot enter an index twice and
    // the order stays that of the list.
    SEL_LIST.clear();
    // Asked candidates do not count: with candidate 0 asked and 1 and 2 ticked, SEL_LIST is {1, 2}
    // and select-all shows as ticked.
    bool every = true;
    for (const friendRules::Candidate& c : ALLOW_LIST) {
        if (c.send_status) {
            continue;
        }
        if (c.cb_sel) {
            SEL_LIST.push_back(c.itemid);
        } else {
            every = false;
        }
    }
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(every);
    setSendActive(!SEL_LIST.empty());
}

void ShopFriendListUI::btnAllUnSelTag(std::size_t itemid) {
    clickSound();
    if (itemid >= ALLOW_LIST.size()) {
        return;
    }
    ALLOW_LIST[itemid].cb_sel = false;
    // Removes by value, the candidate's index, not by position in SEL_LIST; nothing happens if it
    // is not there.
    std::erase(SEL_LIST, itemid);
    // One unticked candidate is enough to clear select-all; the other ticks stay.
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(false);
    setSendActive(!SEL_LIST.empty());
}

void ShopFriendListUI::send() {
    showWaiting();
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    node()->scheduleOnce(
        [this, hold](float) {
            whenLinked([this] {
                // Must run first: it marks the asked candidates and empties SEL_LIST, and the two
                // calls after it draw from those.
                sendServerMes();
                updateListItemUI();
                showInitInfo();
            });
        },
        0.1f);
}

void ShopFriendListUI::sendServerMes() {
    GameDataInfo& d = GAME_DATA_INFO;
    std::vector<std::uint64_t> asked;
    for (std::size_t itemid : SEL_LIST) {
        friendRules::Candidate& c = ALLOW_LIST[itemid];
        // Takes a candidate only if its tick agrees with SEL_LIST.
        if (!c.cb_sel) {
            continue;
        }
        // Clearing the tick and setting the mark together moves the candidate out of reach of a
        // further send, as both selection methods skip marked ones.
        c.cb_sel = false;
        c.send_status = true;
        friendRules::stampAsked(d, c.roleid, kind_, serverTimeCount);
        asked.push_back(static_cast<std::uint64_t>(c.roleid));
    }
    // With nobody to ask, no mail is sent and nothing is saved.
    if (asked.empty()) {
        return;
    }
    // The chapter matters to the help request alone; the other kinds send 0.
    const std::uint32_t chapter =
        kind_ == friendRules::AskKind::ChapterHelp ? static_cast<std::uint32_t>(d.unLockChapter.value) : 0;
    // The recipients may be spread over several messages, so each one returned has to be sent.
    for (const protoData::OutgoingMessage& batch :
         protoData::batMailSend(asked, friendRules::mailSubjectOf(kind_), chapter)) {
        // The class name is needed because this class's own send(), which takes no arguments,
        // hides the inherited one.
        StageNetPopup::send(batch.key, batch.fields);
    }
    platform::logf(platform::LogLevel::Info, "ask friends: tag {} asked {} friend(s)",
                   static_cast<int>(kind_), asked.size());
    // Cleared after the loop that reads it, so showInitInfo() turns the send button off until a
    // new tick.
    SEL_LIST.clear();
    // Without the saved-data object the mails have still gone out; just the saving is skipped.
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    switch (kind_) {
        case friendRules::AskKind::Energy:
            // A saved count of 12 and 3 friends asked now give 15.
            if (ud != nullptr) {
                // The count goes on from the saved one: the save is its only keeper across restarts.
                ud->setInteger_Value(d.data_rFSCount, ud->getInteger_Value(d.data_rFSCount) +
                                                          static_cast<std::int64_t>(asked.size()));
                ud->setSaveFriendList_rS_tTable();
            }
            platform::logf(platform::LogLevel::Info, "analytics: event {} 求助好友体力=求助好友体力次数为:{}",
                           g_name_analytics_ask_for_spirit, d.data_rFSCount.value);
            break;
        case friendRules::AskKind::ChapterHelp:
            if (ud != nullptr) {
                ud->setSaveFriendList_rCS_tTable();
            }
            break;
        case friendRules::AskKind::Ticket:
            if (ud != nullptr) {
                ud->setSaveFriendList_rT_tTable();
            }
            break;
    }
}

void ShopFriendListUI::addFriend() {
    if (!IsFriendEnabled) {
        return;
    }
    if (helpWindow()) {
        // Opened before this window closes. The new window is a child of the parent, not of this
        // one, so it stays when this one goes.
        openFriendWindow();
        stop();
        return;
    }
    // The energy window opens the friend window once its shared exit has run.
    hasStopEvent = true;
    stop();
}

// The second half of addFriend() for the energy window, reached through hasStopEvent.
void ShopFriendListUI::stopEvent() {
    openFriendWindow();
}

void ShopFriendListUI::openFriendWindow() {
    if (platform::Node* parent = parentUI_.get()) {
        // Nothing opens when the parent has gone or FriendUI::create() returns no window. `true`
        // asks for add mode, which starts on the add-friend page.
        if (NodePtr<FriendUI> window = FriendUI::create(parent, true)) {
            // One above the ticket window's 999, as that window can still be there when this one
            // is added.
            parent->addChild(window->nodeRef(), 1000);
        }
    }
}
