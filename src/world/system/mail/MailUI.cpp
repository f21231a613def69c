/*
 * Lists the player's mails in three tabs and lets them be agreed to or ignored in bulk, with the
 * MailBoxModel deciding and the widgets mirroring it. On entering, reply listeners are set up and
 * the list is requested; reply pages go into the model, and when it reports the list as ready,
 * showTab refills the list view over several frames. Touches change the model first, and the
 * affected rows, buttons and badges are then redrawn from it. GamePort is the model's way to the
 * player's counters, the server and the error messages. A row's litemid doubles as its index in
 * the model's shown rows and in the list view.
 */
#include "world/system/mail/MailUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "rank.pb.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/MapHost.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/friend/FriendUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::string_view kList = "08YX_LieBiaoChenglist";
constexpr std::string_view kAll = "08YX_QuanXuanbox";
constexpr std::string_view kAgree = "08YX_TongYibutton";
constexpr std::string_view kIgnore = "08YX_HuLuebutton";
constexpr std::string_view kClose = "08XXZX_GuanBibutton";
constexpr std::string_view kAddFriend = "08YX_TianJiabutton";
// These three arrays run in parallel and are indexed by tab - 1, so a change in the order of one
// must be made in the others and in the tab constants.
constexpr std::string_view kTabBoxes[] = {"08YX_BiaoTiNiu01box", "08YX_BiaoTiNiu02box",
                                          "08YX_BiaoTiNiu03box"};
constexpr std::string_view kBadges[] = {"08YX_BiaoQianYeimage", "08YX_BiaoQianYe01image",
                                        "08YX_BiaoQianYe02image"};
constexpr std::string_view kBadgeCounts[] = {"08YX_ShuLiangtext", "08YX_ShuLiang01text",
                                             "08YX_ShuLiang02text"};

void playSound(std::string_view file) {
    platform::audio::AudioEngine::instance().playEffect(std::string(file), false);
}

void setUsable(platform::ui::Widget* widget, bool usable) {
    widget->setBright(usable);
    widget->setTouchEnabled(usable);
}

// The player's records, the game server and the error toasts behind the box's rules.
class GamePort : public MailBoxPort {
  public:
    std::int64_t giftsAccepted() const override { return GAME_DATA_INFO.send_spirit_mailcounts_t.value; }
    void setGiftsAccepted(std::int64_t n) override { GAME_DATA_INFO.send_spirit_mailcounts_t.value = n; }
    std::int64_t energyGiven() const override { return GAME_DATA_INFO.chechked_spirit_mailcounts_t.value; }
    void setEnergyGiven(std::int64_t n) override { GAME_DATA_INFO.chechked_spirit_mailcounts_t.value = n; }
    std::int64_t unlockHelps() const override { return GAME_DATA_INFO.helpFriendUnluckCount_t.value; }
    // Goes through the _ud object when the game has one, unlike the two counters above, which are
    // written straight into GAME_DATA_INFO. Without it the new count is still set in memory, so
    // the limit check that reads unlockHelps() sees it.
    void setUnlockHelps(std::int64_t n) override {
        if (g_gi != nullptr && g_gi->_ud) {
            g_gi->_ud->setInteger_Value(GAME_DATA_INFO.helpFriendUnluckCount_t, n);
        } else {
            GAME_DATA_INFO.helpFriendUnluckCount_t.value = n;
        }
    }
    std::size_t friendEntries() const override { return GAME_DATA_INFO.friendList_t.value.size(); }
    void sendCheck(std::uint32_t mailid, bool agree, std::uint32_t tag) override {
        const protoData::OutgoingMessage check = protoData::checkMailReq(mailid, agree, tag);
        platform::logf(platform::LogLevel::Info, "mail box: mail {} {}", mailid,
                       agree ? "agreed" : "ignored");
        send(check);
    }
    // Answers an energy request with a mail of its own: the sender is built from the player's
    // current id, name and head icon, and the asked mail is rebuilt from the four fields of the
    // row that the message needs.
    void sendGift(const MailRow& request) override {
        const GameDataInfo& d = GAME_DATA_INFO;
        const protoData::MailSender from{static_cast<std::uint64_t>(d.roleid_t.value), d.otherName_t.value,
                                         static_cast<std::int32_t>(d.headIcon_t.value)};
        protoData::MailEntry asked;
        asked.id = request.id;
        asked.senderRoleid = request.sender_roleid;
        asked.timeoutStamp = request.timeout_stamp;
        asked.tag = request.tag;
        platform::logf(platform::LogLevel::Info, "mail box: energy sent to {}", request.sender_roleid);
        send(protoData::energyGiftMail(from, asked));
    }
    void countAchievement(int id) override { AchieveLogic::updateAchieveById(id, 1); }
    // The code is logged in any case; the player sees a message only when the game object and its
    // parser exist.
    void showLimit(int code) override {
        platform::logf(platform::LogLevel::Info, "mail box: limit {}", code);
        if (g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(code);
        }
    }
    // The text id is mailDocTextBase plus the mail's subject, so subject 2 reads the row two after
    // the base. A missing table or row gives an empty string.
    std::string docOf(std::uint32_t subject) const override {
        if (g_mdata_c_languagetext != nullptr) {
            if (const auto row =
                    g_mdata_c_languagetext->getById(mailDocTextBase + static_cast<int>(subject))) {
                return row->getText();
            }
        }
        return {};
    }

  private:
    // Without a game object the message is dropped silently, and the caller is not told.
    static void send(const protoData::OutgoingMessage& message) {
        if (g_gi != nullptr) {
            g_gi->sendRequest(message.key, message.fields);
        }
    }
};

// One port serves every box: it holds no state of its own, so sharing it between openings carries
// nothing over.
GamePort& gamePort() {
    static GamePort port;
    return port;
}

// Returns the sum of the first matching record, and 0 when the player has no record of that item.
std::int64_t spiritBottles() {
    for (const PropInfo& prop : GAME_DATA_INFO.propInfos_t.value) {
        if (prop.propType == spirit_bottle_item_id) {
            return prop.propSum;
        }
    }
    return 0;
}

}  // namespace

NodePtr<MailUI> MailUI::create(platform::Node* parent) {
    NodePtr<MailUI> box = uiBase::create<MailUI>(g_name_json_08_YouXiang);
    if (parent != nullptr) {
        // Held weakly, so the box does not keep its opener alive.
        box->opener_ = platform::WeakRef<platform::Node>(parent);
    }
    return box;
}

void MailUI::onEnter() {
    playSound(g_name_music_ui_popup_open);
    hasStopEvent = false;
    GameDataInfo& d = GAME_DATA_INFO;
    // The wanted tab is read from mailtype_t here, before that value is reset to 0 further down;
    // swapping the two would lose the caller's choice.
    model_.open(MailBoxModel::firstTab(d.mailtype_t.value));
    filled_ = 0;
    // Both listeners are in place before requestList runs at the end of this method, so a reply
    // finds its handler.
    listenReply("gsMailList_R", [this](const platform::Value& e) { onListReply(e); });
    listenReply("gsCheckMail_R", [this](const platform::Value& e) { onCheckReply(e); });
    d.mailtype_t.value = 0;
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_newMail)}, {"state", false}}));
    }

    platform::ui::Widget* panel = seekWidgetByName("08YX_BeiJingpanel");
    // Moving the anchor to the centre without moving the panel makes the scaling below work around
    // the middle; with another anchor the panel would shift as it is scaled.
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    seekWidgetByName("08YX_LieBiaoChengpanel")->setVisible(true);
    platform::ui::Widget* star = seekWidgetByName("08YX_BeiJing01image");
    const float starHeight = star->getContentSize().height;
    UIUtil::addOpenStarAnimate(star, {0, 0.2f * starHeight}, 0.8f, {0, 0}, 0.5f);

    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_TongYitext"), 123);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_HuLuetext"), 122);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_WenZitext"), 124);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_JiaHaoYoutext"), 119);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_ZengTiLitext"), 120);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("08YX_JieGuanKatext"), 121);

    regEvent(kClose, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    // `tab` is captured by value, so each box keeps its own number after the loop has moved on.
    for (int tab = SEL_BTN_ADD; tab <= SEL_BTN_UNLOCK; ++tab) {
        regEvent(kTabBoxes[tab - 1], ccSelect::create([this, tab](platform::ui::Widget*, WidgetEventKind) {
                     playSound(g_name_music_ui_click);
                     selectTab(tab);
                 }));
    }
    regEvent(kAll, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAllRows(true); }),
             ccUnselect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAllRows(false); }));
    regEvent(kAgree, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 sendServerMsg(SendSMStatus::SSMS_AGREE);
             }));
    regEvent(kIgnore, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 sendServerMsg(SendSMStatus::SSMS_OVERLOOK);
             }));
    if (IsFriendEnabled) {
        regEvent(kAddFriend, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                     // The flag must be set before stop(): it asks for stopEvent once the box has
                     // closed, which opens the friend window. The plain close button leaves it
                     // false.
                     hasStopEvent = true;
                     stop();
                 }));
        UIUtil::registButtonMusic(this, kAddFriend);
    }
    for (std::string_view button : {kClose, kAgree, kIgnore}) {
        UIUtil::registButtonMusic(this, button);
    }
    seekWidgetByName<platform::ui::ListView>(kList)->removeAllItems();
    // Buttons and badges are drawn once from the freshly opened model, so the box is consistent
    // while the list is still on its way; receiveList redraws them later through showTab.
    updateBtnStatus();
    refreshBadges();
    requestList();
    UIUtil::registBackKeyListener(this);
    // The reference count for onExit, which compares it with the bottles held when the box leaves.
    bottlesAtOpen_ = spiritBottles();
}

void MailUI::onExit() {
    // Leaving in the middle of a fill must end the schedule, since its callback captures this box
    // and touches its list view.
    if (fill_ != 0) {
        node()->unschedule(fill_);
        fill_ = 0;
    }
    MapHost* map = MapHost::current();
    // The guide starts only if it has not been done and bottles were gained while the box was
    // open: 2 at opening and 3 now starts it, 3 and 3 does not.
    if (map != nullptr && GAME_DATA_INFO.spiritBottle_guide.value == 0 && spiritBottles() > bottlesAtOpen_) {
        map->isSpiBotGuide();
    }
    StageNetPopup::onExit();
}

void MailUI::stopEvent() {
    // Cleared first, so the request for the friend window is used up even when there is no map to
    // show it on.
    hasStopEvent = false;
    platform::logf(platform::LogLevel::Info, "mail box: the friend window opens in add mode");
    MapHost* map = MapHost::current();
    if (map == nullptr) {
        return;
    }
    if (NodePtr<FriendUI> window = FriendUI::create(node(), true)) {
        map->mapScreen()->node()->addChild(window->nodeRef());
    }
}

void MailUI::requestList() {
    // The overlay is raised inside the callback, together with the request, so it does not appear
    // before the link is there. receiveList takes it down.
    whenLinked([this] {
        showWaiting();
        const protoData::OutgoingMessage request =
            protoData::mailListReq(static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value));
        send(request.key, request.fields);
    });
}

void MailUI::onListReply(const platform::Value& event) {
    const ReceivedReply received = readReply(event);
    // The body may be null when the reply carried no mail list; the code and the null are both
    // left to the model to judge.
    receiveList(received.code, received.as<rankproto::MailListRsp>());
}

void MailUI::receiveList(int retcode, const rankproto::MailListRsp* body) {
    // Hidden before the page is judged, so a failed or partial reply cannot leave the overlay
    // standing.
    hideWaiting();
    if (!model_.receivePage(retcode, body, gamePort())) {
        return;
    }
    // Counted before showTab, which ends by drawing the badges from the model's pending counts.
    model_.countPending();
    platform::logf(platform::LogLevel::Info, "mail box: {} friend, {} energy, {} help mails",
                   model_.rows(SEL_BTN_ADD).size(), model_.rows(SEL_BTN_SPIRIT).size(),
                   model_.rows(SEL_BTN_UNLOCK).size());
    showTab();
}

void MailUI::onCheckReply(const platform::Value& event) {
    // A mail the server no longer holds or holds locked keeps its mark; nothing is shown for it.
    const int code = readReply(event).code;
    if (code == ERROE_SERVER_CODE.ERR_CHECK_MAIL_NOT_FIND_MAIL ||
        code == ERROE_SERVER_CODE.ERR_CHECK_MAIL_BUT_LOCK_STAT) {
        platform::logf(platform::LogLevel::Info, "mail box: check refused ({})", code);
    }
}

void MailUI::selectTab(int tab) {
    model_.showTab(tab);
    showTab();
}

void MailUI::showTab() {
    // Setting the current tab again lets receiveList, where no tab was chosen, take the same path
    // through the model as selectTab.
    model_.showTab(model_.currentTab());
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    // Rows beyond the tab's length go; the others are refilled a few a frame.
    while (list->getItems().size() > model_.shownRows().size()) {
        list->removeLastItem();
    }
    // The first batch is filled at once, so a tab of up to 8 rows needs no schedule. With 20 rows,
    // 8 appear now, 8 on the next scheduled step and 4 on the one after, which also ends the
    // schedule.
    filled_ = 0;
    fillStep();
    // A tab change during a fill finds fill_ already set and reuses that schedule; resetting
    // filled_ has made it start over on the new tab's rows. A second schedule would lose the id of
    // the first, which could then not be stopped.
    if (!filled() && fill_ == 0) {
        fill_ = node()->schedule([this](float) { fillStep(); });
    }
    list->jumpToTop();
    updateBtnStatus();
    refreshBadges();
}

void MailUI::fillStep() {
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    const std::vector<MailRow>& rows = model_.shownRows();
    // filled_ is the index of the next record and survives between calls; `continue` still
    // advances both counters. Existing list items are reused for the new tab, and new ones are
    // appended past the end.
    for (int n = 0; n < kRowsPerFrame && filled_ < rows.size(); ++n, ++filled_) {
        if (filled_ < list->getItems().size()) {
            if (auto* row = dynamic_cast<MailListUI*>(list->getItem(filled_))) {
                row->show(rows[filled_]);
                continue;
            }
        }
        NodePtr<MailListUI> row = MailListUI::create(this, rows[filled_]);
        list->pushBackCustomItem(row->nodeRef());
    }
    // Also reached when the direct call from showTab finishes a short tab while an older schedule
    // is running. Zeroing fill_ allows the next showTab to schedule again.
    if (filled() && fill_ != 0) {
        node()->unschedule(fill_);
        fill_ = 0;
    }
}

std::vector<MailListUI*> MailUI::shownRows() const {
    std::vector<MailListUI*> rows;
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    // Items at or past filled_ may still display mails of the former tab, so they are left out:
    // with 20 items in the view and 8 refilled, 8 rows are returned.
    for (std::size_t i = 0; i < list->getItems().size() && i < filled_; ++i) {
        if (auto* row = dynamic_cast<MailListUI*>(list->getItem(i))) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Redraws the given rows from their model records. A row that has not been filled yet is skipped
// without loss, because fillStep will later draw it from the same, already updated record.
void MailUI::refreshRows(const std::vector<int>& litemids) {
    const std::vector<MailListUI*> rows = shownRows();
    const std::vector<MailRow>& records = model_.shownRows();
    for (int at : litemids) {
        // A negative id turns into a huge unsigned value and fails the range checks below.
        const auto i = static_cast<std::size_t>(at);
        if (i < rows.size() && i < records.size()) {
            rows[i]->changeItemStatus(records[i]);
        }
    }
}

void MailUI::updateBtnStatus() {
    const MailButtons b = model_.buttons(IsFriendEnabled);
    for (int tab = SEL_BTN_ADD; tab <= SEL_BTN_UNLOCK; ++tab) {
        auto* box = seekWidgetByName<platform::ui::CheckBox>(kTabBoxes[tab - 1]);
        const bool current = tab == model_.currentTab();
        // The current tab's box is ticked and made untouchable, so a second touch cannot untick it
        // and leave no tab chosen.
        box->setSelected(current);
        setUsable(box, !current);
    }
    auto* all = seekWidgetByName<platform::ui::CheckBox>(kAll);
    setUsable(all, b.selectAllUsable);
    // While the box is unusable its tick is left as it was; it is brought up to date when rows can
    // be selected again.
    if (b.selectAllUsable) {
        all->setSelected(b.selectAllTicked);
    }
    setUsable(seekWidgetByName(kAgree), b.agreeUsable);
    // Ignore shares the agree button's condition, so the two are enabled and disabled together.
    setUsable(seekWidgetByName(kIgnore), b.agreeUsable);
    seekWidgetByName(kList)->setVisible(b.listShown);
    seekWidgetByName("08YX_TiShipanel")->setVisible(b.addFriendPrompt);
    seekWidgetByName("08YX_WenZiTiShi00text")->setVisible(b.helpPrompt);
}

void MailUI::refreshBadges() {
    for (int tab = SEL_BTN_ADD; tab <= SEL_BTN_UNLOCK; ++tab) {
        const int count = model_.pendingCount(tab);
        // A count of 0 hides the badge, though its text is still written.
        seekWidgetByName(kBadges[tab - 1])->setVisible(count > 0);
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(kBadgeCounts[tab - 1]),
                                std::to_string(count));
    }
}

void MailUI::rowTouched(int litemid) {
    const auto at = static_cast<std::size_t>(litemid);
    // Guards the index below; -1 becomes the largest size_t and is rejected as well.
    if (at >= model_.shownRows().size()) {
        return;
    }
    model_.setSelected(litemid, !model_.shownRows()[at].cb_sel);
    // The row is redrawn from the model instead of being toggled directly, so it shows the
    // selection the model has accepted. The buttons follow, since they depend on what is selected.
    refreshRows({litemid});
    updateBtnStatus();
}

void MailUI::selectAllRows(bool selected) {
    playSound(g_name_music_ui_click);
    // Collects the ids of the whole tab, including rows not yet in the list view; refreshRows
    // passes over those.
    std::vector<int> all;
    for (const MailRow& row : model_.shownRows()) {
        all.push_back(row.litemid);
    }
    model_.selectAll(selected);
    refreshRows(all);
    updateBtnStatus();
}

void MailUI::sendServerMsg(SendSMStatus state) {
    // The rules run on the rows as they are now; a second press finds the concluded rows done.
    const std::vector<int> concluded = model_.press(state, gamePort());
    refreshRows(concluded);
    updateBtnStatus();
    refreshBadges();
}
