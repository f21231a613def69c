#pragma once
// The stage continue offer: after a lost stage above 15 it offers, for leaves, a pack of extra shots and a
// prop, and play goes on with the same board, clock and launcher; close and the back key lead to the fail
// panel instead, and a video offers a restart. The server takes the leaves (its money push brings the new
// balance), so the offer only tests the balance and asks; one request is answered once, whatever the
// clicks, repeated replies or reconnections. Built anew for each loss; it closes itself.
#include <string>

#include "platform/base/Value.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/gameui/PlayOnOfferUI.h"

class FailBuyUI : public PlayOnOfferUI {
  public:
    static constexpr int kShotItem = 100;
    static constexpr int kPurchasesAchievement = 20;
    static constexpr int kOfferText = 126;     // c_uitext
    static constexpr int kVideoCaption = 145;  // c_uitext
    static constexpr int kBuyCaption = 282;    // c_uitext
    static constexpr int kTitleText = 283;     // c_uitext
    static constexpr float kArmDelay = 0.35f;
    static constexpr float kPropDelay = 0.26f;
    static constexpr const char* kName = "FailBuyUI";

    // The offer for the lost stage `level` over the HUD, its row drawn (301 or 303, one half each); the
    // caller adds it to the HUD at depth 100.
    static NodePtr<FailBuyUI> create(platform::ui::Widget* hud, int level);

    // What a pack gives: the shots of the item 100 slot, the other item as the prop. Props 148 to 150 are
    // applied as before play and consumed with the shots.
    struct Goods {
        int shots = 0;
        int prop = 0;
        int propCount = 0;
        bool firstUse = false;
    };
    static Goods goodsOf(const mdata::c_purchase& row);

    // The buy button: with leaves enough, the purchase is asked for (after a reconnection when the link
    // is down); without, the player is told. Nothing while a request or reconnection is under way.
    void buy();
    // The purchase reply: counts only while this offer's request waits.
    void BuyItem_CallBack(const platform::Value& event);

  private:
    void build(platform::ui::Widget* hud, int level);
    void showUI();
    void armButtons() override;
    void upAdUi();
    // Too few leaves: the recharge screen opens over the offer, and false.
    bool enoughLeaves();
    // Asked as the purchase is about to go: false (closed, too few leaves by then, or no link) sends
    // nothing.
    bool readyToSend() override;
    void grant();
};
