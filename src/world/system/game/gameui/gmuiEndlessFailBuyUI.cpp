/*
 * Sells a revive for leaves after a lost endless run. Building the offer picks its price row from
 * the fail count, opens the panel over the HUD and registers for the reply. A buy click tests the
 * balance and asks for the revive. The reply then either shows a refusal over an offer that stays
 * open, or resumes the battle and finishes the offer.
 */
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"

#include <fmt/format.h>

#include <string>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/ScreenListen.h"
#include "world/system/game/gameui/FailBuyUI.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::Value;
using platform::ui::Widget;

}  // namespace

NodePtr<gmuiEndlessFailBuyUI> gmuiEndlessFailBuyUI::create(Widget* hud) {
    NodePtr<gmuiEndlessFailBuyUI> offer = uiBase::create<gmuiEndlessFailBuyUI>(g_name_json_02_WuJinJiXuYouXi);
    offer->build(hud);
    return offer;
}

void gmuiEndlessFailBuyUI::build(Widget* hud) {
    level_ = StageId::Endless;
    openOver(hud, kName);
    const GameData* data = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    // A fail count of 3 gives row 503; with no game data the count is taken as 1, so row 501. The
    // row is chosen before showUI() puts the price on the panel.
    randomPropId_ = kFirstRow + (data != nullptr ? data->getFailCount() : 1);
    showUI();
    growThenArm("02WJJXYX_BeiJingpanel");
    platform::WeakRef<Widget> self(node());
    // The listener holds only a weak reference and casts it on arrival, so a reply that comes
    // after the offer is gone is dropped.
    screenListen::onReply(*this, "gsErrBuyRevive_R", [self](const Value& e) {
        if (auto* offer = dynamic_cast<gmuiEndlessFailBuyUI*>(self.get())) {
            offer->ErrBuyRevive_CallBack(e);
        }
    });
    listenBackKey();
    platform::logf(platform::LogLevel::Info, "revive offer: row {} for {} leaves", randomPropId_,
                   offerPrice());
}

void gmuiEndlessFailBuyUI::onEnter() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play("02WJJXYX_GouMai_Animation", true);
        timeline->play("02WJJXYX_WuJin_Animation", true);
    }
}

void gmuiEndlessFailBuyUI::showUI() {
    showPrice("02WJJXYX_JiaGetext");
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    addShine("02WJJXYX_BeiJingpanel");
}

// Nothing in this class calls this hook directly: the base class does, and until then neither
// button has a handler.
void gmuiEndlessFailBuyUI::armButtons() {
    regEvent("02WJJXYX_GuanBibutton", ccClick::create([this](Widget*, WidgetEventKind) { close(false); }));
    regEvent("02WJJXYX_GouMaibutton", ccClick::create([this](Widget*, WidgetEventKind) { buy(); }));
    for (const char* button : {"02WJJXYX_GuanBibutton", "02WJJXYX_GouMaibutton"}) {
        UIUtil::registButtonMusic(this, button);
    }
}

void gmuiEndlessFailBuyUI::openLeavesShop() {
    platform::logf(platform::LogLevel::Info, "revive offer: {} leaves, {} needed: the leaves shop",
                   GAME_DATA_INFO.money_t.value, offerPrice());
    // The shop is found by its tag, so further clicks while it is open do not stack a second one.
    if (node()->getChildByTag(g_UI_tag_GlodCoinUI) != nullptr) {
        return;
    }
    auto shop = ShopBuyMoneyUI::create(this);
    node()->addChild(shop, 0, g_UI_tag_GlodCoinUI);
    UIUtil::runScaleInAction(shop.get());
}

void gmuiEndlessFailBuyUI::buy() {
    if (!canBuy()) {
        return;
    }
    // A balance equal to the price is enough: 30 leaves against a price of 30 go on to the
    // request.
    if (GAME_DATA_INFO.money_t.value < offerPrice()) {
        openLeavesShop();
        return;
    }
    ask("revive offer", "gsErrBuyRevive", "02WJJXYX_GouMaibutton");
}

// Repeats the balance test of buy(), because a reconnection may lie between the click and the
// sending. The closed test comes first so that no shop opens on a closed offer, and the link comes
// last, so too few leaves open the shop even when offline.
bool gmuiEndlessFailBuyUI::readyToSend() {
    if (closed_) {
        return false;
    }
    if (GAME_DATA_INFO.money_t.value < offerPrice()) {
        openLeavesShop();
        return false;
    }
    return g_connetNetStatus;
}

void gmuiEndlessFailBuyUI::ErrBuyRevive_CallBack(const Value& event) {
    // Must stay the first step: a reply that no request is waiting for ends here and cannot revive
    // the run a second time.
    if (!settle()) {
        return;
    }
    Widget* hud = hud_.get();
    if (!readReply(event).ok()) {
        // Nothing granted; the offer stays open so that the player can try again or close to the result.
        seekWidgetByName("02WJJXYX_GouMaibutton")->setBright(true);
        // If the HUD is gone the refusal is shown on the offer itself, which is still open.
        auto failure = ShopBuyResultUI::create(false);
        (hud != nullptr ? hud : node())->addChild(failure, kResultPopupZOrder);
        UIUtil::runScaleInAction(failure.get());
        platform::logf(platform::LogLevel::Info, "revive offer: row {} refused", randomPropId_);
        return;
    }
    auto success = ShopBuyResultUI::create(true);
    // The pop-up holds the battle while it is up: shown first, the revived board waits under it and moves
    // once Continue (or Close) has let the battle go.
    if (hud != nullptr) {
        // The pop-up hangs on the HUD and not on the offer, because the offer finishes at the end
        // of this method.
        hud->addChild(success, kResultPopupZOrder);
        UIUtil::runScaleInAction(success.get());
    }
    if (g_gi != nullptr && g_gi->sceneManager) {
        g_gi->sceneManager->continueGame(0);
    }
    // The cast gives null both for a HUD that is gone and for a widget of another type, and the
    // step is then skipped.
    if (auto* h = dynamic_cast<GameMainUI*>(hud)) {
        h->continueMode();
    }
    const auto row = purchaseRow();
    platform::logf(platform::LogLevel::Info, "analytics: purchase 道具－id:{} x1 for {} leaves",
                   randomPropId_, row ? static_cast<long long>(row->getGold()) : 0LL);
    platform::logf(platform::LogLevel::Info, "revive offer: row {} bought, the run goes on", randomPropId_);
    // Comes last because the steps above still read the offer's row.
    finish();
}
