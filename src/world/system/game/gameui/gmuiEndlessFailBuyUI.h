#pragma once
// The endless revive offer: after one of the first five losses of an endless run it offers, for leaves,
// to scroll the board back and play on; close and the back key lead to the endless result instead. The
// row is 500 plus the run's fail count. The server takes the leaves (its money push brings the new
// balance), so the offer only tests the balance and asks; one request is answered once, whatever the
// clicks, repeated replies or reconnections. Built anew for each loss; it closes itself.
#include "platform/base/Value.h"
#include "world/system/game/gameui/PlayOnOfferUI.h"

class gmuiEndlessFailBuyUI : public PlayOnOfferUI {
  public:
    static constexpr int kFirstRow = 500;
    // Depth of the purchase result pop-up over the HUD: above the HUD's dialogs.
    static constexpr int kResultPopupZOrder = 150;
    static constexpr float kArmDelay = 0.35f;
    static constexpr int kNotEnoughText = 120;  // c_errortext
    static constexpr int kBoughtText = 101;     // c_purchasetext
    static constexpr int kNotBoughtText = 103;  // c_purchasetext
    static constexpr const char* kName = "gmuiEndlessFailBuyUI";

    // The offer over the endless HUD, its row read from the figures' fail count; the caller adds it to the
    // HUD at depth 100.
    static NodePtr<gmuiEndlessFailBuyUI> create(platform::ui::Widget* hud);

    // The buy button: with leaves enough, the revive is asked for (after a reconnection when the link is
    // down); without, the leaves shop opens over the offer. Nothing while a request or reconnection runs.
    void buy();
    // The revive reply: counts only while this offer's request waits.
    void ErrBuyRevive_CallBack(const platform::Value& event);

    void onEnter() override;

  private:
    void build(platform::ui::Widget* hud);
    void showUI();
    void armButtons() override;
    // Asked as the revive is about to go: false (closed, too few leaves by then, or no link) sends
    // nothing; too few leaves open the leaves shop.
    bool readyToSend() override;
    void openLeavesShop();
};
