/*
 * Fills one top-up row from its recharge table record and carries a tap on it to the phone's
 * store. A tap first passes the double-tap guard that the screen shares among its rows, then
 * reaches the static purchase step, either at once or from the continuation of a shop login. That
 * step leaves an order id in the global gp_payorderId, which logSuccess later reads and empties,
 * so the id has to be recorded before the store is started.
 */
#include "world/system/shoping/ShopBuyMoneyItemUI.h"

#include <chrono>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/native/native.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/shoping/RechargeCenter.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopListRules.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// The waiting overlay of a purchase that waits for the shop login lasts 12 units and ends silently.
constexpr int kShopLoginWaitUnits = 12;
// Badge texts of the interface-text table.
constexpr int kTextPopular = 200;
constexpr int kTextBestValue = 201;

std::int64_t deviceSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The row's node takes the size of its layout root, so that the list it is pushed into sees the
// real extent of the row.
NodePtr<ShopBuyMoneyItemUI> ShopBuyMoneyItemUI::create(ShopBuyMoneyUI* screen, int rechargeId) {
    auto ui = uiBase::create<ShopBuyMoneyItemUI>(g_name_json_04_ChongZhiLeiXing);
    ui->screen_ = screen != nullptr ? screen->node() : nullptr;
    ui->rechargeId_ = rechargeId;
    ui->node()->setContentSize(ui->getRoot()->getContentSize());
    return ui;
}

void ShopBuyMoneyItemUI::logSuccess() {
    if (gp_payorderId.empty()) {
        return;
    }
    platform::logf(platform::LogLevel::Info, "charge success: order {}", gp_payorderId);
    // Emptied after the report, so a second call stops at the check above and one order is not
    // logged twice.
    gp_payorderId.clear();
}

void ShopBuyMoneyItemUI::onEnter() {
    std::optional<mdata::c_recharge> row;
    if (g_mdata_c_recharge != nullptr) {
        row = g_mdata_c_recharge->getById(rechargeId_);
    }
    auto* amount = seekWidgetByName<platform::ui::TextBase>("04CZLX_JinBiShulabel");
    auto* price = seekWidgetByName<platform::ui::TextBase>("04CZLX_JiaGetext");
    // With the anchor on the left edge a longer number grows to the right and its start stays in
    // place.
    amount->setAnchorPoint({0, 0.5f});
    // The cast keeps decimals out of the label: a quantity of 60 shows as "*60". Without a row the
    // label is blank.
    UIUtil::reSetTextUISize(
        amount,
        row ? std::string("*").append(std::to_string(static_cast<std::int64_t>(row->getQuantity()))) : "");
    UIUtil::reSetTextUISize(price, row ? shopList::priceLabel(row->getUsd()) : "");
    seekWidgetByName("04CZLX_XianGouimage")->setVisible(false);
    // A row has a single badge value, so at most one of the two pictures shows, though both texts
    // are filled.
    const shopList::Badge badge = shopList::badgeOf(rechargeId_);
    seekWidgetByName("04CZLX_Song01image")->setVisible(badge == shopList::Badge::Popular);
    seekWidgetByName("04CZLX_Song02image")->setVisible(badge == shopList::Badge::BestValue);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZLX_Song01text"), kTextPopular);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZLX_Song02text"), kTextBestValue);
    regEvent("04CZLX_FuFeibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnBuy(); }));
    UIUtil::registButtonMusic(this, "04CZLX_FuFeibutton");
}

void ShopBuyMoneyItemUI::btnBuy() {
    auto* screen = dynamic_cast<ShopBuyMoneyUI*>(screen_.get());
    // The guard belongs to the screen, so a tap on one row also holds back the others. When the
    // screen can't be reached, the tap goes on unguarded.
    if (screen != nullptr && !screen->takeStoreTap()) {
        return;
    }
    if (g_connetNetStatus) {
        purchase(rechargeId_);
        return;
    }
    if (g_gi == nullptr || g_gi->dataMana == nullptr) {
        return;
    }
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(kShopLoginWaitUnits * g_LoadingOutTime, false, false, true);
    }
    // The row may be gone when the login completes: the purchase is made from the recharge id alone.
    const int id = rechargeId_;
    g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_GAMINGSHOP, [id] {
        // Hidden first, because purchase may return early and would then leave the overlay up
        // until its time runs out.
        waitingOverlay::hide();
        purchase(id);
    });
}

void ShopBuyMoneyItemUI::purchase(int rechargeId) {
    if (g_mdata_c_recharge == nullptr) {
        return;
    }
    const auto row = g_mdata_c_recharge->getById(rechargeId);
    const std::string productId(payProductCode(rechargeId));
    // Checked before gp_payorderId is written, so a refused row leaves the recorded order as it
    // was.
    if (!row || productId.empty()) {
        platform::logf(platform::LogLevel::Warning, "recharge: row {} has no store product", rechargeId);
        return;
    }
    // The store result reports the completed charge through this row class.
    native.services.logChargeSuccess = &ShopBuyMoneyItemUI::logSuccess;
    // The two numbers are joined as text, not added: role 1001 at second 1700000000 gives
    // "10011700000000".
    gp_payorderId = std::to_string(GAME_DATA_INFO.roleid_t.value) + std::to_string(deviceSeconds());
    const auto quantity = static_cast<std::int64_t>(row->getQuantity());
    const auto present = static_cast<std::int64_t>(row->getPresent());
    platform::logf(platform::LogLevel::Info, "charge request: order {} {} {} USD GP, {} leaves",
                   gp_payorderId, rechargeDescription(quantity, present, static_cast<int>(row->getItem())),
                   shortestPriceText(row->getUsd()), quantity + present);
    // Comes last, since the store's result needs both the callback and the order id in place.
    native.personalData.gotoGooglePlayPay(productId);
}
