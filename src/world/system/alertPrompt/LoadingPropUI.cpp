/*
 * Covers the scene during a request and counts the time it has been up. create stores the options
 * before build reads them; build sets up the per-frame step and, unless told not to, the animation
 * and the login tip. When the time is up, updateProgress runs the callback, reports the lost
 * connection unless isAutoBreakNet is set, closes the overlay and then recomputes
 * g_connetNet_sendStatus, in that order.
 */
#include "world/system/alertPrompt/LoadingPropUI.h"

#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Random.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

NodePtr<LoadingPropUI> LoadingPropUI::create(double outTime, bool isNotShowAni, bool isLoginLoading,
                                             bool isAutoBreakNet, std::function<void()> callBack,
                                             bool isBtnLogin) {
    NodePtr<LoadingPropUI> overlay = uiBase::create<LoadingPropUI>(g_name_json_100_HuanChong);
    overlay->outTime = outTime;
    overlay->isNotShowAni = isNotShowAni;
    overlay->isLoginLoading = isLoginLoading;
    overlay->isAutoBreakNet = isAutoBreakNet;
    overlay->callBack = std::move(callBack);
    overlay->isBtnLogin = isBtnLogin;
    overlay->initStartTime();
    overlay->build();
    return overlay;
}

void LoadingPropUI::build() {
    platform::ui::Widget* panel = seekWidgetByName("100HC_HuanChongpanel");
    panel->setScale(0.8f * uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});

    // Counted while the overlay is in the running scene; the schedule ends with it.
    platform::WeakRef<platform::ui::Widget> self(node());
    node()->schedule(
        [self](float dt) {
            if (auto* overlay = dynamic_cast<LoadingPropUI*>(self.get())) {
                overlay->updateProgress(dt);
            }
        },
        0);

    // The schedule above is made before this return, so an overlay without animation still times
    // out.
    if (isNotShowAni) {
        return;
    }
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    platform::RefPtr<platform::Armature> armature = platform::Armature::create("Common_UI_Animation");
    armature->setPosition(panel->getContentSize().width / 2, 0.8f * armature->getContentSize().height);
    panel->addChild(armature);
    armature->getAnimation()->play("UI_Cache_Animation");

    if (!isBtnLogin) {
        return;
    }
    // The login form keeps the armature on screen but stopped, with a tip beside it.
    armature->getAnimation()->stop();
    // Tips 101 and 102 speak of Google Play, so iOS draws from 103.
    int first = 0;
    if (PLATFORM_IOS) {
        first = 103;
    } else if (PLATFORM_ANDROID) {
        first = 101;
    }
    // On a platform that is neither iOS nor Android, first stays 0 and no tip is drawn.
    if (first == 0 || g_mdata_c_tipstext == nullptr) {
        return;
    }
    tipId = static_cast<int>(platform::Random::shared().nextInt(first, 111));
    if (auto row = g_mdata_c_tipstext->getById(tipId)) {
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100HC_WenZiTiShitext"),
                                row->getText());
    }
}

void LoadingPropUI::updateProgress(float dt) {
    // An outTime of 0 means no time-out: the overlay stays until something else removes it.
    if (outTime == 0) {
        return;
    }
    // The frame that reaches the limit only counts. With outTime 1 and frames of 0.5 s, the first
    // two bring countTime to 1.0 and the third acts.
    if (countTime < outTime) {
        countTime += dt;
        return;
    }
    // The callback may remove this overlay, yet its members are still read afterwards.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    countTime = 0;
    if (callBack) {
        callBack();
    }
    if (!isAutoBreakNet && g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_NOT_NET);
    }
    // Must come before the tag lookup below, which could otherwise find this very overlay and
    // leave the flag set.
    dtor();
    // The request this overlay stood for is given up; one the callback started keeps the flag set.
    platform::Scene* scene = uiRunningScene();
    g_connetNet_sendStatus = scene != nullptr && scene->getChildByTag(g_UI_tag_Loading_Top_UI) != nullptr;
}
