/*
 * Moves two leaves across the screen and runs a function on each side of the motion. preinit must
 * come before the curtain enters a scene: it stores the type and functions and places the leaves
 * from which onEnter starts. onEnter runs the in function, then the motion, whose end calls
 * runOut. The curtain does not remove itself; onExit, when something else does, may start the ad.
 */
#include "world/system/alertPrompt/transitingUI.h"

#include <algorithm>
#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/utils/UIUtil.h"

NodePtr<transitingUI> transitingUI::create() {
    return uiBase::create<transitingUI>(g_name_json_02_Loading);
}

void transitingUI::preinit(int type, Step infuc, const platform::Value& args1, Step outfuc,
                           const platform::Value& args2) {
    _type = type;
    _infuc = std::move(infuc);
    _args1 = args1;
    _outfuc = std::move(outfuc);
    _args2 = args2;

    const platform::Size visible = platform::Director::instance().getVisibleSize();
    // Half the width by which the design exceeds the visible area: design 1000 and visible 800
    // give 100.
    _dif = g_game_resolutionSize.width / 2 - visible.width / 2;
    platform::ui::Widget* panel = seekWidgetByName("02LOD_BeiJingChengpanel");
    leafWidth_ = panel->getContentSize().width;
    // The larger ratio, so that the panel covers the screen in both directions: ratios of 0.8 and
    // 1.2 scale it by 1.2.
    panel->setScale(
        std::max(visible.width / g_game_resolutionSize.width, visible.height / g_game_resolutionSize.height));
    panel->setAnchorPoint({0.5f, 0.5f});

    platform::ui::Widget* left = seekWidgetByName("02LOD_Ye01panel");
    platform::ui::Widget* right = seekWidgetByName("02LOD_Ye02panel");
    // Type 0 starts with the leaves outside. With a leaf width of 1000, visible width 800 and _dif
    // 100, they stand at -900 and 900, and the travel of 900 in onEnter brings both to 0. Type 1
    // keeps the layout's positions.
    if (_type == 0) {
        left->setPositionX(-leafWidth_ + _dif);
        right->setPositionX(visible.width + _dif);
    } else if (_type == 2) {
        left->setPositionX(0);
        right->setPositionX(0);
    }
}

void transitingUI::onEnter() {
    if (_infuc) {
        _infuc(_args1);
    }
    platform::ui::Widget* left = seekWidgetByName("02LOD_Ye01panel");
    platform::ui::Widget* right = seekWidgetByName("02LOD_Ye02panel");
    platform::WeakRef<platform::ui::Widget> self(node());
    auto finish = platform::CallFunc::create([self] {
        if (auto* curtain = dynamic_cast<transitingUI*>(self.get())) {
            curtain->runOut();
        }
    });
    const float travel = leafWidth_ - _dif;
    // Only the left leaf's sequence carries finish, so runOut is called once. Type 2 matches
    // neither branch: its in function runs, its out function does not.
    if (_type == 0) {
        left->runAction(platform::Sequence::create(
            platform::DelayTime::create(closeDelay),
            platform::EaseSineOut::create(platform::MoveBy::create(closeSeconds, {travel, 0})),
            platform::DelayTime::create(closeDelay), finish));
        right->runAction(platform::Sequence::create(
            platform::DelayTime::create(closeDelay),
            platform::EaseSineOut::create(platform::MoveBy::create(closeSeconds, {-travel, 0}))));
    } else if (_type == 1) {
        left->runAction(platform::Sequence::create(
            platform::EaseExponentialIn::create(platform::MoveBy::create(openSeconds, {-travel, 0})),
            finish));
        right->runAction(
            platform::EaseExponentialIn::create(platform::MoveBy::create(openSeconds, {travel, 0})));
    }
}

void transitingUI::runOut() {
    // The out function may remove the curtain, so it is kept alive through the call.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    if (_outfuc) {
        _outfuc(_args2);
    }
}

void transitingUI::onExit() {
    if (_type != 1 || g_gi == nullptr || g_gi->_last_run_system != g_name_system_stageSystem) {
        return;
    }
    const AdEntry& ad = adEntry;
    if (!ad.isShowAdEntry || !ad.isShowAdEntry("Stage")) {
        return;
    }
    if (platform::Scene* scene = uiRunningScene()) {
        // Run on the scene because the curtain is leaving it and its own actions would not go on.
        scene->runAction(
            platform::Sequence::create(platform::DelayTime::create(adDelay), platform::CallFunc::create([] {
                                           // Asked again when the delay ends, since the shared
                                           // entry may have been changed in between.
                                           if (adEntry.getQvAdUI) {
                                               adEntry.getQvAdUI("Stage", 0);
                                           }
                                       })));
    }
}
