/*
 * Shows one gift pack of the recharge screen and buys it with leaves. The index given at creation
 * selects the pack's row, its pictures and its text when the item enters; the price worked out
 * then is the one the button later checks and passes on. A tap leads to the top-up tab when leaves
 * are short, to the request when the game is connected, and otherwise to a reconnect or login that
 * carries the purchase along as a callback.
 */
#include "world/system/shoping/ShopBuyGiftItimUI.h"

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
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopListRules.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextListPrice = 127;
// Titles of the three packs in the interface-text table: 202, 203, 204.
constexpr int kTextFirstTitle = 202;
// The order matters: entry i goes with text 202 + i and with pack index i + 1. Widget names are
// made by adding "image" or "text" to an entry.
constexpr const char* kTitles[] = {"04CZLB_ChangWan", "04CZLB_ChuangGuan", "04CZLB_HaoHua"};

// Sends the purchase of the pack: the screen records it first, so that its reply is told apart.
void sendPurchase(const platform::WeakRef<platform::Node>& screenNode, int packId, std::int64_t price) {
    if (g_gi == nullptr) {
        return;
    }
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    // The screen may have closed while a connection was being made; the cast then gives null, and
    // the request goes out without being recorded there.
    if (auto* screen = dynamic_cast<ShopBuyMoneyUI*>(screenNode.get())) {
        screen->udpateShopDataInfo(packId, price);
    }
    platform::logf(platform::LogLevel::Info, "recharge screen: buying gift pack {} for {} leaves", packId,
                   price);
    g_gi->sendRequest("gsBuyItem", platform::Value::record({{"id", packId}}));
}

}  // namespace

NodePtr<ShopBuyGiftItemUI> ShopBuyGiftItemUI::create(ShopBuyMoneyUI* screen, int index) {
    auto ui = uiBase::create<ShopBuyGiftItemUI>(g_name_json_04_ChongZhiLiBao);
    ui->screen_ = screen != nullptr ? screen->node() : nullptr;
    // The index counts from 1 and must be set before onEnter, which builds widget names and the
    // pack id from it.
    ui->index_ = index;
    ui->node()->setContentSize(ui->getRoot()->getContentSize());
    return ui;
}

int ShopBuyGiftItemUI::packId() const {
    return shopList::kGiftPackBase + index_;
}

void ShopBuyGiftItemUI::onEnter() {
    std::optional<mdata::c_purchase> pack;
    if (g_mdata_c_purchase != nullptr) {
        pack = g_mdata_c_purchase->getById(packId());
    }
    const double gold = pack ? pack->getGold() : 0;
    // Kept in the member so that the price shown, the price compared with the player's leaves and
    // the price recorded by the screen are one value. Without a row both prices show 0.
    price_ = pack ? shopList::giftPrice(gold, pack->getDiscount()) : 0;
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("04CZLB_JiaGe02text"),
                            std::to_string(static_cast<std::int64_t>(gold)));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("04CZLB_JiaGe01text"),
                            std::to_string(price_));
    for (int i = 0; i < shopList::kGiftPackCount; ++i) {
        const std::string title = kTitles[i];
        // With index 2, only i = 1 matches, so the second title and the second ball picture show
        // and the others are hidden.
        seekWidgetByName(title + "image")->setVisible(i + 1 == index_);
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(title + "text"), kTextFirstTitle + i);
        seekWidgetByName("04CZLB_DaoJuQiu0" + std::to_string(i + 1) + "image")->setVisible(i + 1 == index_);
    }
    // Hiding must come before showing: for index 1 both lines name the same picture, and the
    // reverse order would leave it hidden.
    seekWidgetByName("04CZLB_LiBao01image")->setVisible(false);
    seekWidgetByName("04CZLB_LiBao0" + std::to_string(index_) + "image")->setVisible(true);
    std::string text;
    if (pack && g_mdata_c_purchasetext != nullptr) {
        if (auto row = g_mdata_c_purchasetext->getById(pack->getTextid())) {
            text = row->getText();
        }
    }
    seekWidgetByName<platform::ui::TextBase>("04CZLB_WenZiTiShitext")->setString(text);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZLB_WenZitext"), kTextListPrice);
    regEvent("04CZLB_FuFeibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnBuy(); }));
    UIUtil::registButtonMusic(this, "04CZLB_FuFeibutton");
}

void ShopBuyGiftItemUI::btnBuy() {
    // A purchase already waits for its reply: a second tap sends nothing.
    if (g_connetNet_sendStatus) {
        return;
    }
    auto* screen = dynamic_cast<ShopBuyMoneyUI*>(screen_.get());
    // Having exactly the price is enough: at a price of 60, 60 leaves go on to the purchase and 59
    // switch the screen to top-up.
    if (GAME_DATA_INFO.money_t.value < price_) {
        if (screen != nullptr) {
            screen->udpateShopType(ShopBuyMoneyUI::TOP_UP);
        }
        return;
    }
    // Copies for the callback below, which may run after this item is gone; it therefore captures
    // these values and a weak reference instead of this.
    const platform::WeakRef<platform::Node> screenNode = screen_;
    const int id = packId();
    const std::int64_t price = price_;
    if (g_connetNetStatus) {
        sendPurchase(screenNode, id, price);
        return;
    }
    if (g_gi == nullptr || g_gi->dataMana == nullptr) {
        return;
    }
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    // The purchase is handed to the reconnect or the login as a step to run, since no request can
    // go out before there is a connection.
    auto step = [screenNode, id, price] { sendPurchase(screenNode, id, price); };
    if (g_GameModel_Type == g_GameModelType_t.GameServer_Model) {
        g_gi->dataMana->reConServer(g_LoginChannel.LOGINC_GAMING, step);
    } else if (g_GameModel_Type == g_GameModelType_t.GameSingle_Model) {
        g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_GAMING, step);
    }
}
