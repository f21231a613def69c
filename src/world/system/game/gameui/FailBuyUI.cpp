/*
 * Sells a pack of shots and a prop over a finished stage and puts the stage back into play once
 * the server agrees. build draws the pack and subscribes to the reply; armButtons wires the
 * buttons. A purchase runs from buy through ask and readyToSend to the server, and comes back in
 * BuyItem_CallBack, which calls grant on success. grant resumes the battle, hands over the prop,
 * reports the used items and closes the offer. The balance is tested both at the click and again
 * at the send, since a reconnection may lie between them.
 */
#include "world/system/game/gameui/FailBuyUI.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/GameEvents.h"
#include "world/system/PropLedger.h"
#include "world/system/ScreenListen.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

using platform::Value;
using platform::ui::Widget;

constexpr const char* kLayoutName = "02_JiXuYouXi.json";
constexpr const char* kVideoEntry = "Failure";
constexpr int kVideoSubId = 0;
constexpr float kGoodsScale = 0.8f;

// Table numbers arrive as doubles; rounding instead of truncating keeps 99.9999 from turning into
// item 99.
int whole(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// The shot item may sit in either slot of the row. With item1 100, count1 10, item2 148 and count2
// 1, the result is 10 shots and one prop 148 with firstUse set; the same pair in swapped slots
// gives the same goods. When neither slot holds item 100, the second count is still taken as the
// shots.
FailBuyUI::Goods FailBuyUI::goodsOf(const mdata::c_purchase& row) {
    Goods g;
    if (whole(row.getItem1()) == kShotItem) {
        g.shots = whole(row.getCount1());
        g.prop = whole(row.getItem2());
        g.propCount = whole(row.getCount2());
    } else {
        g.shots = whole(row.getCount2());
        g.prop = whole(row.getItem1());
        g.propCount = whole(row.getCount1());
    }
    g.firstUse = g.prop >= 148 && g.prop <= 150;
    return g;
}

NodePtr<FailBuyUI> FailBuyUI::create(Widget* hud, int level) {
    NodePtr<FailBuyUI> offer = uiBase::create<FailBuyUI>(g_name_json_02_JiXuYouXi);
    offer->build(hud, level);
    return offer;
}

void FailBuyUI::build(Widget* hud, int level) {
    level_ = level;
    openOver(hud, kName);
    getRoot()->getTimeline()->play("02JXYX_GouMai_Animation", true);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    // Row 301 or 303, one half each.
    randomPropId_ = 2 * static_cast<int>(platform::Random::shared().nextInt(150, 151)) + 1;
    showUI();
    growThenArm("02JXYX_BeiJingpanel");
    // The two listeners below hold a weak reference instead of this: an event that arrives after
    // the offer is destroyed finds null, the cast yields null, and nothing is called.
    platform::WeakRef<Widget> self(node());
    screenListen::onReply(*this, "gsBuyItem_R", [self](const Value& e) {
        if (auto* offer = dynamic_cast<FailBuyUI*>(self.get())) {
            offer->BuyItem_CallBack(e);
        }
    });
    screenListen::onEvent(*this, g_name_event_ui_Qvadgv_showstatus, [self](const Value&) {
        if (auto* offer = dynamic_cast<FailBuyUI*>(self.get())) {
            offer->upAdUi();
        }
    });
    // Sets the video button's first state; the listener above takes care of later changes.
    upAdUi();
    listenBackKey();
    platform::logf(platform::LogLevel::Info, "continue offer: stage {} row {} for {} leaves", level_,
                   randomPropId_, offerPrice());
}

void FailBuyUI::showUI() {
    showPrice("02JXYX_JiaGetext");
    if (const auto row = purchaseRow()) {
        Widget* holder = seekWidgetByName("02JXYX_DaoJuQiupanel");
        if (g_mdata_Bubble != nullptr) {
            if (const auto bubble = g_mdata_Bubble->getById(whole(row->getItem1()))) {
                auto picture = platform::ui::ImageView::create(bubble->getPicpath() + ".png");
                picture->setScale(kGoodsScale);
                const platform::Size size = holder->getContentSize();
                picture->setPosition({size.width / 2, size.height / 2});
                holder->addChild(picture);
            }
        }
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02JXYX_JiaBulabel"),
                                std::string("+").append(std::to_string(whole(row->getCount2()))));
    }
    addShine("02JXYX_BeiJingpanel");
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02JXYX_WenZiTiShi01text"), kOfferText);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02JXYX_GouMaitext"), kBuyCaption);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02JXYX_BiaoTitext"), kTitleText);
}

void FailBuyUI::armButtons() {
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02JXYX_QiangHuatext"), kVideoCaption);
    regEvent("02JXYX_GuanBibutton", ccClick::create([this](Widget*, WidgetEventKind) { close(false); }));
    regEvent("02JXYX_GouMaibutton", ccClick::create([this](Widget*, WidgetEventKind) { buy(); }));
    regEvent("02JXYX_QiangHuabutton", ccClick::create([](Widget*, WidgetEventKind) {
                 native.ad.getQvAdUI(kVideoEntry, kVideoSubId);
             }));
    for (const char* button : {"02JXYX_GuanBibutton", "02JXYX_GouMaibutton", "02JXYX_QiangHuabutton"}) {
        UIUtil::registButtonMusic(this, button);
    }
}

void FailBuyUI::upAdUi() {
    seekWidgetByName("02JXYX_QiangHuabutton")->setVisible(native.ad.isShowAdEntry(kVideoEntry).first);
}

void FailBuyUI::buy() {
    // canBuy stands first, so a click made while a request is under way stops there and does not
    // open the recharge screen.
    if (!canBuy() || !enoughLeaves()) {
        return;
    }
    ask("continue offer", "gsBuyItem", "02JXYX_GouMaibutton");
}

bool FailBuyUI::enoughLeaves() {
    const std::int64_t cost = offerPrice();
    // A balance equal to the price is enough: at a price of 30, 30 leaves buy and 29 open the
    // recharge screen.
    if (GAME_DATA_INFO.money_t.value < cost) {
        platform::logf(platform::LogLevel::Info, "continue offer: {} leaves, {} needed",
                       GAME_DATA_INFO.money_t.value, cost);
        openRechargeScreen(this);
        return false;
    }
    return true;
}

bool FailBuyUI::readyToSend() {
    // The order matters: a closed offer must not reach enoughLeaves, which can open a screen over
    // it, and a short balance is reported even when the link is down.
    return !closed_ && enoughLeaves() && g_connetNetStatus;
}

void FailBuyUI::BuyItem_CallBack(const Value& event) {
    // A reply that no request of this offer waits for ends here, so a repeated reply cannot grant
    // the pack twice.
    if (!settle()) {
        return;
    }
    if (!readReply(event).ok()) {
        // Nothing is granted; the offer stays open, so the player can try again or close.
        seekWidgetByName("02JXYX_GouMaibutton")->setBright(true);
        showShopBuyResult(hud_.get(), {false, false, false, {}});
        return;
    }
    grant();
}

void FailBuyUI::grant() {
    const auto row = purchaseRow();
    if (!row || g_gi == nullptr) {
        return;
    }
    AchieveLogic::updateAchieveById(kPurchasesAchievement, 1);
    const Goods goods = goodsOf(*row);
    if (g_gi->sceneManager) {
        g_gi->sceneManager->continueGame(goods.shots);
    }
    // The HUD switched its pause button off when the stage ended; continueMode switches it on
    // again. The cast skips this when the HUD is already gone.
    if (auto* hud = dynamic_cast<GameMainUI*>(hud_.get())) {
        hud->continueMode();
    }
    platform::logf(platform::LogLevel::Info, "analytics: purchase 道具－id:{} x1 for {} leaves",
                   randomPropId_, whole(row->getGold()));
    gameEvents::announce(g_name_event_scene_updateLogsvrStageLogInfo,
                         Value::record({{"randomPropId", randomPropId_}, {"idProp", goods.prop}}));
    // The launcher takes the prop a moment later, from the running scene (the offer is gone by then).
    if (platform::Scene* scene = platform::Director::instance().getRunningScene()) {
        platform::WeakRef<Widget> hud = hud_;
        scene->runAction(platform::Sequence::create(
            platform::DelayTime::create(kPropDelay), platform::CallFunc::create([hud, goods] {
                Value fields = Value::record({{"id", goods.prop}, {"isFirst", goods.firstUse}});
                // The HUD may disappear during the delay. The event then goes out without the
                // MainUi field, so its listeners must cope with the field being absent.
                if (Widget* h = hud.get()) {
                    fields.set("MainUi", Value(platform::RefPtr<platform::Ref>(h)));
                }
                gameEvents::announce(g_name_event_bulletController_changeCurrentBullet, fields);
            })));
    }
    if (goods.firstUse) {
        // The prop is used at once: counted like every prop use until the server confirms it, so a report
        // that never goes out (no link) or is lost with the link is sent again by the next one.
        propLedger::countBoughtUse(goods.prop, goods.propCount);
    }
    if (g_connetNetStatus) {
        // The report starts with the shots and adds the unreported uses of a prop applied at once.
        // For 10 shots and one prop 148 with no older uses waiting, it lists item 100 with 10 and
        // then the entry for 148. A prop that is not applied at once is left out of the list.
        Value items = Value::list({Value::record({{"id", kShotItem}, {"num", goods.shots}})});
        if (goods.firstUse) {
            const Value used = propLedger::takeUnreported(goods.prop);
            for (const Value& item : used.items()) {
                items.push(item);
            }
        }
        g_gi->sendRequest("gsDeleteItem",
                          Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                         {"itemlist", Value::record({{"items", items}})}}));
    }
    platform::logf(platform::LogLevel::Info,
                   "continue offer: stage {} goes on with {} more shots and prop {}", level_, goods.shots,
                   goods.prop);
    showShopBuyResult(hud_.get(), {true, false, false, {}});
    // Closing comes last, because the lines above still read the offer's own fields.
    finish();
}
