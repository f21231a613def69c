/*
 * Sells one prop during a battle in three bundles, which are three consecutive rows of the
 * purchase table. Opening announces the pause, fills the bundles and listens for the purchase
 * reply. A tap checks the leaves and starts order_; the reply counts only if that order is still
 * waiting. Success closes the pop-up with kResult, whose follow-up shows the result on the HUD,
 * while a refusal leaves it open. Leaving cancels the order and announces the resume, with paused_
 * pairing the two announcements.
 */
#include "world/system/shoping/ShopBuyPropGameUI.h"

#include <fmt/format.h>

#include <string>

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
#include "world/protocol/ProtocolMessage.h"
#include "world/system/GameEvents.h"
#include "world/system/PropLedger.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr int kTextListPrice = 127;
constexpr int kTextDiscount = 128;

// A widget that is no Layout, or an empty picture name, is passed over, and the panel keeps what
// the layout file gave it.
void setPicture(platform::ui::Widget* panel, const std::string& picture) {
    if (auto* layout = dynamic_cast<platform::ui::Layout*>(panel); layout != nullptr && !picture.empty()) {
        layout->setBackGroundImage(picture);
    }
}

}  // namespace

NodePtr<ShopBuyPropGameUI> ShopBuyPropGameUI::create(platform::Node* hud, const PropInfo& prop) {
    NodePtr<ShopBuyPropGameUI> popup = uiBase::create<ShopBuyPropGameUI>(g_name_json_02_DaoJuGouMai);
    popup->parUI_ = platform::WeakRef<platform::Node>(hud);
    popup->propType_ = prop.propType;
    return popup;
}

void ShopBuyPropGameUI::onEnter() {
    // Entering again must not build twice: it would announce a second pause and add another
    // listener and another shine.
    if (built_) {
        return;
    }
    built_ = true;
    gameEvents::announce(g_name_event_scene_pause);
    paused_ = true;
    openPanel("02DJGM_GouMaiBeiJingpanel");
    listenReply("gsBuyItem_R", [this](const platform::Value& e) { BuyItem_CallBack(e); });
    // The bundle buttons do nothing while this flag is set, so one left over from an earlier
    // request would block them.
    g_connetNet_sendStatus = false;
    // Loaded before Armature::create below, which asks for the animation by name.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));

    platform::ui::Widget* frame = seekWidgetByName("02DJGM_GouMaiBeiJing01image");
    UIUtil::addOpenStarAnimate(frame, {0, 0.2f * frame->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
    const std::string picture = shopRules::offerPicture(propType_);
    setPicture(seekWidgetByName("02DJGM_DaoJuQiupanel"), picture);
    // The first of the three rows: with 10 here, the buttons sell rows 10, 11 and 12. The
    // description is taken from this row and stands for all three.
    _buyItemId = shopRules::battleBundleRow(propType_);
    const auto base = g_mdata_c_purchase != nullptr ? g_mdata_c_purchase->getById(_buyItemId) : std::nullopt;
    if (base) {
        UIUtil::reSetTextUISize(label("02DJGM_DaoJuMiaoShutext"),
                                purchaseText(static_cast<int>(base->getTextid())));
    }
    for (int k = 0; k < 3; ++k) {
        // The layout numbers its widgets in two ways. Pictures, counts and buttons run from 0 (k),
        // prices and discounts from 1 (n), so the first bundle joins panel 00 with price text 01.
        const int n = k + 1;
        UIUtil::setUiText(label(fmt::format("02DJGM_YuanJia{:02d}text", n)), kTextListPrice);
        setPicture(seekWidgetByName(fmt::format("02DJGM_DaoJu0{}panel", k)), picture);
        const auto row =
            g_mdata_c_purchase != nullptr ? g_mdata_c_purchase->getById(_buyItemId + k) : std::nullopt;
        // A missing row costs only its own bundle: its button gets no handler and the loop goes on
        // with the next.
        if (!row) {
            platform::logf(platform::LogLevel::Error, "prop purchase: row {} is missing", _buyItemId + k);
            continue;
        }
        label(fmt::format("02DJGM_ShuLiang0{}label", k))
            ->setString(std::string("*").append(shopRules::shortNumber(row->getCount1())));
        label(fmt::format("02DJGM_YuanJiaShu0{}text", n))->setString(shopRules::shortNumber(row->getGold()));
        // The table holds the discount as a fraction: 0.8 is shown as 80, followed by the discount
        // text.
        UIUtil::reSetTextUISize(label(fmt::format("02DJGM_Zhe0{}text", n)),
                                shopRules::shortNumber(row->getDiscount() * 100) + uiText(kTextDiscount));
        label(fmt::format("02DJGM_JiaGe0{}text", n))
            ->setString(std::to_string(shopRules::leafPrice(row->getGold(), row->getDiscount())));
        onClick(
            fmt::format("02DJGM_GouMai0{}button", k),
            [this, k] {
                if (!g_connetNet_sendStatus) {
                    // Remembered for the reply, whose handler works out the bought row from it.
                    btnId_ = k;
                    sendServer(k);
                }
            },
            false);
    }
    getRoot()->getTimeline()->play("02DJGM_GouMaiDaoJu_Animation", true);
    platform::ui::Widget* panel = seekWidgetByName("02DJGM_GouMaiBeiJingpanel");
    auto shine = platform::Armature::create("Common_UI2_Animation");
    shine->setScale(0.72f);
    shine->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
    shine->getAnimation()->play("UI_ShineStar_Animation");
    panel->addChild(shine, 2);
    onClick("02DJGM_GuanBibutton", [this] { close(); });
    UIUtil::registBackKeyListener(this);
    platform::logf(platform::LogLevel::Info, "prop purchase: prop {}, rows {} to {}; the battle waits",
                   propType_, _buyItemId, _buyItemId + 2);
}

// Nothing is sent for a row without a price.
void ShopBuyPropGameUI::sendServer(int index) {
    const int row = _buyItemId + index;
    const auto price = shopRules::rowPrice(row);
    if (!price) {
        return;
    }
    // An exact balance is enough: 100 leaves buy a price of 100. When short, the recharge screen
    // opens over this pop-up, which stays open, so the battle keeps waiting.
    if (GAME_DATA_INFO.money_t.value < *price) {
        openRechargeScreen(this, false);
        return;
    }
    order_.begin("prop row " + std::to_string(row), "gsBuyItem", platform::Value::record({{"id", row}}), [] {
        // The uses no report has carried yet; they stay counted until the item list answers.
        const platform::Value items = propLedger::takeUnreported();
        // With no unreported uses there is nothing to tell, and no request goes out.
        if (items.size() != 0 && g_gi != nullptr) {
            g_gi->sendRequest(
                "gsDeleteItem",
                platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                         {"itemlist", platform::Value::record({{"items", items}})}}));
        }
    });
}

void ShopBuyPropGameUI::BuyItem_CallBack(const platform::Value& event) {
    // Other screens buy through the same message, so a reply without a waiting order here is not
    // for this pop-up.
    if (closing() || !order_.settle()) {
        return;
    }
    if (readReply(event).code != 0) {
        // The pop-up stays for another try.
        platform::logf(platform::LogLevel::Info, "prop purchase: refused ({})", readReply(event).code);
        return;
    }
    // The same sum as in sendServer: first row 10 and button 2 give row 12.
    const int row = _buyItemId + btnId_;
    if (g_mdata_c_purchase != nullptr) {
        if (const auto r = g_mdata_c_purchase->getById(row)) {
            shopRules::reportPurchase("道具－id:" + std::to_string(row),
                                      static_cast<std::int64_t>(r->getGold()), false);
        }
    }
    AchieveLogic::updateAchieveById(kAchievePurchases, 1);
    // Set before close, because the follow-up reads it.
    result_ = true;
    close(kResult);
}

// A plain close, such as the close button's, brings no kResult and so shows no result.
void ShopBuyPropGameUI::runFollowUp(int followUp) {
    if (followUp == kResult) {
        showShopBuyResult(parUI_.get(), {result_, false, false, {}});
    }
}

void ShopBuyPropGameUI::leave() {
    order_.cancel();
    // Tested and cleared, so the resume is announced once, and only after a pause was.
    if (paused_) {
        paused_ = false;
        gameEvents::announce(g_name_event_scene_resume);
        platform::logLine(platform::LogLevel::Info, "prop purchase: closed; the battle goes on");
    }
}
