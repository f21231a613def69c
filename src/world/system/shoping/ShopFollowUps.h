#pragma once
// The screens a shop pop-up hands over to when it closes or cannot sell: the purchase result, the
// recharge screen (too few leaves) and the ask-friends screens. A screen that does not exist yet logs
// what it would show and shows its text as a toast; the pop-ups call only these functions, so a screen
// that arrives replaces one function body.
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

// The purchase result on `parent`: success or failure with the leaves or real-money text
// (c_purchasetext 101, 103, 107, 109). With `endlessMap` the endless start panel opens after it.
void showShopBuyResult(platform::Node* parent, const ShopResult& r);
// The purchase text that result shows.
int shopResultTextId(bool result, bool isPayResult);
// Too few leaves: the recharge screen over `parent`, which stays open beneath it.
void openRechargeScreen(uiBase* parent);
// The ask-friends screen on `parent`: tag 0 a chapter unlock, 1 energy, 2 an endless ticket.
void openAskFriends(platform::Node* parent, int tag);
