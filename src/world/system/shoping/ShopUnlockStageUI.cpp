/*
 * Runs the two lock pop-ups through a shared base that opens the panel, listens for the purchase
 * reply and ticks the countdown, while each subclass supplies the price, the request, the helpers
 * and the end condition. A purchase goes from the price check in buy() through send() into order_,
 * and its reply reaches replied() only if order_ can still be settled. replied() keeps the outcome
 * in isResult_ and closes with a follow-up number, which runFollowUp() turns into the next screen
 * on the map. Times and tickets are read from GAME_DATA_INFO; nothing here counts the seconds down
 * itself.
 */
#include "world/system/shoping/ShopUnlockStageUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/MapHost.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr int kTextUnlockHint = 137;
constexpr int kTextHelp = 138;
constexpr int kTextSeparator = 139;
constexpr std::size_t kAvatarSlots = 3;

}  // namespace

// ---- What both lock pop-ups share ----

void ShopLockPopup::onEnter() {
    // Entering again must not repeat the set-up: the reply listener, the buttons and the per-frame
    // schedule would all be registered a second time.
    if (built_) {
        return;
    }
    built_ = true;
    openPanel("04GKJS_BeiJingpanel");
    tempCount_ = 0;
    isResult_ = false;
    // The reply key belongs to the kind, not to one request, so a reply counts only while the
    // pop-up is not closing and order_ settles. Any return code other than 0 is passed on as a
    // failed purchase.
    listenReply(replyKey(), [this](const platform::Value& e) {
        if (!closing() && order_.settle()) {
            replied(readReply(e).code == 0);
        }
    });
    platform::ui::Widget* plate = seekWidgetByName("04GKJS_BeiJing01image");
    UIUtil::addOpenStarAnimate(plate, {0, 0.2f * plate->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
    buildKind();
    getRoot()->getTimeline()->play("04GKJS_JieSuo_Animation", true);
    UIUtil::setUiText(label("04GKJS_QiuZhutext"), kTextHelp);
    for (int i = 0; i < 3; ++i) {
        UIUtil::setUiText(label(fmt::format("04GKJS_ShiJianDanWei0{}text", i)), kTextSeparator);
    }
    // The literal 2 has to stay equal to kAskFriends in both subclasses, because the base has no
    // such constant and their runFollowUp() compares against it.
    onClick("04GKJS_QiuZhubutton", [this] { close(2); });
    onClick("04GKJS_GouMaibutton", [this] { buy(); });
    fillAvatars();
    UIUtil::registBackKeyListener(this, [this] { close(); });
    platform::WeakRef<platform::ui::Widget> self(node());
    // Interval 0 runs the callback every frame. It reaches the pop-up through a weak reference, so
    // a tick after the node is gone finds null and does nothing.
    update_ = node()->schedule(
        [self](float dt) {
            if (auto* popup = dynamic_cast<ShopLockPopup*>(self.get())) {
                popup->update(dt);
            }
        },
        0);
    // Drawn now; a countdown already over closes the pop-up at the first frame, once it stands on the map.
    showCountdown(initialSeconds());
    // Starting at 1 makes the very first update() call drawCountdown() instead of waiting a
    // second.
    tempCount_ = 1;
}

void ShopLockPopup::update(float dt) {
    // The frame that brings the sum to 1 only adds; the next one draws and starts again from 0. At
    // 0.25 s a frame, four frames add up to 1 and the fifth draws, so redraws come slightly more
    // than a second apart.
    if (tempCount_ >= 1) {
        tempCount_ = 0;
        drawCountdown();
    } else {
        tempCount_ += dt;
    }
}

void ShopLockPopup::showCountdown(std::int64_t seconds) {
    const auto parts = shopRules::countdownTexts(seconds);
    label("04GKJS_XianShi00text")->setString(parts[0]);
    // The label numbers do not follow the order of the parts: the second part goes to label 02 and
    // the third to label 01. countdownShown() reads them back in the same order, so change both
    // together.
    label("04GKJS_XianShi02text")->setString(parts[1]);
    label("04GKJS_XianShi01text")->setString(parts[2]);
}

std::vector<std::string> ShopLockPopup::countdownShown() const {
    return {label("04GKJS_XianShi00text")->getString(), label("04GKJS_XianShi02text")->getString(),
            label("04GKJS_XianShi01text")->getString()};
}

void ShopLockPopup::fillAvatars() {
    const std::vector<FriendHelpEntry>& list = helpers();
    // Three friends' help settles a lock, so the layout has three slots; more helpers are not shown.
    for (std::size_t i = 0; i < std::min<std::size_t>(list.size(), kAvatarSlots); ++i) {
        const std::string slot = fmt::format("04GKJS_TouXiangDi0{}image", i);
        // Icon ids count from 1 and picture files from 00, so id 5 loads picture 04. An id of 0 or
        // less is raised to 1 and shows picture 00 instead of asking for a negative number.
        const std::int64_t icon = std::max<std::int64_t>(list[i].iconid, 1);
        if (auto* image = dynamic_cast<platform::ui::ImageView*>(seekWidgetByName(slot))) {
            image->loadTexture(fmt::format("CommonRes/Image/Common_pic_touxiang_{:02d}.png", icon - 1));
        }
    }
}

void ShopLockPopup::buy() {
    const std::int64_t cost = price();
    // Having exactly the price is enough. A price that could not be looked up is the largest
    // 64-bit value, so that case ends at the recharge screen as well and no request goes out.
    if (GAME_DATA_INFO.money_t.value < cost) {
        openRechargeScreen(this);
        return;
    }
    send(order_);
}

void ShopLockPopup::leave() {
    // Cancelling the order and stopping the schedule belong together: after the close neither a
    // reply nor a tick has work to do here. Subclasses that override leave() have to call this
    // one.
    order_.cancel();
    node()->unschedule(update_);
}

// ---- The chapter unlock ----

NodePtr<ShopUnlockStageUI> ShopUnlockStageUI::create(platform::Node* parent, int stageId) {
    NodePtr<ShopUnlockStageUI> popup = uiBase::create<ShopUnlockStageUI>(g_name_json_04_GuanKaJieSuo);
    popup->par_UI = platform::WeakRef<platform::Node>(parent);
    popup->stageId_ = stageId;
    return popup;
}

void ShopUnlockStageUI::buildKind() {
    label("04GKJS_JiaGelabel")->setString(std::to_string(GAME_DATA_INFO.unLockMoney_t.value));
    UIUtil::setUiText(label("04GKJS_ShuoMingtext"), kTextUnlockHint);
    onClick("04GKJS_GuanBibutton", [this] { close(); });
    platform::logf(platform::LogLevel::Info, "chapter unlock: chapter {}, {} s left, price {}",
                   GAME_DATA_INFO.unLockChapter.value, GAME_DATA_INFO.unLockTime.value, price());
}

void ShopUnlockStageUI::drawCountdown() {
    const GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t left = d.unLockTime.value;
    if (left > 0) {
        showCountdown(left);
        return;
    }
    showCountdown(0);
    // The game clock opens the chapter at its tick after the countdown reaches 0; closing once it has
    // lets the map finish the unlock. A clock that does not run (no server time yet) does not keep the
    // pop-up open for long.
    const bool opened = d.switchLock_t.value == 1 || d.lockStatus.value != 1;
    // With no sign of the opening, the first and second draws at 0 return and the third closes,
    // roughly two seconds after the first. If the chapter is already open, the test stops at
    // `opened` and the pop-up closes at once.
    if (!opened && ++zeroDraws_ < kZeroDrawsBeforeClose) {
        return;
    }
    if (!closing()) {
        platform::logLine(platform::LogLevel::Info, "chapter unlock: the countdown has ended; closing");
        close();
    }
}

std::int64_t ShopUnlockStageUI::initialSeconds() const {
    return GAME_DATA_INFO.unLockTime.value;
}

const std::vector<FriendHelpEntry>& ShopUnlockStageUI::helpers() const {
    return GAME_DATA_INFO.unLockRole_t.value;
}

std::int64_t ShopUnlockStageUI::price() const {
    if (g_mdata_c_stage != nullptr) {
        // The price is kept in the row of the stage that follows stageId_: with 20 as the last
        // stage before the lock, row 21 is read.
        if (const auto row = g_mdata_c_stage->getById(stageId_ + 1)) {
            return static_cast<std::int64_t>(row->getUnlock_money());
        }
    }
    // A stage the table lacks cannot be priced: nothing is affordable.
    return std::numeric_limits<std::int64_t>::max();
}

void ShopUnlockStageUI::send(ShopOrder& order) {
    const GameDataInfo& d = GAME_DATA_INFO;
    order.begin("chapter " + std::to_string(d.unLockChapter.value) + " unlock", "gsChapterUnlockByMoney",
                platform::Value::record({{"roleid", std::to_string(d.roleid_t.value)},
                                         {"chapter_id", std::max<std::int64_t>(d.unLockChapter.value, 0)}}));
}

void ShopUnlockStageUI::replied(bool ok) {
    // Stored before close(), since runFollowUp() reads it later to tell the result screen whether
    // the purchase worked.
    isResult_ = ok;
    GameDataInfo& d = GAME_DATA_INFO;
    if (ok) {
        AchieveLogic::updateAchieveById(kAchievePurchases, 1);
        shopRules::reportPurchase("解锁章节:" + std::to_string(d.unLockChapter.value), price(), true);
        // drawCountdown() takes this same flag as proof that the chapter is open.
        d.switchLock_t.value = 1;
        platform::logf(platform::LogLevel::Info, "analytics: event {} 章节{}解锁方式=金币购买解锁",
                       g_name_analytics_unlock_chapter, d.unLockChapter.value);
        if (MapHost* map = MapHost::current()) {
            map->updateUnLockStageStatus();
        }
    }
    close(kResult);
}

void ShopUnlockStageUI::runFollowUp(int followUp) {
    platform::Node* map = parent();
    if (followUp == kResult) {
        showShopBuyResult(map, {isResult_, false, false, {}});
    } else if (followUp == kAskFriends) {
        openAskFriends(map, 0);
    }
}

void ShopUnlockStageUI::leave() {
    // The base clean-up comes first, so the order and the tick are finished before the map reacts.
    // popupClosed() stays last because it lets the map go on to its next prompt.
    ShopLockPopup::leave();
    if (auto* map = MapHost::of(parent())) {
        // A countdown that ended while the pop-up was open opens the chapter on the map.
        map->updateUnLockStageStatus();
        // The squirrel task is looked at again before the map's next prompt.
        map->popupClosed(node());
    }
}

// ---- The endless ticket ----

NodePtr<ShopUnlockEndlessStageUI> ShopUnlockEndlessStageUI::create(platform::Node* parent, int stageId) {
    NodePtr<ShopUnlockEndlessStageUI> popup =
        uiBase::create<ShopUnlockEndlessStageUI>(g_name_json_04_GuanKaJieSuo);
    popup->par_UI = platform::WeakRef<platform::Node>(parent);
    popup->stageId_ = stageId;
    return popup;
}

void ShopUnlockEndlessStageUI::buildKind() {
    // Both kinds load the same layout, so the chapter's title and picture are hidden here and the
    // ticket's are shown in their place.
    show("04GKJS_BiaoTiZi00image", false);
    show("04GKJS_BiaoTiZi01image", true);
    show("04GKJS_JieSuoimage", false);
    show("04GKJS_MenPiaoimage", true);
    if (g_mdata_c_purchase != nullptr) {
        if (const auto row = g_mdata_c_purchase->getById(kTicketRow)) {
            label("04GKJS_ShuoMingtext")->setString(purchaseText(static_cast<int>(row->getTextid())));
        }
    }
    label("04GKJS_JiaGelabel")->setString(std::to_string(price()));
    // The close button leads on to the endless panel through the follow-up, so that panel opens
    // from runFollowUp() and not from within the click.
    onClick("04GKJS_GuanBibutton", [this] { close(kEndlessPanel); });
    platform::logf(platform::LogLevel::Info, "ticket offer: {} ticket(s), {} s to the free one, price {}",
                   GAME_DATA_INFO.curTicket_t.value, GAME_DATA_INFO.replyTicketTime_t.value, price());
}

void ShopUnlockEndlessStageUI::drawCountdown() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // Both conditions are needed. One ticket with 300 s left keeps counting, and no ticket with 0
    // s left keeps the pop-up open until the ticket count rises.
    if (d.curTicket_t.value > 0 && d.replyTicketTime_t.value <= 0) {
        showCountdown(0);
        if (!closing()) {
            platform::logLine(platform::LogLevel::Info, "ticket offer: a ticket is there");
            close(kEndlessPanel);
        }
        return;
    }
    showCountdown(d.replyTicketTime_t.value);
}

std::int64_t ShopUnlockEndlessStageUI::initialSeconds() const {
    const GameDataInfo& d = GAME_DATA_INFO;
    // Makes the same test as drawCountdown() but only returns a number, so onEnter() can show the
    // time without closing the pop-up.
    return d.curTicket_t.value > 0 && d.replyTicketTime_t.value <= 0 ? 0 : d.replyTicketTime_t.value;
}

const std::vector<FriendHelpEntry>& ShopUnlockEndlessStageUI::helpers() const {
    return GAME_DATA_INFO.replyTicketRole_t.value;
}

std::int64_t ShopUnlockEndlessStageUI::price() const {
    if (g_mdata_c_purchase != nullptr) {
        if (const auto row = g_mdata_c_purchase->getById(kTicketRow)) {
            return static_cast<std::int64_t>(row->getGold());
        }
    }
    // As with the chapter, a missing table or row makes the ticket unaffordable instead of free.
    return std::numeric_limits<std::int64_t>::max();
}

void ShopUnlockEndlessStageUI::send(ShopOrder& order) {
    // The request names the same row that price() reads, so the price checked in buy() belongs to
    // the item that is ordered.
    order.begin("endless ticket", "gsBuyItem", platform::Value::record({{"id", kTicketRow}}));
}

void ShopUnlockEndlessStageUI::replied(bool ok) {
    isResult_ = ok;
    if (ok) {
        shopRules::reportPurchase("道具－id:" + std::to_string(kTicketRow), price(), false);
    }
    close(kResult);
}

void ShopUnlockEndlessStageUI::runFollowUp(int followUp) {
    platform::Node* map = parent();
    if (followUp == kResult) {
        showShopBuyResult(map, {isResult_, false, false, platform::WeakRef<platform::Node>(map)});
    } else if (followUp == kAskFriends) {
        openAskFriends(map, 2);
    } else if (followUp == kEndlessPanel) {
        // The panel is added only if the parent still leads to a stage map; otherwise the close
        // has no follow-up.
        if (auto* stageMap = MapHost::of(map)) {
            stageMap->addChildSelEndlessUI();
        }
    }
}
