#pragma once
// What the continue and the revive offer share, the two offers that let a lost game play on: one purchase
// row offered for leaves over the battle HUD. The panel grows in, then its buttons answer; buy asks once
// through a ShopOrder that outlives the overlay; close and the back key put the result frame of `level_` on
// the HUD. Each offer names its layout's widgets and its log lines, and says what its buttons do and when
// its request may go.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framwork/mvc/uiBase.h"
#include "platform/scene/Node.h"
#include "world/mdata/mdataManager.h"
#include "world/system/shoping/ShopOrder.h"

class PlayOnOfferUI : public uiBase {
  public:
    int offerRow() const { return randomPropId_; }
    std::int64_t offerPrice() const;
    // The buttons answer once the entrance has ended.
    bool armed() const { return armed_; }
    // A purchase was asked for and its reply has not come.
    bool requestPending() const { return order_.sent(); }

    // Close, or the back key: the result frame with the fail panel of `level_` takes over.
    void close(bool backKey);

    void onExit() override;

    // The offers' entrance: `background` grows from a fifth of its size about its centre, where it stays
    // while its anchor moves there; `then` runs when it has grown.
    static void growIn(platform::ui::Widget* background, std::function<void()> then);
    // The price of a purchase row: the whole part of gold times the discount (a discount of 0 or less
    // is none), the product taken in double precision as the shop and the game server take it, so
    // 100 x 0.57 costs 56.
    static std::int64_t price(double gold, double discount);

  protected:
    // The offer's row on the purchase table, when the table has it.
    std::optional<mdata::c_purchase> purchaseRow() const;
    // The offer's first steps: named `name`, over `hud`, shifted as the HUD's layout, the pop-up sound.
    void openOver(platform::ui::Widget* hud, const char* name);
    // The price in the text `priceText`.
    void showPrice(const char* priceText);
    // The shining stars behind the panel `background` (the common UI armature file is loaded before).
    void addShine(const char* background);
    // The panel `background` grows in; then armButtons runs and the buttons answer.
    void growThenArm(const char* background);
    // The back key closes the offer as its close button would, past the entrance too.
    void listenBackKey();
    // A click on buy may start a request: armed, open, no order waiting, a game running.
    bool canBuy() const;
    // Asks for the row with `request`; `what` names the offer in the log, `buyButton` dims as it goes.
    void ask(std::string_view what, const char* request, const char* buyButton);
    // A reply arrived: true when it is the first one to this offer's waiting request.
    bool settle();
    // The offer is done and closes itself.
    void finish();

    virtual void armButtons() = 0;
    // Asked as the request is about to go: false sends nothing.
    virtual bool readyToSend() = 0;

    platform::WeakRef<platform::ui::Widget> hud_;
    int level_ = 0;
    int randomPropId_ = 0;
    bool armed_ = false;
    bool closed_ = false;
    // The purchase: pending until its reply, even past the overlay's time-out (a late reply still brings
    // what was paid for, and no second request can pay again).
    ShopOrder order_{{true, [this] { return readyToSend(); }}};
};
