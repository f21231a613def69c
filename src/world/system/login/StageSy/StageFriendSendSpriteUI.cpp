/*
 * Lists the recommended players and sends friend requests to the ticked ones. The ticks live in
 * the shared stranger list, not in the rows: a row reports its change by role id, the pop-up
 * writes it into the list and then brings the select-all box and the send button into line.
 * Selecting all works the other way round, changing the list first and building the rows from it
 * again. Closing empties the list.
 */
#include "world/system/login/StageSy/StageFriendSendSpriteUI.h"

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/MapHost.h"
#include "world/system/login/StageSy/changeHeadIcon.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kAll = "100TSTL_DuoXuanKuangbox";
constexpr const char* kSend = "100TSTL_FaSongbutton";
constexpr const char* kList = "100TSTL_LieBiaoChenglist";
constexpr int kTextLine = 403;

// Returns the shared list itself and not a copy, so a tick written through it is what sendAll
// reads later.
std::vector<StrangerEntry>& strangers() {
    return GAME_DATA_INFO.getStranger_t.value;
}

void clickSound() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
}

}  // namespace

NodePtr<SFLCHItemUI> SFLCHItemUI::create(StageFriendSendSpriteUI* popup, StrangerEntry& entry) {
    NodePtr<SFLCHItemUI> row = uiBase::create<SFLCHItemUI>(g_name_json_100_TuiSongXinXi);
    if (popup != nullptr) {
        // The reference is weak: the pop-up owns its rows through the list view, and a strong one
        // back would keep both alive.
        row->popup_ = platform::WeakRef<platform::Node>(popup->node());
    }
    // Icon ids start at 1 here. An entry with 0 is raised to 1, and since the entry is a reference
    // the shared list is corrected too.
    entry.iconid = std::max<std::int64_t>(entry.iconid, 1);
    // The row keeps the role id and not the entry's address, which would dangle as soon as the
    // list is cleared or replaced.
    row->roleid_ = entry.roleid;
    auto* avatar = row->seekWidgetByName<platform::ui::Layout>("100TSXX_TouXiangpanel");
    avatar->setBackGroundImage(avatarImage(entry.iconid));
    avatar->setAnchorPointInPlace({0.5f, 0.5f});
    avatar->setScale(0.84f);
    UIUtil::reSetTextUISize(row->seekWidgetByName<platform::ui::TextBase>("100TSXX_NiChengtext"), entry.name);
    auto* line = row->seekWidgetByName<platform::ui::TextBase>("100TSXX_GuanKaShutext");
    // Without the text table, or without this text in it, the line keeps what the layout file put
    // there.
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto text = g_mdata_c_languagetext->getById(kTextLine)) {
            UIUtil::reSetTextUISize(line, text->getText());
        }
    }
    row->seekWidgetByName<platform::ui::CheckBox>("100TSXX_DanXuanKuangbox")->setSelected(entry.sel == 1);
    return row;
}

void SFLCHItemUI::onEnter() {
    regEvent("100TSXX_DanXuanKuangbox",
             ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { setTicked(true); }),
             ccUnselect::create([this](platform::ui::Widget*, WidgetEventKind) { setTicked(false); }));
}

void SFLCHItemUI::setTicked(bool ticked) {
    clickSound();
    // With the pop-up gone the cast gives null, and the tap makes its sound but changes no tick.
    if (auto* popup = dynamic_cast<StageFriendSendSpriteUI*>(popup_.get())) {
        popup->tick(roleid_, ticked);
    }
}

NodePtr<StageFriendSendSpriteUI> StageFriendSendSpriteUI::create() {
    return uiBase::create<StageFriendSendSpriteUI>(g_name_json_100_TuiSongTiLi);
}

void StageFriendSendSpriteUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(true);
    platform::ui::Widget* panel = seekWidgetByName("100TSTL_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    fillList();
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100TSTL_FaSongtext"), 123);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100TSTL_QuanXuantext"), 124);
    regEvent(kAll, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAll(true); }),
             ccUnselect::create([this](platform::ui::Widget*, WidgetEventKind) { selectAll(false); }));
    regEvent("100TSTL_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent(kSend, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { sendAll(); }));
    UIUtil::registButtonMusic(this, "100TSTL_GuanBibutton");
    UIUtil::registButtonMusic(this, kSend);
    // Needs the ticks of the shared list, so the send button starts out dimmed when nobody is
    // ticked.
    updateBtnStatus();
    UIUtil::registBackKeyListener(this);
}

void StageFriendSendSpriteUI::fillList() {
    auto* list = seekWidgetByName<platform::ui::ListView>(kList);
    // selectAll fills the list again, so the old rows have to go first or each player would appear
    // twice.
    list->removeAllItems();
    for (StrangerEntry& entry : strangers()) {
        NodePtr<SFLCHItemUI> row = SFLCHItemUI::create(this, entry);
        list->pushBackCustomItem(row->nodeRef());
    }
}

// Stores a row's new tick under its role id; entries sharing that id all change. The rows are not
// rebuilt, as the tapped box already shows its new state.
void StageFriendSendSpriteUI::tick(std::int64_t roleid, bool ticked) {
    for (StrangerEntry& entry : strangers()) {
        if (entry.roleid == roleid) {
            entry.sel = ticked ? 1 : 0;
        }
    }
    if (ticked) {
        setSelAllBtn();
    } else {
        setSelUnAllBtn();
    }
}

void StageFriendSendSpriteUI::setSelAllBtn() {
    // With two of three players ticked the box is off while send stays usable. For an empty list
    // all_of is true, so the box would show ticked although there is nobody to send to.
    const bool all = std::all_of(strangers().begin(), strangers().end(),
                                 [](const StrangerEntry& entry) { return entry.sel == 1; });
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(all);
    updateBtnStatus();
}

void StageFriendSendSpriteUI::setSelUnAllBtn() {
    // One unticked player is enough to rule out "all", so the list need not be searched.
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(false);
    updateBtnStatus();
}

void StageFriendSendSpriteUI::updateBtnStatus() {
    // For an empty list any_of is false, which turns the send button off.
    const bool any = std::any_of(strangers().begin(), strangers().end(),
                                 [](const StrangerEntry& entry) { return entry.sel == 1; });
    platform::ui::Widget* send = seekWidgetByName(kSend);
    // Brightness and touch change together, so a button that looks dimmed also ignores taps.
    send->setBright(any);
    send->setTouchEnabled(any);
}

void StageFriendSendSpriteUI::selectAll(bool ticked) {
    clickSound();
    for (StrangerEntry& entry : strangers()) {
        entry.sel = ticked ? 1 : 0;
    }
    // The rows take their tick boxes from the entries, so the list must be updated before they are
    // built.
    fillList();
    updateBtnStatus();
    seekWidgetByName<platform::ui::CheckBox>(kAll)->setSelected(ticked);
}

void StageFriendSendSpriteUI::sendAll() {
    // Keeps the pop-up's node alive until this method returns, even if stop() lets go of the last
    // other reference.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    const GameDataInfo& d = GAME_DATA_INFO;
    const protoData::MailSender from{static_cast<std::uint64_t>(d.roleid_t.value), d.otherName_t.value,
                                     static_cast<std::int32_t>(d.headIcon_t.value)};
    int sent = 0;
    for (const StrangerEntry& entry : strangers()) {
        // Ids of 0 or below are skipped because the id is cast to unsigned next: -1 would turn
        // into 18446744073709551615.
        if (entry.sel != 1 || entry.roleid <= 0) {
            continue;
        }
        const protoData::OutgoingMessage mail =
            protoData::friendRequestMail(from, static_cast<std::uint64_t>(entry.roleid));
        send(mail.key, mail.fields);
        platform::logf(platform::LogLevel::Info, "analytics: event {} 添加好友方式=赠送陌生人体力",
                       g_name_analytics_add_friends);
        // Counts the requests handed to send, not the ones the server accepted.
        ++sent;
    }
    platform::logf(platform::LogLevel::Info, "send energy: {} friend requests sent", sent);
    stop();
}

void StageFriendSendSpriteUI::_dtor() {
    // The listeners go first, so that no event reaches the pop-up while it is being taken apart.
    removeListeners();
    // The list is emptied before the map's showPromptUI runs, so that call already finds no
    // players left to offer.
    strangers().clear();
    if (MapHost* map = MapHost::current()) {
        map->showPromptUI();
    }
}
