/*
 * Runs the pop-up that refills energy: leaves buy all missing units at once, a bottle adds one,
 * and other controls lead to asking friends or to a video. updateUI picks the purchase row for the
 * current energy into _buyItemId, buy() sends it through order_, and BuyItem_CallBack settles the
 * reply and closes; the result screen opens afterwards from runFollowUp. A bottle is spent locally
 * first in useBottle, then flyHeart plays the motion and endFly reports the use when online and
 * allows the next one. Energy, leaves and props live in the shared GAME_DATA_INFO, so they can
 * change while the pop-up is open.
 */
#include "world/system/shoping/ShopUI.h"

#include <algorithm>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/MapHost.h"
#include "world/system/PropLedger.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::string_view P = "04GMTL_";
constexpr int kTextAskFriends = 117;
constexpr int kTextAskHint = 136;
constexpr int kTextContinue = 144;
constexpr int kTextNextUnit = 308;   // c_languagetext
constexpr int kTextUnlimited = 307;  // c_languagetext
constexpr std::string_view kHeartPicture = "Shop/Image/Shop_pic_xin_00.png";

std::string w(std::string_view name) {
    return std::string(P) + std::string(name);
}

bool unlimited() {
    return GAME_DATA_INFO.infiniteSpriteStatus.value == 1;
}

std::string roleText() {
    return std::to_string(GAME_DATA_INFO.roleid_t.value);
}

void parseError(int code) {
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(code);
    }
}

}  // namespace

NodePtr<ShopUI> ShopUI::create(platform::Node* parent, bool isStarGame) {
    NodePtr<ShopUI> popup = uiBase::create<ShopUI>(g_name_json_04_GouMaiTiLi);
    // Held weakly: the parent may go before this pop-up closes, and runFollowUp and leave then get
    // null.
    popup->parUI_ = platform::WeakRef<platform::Node>(parent);
    popup->isStarGame_ = isStarGame;
    return popup;
}

// Points into the shared prop list, so the result must not be kept across a change of that list;
// callers look it up anew each time. Null when the list has no entry for the bottle.
PropInfo* ShopUI::bottleEntry() {
    auto& props = GAME_DATA_INFO.propInfos_t.value;
    const auto found = std::find_if(props.begin(), props.end(),
                                    [](const PropInfo& p) { return p.propType == spirit_bottle_item_id; });
    return found != props.end() ? &*found : nullptr;
}

void ShopUI::onEnter() {
    if (built_) {
        return;
    }
    // Set before the rest, so entering again builds nothing twice: no second set of listeners,
    // animations or click handlers.
    built_ = true;
    openPanel(w("BeiJingpanel"));
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    _buyItemId = 0;
    resultUI_ = false;
    isReConLogin_ = false;
    listenReply("gsBuyItem_R", [this](const platform::Value& e) { BuyItem_CallBack(e); });
    listenEvent(g_name_event_data_spirit_bottle, [this](const platform::Value& e) {
        if (e.get("value").asInt() > 0) {
            const PropInfo* bottle = bottleEntry();
            spiritBottleNum_ = bottle != nullptr ? bottle->propSum : 0;
        }
    });
    listenEvent(g_name_event_data_energyt,
                [this](const platform::Value& e) { showEneryTime(e.get("value").asInt()); });
    const PropInfo* bottle = bottleEntry();
    spiritBottleNum_ = bottle != nullptr ? bottle->propSum : 0;
    updateTipText();

    platform::ui::Widget* frame = seekWidgetByName(w("BeiJing01image"));
    const float frameHeight = frame->getContentSize().height;
    UIUtil::addOpenStarAnimate(frame, {0, 0.2f * frameHeight}, 0.5f, {0, 0.05f * frameHeight}, 0.35f);
    platform::ui::Widget* panel = seekWidgetByName(w("BeiJingpanel"));
    auto shine = platform::Armature::create("Common_UI2_Animation");
    shine->setScale(0.72f);
    shine->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height * 0.35f});
    shine->getAnimation()->play("UI_ShineStar_Animation");
    panel->addChild(shine, 2);

    updateUI();
    showGuide();
    UIUtil::setUiText(label(w("QiuZhuHaoYoutext")), kTextAskFriends);
    UIUtil::setUiText(label(w("QiuZhuHaoYou01text")), kTextAskHint);
    UIUtil::setUiText(label(w("JiXuYouXitext")), kTextContinue);
    onClick(w("GuanBibutton"), [this] {
        removeGuideAni();
        close();
    });
    onClick(w("GouMaibutton"), [this] { buy(); });
    onClick(w("TiLibutton"), [this] { useBottle(); });
    onClick(w("QiuZhubutton"), [this] { close(kAskFriends); });
    onClick(
        w("ShiPinimage"), [this] { playVideo(); }, false);
    listenEvent(g_name_event_ui_Qvadgv_showstatus, [this](const platform::Value&) {
        updateVideo();
        updateUI();
    });
    updateVideo();
    UIUtil::registBackKeyListener(this);
    getRoot()->getTimeline()->play(w("QiuZhuHaoYou_Animation"), true);
    getRoot()->getTimeline()->play(w("GouMai_Animation"), true);
    platform::logf(platform::LogLevel::Info, "energy pop-up: energy {}, offer row {}",
                   GAME_DATA_INFO.curEnergy_t.value, _buyItemId);
}

void ShopUI::updateUI() {
    const std::int64_t energy = GAME_DATA_INFO.curEnergy_t.value;
    // With full energy the old _buyItemId stays as it was; buy() tests the energy first and closes
    // instead of selling that row. For energy two below max_spirit the row is 102 and the label
    // reads *2.
    if (energy < max_spirit) {
        _buyItemId = shopRules::energyOfferRow(energy);
        label(w("ShuLianglabel"))
            ->setString(std::string("*").append(std::to_string(shopRules::energyOfferUnits(energy))));
        const auto price = shopRules::rowPrice(_buyItemId);
        UIUtil::reSetTextUISize(label(w("JiaGelabel")), price ? std::to_string(*price) : std::string("-"));
        label(w("DaoJiShitext"))->setString(languageText(kTextNextUnit));
    }
    // Comes after the block above because unlimited energy can run while units are missing, and
    // its caption must then replace the next-unit one.
    if (unlimited()) {
        label(w("DaoJiShitext"))->setString(languageText(kTextUnlimited));
        show(w("JiaGelabel"), false);
        show(w("ShuLianglabel"), false);
        show(w("Xin00image"), false);
    }
    updateTipText();
    updateSpriteFullUI();
}

// Chooses one of three layouts. Unlimited energy shows the continue text with the countdown; full
// energy shows the continue text without offer or countdown; otherwise the offer, price and
// countdown are shown. The unlimited branch does not name the price label, because updateUI hides
// it for that state.
void ShopUI::updateSpriteFullUI() {
    if (!unlimited()) {
        const bool full = GAME_DATA_INFO.curEnergy_t.value >= max_spirit;
        show(w("JiXuYouXitext"), full);
        for (const char* name : {"ShuLianglabel", "JiaGelabel", "DaoJiShitext", "JinBiimage",
                                 "QiuZhuHaoYou01text", "DaoJiShi01text"}) {
            show(w(name), !full);
        }
        show(w("Xin00image"), true);
        return;
    }
    for (const char* name : {"ShuLianglabel", "JinBiimage", "QiuZhuHaoYou01text", "Xin00image"}) {
        show(w(name), false);
    }
    for (const char* name : {"JiXuYouXitext", "DaoJiShitext", "DaoJiShi01text"}) {
        show(w(name), true);
    }
}

// The visible text is itself the state: updateSpriteFullUI turns it on for full or unlimited
// energy and off while the offer stands.
bool ShopUI::continueShown() const {
    return seekWidgetByName(w("JiXuYouXitext"))->isVisible();
}

void ShopUI::updateTipText() {
    show(w("ShuBeiJingimage"), spiritBottleNum_ > 0);
    // Only the label is capped: 1200 bottles read 999 while spiritBottleNum_ keeps 1200.
    label(w("Shutext"))->setString(std::to_string(std::min<std::int64_t>(spiritBottleNum_, 999)));
}

void ShopUI::showEneryTime(std::int64_t seconds) {
    platform::ui::TextBase* value = label(w("DaoJiShi01text"));
    value->setFontSize(60);
    if (unlimited()) {
        // Unlimited energy has its own remaining time, so the seconds passed in are not used here.
        const std::int64_t left = GAME_DATA_INFO.infiniteSpriteCountTime.value;
        value->setString(shopRules::energyCountdown(left, true, false));
        // At 60 seconds or less the countdown is hidden, and the continue text and the heart take
        // its place.
        if (left <= 60) {
            show(w("JiXuYouXitext"), true);
            show(w("Xin00image"), true);
            for (const char* name : {"ShuLianglabel", "JiaGelabel", "DaoJiShitext", "JinBiimage",
                                     "QiuZhuHaoYou01text", "DaoJiShi01text"}) {
                show(w(name), false);
            }
        }
        return;
    }
    value->setString(
        shopRules::energyCountdown(seconds, false, GAME_DATA_INFO.curEnergy_t.value >= max_spirit));
}

void ShopUI::updateVideo() {
    show(w("ShiPinimage"), native.ad.isShowAdEntry("Energy").first);
}

void ShopUI::playVideo() {
    native.ad.getQvAdUI("Energy");
}

void ShopUI::showGuide() {
    // Only the value 1 starts the guide, and showing it writes 2, so it is not shown again.
    if (GAME_DATA_INFO.spiritBottle_guide.value != 1) {
        return;
    }
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    platform::ui::Widget* holder = seekWidgetByName(w("QiuZhuHaoYoutext"));
    platform::ui::Widget* bottle = seekWidgetByName(w("TiLibutton"));
    const platform::Size size = bottle->getContentSize();
    // The finger hangs under a different widget from the button it points at, so the button's
    // centre goes through world coordinates into the holder's space.
    const platform::Vec2 centre =
        holder->convertToNodeSpace(bottle->convertToWorldSpace({size.width / 2, size.height / 2}));
    auto finger = platform::Armature::create("Common_UI_Animation");
    finger->setScale(3);
    finger->setPosition(centre);
    finger->getAnimation()->play("UI_Teach_Click_Animation");
    holder->addChild(finger, 10);
    guide_ = platform::WeakRef<platform::Node>(finger.get());
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.spiritBottle_guide, 2);
    }
}

// The finger is held weakly, so a call when it was never shown or is already gone does nothing.
// The close, buy and bottle buttons all call this first.
void ShopUI::removeGuideAni() {
    if (platform::Node* finger = guide_.get()) {
        finger->removeFromParent(true);
    }
    guide_ = {};
}

void ShopUI::buy() {
    removeGuideAni();
    if (order_.pending()) {
        // The server's pushes may fill the energy before its reply comes: the tap waits with the order.
        platform::logLine(platform::LogLevel::Info, "shop: energy waits for its reply; the tap is ignored");
        return;
    }
    // With full energy the same button serves as continue, so it just closes. Row 0 means no offer
    // was chosen, and there is nothing to send.
    if (GAME_DATA_INFO.curEnergy_t.value >= max_spirit || _buyItemId == 0) {
        close();
        return;
    }
    const auto price = shopRules::rowPrice(_buyItemId);
    if (!price) {
        platform::logf(platform::LogLevel::Error, "energy pop-up: purchase row {} is missing", _buyItemId);
        return;
    }
    // Having exactly the price is enough. When leaves are short no order is begun, and this pop-up
    // is not closed here.
    if (GAME_DATA_INFO.money_t.value < *price) {
        openRechargeScreen(this);
        return;
    }
    // Read before begin(), which may start a login and so change the link state. Offline with
    // stage 1 selected, the flag set below tells BuyItem_CallBack to put that selection back after
    // the login.
    const bool online = g_connetNetStatus;
    if (order_.begin("energy row " + std::to_string(_buyItemId), "gsBuyItem",
                     platform::Value::record({{"id", _buyItemId}})) &&
        !online && GAME_DATA_INFO.curSelStage_t.value == 1) {
        isReConLogin_ = true;
    }
}

void ShopUI::BuyItem_CallBack(const platform::Value& event) {
    // closing() is tested first, so a reply during the exit motion leaves the order untouched, and
    // leave() then cancels it. A repeated reply fails settle() and stops here, before anything is
    // logged or counted.
    if (closing() || !order_.settle()) {
        return;
    }
    const int code = readReply(event).code;
    resultUI_ = code == 0;
    if (resultUI_) {
        const auto price = shopRules::rowPrice(_buyItemId);
        shopRules::reportPurchase("体力－id:" + std::to_string(_buyItemId), price.value_or(0), true);
        if (isReConLogin_) {
            // The login's data sync moved the selection to the highest stage reached.
            GAME_DATA_INFO.curSelStage_t.value = 1;
        }
    }
    isReConLogin_ = false;
    AchieveLogic::updateAchieveById(kAchievePurchases, 1);
    // A refusal closes the pop-up too; resultUI_ tells the result screen which case it was.
    close(kResult);
}

// Spends one bottle for one unit without waiting for the server: the values in memory change
// first, then the event, the request and the saved entry follow. All three early exits come before
// anything is spent, so a tap with full energy costs no bottle.
void ShopUI::useBottle() {
    removeGuideAni();
    if (spiritBottleNum_ <= 0) {
        close(kAskFriends);
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.curEnergy_t.value >= max_spirit) {
        parseError(ERROE_SERVER_CODE.ERR_ADDSPRIRTFULL);
        return;
    }
    // One bottle at a time: the flag holds until endFly, so quick taps during the motion spend
    // nothing.
    if (_isPlayingAddAni) {
        return;
    }
    _isPlayingAddAni = true;
    --spiritBottleNum_;
    const std::int64_t old = d.curEnergy_t.value;
    d.curEnergy_t.value = old + 1;
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_data_energyc)},
                                     {"old", old},
                                     {"value", d.curEnergy_t.value}}));
    }
    updateTipText();
    // The new total is sent, not the step of one. Offline nothing goes out here, but the use is
    // still counted and saved below.
    if (g_connetNetStatus && g_gi != nullptr) {
        g_gi->sendRequest("gsCommitSprite",
                          platform::Value::record({{"roleid", roleText()}, {"spirit", d.curEnergy_t.value}}));
    }
    if (PropInfo* bottle = bottleEntry()) {
        bottle->propSum = spiritBottleNum_;
        ++bottle->useCount;
        if (g_gi != nullptr && g_gi->_ud) {
            g_gi->_ud->setSavePropInfosTable(std::vector<PropInfo>{*bottle});
        }
    }
    if (d.curEnergy_t.value >= max_spirit) {
        parseError(ERROE_SERVER_CODE.ERR_SPRITEFULL);
        updateSpriteFullUI();
    } else {
        // The offer shrinks with each bottle: from three units short to two, the row goes from 103
        // to 102 and the price follows.
        _buyItemId = shopRules::energyOfferRow(d.curEnergy_t.value);
        label(w("ShuLianglabel"))
            ->setString(
                std::string("*").append(std::to_string(shopRules::energyOfferUnits(d.curEnergy_t.value))));
        const auto price = shopRules::rowPrice(_buyItemId);
        UIUtil::reSetTextUISize(label(w("JiaGelabel")), price ? std::to_string(*price) : std::string("-"));
    }
    flyHeart();
}

void ShopUI::flyHeart() {
    platform::ui::Widget* panel = seekWidgetByName(w("BeiJingpanel"));
    platform::ui::Widget* from = seekWidgetByName(w("TiLibutton"));
    platform::ui::Widget* to = seekWidgetByName(w("Xin00image"));
    // Both ends are taken in the panel's space because the heart is a child of the panel, while
    // the button and the target may sit under other parents.
    auto centreOf = [panel](platform::ui::Widget* widget) {
        const platform::Size s = widget->getContentSize();
        return panel->convertToNodeSpace(widget->convertToWorldSpace({s.width / 2, s.height / 2}));
    };
    const platform::Vec2 start = centreOf(from);
    const platform::Vec2 end = centreOf(to);
    auto heart = platform::Sprite::create(std::string(kHeartPicture));
    heart->setPosition(start);
    heart->setScale(0.2f);
    panel->addChild(heart, 100);
    fly_ = platform::WeakRef<platform::Node>(heart.get());
    // The two control points bend the path: from (100, 100) to (300, 500) they are (110, 300) and
    // (200, 490), so the heart climbs first and then turns towards its target.
    const platform::BezierConfig path{
        {start.x + 10, (start.y + end.y) / 2}, {(start.x + end.x) / 2, end.y - 10}, end};
    // The callbacks hold the pop-up weakly, since it can close before the motion ends; the cast
    // then gives null and they stop.
    platform::WeakRef<platform::ui::Widget> self(node());
    heart->runAction(platform::Sequence::create(
        platform::Spawn::create(platform::ScaleTo::create(0.6f, to->getScale()),
                                platform::EaseInOut::create(platform::BezierTo::create(0.6f, path), 0.6f)),
        platform::CallFunc::create([self, end] {
            auto* popup = dynamic_cast<ShopUI*>(self.get());
            if (popup == nullptr) {
                return;
            }
            if (platform::Node* sprite = popup->fly_.get()) {
                // Only hidden here, while its own action is still running; endFly removes it.
                sprite->setVisible(false);
            }
            auto shine = platform::Armature::create("Common_UI2_Animation");
            shine->setPosition(end);
            // A weak reference, because the shine owns the callback below and a strong one would
            // make it hold itself.
            platform::WeakRef<platform::Node> shineRef(shine.get());
            shine->getAnimation()->setMovementEventCallFunc(
                [self, shineRef](platform::Armature*, platform::MovementEventType type, const std::string&) {
                    // Other movement events, such as the start, are passed over; the first
                    // finished pass removes the shine and ends the flight.
                    if (type != platform::MovementEventType::Complete &&
                        type != platform::MovementEventType::LoopComplete) {
                        return;
                    }
                    if (platform::Node* done = shineRef.get()) {
                        done->setVisible(false);
                        done->removeFromParent(true);
                    }
                    if (auto* open = dynamic_cast<ShopUI*>(self.get())) {
                        open->endFly();
                    }
                });
            shine->getAnimation()->play("UI_Love_Shine_Ani");
            popup->seekWidgetByName(w("BeiJingpanel"))->addChild(shine, 3);
        })));
}

void ShopUI::endFly() {
    if (platform::Node* sprite = fly_.get()) {
        sprite->removeFromParent(true);
    }
    fly_ = {};
    // Frees useBottle for the next tap, whether or not a report goes out below.
    _isPlayingAddAni = false;
    const PropInfo* bottle = bottleEntry();
    if (g_connetNetStatus && bottle != nullptr && bottle->useCount != 0 && g_gi != nullptr) {
        // The bottle's uses no report has carried yet.
        const platform::Value items = propLedger::takeUnreported(spirit_bottle_item_id);
        if (items.size() != 0) {
            g_gi->sendRequest(
                "gsDeleteItem",
                platform::Value::record(
                    {{"roleid", roleText()}, {"itemlist", platform::Value::record({{"items", items}})}}));
        }
    }
}

void ShopUI::runFollowUp(int followUp) {
    platform::Node* parent = parUI_.get();
    if (followUp == kAskFriends) {
        openAskFriends(parent, 1);
    } else if (followUp == kResult) {
        showShopBuyResult(parent, {resultUI_, isStarGame_, false, {}});
    }
}

void ShopUI::leave() {
    // Cancelled before the map is told, so no order is still waiting when the map moves on.
    order_.cancel();
    if (auto* map = MapHost::of(parUI_.get())) {
        // The squirrel task is looked at again before the map's next prompt.
        map->popupClosed(node());
    }
}
