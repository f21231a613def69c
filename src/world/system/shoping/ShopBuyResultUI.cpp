/*
 * Shows the outcome of a purchase and, once a button is pressed, carries on with what the purchase
 * was for. create stores the outcome and the follow-up choices, and onEnter reads them to pick the
 * text, so they must be set before the pop-up joins the scene. While shown it holds one pause of
 * the battle, which onExit gives back. Either button can open the map's endless panel, but only
 * Continue can start a stage.
 */
#include "world/system/shoping/ShopBuyResultUI.h"

#include <string>

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/system/GameEvents.h"
#include "world/system/MapHost.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/utils/GAME_DATA_INFO.h"

NodePtr<ShopBuyResultUI> ShopBuyResultUI::create(bool result, bool isStarGame, bool isPayResult,
                                                 MapHost* endlessMap) {
    auto ui = uiBase::create<ShopBuyResultUI>(g_name_json_02_GouMaiChengGongShiBai);
    ui->result_ = result;
    ui->isStarGame_ = isStarGame;
    ui->isPayResult_ = isPayResult;
    // Held as a weak reference, so the pop-up does not keep the map alive; the buttons turn the
    // node back into a MapHost when pressed. With no map given it stays empty.
    ui->parUi_ = endlessMap != nullptr ? endlessMap->mapScreen()->node() : nullptr;
    return ui;
}

ShopBuyResultUI* ShopBuyResultUI::showOnAlertLayer(bool result) {
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // A real-money result with no stage start and no map to hand over to. The scene owns the
    // pop-up after addChild, so the returned raw pointer is good only while the pop-up lives
    // there.
    auto ui = create(result, false, true);
    scene->addChild(ui, g_gameUILayer.g_UI_tag_Alert, g_UI_tag_Alert_UI);
    return ui.get();
}

int ShopBuyResultUI::resultTextId(bool result, bool isPayResult) {
    if (isPayResult) {
        return result ? kTextMoneySuccess : kTextMoneyFailure;
    }
    return result ? kTextLeavesSuccess : kTextLeavesFailure;
}

void ShopBuyResultUI::onEnter() {
    // The battle's pause counter: the pop-up holds one count while it is up.
    gameEvents::announce(g_name_event_scene_pause);
    // Pairs with the pause announced above: onExit sends one resume for it and clears the flag, so
    // a repeated exit cannot lower the battle's count twice.
    paused_ = true;
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    getRoot()->getTimeline()->play("02GMCGSB_JiXuYouXi_Animation", true);
    platform::ui::Widget* panel = seekWidgetByName("02GMCGSB_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    coverVisible(this, panel);
    // The drop-in entrance moves the root by its bottom centre.
    getRoot()->setAnchorPointInPlace({0.5f, 0});
    platform::ui::Widget* plate = seekWidgetByName("02GMCGSB_HuangPaiimage");
    const float plateHeight = plate->getContentSize().height;
    UIUtil::addOpenStarAnimate(plate, {0, 0.35f * plateHeight}, 0.5f, {0, 0.12f * plateHeight}, 0.35f);
    std::string text;
    if (g_mdata_c_purchasetext != nullptr) {
        // A missing table or row leaves the text empty and the pop-up still opens. A failed
        // real-money purchase, for example, looks up row 109.
        if (auto row = g_mdata_c_purchasetext->getById(resultTextId(result_, isPayResult_))) {
            text = row->getText();
        }
    }
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("02GMCGSB_WenZiTiShitext"), text);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02GMCGSB_JiXuYouXitext"), kTextContinue);
    regEvent("02GMCGSB_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnClose(); }));
    regEvent("02GMCGSB_JiXuYouXibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnContinue(); }));
    UIUtil::registButtonMusic(this, "02GMCGSB_GuanBibutton");
    UIUtil::registButtonMusic(this, "02GMCGSB_JiXuYouXibutton");
    UIUtil::registBackKeyListener(this);
    platform::logf(platform::LogLevel::Info, "purchase result: {} ({})", result_ ? "success" : "failure",
                   isPayResult_ ? "real money" : "leaves");
}

void ShopBuyResultUI::onExit() {
    getRoot()->getTimeline()->stopAll();
    if (paused_) {
        paused_ = false;
        gameEvents::announce(g_name_event_scene_resume);
    }
}

void ShopBuyResultUI::btnClose() {
    if (auto* map = MapHost::of(parUi_.get())) {
        map->addChildSelEndlessUI();
    }
    stop();
}

void ShopBuyResultUI::btnContinue() {
    // Lets Continue act once; a second tap would otherwise start the stage or open the endless
    // panel again.
    if (continued_) {
        return;
    }
    continued_ = true;
    if (isStarGame_) {
        // The stage the player chose on the map before the energy ran short.
        const std::int64_t stage = GAME_DATA_INFO.curSelStage_t.value;
        if (stage == 1) {
            StageSelPropUI::startGameDirect(nullptr, stage);
        } else {
            StageSelPropUI::startGaming(stage);
        }
    }
    if (auto* map = MapHost::of(parUi_.get())) {
        map->addChildSelEndlessUI();
    }
    stop();
}
