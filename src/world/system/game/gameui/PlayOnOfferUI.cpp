/*
 * Holds the steps an offer goes through, from its entrance to a purchase or a refusal. Opening and
 * growing in come first, and armed_ turns true when the panel has grown. From then on canBuy can
 * let a click through to ask, which hands the request to order_, and a reply is matched by settle.
 * finish and close both set closed_, after which neither a reply nor another close has any effect.
 * randomPropId_ and level_ are only read here, so the derived offer has to set them before the
 * price, the request or the result frame is needed.
 */
#include "world/system/game/gameui/PlayOnOfferUI.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/utils/UIUtil.h"

using platform::Value;
using platform::ui::Widget;

// 0.57 has no exact double, so 100 x 0.57 comes out just below 57 and the floor gives 56; rounding
// here would charge 57. With a discount of 0 the factor is 1.0 and 100 stays 100.
std::int64_t PlayOnOfferUI::price(double gold, double discount) {
    const double factor = discount > 0 ? discount : 1.0;
    // The product in double precision, the fraction dropped, as the shop and the game server take it
    // (100 x 0.57 costs 56).
    return static_cast<std::int64_t>(std::floor(gold * factor));
}

// Empty in two cases that the caller cannot tell apart: the table is not loaded, or it has no such
// row.
std::optional<mdata::c_purchase> PlayOnOfferUI::purchaseRow() const {
    return g_mdata_c_purchase != nullptr ? g_mdata_c_purchase->getById(randomPropId_) : std::nullopt;
}

// A result of 0 can also mean that the row was not found.
std::int64_t PlayOnOfferUI::offerPrice() const {
    const auto row = purchaseRow();
    return row ? price(row->getGold(), row->getDiscount()) : 0;
}

// The HUD is held weakly, so the offer does not keep it alive; close checks whether it is still
// there.
void PlayOnOfferUI::openOver(Widget* hud, const char* name) {
    node()->setName(name);
    hud_ = platform::WeakRef<Widget>(hud);
    getRoot()->setPositionX(GameMainUI::layoutShift());
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
}

void PlayOnOfferUI::showPrice(const char* priceText) {
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>(priceText),
                            std::to_string(offerPrice()));
}

// The holder sits in the middle of the panel, at (300, 200) for a 600 x 400 one. As a child of the
// panel it also grows along with it.
void PlayOnOfferUI::addShine(const char* background) {
    Widget* panel = seekWidgetByName(background);
    auto holder = Widget::create();
    const platform::Size size = panel->getContentSize();
    holder->setPosition({size.width / 2, size.height / 2});
    auto shine = platform::Armature::create("Common_UI2_Animation");
    shine->getAnimation()->play("UI_ShineStar_Animation");
    holder->addChild(shine);
    panel->addChild(holder, -1);
}

void PlayOnOfferUI::growIn(Widget* background, std::function<void()> then) {
    // The panel grows from its centre: keep it where it stands while the anchor moves.
    const platform::Size size = background->getContentSize();
    const platform::Vec2 anchor = background->getAnchorPoint();
    background->setAnchorPoint({0.5f, 0.5f});
    // For a 600 x 400 panel anchored at (0, 0) the position moves by (300, 200). The offset uses
    // the unscaled content size, so the panel stays put only if its scale was 1 before.
    background->setPosition(background->getPosition() +
                            platform::Vec2{(0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height});
    // 0.2 x 5 brings the panel back to exactly 1.0, so this start value and the ScaleBy factor
    // must change together. `then` runs after 0.1 + 0.25 = 0.35 seconds.
    background->setScale(0.2f);
    background->runAction(platform::Sequence::create(platform::DelayTime::create(0.1f),
                                                     platform::ScaleBy::create(0.25f, 5.0f),
                                                     platform::CallFunc::create(std::move(then))));
}

// armButtons runs before armed_ is set, so an override still sees armed() as false. If the offer
// is gone by then, nothing happens.
void PlayOnOfferUI::growThenArm(const char* background) {
    platform::WeakRef<Widget> self(node());
    growIn(seekWidgetByName(background), [self] {
        if (auto* offer = dynamic_cast<PlayOnOfferUI*>(self.get())) {
            offer->armButtons();
            offer->armed_ = true;
        }
    });
}

void PlayOnOfferUI::listenBackKey() {
    platform::WeakRef<Widget> self(node());
    UIUtil::registBackKeyListener(this, [self] {
        if (auto* offer = dynamic_cast<PlayOnOfferUI*>(self.get())) {
            offer->close(true);
        }
    });
}

bool PlayOnOfferUI::canBuy() const {
    return armed_ && !closed_ && !order_.pending() && g_gi != nullptr;
}

// `what` may be sent after this call has returned, so it is copied into the callback. buyButton is
// kept as a bare pointer and needs storage that lasts, such as a literal. The button dims when the
// callback runs, not at the click.
void PlayOnOfferUI::ask(std::string_view what, const char* request, const char* buyButton) {
    // At once with the link up, else after a reconnection (online) or a login (offline).
    order_.begin(fmt::format("{} row {}", what, randomPropId_), request,
                 Value::record({{"id", randomPropId_}}), [this, what = std::string(what), buyButton] {
                     seekWidgetByName(buyButton)->setBright(false);
                     platform::logf(platform::LogLevel::Info, "{}: row {} asked for", what, randomPropId_);
                 });
}

// closed_ is tested first, so a closed offer leaves the order untouched.
bool PlayOnOfferUI::settle() {
    return !closed_ && order_.settle();
}

// Unlike close, this puts up no result frame. The flag is set before stop, so nothing that arrives
// during the teardown can open one.
void PlayOnOfferUI::finish() {
    closed_ = true;
    stop();
}

void PlayOnOfferUI::close(bool backKey) {
    // 0.2 seconds into the entrance the close button is ignored, as armed_ is still false, while
    // the back key already closes the offer.
    if (closed_ || (!backKey && !armed_)) {
        return;
    }
    closed_ = true;
    // If the HUD has gone, the offer just stops without a result frame.
    if (Widget* hud = hud_.get()) {
        NodePtr<gmiResoutFrame> frame = gmiResoutFrame::create(false, hud, level_);
        hud->addChild(frame, GameMainUI::kResultZOrder);
        if (backKey) {
            UIUtil::runScaleInAction(frame.get());
        }
    }
    stop();
}

void PlayOnOfferUI::onExit() {
    releaseListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}
