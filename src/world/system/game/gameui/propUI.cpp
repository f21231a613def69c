/*
 * Draws one prop button from a live prop record and turns touches into either a load request to
 * the launcher or the shop. create() stores the HUD and record before build(), which registers two
 * event listeners, draws the slot and wires its touch widgets. Afterwards draw() is not called
 * again: ban events change the enabled state and refresh events change which widgets show. The
 * visible widgets are themselves the state that look() reads back, so the code that switches them
 * must keep them consistent. onExit() drops the listeners.
 */
#include "world/system/game/gameui/propUI.h"

#include <utility>

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/shoping/ShopBuyPropGameUI.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

using platform::Value;

// build() wires these names to tap() and ban() switches the same set, so a name added here is
// covered by both. Each must exist in the layout, because the lookups are dereferenced unchecked.
constexpr const char* kTouchWidgets[] = {"02DJ_DaoJuTuBiaopanel", "02DJ_TiHuanTuimage", "02DJ_ShuLiangbutton",
                                         "02DJ_ShuLianglabel", "02DJ_TianJiabutton"};

// An empty result covers both an unloaded table and an id without a row, so callers need no null
// check.
std::string uiText(int id) {
    if (g_mdata_c_uitext != nullptr) {
        if (auto row = g_mdata_c_uitext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

}  // namespace

// The order matters: build() ends up in draw(), which dereferences record_ at once, so the record
// must be non-null and set first. A null HUD is accepted; the slot then draws normally, but
// openShop() does nothing.
NodePtr<propUI> propUI::create(GameMainUI* hud, PropInfo* record) {
    NodePtr<propUI> slot = uiBase::create<propUI>(g_name_json_02_DaoJu);
    slot->hud_ = platform::WeakRef<platform::ui::Widget>(hud != nullptr ? hud->node() : nullptr);
    slot->record_ = record;
    slot->setContentSize(slot->getRoot()->getContentSize());
    slot->build();
    return slot;
}

void propUI::build() {
    _isBaned = false;
    if (g_gi != nullptr && g_gi->eventCenter) {
        // The slot may go without ever entering a scene: the listeners check it still exists.
        platform::WeakRef<platform::ui::Widget> self(node());
        // The handle is kept for onExit(). The callback captures a weak reference instead of this,
        // so an event arriving after the slot is gone casts null and is dropped.
        banHandle_ = g_gi->eventCenter->addEventListener(g_name_event_ui_banPropUi, [self](const Value& e) {
            if (auto* slot = dynamic_cast<propUI*>(self.get())) {
                slot->ban(e.get("state").asBool());
            }
        });
        refreshHandle_ =
            g_gi->eventCenter->addEventListener(g_name_event_ui_refreshPropUi, [self](const Value& e) {
                if (auto* slot = dynamic_cast<propUI*>(self.get())) {
                    slot->refresh(e);
                }
            });
    }
    draw();
    for (const char* name : kTouchWidgets) {
        seekWidgetByName(name)->setTouchEnabled(true);
        regEvent(name, ccBegin::create([this](platform::ui::Widget*, WidgetEventKind) { tap(); }));
    }
}

// Expects record_ to be set. A locked slot returns early, before the texture and the numbers are
// looked at.
void propUI::draw() {
    auto* lock = seekWidgetByName("02DJ_Suoimage");
    auto* picture = seekWidgetByName<platform::ui::ImageView>("02DJ_TiHuanTuimage");
    auto* free = seekWidgetByName("02DJ_MianFeiimage");
    auto* count = seekWidgetByName("02DJ_ShuLiangbutton");
    auto* label = seekWidgetByName<platform::ui::TextBase>("02DJ_ShuLianglabel");
    auto* plus = seekWidgetByName("02DJ_TianJiabutton");
    if (record_->propActive != 1) {
        lock->setVisible(true);
        picture->setVisible(false);
        count->setVisible(false);
        label->setVisible(false);
        plus->setVisible(false);
        return;
    }
    lock->setVisible(false);
    picture->setVisible(true);
    if (g_mdata_Bubble != nullptr) {
        if (auto row = g_mdata_Bubble->getById(record_->propType)) {
            picture->loadTexture(row->getPicpath() + ".png");
        }
    }
    // Free uses take precedence over stock. With freeNum 1, propSum 2 and localGivNum 1 the free
    // mark shows and the count of 3 stays hidden; with freeNum 0 the badge shows 3; with all three
    // at 0 the plus appears.
    const bool isFree = record_->freeNum > 0;
    const std::int64_t n = record_->propSum + record_->localGivNum;
    free->setVisible(isFree);
    count->setVisible(!isFree && n > 0);
    label->setVisible(!isFree && n > 0);
    plus->setVisible(!isFree && n <= 0);
    label->setFontSize(kCountFontSize);
    // The text is written even while the label is hidden, so countText() returns the stock figure
    // in the free state too.
    UIUtil::reSetTextUISize(label, std::to_string(n));
}

// Reads the widgets rather than the record, so it reports what was last drawn even if the record
// has changed since. The lock is tested first and therefore wins over a visible free mark.
propUI::Look propUI::look() const {
    if (seekWidgetByName("02DJ_Suoimage")->isVisible()) {
        return Look::Locked;
    }
    if (seekWidgetByName("02DJ_MianFeiimage")->isVisible()) {
        return Look::Free;
    }
    return seekWidgetByName("02DJ_ShuLiangbutton")->isVisible() ? Look::Count : Look::Buy;
}

std::string propUI::countText() const {
    return seekWidgetByName<platform::ui::TextBase>("02DJ_ShuLianglabel")->getString();
}

void propUI::tap() {
    // Done before the lock and ban checks, so a tap that is then refused still clears the prompt.
    if (auto* hud = dynamic_cast<GameMainUI*>(hud_.get())) {
        hud->removePromptPorpUserTag();
    }
    if (record_->propActive != 1 || _isBaned) {
        return;
    }
    // Free uses count here, unlike in the badge's number: with no stock and freeNum 1 the total is
    // 1, so the prop is loaded instead of the shop opening.
    const std::int64_t total = record_->propSum + record_->localGivNum + record_->freeNum;
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
    if (total <= 0) {
        openShop();
        return;
    }
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    // The launcher loads the prop; while it cannot load this one yet, the tap is refused with a word.
    if (!g_gi->eventCenter->hasEventListener(g_name_event_bulletController_changeCurrentBullet)) {
        toast(uiText(kPropNotReadyText));
        return;
    }
    // This is a request only: the record's numbers are not reduced here. The HUD travels along as
    // a counted reference in the event.
    g_gi->eventCenter->dispatchEvent(
        Value::record({{"name", g_name_event_bulletController_changeCurrentBullet},
                       {"id", record_->propType},
                       {"MainUi", Value(platform::RefPtr<platform::Ref>(hud_.get()))}}));
}

void propUI::openShop() {
    platform::Node* hud = hud_.get();
    if (hud == nullptr) {
        return;
    }
    // The shop gets the record by reference and becomes a child of the HUD, not of this slot. It
    // is added before the scale-in action starts.
    auto shop = ShopBuyPropGameUI::create(hud, *record_);
    hud->addChild(shop);
    UIUtil::runScaleInAction(shop.get());
}

void propUI::toast(const std::string& text) const {
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->addAlertUi(errorParser::alert_Type.alertTypeErr, text);
    }
}

// Keeps the flag and the widgets in step. tap() is public and can be called without a widget, so
// it tests the flag itself.
void propUI::ban(bool state) {
    _isBaned = state;
    for (const char* name : kTouchWidgets) {
        seekWidgetByName(name)->setEnabled(!state);
    }
}

// An event without an id, or with a nil one, applies to every slot that hears it; otherwise the id
// must equal this record's propType. The record then decides locked and free, in that order, and
// the event's number is used last.
void propUI::refresh(const Value& event) {
    if (event.has("id") && !event.get("id").isNil() && event.get("id").asInt() != record_->propType) {
        return;
    }
    auto* free = seekWidgetByName("02DJ_MianFeiimage");
    auto* count = seekWidgetByName("02DJ_ShuLiangbutton");
    auto* label = seekWidgetByName<platform::ui::TextBase>("02DJ_ShuLianglabel");
    auto* plus = seekWidgetByName("02DJ_TianJiabutton");
    if (record_->propActive != 1) {
        seekWidgetByName("02DJ_Suoimage")->setVisible(true);
        seekWidgetByName("02DJ_TiHuanTuimage")->setVisible(false);
        count->setVisible(false);
        label->setVisible(false);
        plus->setVisible(false);
        return;
    }
    if (record_->freeNum > 0) {
        free->setVisible(true);
        count->setVisible(false);
        label->setVisible(false);
        plus->setVisible(false);
        return;
    }
    // Without a number there is nothing to show for stock, so the widgets keep their present look.
    if (!event.has("num") || event.get("num").isNil()) {
        return;
    }
    // The count comes from the event, not from the record: num 3 shows the badge with "3", num 0
    // hides it and shows the plus.
    const std::int64_t num = event.get("num").asInt();
    free->setVisible(false);
    count->setVisible(num > 0);
    label->setVisible(num > 0);
    plus->setVisible(num <= 0);
    label->setFontSize(kCountFontSize);
    UIUtil::reSetTextUISize(label, std::to_string(num));
}

// Clearing the handles leaves no stale names behind once the listeners are gone, or once the event
// centre itself no longer exists.
void propUI::onExit() {
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->removeEventListener(banHandle_);
        g_gi->eventCenter->removeEventListener(refreshHandle_);
    }
    banHandle_.clear();
    refreshHandle_.clear();
}
