/*
 * Opens the screens that follow a purchase attempt: its result, the recharge screen or the friend
 * list. Each function puts its screen on the parent it is given and keeps no state of its own.
 */
#include "world/system/shoping/ShopFollowUps.h"

#include <string>

#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/MapHost.h"
#include "world/system/friend/ShopFriendListUI.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

int shopResultTextId(bool result, bool isPayResult) {
    return ShopBuyResultUI::resultTextId(result, isPayResult);
}

void showShopBuyResult(platform::Node* parent, const ShopResult& r) {
    const int id = shopResultTextId(r.result, r.isPayResult);
    platform::logf(platform::LogLevel::Info, "shop: purchase {} (result text {})",
                   r.result ? "succeeded" : "failed", id);
    // The outcome is already in the log by now, so without a parent only the pop-up is dropped.
    if (parent == nullptr) {
        platform::logLine(platform::LogLevel::Warning, "shop: the result has no screen to show on");
        return;
    }
    // endlessMap is a weak reference, so the map may be gone by now; when no map is found, the
    // result goes in at z 0 and its buttons open no endless panel.
    auto* map = MapHost::of(r.endlessMap.get());
    auto popup = ShopBuyResultUI::create(r.result, r.isStarGame, r.isPayResult, map);
    parent->addChild(popup, map != nullptr ? kShopResultOverMapZ : 0);
    UIUtil::runScaleInAction(popup.get());
}

void openRechargeScreen(uiBase* parent, bool dropIn) {
    platform::logLine(platform::LogLevel::Info, "shop: too few leaves; the recharge screen");
    if (parent == nullptr) {
        return;
    }
    auto screen = ShopBuyMoneyUI::create(parent);
    parent->node()->addChild(screen, 0, g_UI_tag_GlodCoinUI);
    if (dropIn) {
        UIUtil::runScaleInAction(screen.get());
    }
}

void openAskFriends(platform::Node* parent, int tag) {
    ShopFriendListUI::openOn(parent, tag);
}
