/*
 * Runs the friend list window: the ranked rows, the delete mode with its tick boxes, and the way
 * to the add-friend page. `showUI` is the centre of it: entering, switching modes and deleting all
 * go through it, and it refreshes the own row, sorts, clears the selection and fills the rows. A
 * row reports its tick to the window, which keeps the chosen role ids in `SEL_LIST` until OK
 * removes those friends and tells the server. A weak reference shared by the file keeps a second
 * window from opening. In add mode the window opens its add page by itself on entering.
 */
#include "world/system/friend/FriendUI.h"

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
#include "world/protocol/protoData/FriendMessages.h"
#include "world/system/AvatarImage.h"
#include "world/system/friend/AddFriendUI.h"
#include "world/system/friend/FriendRules.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kList = "03HY_LieBiaoChenglist";
constexpr const char* kAdd = "03HY_TianJiabutton";
constexpr const char* kDelete = "03HY_ShanChubutton";
constexpr const char* kOk = "03HY_QueDingbutton";
constexpr const char* kCancel = "03HY_QuXiaobutton";
constexpr const char* kClose = "03HY_GuanBibutton";
constexpr const char* kPanel = "03HY_BeiJingpanel";
constexpr const char* kBox = "03HYXX_XuanZeKuangbox";
constexpr const char* kPlace = "03HYXX_PaiMingpanel";
// Marks the place badge so that `fill` can find and remove it when a row is used again.
constexpr int kBadgeTag = 7301;
constexpr float kDeleteShift = -110;  // how far the stars move left for the tick box
// The own row shows this language text in place of a stored name.
constexpr int kTextOwnName = 401;
constexpr int kTextStage = 402;

// Indexed by place less one, so the order must stay first, second, third.
constexpr const char* kCrowns[] = {"Friend/Image/Friend_icon_huangguan_00.png",
                                   "Friend/Image/Friend_icon_yinguan_00.png",
                                   "Friend/Image/Friend_icon_tongguan_00.png"};

// A weak reference doesn't keep the window alive, and it reads as null once the node is gone.
platform::WeakRef<platform::Node>& theWindow() {
    static platform::WeakRef<platform::Node> window;
    return window;
}

std::string languageText(int id) {
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

void clickSound() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
}

// `shown` and `active` are separate so that a button can stay visible but dimmed and deaf to
// touches, like delete when there is nobody to remove.
void setActive(platform::ui::Widget* w, bool shown, bool active) {
    w->setVisible(shown);
    w->setBright(active);
    w->setTouchEnabled(active);
}

}  // namespace

NodePtr<OrderUI> OrderUI::create(const std::string& text) {
    NodePtr<OrderUI> badge = uiBase::create<OrderUI>(g_name_json_03_DanShuPaiMing);
    badge->seekWidgetByName<platform::ui::TextBase>("03DSPM_ShuZiXianShilabel")->setString(text);
    return badge;
}

NodePtr<FriendItemUI> FriendItemUI::create(FriendUI* window) {
    NodePtr<FriendItemUI> row = uiBase::create<FriendItemUI>(g_name_json_03_HaoYouXinXi);
    row->window_ = platform::WeakRef<platform::Node>(window->node());
    // These widgets make room for the tick box. Their positions are noted here, before the first
    // `fill` moves them, and `fill` works from these values.
    for (const char* name :
         {"03HYXX_Xingimage", "03HYXX_Xian00image", "03HYXX_Xian01image", "03HYXX_ShuZilabel"}) {
        platform::ui::Widget* w = row->seekWidgetByName(name);
        row->movable_.emplace_back(w, w->getPositionX());
    }
    return row;
}

void FriendItemUI::onEnter() {
    // A row that enters the scene again keeps its first registration, so one tick isn't reported
    // twice.
    if (registered_) {
        return;
    }
    registered_ = true;
    regEvent(kBox, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { ticked(true); }),
             ccUnselect::create([this](platform::ui::Widget*, WidgetEventKind) { ticked(false); }));
}

// Rows are used again for other friends and for both modes, so each call has to set everything a
// former fill may have left: badge, crown, backgrounds, tick box and positions.
void FriendItemUI::fill(const FriendEntry& row, bool deleteMode) {
    const GameDataInfo& d = GAME_DATA_INFO;
    const bool own = friendRules::isOwnRow(row, d.roleid_t.value);
    roleid_ = row.roleid;
    auto* place = seekWidgetByName<platform::ui::Layout>(kPlace);
    if (platform::Node* old = place->getChildByTag(kBadgeTag)) {
        old->removeFromParent();
    }
    // Places 1 to 3 get a crown and no number. Any other value, 0 included, takes the badge, which
    // keeps the index into `kCrowns` within its three entries.
    if (row.orderId >= 1 && row.orderId <= 3) {
        place->setBackGroundImage(kCrowns[row.orderId - 1]);
    } else {
        place->setBackGroundImage("");
        NodePtr<OrderUI> badge = OrderUI::create(row.orderId);
        const platform::Size size = place->getContentSize();
        badge->node()->setPosition({size.width / 2, size.height / 2});
        badge->getRoot()->setAnchorPoint({0.5f, 0.5f});
        place->addChild(badge->nodeRef(), 0, kBadgeTag);
    }
    seekWidgetByName<platform::ui::Layout>("03HYXX_TouXiangpanel")
        ->setBackGroundImage(avatarImage(std::max<std::int64_t>(row.iconid, 1)));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("03HYXX_NiChengtext"), row.name);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("03HYXX_GuanKaShutext"),
                            friendRules::withNumber(languageText(kTextStage), row.stageLevel));
    // The own star count comes straight from the game data, not from the list row.
    seekWidgetByName<platform::ui::TextBase>("03HYXX_ShuZilabel")
        ->setString(std::to_string(own ? d.starSum_t.value : row.starSum));
    seekWidgetByName("03HYXX_BeiJing02image")->setVisible(own);
    seekWidgetByName("03HYXX_Xian01image")->setVisible(own);
    seekWidgetByName("03HYXX_BeiJing01image")->setVisible(!own);
    seekWidgetByName("03HYXX_Xian00image")->setVisible(!own);
    auto* box = seekWidgetByName<platform::ui::CheckBox>(kBox);
    // Unticking goes with `showUI`, which empties `SEL_LIST` before it fills the rows; a box left
    // ticked would show a friend who isn't selected.
    box->setSelected(false);
    // The own row never gets a tick box, so the player can't select themselves for removal.
    box->setVisible(deleteMode && !own);
    box->setTouchEnabled(deleteMode && !own);
    for (auto& [w, x] : movable_) {
        // The shift is added to the noted position, not the current one, so repeated fills don't
        // add up: a widget at 300 sits at 190 in delete mode each time and returns to 300
        // afterwards.
        w->setPositionX(deleteMode ? x + kDeleteShift : x);
    }
}

void FriendItemUI::ticked(bool on) {
    clickSound();
    // The cast gives null when the window is already gone, and the tick is then dropped.
    if (auto* window = dynamic_cast<FriendUI*>(window_.get())) {
        window->select(roleid_, on);
    }
}

// Returns null when friends are switched off or a window is already open, so callers must check
// the result. The parent argument isn't used; adding the window to the scene is the caller's job.
NodePtr<FriendUI> FriendUI::create(platform::Node*, bool isAddUI) {
    if (!IsFriendEnabled || openWindow() != nullptr) {
        return nullptr;
    }
    NodePtr<FriendUI> window = uiBase::create<FriendUI>(g_name_json_03_HaoYou);
    window->isAddUI_ = isAddUI;
    theWindow() = platform::WeakRef<platform::Node>(window->node());
    return window;
}

void FriendUI::openOnMap(platform::Node* map) {
    if (map == nullptr) {
        return;
    }
    NodePtr<FriendUI> window = create(map, false);
    if (!window) {
        return;
    }
    // Remembered for `stop`, which closes a window opened this way through `uiBase::stop` instead
    // of sliding it out.
    window->droppedIn_ = true;
    map->addChild(window->nodeRef(), 0, g_UI_tag_FriendUI);
    window->getRoot()->setAnchorPointInPlace({0.5f, 0});
    UIUtil::runScaleInAction(window.get());
}

FriendUI* FriendUI::openWindow() {
    return dynamic_cast<FriendUI*>(theWindow().get());
}

void FriendUI::onEnter() {
    UIUtil::registBackKeyListener(this);
    if (!isAddUI_) {
        platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    }
    // The selection starts empty, since `showUI` and the OK button both depend on it.
    SEL_LIST.clear();
    platform::ui::Widget* panel = seekWidgetByName(kPanel);
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    if (isAddUI_) {
        openAddPage(true);
    }
    showUI(false);
    regEvent(kAdd, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { openAddPage(false); }));
    regEvent(kDelete, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { showUI(true); }));
    regEvent(kOk, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { sendServerMsg(); }));
    regEvent(kCancel, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { showUI(false); }));
    regEvent(kClose, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    for (const char* button : {kAdd, kDelete, kOk, kCancel, kClose}) {
        UIUtil::registButtonMusic(this, button);
    }
}

void FriendUI::onExit() {
    // The fill spreads over frames and its callbacks use this window and its list widget, so it
    // has to end when the window leaves the scene.
    rows_.stop();
    // The shared reference is cleared only when it still points at this window, so that
    // `openWindow` no longer finds it.
    if (theWindow().get() == node()) {
        theWindow() = {};
    }
    StageNetPopup::onExit();
}

void FriendUI::stop() {
    if (isAddUI_) {
        dtor();
    } else if (droppedIn_) {
        uiBase::stop();
    } else {
        // The slide-out finishes later; the captured reference keeps the node alive until the
        // callback has called `dtor`.
        platform::RefPtr<platform::ui::Widget> hold = nodeRef();
        UIUtil::runMoveOutAction(seekWidgetByName(kPanel), [this, hold] { dtor(); });
    }
}

void FriendUI::showUI(bool deleteMode) {
    GameDataInfo& d = GAME_DATA_INFO;
    deleteMode_ = deleteMode;
    std::vector<FriendEntry>& friends = d.friendList_t.value;
    // The own row is brought up to date before the sort, because its stage and stars decide its
    // place.
    for (FriendEntry& row : friends) {
        if (friendRules::isOwnRow(row, d.roleid_t.value)) {
            row.stageLevel = d.curMaxStage_t.value;
            row.starSum = d.starSum_t.value;
            row.name = languageText(kTextOwnName);
            row.iconid = d.headIcon_t.value;
        }
    }
    // Must come before `changeBtnStatus`, which reads the selection to decide whether OK is
    // active.
    SEL_LIST.clear();
    friendRules::orderFriendList(friends);
    changeBtnStatus(deleteMode);
    for (const FriendEntry& row : friends) {
        if (friendRules::isOwnRow(row, d.roleid_t.value)) {
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("03HY_PaiMingtext"),
                                    std::to_string(row.orderId));
        }
    }
    // Rows already made are filled again; the rest are made a page per frame, so a long list never
    // stalls a frame.
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    // Surplus rows go first, so that the loop below can use the same index for the list items and
    // for `friends`.
    while (list->getItems().size() > friends.size()) {
        list->removeLastItem();
    }
    rowsWanted_ = friends.size();
    for (std::size_t i = 0; i < list->getItems().size(); ++i) {
        if (auto* row = dynamic_cast<FriendItemUI*>(list->getItems()[i].get())) {
            row->fill(friends[i], deleteMode);
        }
    }
    rows_.fill(
        node(), list,
        [this] {
            // The list may have shrunk since the fill began.
            rowsWanted_ = std::min(rowsWanted_, GAME_DATA_INFO.friendList_t.value.size());
            return rowsWanted_;
        },
        [this, list](std::size_t i) {
            NodePtr<FriendItemUI> row = FriendItemUI::create(this);
            // Reads the list and the mode at the time the row is made, not when the fill began, as
            // this may run some frames later.
            row->fill(GAME_DATA_INFO.friendList_t.value[i], deleteMode_);
            list->pushBackCustomItem(row->nodeRef());
        });
}

void FriendUI::changeBtnStatus(bool deleteMode) {
    // The player's own row counts too, so a size of 1 means there is no friend to delete.
    const bool friendsListed = GAME_DATA_INFO.friendList_t.value.size() > 1;
    setActive(seekWidgetByName(kAdd), !deleteMode, !deleteMode);
    setActive(seekWidgetByName(kDelete), !deleteMode, !deleteMode && friendsListed);
    setActive(seekWidgetByName(kOk), deleteMode, deleteMode && !SEL_LIST.empty());
    setActive(seekWidgetByName(kCancel), deleteMode, deleteMode);
}

// Called after each tick: OK lights up with the first selected friend and goes dark again when the
// last one is unticked. The argument plays no part.
void FriendUI::btnSel_changeStatus(bool) {
    platform::ui::Widget* ok = seekWidgetByName(kOk);
    ok->setBright(!SEL_LIST.empty());
    ok->setTouchEnabled(!SEL_LIST.empty());
}

void FriendUI::select(std::int64_t roleid, bool on) {
    if (on) {
        SEL_LIST.push_back(roleid);
    } else {
        std::erase(SEL_LIST, roleid);
    }
    btnSel_changeStatus(true);
}

// Takes the selected friends out of the local list at once, without waiting for the server's
// answer, then cleans the stamps, sends the request and redraws.
void FriendUI::sendServerMsg() {
    GameDataInfo& d = GAME_DATA_INFO;
    std::vector<std::uint64_t> ids;
    std::vector<std::int64_t> removed;
    auto& friends = d.friendList_t.value;
    for (std::int64_t roleid : SEL_LIST) {
        const auto found = std::find_if(friends.begin(), friends.end(),
                                        [roleid](const FriendEntry& f) { return f.roleid == roleid; });
        // An id no longer in the list is passed over, so the request names only rows actually
        // removed. The role id is copied out before the erase, which invalidates `found`.
        if (found != friends.end()) {
            ids.push_back(static_cast<std::uint64_t>(found->roleid));
            removed.push_back(found->roleid);
            friends.erase(found);
        }
    }
    // A removed friend's request stamps leave the save too, or the next start would load them again.
    const friendRules::StampKinds stamps = friendRules::forgetStamps(d, removed);
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        // Only the lists that lost a row are written, so removing a friend who was never asked for
        // anything causes no save here.
        if (stamps.energy) {
            g_gi->_ud->setSaveFriendList_rS_tTable();
        }
        if (stamps.chapterHelp) {
            g_gi->_ud->setSaveFriendList_rCS_tTable();
        }
        if (stamps.ticket) {
            g_gi->_ud->setSaveFriendList_rT_tTable();
        }
    }
    showWaiting();
    const protoData::OutgoingMessage request =
        protoData::deleteFriendReq(static_cast<std::uint64_t>(d.roleid_t.value), ids);
    send(request.key, request.fields);
    platform::logf(platform::LogLevel::Info, "friend list: {} friend(s) removed", ids.size());
    // Stays in delete mode with an empty selection, so OK is dark until another friend is ticked.
    showUI(true);
}

void FriendUI::openAddPage(bool addMode) {
    NodePtr<AddFriendUI> page = AddFriendUI::create(this, addMode);
    // As a child of this window the page goes away together with it; the order of 10 draws it
    // above children with a lower one.
    node()->addChild(page->nodeRef(), 10);
}
