/*
 * Runs the recharge screen, where one list widget shows either the real-money rows or the gift
 * packs, as shopType_ says. Entering resets that choice and the recorded gift, hooks the listeners
 * and fills the labels and the list. A gift purchase has to be recorded through udpateShopDataInfo
 * before its reply comes, because onGiftReply drops replies while none is recorded. Real-money
 * outcomes arrive by other roads: the recharge notice, the pay result passed on by the relay, or
 * buyFaild. Leaving releases the listeners and, when the map opened the screen, tells the map.
 */
#include "world/system/shoping/ShopBuyMoneyUI.h"

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenListen.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/shoping/ShopBuyGiftItimUI.h"
#include "world/system/shoping/ShopBuyMoneyItemUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"
#include "world/system/shoping/ShopListRules.h"
#include "world/system/shoping/ShopVideoAdItemUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"

namespace {

constexpr int kTextTopUp = 142;
constexpr int kTextGifts = 141;
constexpr int kTextHint = 143;
// Achievement 20 counts the purchases made with leaves.
constexpr int kPurchaseAchievement = 20;

// Adds a result pop-up with the drop-in entrance to `parent`, when it still lives.
void showResult(platform::Node* parent, bool result, bool isPayResult) {
    // The callers pass a weak handle's target or their own node, so null here means that the
    // opener is gone and nobody is left to show the result to.
    if (parent == nullptr) {
        return;
    }
    auto popup = ShopBuyResultUI::create(result, false, isPayResult);
    parent->addChild(popup);
    UIUtil::runScaleInAction(popup.get());
}

}  // namespace

// The opener is held weakly: it may go away before a gift reply or the close needs it, and both
// uses cope with that.
NodePtr<ShopBuyMoneyUI> ShopBuyMoneyUI::create(uiBase* parent, bool isStageSence, bool isTouchOpen) {
    auto ui = uiBase::create<ShopBuyMoneyUI>(g_name_json_04_ChongZhi);
    ui->parUI_ = parent != nullptr ? parent->node() : nullptr;
    ui->isStageSence_ = isStageSence;
    ui->isTouchOpen_ = isTouchOpen;
    return ui;
}

void ShopBuyMoneyUI::listenNet(std::string_view key, std::function<void(const platform::Value&)> handler) {
    screenListen::onReply(*this, key, std::move(handler));
}

void ShopBuyMoneyUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // The event redraws the tab now shown, so it doesn't throw the player back to the top-up list.
    screenListen::onEvent(*this, g_name_event_ui_Qvadgv_showstatus,
                          [this](const platform::Value&) { showList(); });
    // The store's credit changes the balance while the screen is up: the label follows it.
    screenListen::onEvent(*this, g_name_event_data_money, [this](const platform::Value&) { showMoney(); });
    listenNet("gsBuyItem_R", [this](const platform::Value& e) { onGiftReply(e.get("data")); });
    listenNet("rankNotifyRecharge_R", [this](const platform::Value&) { onRechargeNotice(); });
    // Reset before setCheckBoxes and the first list are built, as the boxes are drawn from
    // shopType_. A gift id of 0 means that no purchase is recorded.
    shopType_ = TOP_UP;
    shopGiftId_ = 0;
    shopGiftMoney_ = 0;
    platform::ui::Widget* star = seekWidgetByName("04CZ_BeiJing01image");
    // The offset is a fifth of the picture's height, so it follows the artwork: 100 for a height
    // of 500.
    const float starHeight = star->getContentSize().height;
    UIUtil::addOpenStarAnimate(star, {0, 0.2f * starHeight}, 0.8f, {0, 0}, 0.5f);
    platform::ui::Widget* panel = seekWidgetByName("04CZ_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    coverVisible(this, panel);
    // The drop-in entrance moves the root by its bottom centre.
    getRoot()->setAnchorPointInPlace({0.5f, 0});
    // Drawn once by hand, because the money event tells of later changes and not of the balance at
    // opening.
    showMoney();
    setCheckBoxes();
    showListUpTop();
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZ_ChongZhitext"), kTextTopUp);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZ_LiBaotext"), kTextGifts);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("04CZ_WenZitext"), kTextHint);
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_GOOGLEPAY_NOTICE);
    }
    // The box numbers run against the tab values: box 02 is TOP_UP (1) and box 01 is GIFT (2).
    // setCheckBoxes keeps the same pairing, and the two must be changed together.
    regEvent("04CZ_BiaoQianYe02box",
             ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { udpateShopType(TOP_UP); }));
    regEvent("04CZ_BiaoQianYe01box",
             ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) { udpateShopType(GIFT); }));
    regEvent("04CZ_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registButtonMusic(this, "04CZ_GuanBibutton");
    UIUtil::registBackKeyListener(this);
    // Set before consumeOrderAll, since settling a pending purchase may report a completed charge
    // through this callback.
    native.services.logChargeSuccess = &ShopBuyMoneyItemUI::logSuccess;
    native.personalData.consumeOrderAll();
    platform::logLine(platform::LogLevel::Info, "recharge screen: open");
}

void ShopBuyMoneyUI::onExit() {
    releaseListeners();
    if (isStageSence_) {
        // Cleared before the call, so the map is told once even if the screen leaves the scene
        // again.
        isStageSence_ = false;
        if (auto* map = MapHost::of(parUI_.get())) {
            // The squirrel task is looked at again before the map's next prompt.
            map->popupClosed(node());
        }
    }
}

void ShopBuyMoneyUI::udpateShopType(int type) {
    // A value other than GIFT counts as TOP_UP, so shopType_ holds one of the two tabs and
    // showList always has a list to build.
    shopType_ = type == GIFT ? GIFT : TOP_UP;
    setCheckBoxes();
    showList();
}

// Both values are kept until the reply takes them. The id must not be 0, which stands for no
// purchase.
void ShopBuyMoneyUI::udpateShopDataInfo(int giftId, std::int64_t price) {
    shopGiftId_ = giftId;
    shopGiftMoney_ = price;
}

bool ShopBuyMoneyUI::takeStoreTap() {
    const double now = platform::Director::instance().getTotalTime();
    // After a tap at 10.0 seconds, one at 11.2 is refused and one at 11.5 passes. A refused tap
    // doesn't move storeTapAt_, so steady tapping can't prolong the wait; the far negative start
    // value lets the first tap through.
    if (now - storeTapAt_ < kStoreTapGuardSeconds) {
        return false;
    }
    storeTapAt_ = now;
    return true;
}

void ShopBuyMoneyUI::setCheckBoxes() {
    const std::pair<const char*, int> boxes[] = {{"04CZ_BiaoQianYe02box", TOP_UP},
                                                 {"04CZ_BiaoQianYe01box", GIFT}};
    for (const auto& [name, type] : boxes) {
        auto* box = seekWidgetByName<platform::ui::CheckBox>(name);
        // The box of the open tab is ticked, dimmed and closed to touch, so a second tap can't
        // untick it. Both boxes are set each time, because opening one tab has to release the
        // other.
        const bool shown = shopType_ == type;
        box->setSelected(shown);
        box->setBright(!shown);
        box->setTouchEnabled(!shown);
    }
}

void ShopBuyMoneyUI::showMoney() {
    auto* label = seekWidgetByName<platform::ui::TextBase>("04CZ_YuEXianShitext");
    label->setAnchorPoint({0.5f, 0});
    const std::string shown = std::to_string(GAME_DATA_INFO.money_t.value);
    // The comparison only keeps unchanged balances out of the log; the label is set either way.
    if (label->getString() != shown) {
        platform::logf(platform::LogLevel::Info, "recharge screen: balance {}", shown);
    }
    UIUtil::reSetTextUISize(label, shown);
}

void ShopBuyMoneyUI::showList() {
    if (shopType_ == GIFT) {
        showListGift();
    } else {
        showListUpTop();
    }
}

void ShopBuyMoneyUI::showListUpTop() {
    auto* list = seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
    list->removeAllItems();
    // The video row is added before the table is checked, so it shows even while the recharge
    // table is not loaded.
    if (native.ad.isShowAdEntry("Charge").first) {
        list->pushBackCustomItem(ShopVideoAdItemUI::create(this));
    }
    if (g_mdata_c_recharge == nullptr) {
        return;
    }
    for (int id : shopList::topUpRows(*g_mdata_c_recharge, GAME_DATA_INFO.chargelist_t.value)) {
        list->pushBackCustomItem(ShopBuyMoneyItemUI::create(this, id));
    }
}

void ShopBuyMoneyUI::showListGift() {
    auto* list = seekWidgetByName<platform::ui::ListView>("04CZ_LieBiaoChenglist");
    list->removeAllItems();
    // Counts from 1, as the pack number expects: index 2 is pack 402.
    for (int index = 1; index <= shopList::kGiftPackCount; ++index) {
        list->pushBackCustomItem(ShopBuyGiftItemUI::create(this, index));
    }
}

void ShopBuyMoneyUI::onGiftReply(const platform::Value& frame) {
    // Only the reply to this screen's own purchase counts; a repeated one, or one to another screen's
    // request, finds no purchase recorded and changes nothing.
    if (shopGiftId_ == 0) {
        return;
    }
    // Copied and cleared before anything else happens, so a repeated reply stops at the check
    // above; the copies serve the log line at the end.
    const int giftId = shopGiftId_;
    const std::int64_t price = shopGiftMoney_;
    shopGiftId_ = 0;
    shopGiftMoney_ = 0;
    waitingOverlay::hide();
    const bool ok = readReply(frame).ok();
    // Success and refusal both get a pop-up; only success goes on to the achievement and the
    // purchase log.
    showResult(parUI_.get(), ok, false);
    if (!ok) {
        return;
    }
    AchieveLogic::updateAchieveById(kPurchaseAchievement, 1);
    // The balance is only read again here, not reduced. An amount that arrives later reaches the
    // label through the money event.
    showMoney();
    platform::logf(platform::LogLevel::Info, "item purchase: 礼盒－id:{} 1 {}", giftId, price);
}

// Only the overlay and the balance are touched; the list is rebuilt by the status event or after a
// pay result.
void ShopBuyMoneyUI::onRechargeNotice() {
    waitingOverlay::hide();
    showMoney();
}

void ShopBuyMoneyUI::rechargeQv_CallBack(int resultCode) {
    waitingOverlay::hide();
    platform::logf(platform::LogLevel::Info, "recharge screen: pay result {}", resultCode);
    // The result code is only logged. What follows depends on how the screen was opened: without
    // isTouchOpen_ it closes on any result, with it the list is rebuilt after a pause.
    if (!isTouchOpen_) {
        stop();
        return;
    }
    // The delayed step holds a weak handle, as the screen may be closed within that second.
    platform::WeakRef<platform::Node> self(node());
    node()->runAction(platform::Sequence::create(
        platform::DelayTime::create(kPayResultRebuildSeconds), platform::CallFunc::create([self] {
            if (auto* screen = dynamic_cast<ShopBuyMoneyUI*>(self.get())) {
                screen->showList();
            }
        })));
}

void ShopBuyMoneyUI::buyFaild() {
    showList();
    // This pop-up hangs on the screen itself, unlike a gift result, which goes to the opener.
    showResult(node(), false, true);
}
