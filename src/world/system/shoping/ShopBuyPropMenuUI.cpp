#include "world/system/shoping/ShopBuyPropMenuUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr int kTextListPrice = 127;
constexpr int kTextDiscount = 128;

}  // namespace

template <class T>
NodePtr<T> makeOffer(std::string_view layout, platform::Node* parent, std::int64_t propType) {
    NodePtr<T> offer = uiBase::create<T>(layout);
    offer->parUI_ = platform::WeakRef<platform::Node>(parent);
    offer->propType_ = propType;
    return offer;
}

NodePtr<ShopBuyPropMenuUI> ShopBuyPropMenuUI::create(platform::Node* parent, std::int64_t propType) {
    return makeOffer<ShopBuyPropMenuUI>(g_name_json_02_WaiBuDaoJu, parent, propType);
}

NodePtr<ShopAdvertisementUI> ShopAdvertisementUI::create(platform::Node* parent, std::int64_t propType) {
    return makeOffer<ShopAdvertisementUI>(g_name_json_02_YouHui, parent, propType);
}

void ShopBuyPropMenuUI::onEnter() {
    if (built_) {
        return;
    }
    built_ = true;
    openPanel(discounted() ? w("BeiJing01panel") : w("BeiJingpanel"));
    _buyItemId = 0;
    _payId = -1;
    listenReply("gsBuyItem_R", [this](const platform::Value& e) { BuyItem_CallBack(e); });
    // A purchase credited by a recharge notice closes the offer; the notice's own result shows it.
    listenReply("rankNotifyRecharge_R", [this](const platform::Value&) {
        order_.cancel();
        if (g_gi != nullptr && g_gi->uiUtil) {
            g_gi->uiUtil->removeLoadingUI();
        }
        close();
    });
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    buildView();
    onClick(w("GuanBibutton"), [this] { close(); });
    onClick(w("GouMaibutton"), [this] { buy(); });
    UIUtil::registBackKeyListener(this);
    platform::logf(platform::LogLevel::Info, "prop offer: item {} as pack {}", propType_, _buyItemId);
}

void ShopBuyPropMenuUI::buildView() {
    if (!discounted()) {
        platform::ui::Widget* frame = seekWidgetByName(w("BeiJing01image"));
        UIUtil::addOpenStarAnimate(frame, {0, 0.2f * frame->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
        UIUtil::setUiText(label(w("YuanJiatext")), kTextListPrice);
    } else {
        UIUtil::setUiText(label(w("Zhetext")), kTextDiscount);
    }
    platform::ui::TextBase* description = label(w("DaoJuShuoMingtext"));
    description->setFontSize(45);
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
    show(w("JiaGe00text"), true);
    show(w("JiaGe01text"), false);
    if (row) {
        const std::int64_t price = shopRules::leafPrice(row->getGold(), row->getDiscount());
        label(w("JiaGe00text"))->setString(std::to_string(price));
        if (discounted()) {
            label(w("ZheShutext"))->setString(std::to_string(shopRules::discountPercent(row->getDiscount())));
            label(w("ShuLianglabel"))->setString(shopRules::shortNumber(row->getGold()));
        } else {
            label(w("YuanJiaShutext"))->setString(shopRules::shortNumber(row->getGold()));
            UIUtil::reSetTextUISize(
                label(w("Zhetext")),
                std::to_string(shopRules::discountPercent(row->getDiscount())) + uiText(kTextDiscount));
            label(w("ShuLianglabel"))->setString("*" + shopRules::shortNumber(row->getCount1()));
        }
    } else {
        platform::logf(platform::LogLevel::Error, "prop offer: no pack for item {}", propType_);
        seekWidgetByName(w("GouMaibutton"))->setEnabled(false);
    }
    getRoot()->getTimeline()->play(w("WaiBuGouMai_Animation"), true);
    if (!discounted()) {
        platform::ui::Widget* panel = seekWidgetByName(w("BeiJingpanel"));
        auto shine = platform::Armature::create("Common_UI2_Animation");
        shine->setScale(0.72f);
        shine->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
        shine->getAnimation()->play("UI_ShineStar_Animation");
        panel->addChild(shine, -1);
    }
}

void ShopBuyPropMenuUI::buy() {
    const auto price = shopRules::rowPrice(_buyItemId);
    if (!price) {
        return;
    }
    if (GAME_DATA_INFO.money_t.value < *price) {
        openRechargeScreen(this);
        return;
    }
    order_.begin("pack " + std::to_string(_buyItemId), "gsBuyItem",
                 platform::Value::record({{"id", _buyItemId}}));
}

void ShopBuyPropMenuUI::BuyItem_CallBack(const platform::Value& event) {
    if (closing() || !order_.settle()) {
        return;
    }
    result_ = replyCode(event) == 0;
    if (result_) {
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
        showShopBuyResult(uiRunningScene(), {result_, false, false, {}});
    }
}

void ShopBuyPropMenuUI::leave() {
    order_.cancel();
}
