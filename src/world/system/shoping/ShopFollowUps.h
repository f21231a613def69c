#pragma once
// The screens a shop pop-up hands over to when it closes or cannot sell: the purchase result, the
// recharge screen (too few leaves) and the ask-friends screens. The pop-ups call only these functions,
// so each hand-over is made, logged and tested in one place.
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class uiBase;
class StageUI;

struct ShopResult {
    bool result = false;       // the purchase succeeded
    bool isStarGame = false;   // it was made to start the selected stage
    bool isPayResult = false;  // paid with real money
    // The stage map whose endless start panel follows the result (the ticket pop-up's purchase).
    platform::WeakRef<platform::Node> endlessMap;
};

// Drawing order of the result on the map when it leads to the endless start panel: above the map's
// own pop-ups.
constexpr int kShopResultOverMapZ = 999;

// The purchase result pop-up (`ShopBuyResultUI`) added to `parent` with the drop-in entrance: success
// or failure with the leaves or real-money text (c_purchasetext 101, 103, 107, 109). With `endlessMap`
// both of its buttons open that map's endless start panel. Nothing is shown without a parent.
void showShopBuyResult(platform::Node* parent, const ShopResult& r);
// The purchase text that result shows.
int shopResultTextId(bool result, bool isPayResult);
// Too few leaves: the recharge screen (`ShopBuyMoneyUI`) as a child of `parent`, which stays open
// beneath it and takes it along when it closes; `dropIn` gives it the drop-in entrance.
void openRechargeScreen(uiBase* parent, bool dropIn = true);
// The ask-friends screen on `parent`: tag 0 a chapter unlock, 1 energy, 2 an endless ticket.
void openAskFriends(platform::Node* parent, int tag);
