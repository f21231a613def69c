/*
 * Offers one prop outside the battle, for leaves or for real money, in two layouts that share this
 * code and are told apart by discounted() and w(). Leaf purchases go through order_ and the
 * gsBuyItem reply. Real-money ones go from payRealMoney, by way of a reconnect or login where
 * needed, to payStep for the channel SDK or to orderIdStep, which fetches an order id before
 * paying. The pay result returns through the relay. The offer may close while a dialog, a login or
 * a payment is under way, so the later steps hold weak handles and check closing().
 */
#include "world/system/shoping/ShopBuyPropMenuUI.h"

#include <algorithm>

#include "charge.pb.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"

namespace {

constexpr int kTextListPrice = 127;
constexpr int kTextDiscount = 128;

}  // namespace

// Builds either kind of offer, which differ here only in type and layout. The fields must be set
// before onEnter, because the view is built from them.
template <class T>
NodePtr<T> makeOffer(std::string_view layout, platform::Node* parent, std::int64_t propType,
                     bool isShowFaildBuy) {
    NodePtr<T> offer = uiBase::create<T>(layout);
    offer->parUI_ = platform::WeakRef<platform::Node>(parent);
    offer->propType_ = propType;
    // Only the props with a recharge row have a real-money pack.
    offer->_isShowFaildBuy = isShowFaildBuy && shopRules::offerRechargeRow(propType) > 0;
    // Made after the offer, since the relay holds a weak handle to it and must not keep a closed
    // offer alive.
    offer->relay_ = std::make_shared<ShopBuyPropMenuUI::PayRelay>();
    offer->relay_->offer = platform::WeakRef<platform::Node>(offer.get());
    return offer;
}

NodePtr<ShopBuyPropMenuUI> ShopBuyPropMenuUI::create(platform::Node* parent, std::int64_t propType,
                                                     bool isShowFaildBuy) {
    return makeOffer<ShopBuyPropMenuUI>(g_name_json_02_WaiBuDaoJu, parent, propType, isShowFaildBuy);
}

NodePtr<ShopAdvertisementUI> ShopAdvertisementUI::create(platform::Node* parent, std::int64_t propType,
                                                         bool isShowFaildBuy) {
    return makeOffer<ShopAdvertisementUI>(g_name_json_02_YouHui, parent, propType, isShowFaildBuy);
}

void ShopBuyPropMenuUI::PayRelay::rechargeQv_CallBack(int resultCode) {
    // A result that comes after the offer is gone finds no target and is dropped.
    if (auto* open = dynamic_cast<ShopBuyPropMenuUI*>(offer.get())) {
        open->rechargeQv_CallBack(resultCode);
    }
}

void ShopBuyPropMenuUI::onEnter() {
    // A second entry must not add the listeners, the view and the shine again.
    if (built_) {
        return;
    }
    built_ = true;
    openPanel(discounted() ? w("BeiJing01panel") : w("BeiJingpanel"));
    _buyItemId = 0;
    _payId = -1;
    listenReply("gsBuyItem_R", [this](const platform::Value& e) { BuyItem_CallBack(e); });
    listenReply("chargeGetOrderId_R", [this](const platform::Value& e) { orderIdReply(e); });
    // A purchase credited by a recharge notice closes the offer; the notice's own result shows it.
    listenReply("rankNotifyRecharge_R", [this](const platform::Value&) {
        order_.cancel();
        waitingOverlay::hide();
        close();
    });
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    // Has to run before a purchase can start: it finds _buyItemId and _payId, which buy and
    // payRealMoney work with.
    buildView();
    onClick(w("GuanBibutton"), [this] { close(); });
    onClick(w("GouMaibutton"), [this] { buy(); });
    UIUtil::registBackKeyListener(this);
    platform::logf(platform::LogLevel::Info, "prop offer: item {} as pack {}", propType_, _buyItemId);
}

// The leaf view is always filled first. For a real-money offer buildRealMoneyView then hides or
// overwrites parts of it, so that call has to stay after the price and count labels.
void ShopBuyPropMenuUI::buildView() {
    if (!discounted()) {
        platform::ui::Widget* frame = seekWidgetByName(w("BeiJing01image"));
        UIUtil::addOpenStarAnimate(frame, {0, 0.2f * frame->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
        UIUtil::setUiText(label(w("YuanJiatext")), kTextListPrice);
    } else {
        // In the discounted layout this label holds only the word, and the number has a label of
        // its own. The other layout joins number and word in the same label further down.
        UIUtil::setUiText(label(w("Zhetext")), kTextDiscount);
    }
    platform::ui::TextBase* description = label(w("DaoJuShuoMingtext"));
    description->setFontSize(45);
    // The same prop maps to different purchase rows in the two layouts, hence the flag.
    _buyItemId = shopRules::offerPackRow(propType_, discounted());
    _payId = shopRules::offerRechargeRow(propType_);
    const std::string picture = shopRules::offerPicture(propType_);
    const auto row = g_mdata_c_purchase != nullptr ? g_mdata_c_purchase->getById(_buyItemId) : std::nullopt;
    if (row) {
        UIUtil::reSetTextUISize(description, purchaseText(static_cast<int>(row->getTextid())));
    }
    const std::string pictureWidget = discounted() ? w("DaoJu03panel") : w("DaoJupanel");
    if (auto* panel = dynamic_cast<platform::ui::Layout*>(seekWidgetByName(pictureWidget));
        panel && !picture.empty()) {
        panel->setBackGroundImage(picture);
    }
    // The two price labels exclude each other: 00 is the price in leaves, 01 the one in real
    // money. buildRealMoneyView turns both round.
    show(w("JiaGe00text"), true);
    show(w("JiaGe01text"), false);
    if (row) {
        const std::int64_t price = shopRules::leafPrice(row->getGold(), row->getDiscount());
        label(w("JiaGe00text"))->setString(std::to_string(price));
        if (discounted()) {
            label(w("ZheShutext"))->setString(std::to_string(shopRules::discountPercent(row->getDiscount())));
            // One label name serves two purposes: here it holds the list price, in the other
            // layout the count after a "*".
            label(w("ShuLianglabel"))->setString(shopRules::shortNumber(row->getGold()));
        } else {
            label(w("YuanJiaShutext"))->setString(shopRules::shortNumber(row->getGold()));
            UIUtil::reSetTextUISize(
                label(w("Zhetext")),
                std::to_string(shopRules::discountPercent(row->getDiscount())) + uiText(kTextDiscount));
            label(w("ShuLianglabel"))
                ->setString(std::string("*").append(shopRules::shortNumber(row->getCount1())));
        }
    } else {
        platform::logf(platform::LogLevel::Error, "prop offer: no pack for item {}", propType_);
        // Without a row there is no price to charge, so the button is switched off.
        seekWidgetByName(w("GouMaibutton"))->setEnabled(false);
    }
    if (_isShowFaildBuy) {
        buildRealMoneyView();
    }
    getRoot()->getTimeline()->play(w("WaiBuGouMai_Animation"), true);
    if (!discounted()) {
        platform::ui::Widget* panel = seekWidgetByName(w("BeiJingpanel"));
        auto shine = platform::Armature::create("Common_UI2_Animation");
        shine->setScale(0.72f);
        shine->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
        shine->getAnimation()->play("UI_ShineStar_Animation");
        // The negative order puts the shine behind the panel's other content.
        panel->addChild(shine, -1);
    }
}

// Turns the filled leaf view into a real-money one: list price, discount and leaf price disappear,
// and the recharge row's price and quantity take their place.
void ShopBuyPropMenuUI::buildRealMoneyView() {
    const auto row = g_mdata_c_recharge != nullptr ? g_mdata_c_recharge->getById(_payId) : std::nullopt;
    // The names are given without what w() adds, and each list fits the widgets of its own layout.
    const std::vector<const char*> hidden =
        discounted()
            ? std::vector<const char*>{"BeiJing03panel", "Zhetext",      "DaZheTiaoimage",
                                       "JinBi00image",   "JinBi01image", "JiaGe00text"}
            : std::vector<const char*>{"YuanJiatext",    "YuanJiaShutext", "ZheXianimage", "JinBi01image",
                                       "DaZheTiaoimage", "Zhetext",        "JinBi00image", "JiaGe00text"};
    for (const char* name : hidden) {
        show(w(name), false);
    }
    // The discounted layout has a separate panel for real money. Its picture must be set here,
    // because buildView filled only the panel that has just been hidden.
    if (discounted()) {
        show(w("BeiJing02panel"), true);
        if (auto* panel = dynamic_cast<platform::ui::Layout*>(seekWidgetByName(w("DaoJupanel")))) {
            panel->setBackGroundImage(shopRules::offerPicture(propType_));
        }
    }
    show(w("JiaGe01text"), true);
    // With no recharge row there is nothing to pay for, so the button is switched off and the
    // labels are left alone.
    if (!row) {
        platform::logf(platform::LogLevel::Error, "prop offer: no recharge row {}", _payId);
        seekWidgetByName(w("GouMaibutton"))->setEnabled(false);
        return;
    }
    // Text 15 is put in front of the amount, with no space added between them.
    label(w("JiaGe01text"))
        ->setString(std::string(descriptionText.getTextById(15)) + shopRules::shortNumber(row->getUsd()));
    label(w("ShuLianglabel"))->setString(std::string("*").append(shopRules::shortNumber(row->getQuantity())));
}

void ShopBuyPropMenuUI::buy() {
    // The way of paying is fixed when the offer is created; a real-money offer doesn't look at the
    // leaf balance.
    if (_isShowFaildBuy) {
        payRealMoney();
        return;
    }
    const auto price = shopRules::rowPrice(_buyItemId);
    if (!price) {
        return;
    }
    // A balance equal to the price is enough. When short, the recharge screen opens over the
    // offer, which stays open, and no order begins.
    if (GAME_DATA_INFO.money_t.value < *price) {
        openRechargeScreen(this, false);
        return;
    }
    order_.begin("pack " + std::to_string(_buyItemId), "gsBuyItem",
                 platform::Value::record({{"id", _buyItemId}}));
}

void ShopBuyPropMenuUI::BuyItem_CallBack(const platform::Value& event) {
    // Replies to purchases from other screens arrive here too; without a waiting order in this
    // offer they are ignored.
    if (closing() || !order_.settle()) {
        return;
    }
    // Unlike the in-battle pop-up, the offer closes on refusal as well as on success, and the
    // follow-up shows which it was.
    result_ = readReply(event).code == 0;
    if (result_) {
        // A missing row costs only the purchase report; the achievement is counted all the same.
        if (const auto row =
                g_mdata_c_purchase != nullptr ? g_mdata_c_purchase->getById(_buyItemId) : std::nullopt) {
            shopRules::reportPurchase("道具－id:" + std::to_string(_buyItemId),
                                      static_cast<std::int64_t>(row->getGold()), false);
        }
        AchieveLogic::updateAchieveById(kAchievePurchases, 1);
    }
    close(kResult);
}

void ShopBuyPropMenuUI::runFollowUp(int followUp) {
    if (followUp == kResult) {
        // Shown on the running scene, because the offer itself is closing and can't carry it.
        showShopBuyResult(uiRunningScene(), {result_, false, false, {}});
    }
}

void ShopBuyPropMenuUI::leave() {
    // Both waits end here, for the leaf order and for the order id, so a late reply of either kind
    // finds nothing to continue.
    order_.cancel();
    orderIdWaiting_ = false;
}

namespace {

// A continuation of the login road that reaches the offer only while it is open.
std::function<void()> onOffer(platform::Node* node, void (*step)(ShopBuyPropMenuUI&)) {
    platform::WeakRef<platform::Node> weak(node);
    // The step is a plain function pointer, so it can't capture a stale offer; it gets the live
    // one as its argument when the login has finished.
    return [weak, step] {
        if (auto* offer = dynamic_cast<ShopBuyPropMenuUI*>(weak.get());
            offer != nullptr && !offer->closing()) {
            step(*offer);
        }
    };
}

void showLoading(double outTime, bool silent) {
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(outTime, false, false, silent);
    }
}

}  // namespace

// Tells whether the recharge in pay_ID is on the player's charge list, so payRealMoney must have
// set pay_ID before. An entry counts only with a number above 0: for pay_ID 7, an entry 7 with 0
// is not bought and one with 1 is. If it is bought, the result appears on the offer, which stays
// open.
bool ShopBuyPropMenuUI::boughtAlready() {
    const auto& bought = GAME_DATA_INFO.chargelist_t.value;
    const bool once = std::any_of(bought.begin(), bought.end(), [](const auto& entry) {
        return entry.chargeid == pay_ID && entry.chargenum > 0;
    });
    if (once) {
        platform::logf(platform::LogLevel::Info, "prop offer: recharge {} is bought already", pay_ID);
        showShopBuyResult(node(), {false, false, true, {}});
    }
    return once;
}

// Chooses the road by pay type and login type. The channel SDK needs its own login type; the other
// pay types turn away three login types until the player confirms a login. With a fitting login,
// payment goes on at once while the link is up, else after a reconnect.
void ShopBuyPropMenuUI::payRealMoney() {
    const auto row = g_mdata_c_recharge != nullptr ? g_mdata_c_recharge->getById(_payId) : std::nullopt;
    if (!row || g_gi == nullptr) {
        return;
    }
    // Set before a login starts, because boughtAlready reads it in the login's continuation.
    pay_ID = _payId;
    const int payType = RechargeCenter::instance().getPayType(row->getUsd());
    LoginDataManager* road = g_gi->dataMana.get();
    const auto& types = g_LoginDemoType;
    platform::logf(platform::LogLevel::Info, "prop offer: recharge {} on pay type {}", _payId, payType);
    if (payType == RechargeCenter::kChannelSdk) {
        if (g_LDType == types.LOGIN_Qv) {
            if (g_connetNetStatus) {
                payStep();
            } else if (road != nullptr) {
                showLoading(g_LoadingOutTime, false);
                road->reConServer(g_LoginChannel.LOGINC_GAMING,
                                  onOffer(node(), [](ShopBuyPropMenuUI& o) { o.payStep(); }));
            }
            return;
        }
        // The dialog may outlast the offer, so its answer holds a weak handle.
        platform::WeakRef<platform::Node> weak(node());
        g_gi->errorParser->parse(
            ERROE_SERVER_CODE.ERR_ISLOGIN_Qv, std::function<void(bool)>([weak](bool confirmed) {
                auto* offer = dynamic_cast<ShopBuyPropMenuUI*>(weak.get());
                // Everything is checked again, since time passes before the player answers. A
                // refusal ends here with nothing started.
                if (!confirmed || offer == nullptr || g_gi == nullptr || !g_gi->dataMana) {
                    return;
                }
                // The login may fail without a word: the overlay runs out silently.
                showLoading(12 * g_LoadingOutTime, true);
                g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_GAMINGSHOP,
                                             onOffer(offer->node(), [](ShopBuyPropMenuUI& o) {
                                                 // Checked after the login and before paying, so a
                                                 // recharge already on the charge list isn't paid for
                                                 // a second time.
                                                 if (!o.boughtAlready()) {
                                                     o.payStep();
                                                 }
                                             }));
            }));
        return;
    }
    // These login types first need the player's consent and a shop login; only then is an order id
    // asked for.
    if (g_LDType == types.LOGIN_DJ || g_LDType == types.LOGIN_DJ_Qv || g_LDType == types.LOGIN_DJ_Y) {
        platform::WeakRef<platform::Node> weak(node());
        g_gi->errorParser->parse(
            ERROE_SERVER_CODE.ERR_IS_SINGLE_MODE, std::function<void(bool)>([weak](bool confirmed) {
                auto* offer = dynamic_cast<ShopBuyPropMenuUI*>(weak.get());
                if (!confirmed || offer == nullptr || g_gi == nullptr || !g_gi->dataMana) {
                    return;
                }
                g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_GAMINGSHOP,
                                             onOffer(offer->node(), [](ShopBuyPropMenuUI& o) {
                                                 if (!o.boughtAlready()) {
                                                     o.orderIdStep();
                                                 }
                                             }));
            }));
        return;
    }
    if (g_connetNetStatus) {
        // The order id comes from the game server, so this step needs the link up.
        orderIdStep();
    } else if (road != nullptr) {
        showLoading(g_LoadingOutTime, false);
        road->reConServer(g_LoginChannel.LOGINC_GAMING,
                          onOffer(node(), [](ShopBuyPropMenuUI& o) { o.orderIdStep(); }));
    }
}

void ShopBuyPropMenuUI::payStep() {
    // RechargeCenter is shared by the whole program, so a payment started elsewhere holds this one
    // back too.
    if (RechargeCenter::instance().duringPay()) {
        platform::logLine(platform::LogLevel::Info, "prop offer: a payment is under way; the tap is ignored");
        return;
    }
    // Put up before pay: a result that came at once would hide it, while an overlay added
    // afterwards would stay. With a g_LoadingOutTime of 10 it lasts 30.
    showLoading(3 * g_LoadingOutTime, true);
    RechargeCenter::instance().pay(_payId, relay_);
}

void ShopBuyPropMenuUI::orderIdStep() {
    const auto row = g_mdata_c_recharge != nullptr ? g_mdata_c_recharge->getById(_payId) : std::nullopt;
    // orderIdWaiting_ covers the gap that duringPay() can't: while the order id is on its way no
    // payment has started yet, and a second tap would ask for another id.
    if (!row || g_gi == nullptr || orderIdWaiting_ || RechargeCenter::instance().duringPay()) {
        platform::logLine(platform::LogLevel::Info, "prop offer: a payment is under way; the tap is ignored");
        return;
    }
    const int payType = RechargeCenter::instance().getPayType(row->getUsd());
    const auto& phone = native.personalData;
    showLoading(g_LoadingOutTime, true);
    // Set before the request, as orderIdReply drops a reply while nothing is waited for.
    orderIdWaiting_ = true;
    // Details that the phone doesn't give are sent as empty text and don't stop the purchase. The
    // row id travels as text too: 7 becomes "7".
    g_gi->sendRequest(
        "chargeGetOrderId",
        platform::Value::record(
            {{"channel", RechargeCenter::getPayChannelName(payType).value_or("")},
             {"goodsid", std::to_string(_payId)},
             {"chargeprice", shortestPriceText(row->getUsd())},
             {"uuid", phone.getUuid()},
             {"macaddr", phone.getDeviceMacAddr().value_or("")},
             {"ipaddr", phone.getDeviceIp().value_or("")},
             {"appversion", native.getVersionName().value_or("")},
             {"equipment", phone.getDeviceBrand().value_or("") + phone.getDeviceModel().value_or("")}}));
}

void ShopBuyPropMenuUI::orderIdReply(const platform::Value& event) {
    if (!orderIdWaiting_ || closing()) {
        return;
    }
    // Cleared first, so a repeated reply can't start a second payment.
    orderIdWaiting_ = false;
    if (readReply(event).code != 0) {
        // The refusal is passed on as a pay result, so the overlay, the result pop-up and the
        // close are handled in one place.
        rechargeQv_CallBack(2);
        return;
    }
    const auto* reply = readReply(event).as<PbCharge::GetOrderIdRsp>();
    // The short overlay of the order id request is taken down here, and one lasting twelve times
    // as long covers the payment.
    waitingOverlay::hide();
    // The carrier answers or the recharge notice ends the wait; a payment that never ends still frees the
    // screen after a while.
    showLoading(12 * g_LoadingOutTime, true);
    // Without a readable reply the payment still starts, but with no order id.
    RechargeCenter::instance().pay(
        _payId, relay_, reply != nullptr ? std::optional<std::string>(reply->orderid()) : std::nullopt);
    pay_ID = _payId;
}

// The end of the real-money road, reached from the relay or from a refused order id.
void ShopBuyPropMenuUI::rechargeQv_CallBack(int resultCode) {
    // Once a recharge notice has closed the offer, a later pay result is dropped, so this offer
    // adds no second result.
    if (closing()) {
        return;
    }
    waitingOverlay::hide();
    // Just one code counts as paid; any other shows as a failed purchase.
    const bool paid = resultCode == ERROE_DorvikSDK_CODE.DorvikSDK_ERRORCOD_SUCCESS;
    if (paid) {
        RechargeCenter::instance().logSuccess();
    }
    // The result goes to the parent, because the offer closes next. That close brings no kResult,
    // so runFollowUp doesn't show another.
    showShopBuyResult(parUI_.get(), {paid, false, true, {}});
    close();
}
