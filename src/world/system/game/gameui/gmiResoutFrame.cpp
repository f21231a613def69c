/*
 * Opens one result panel inside a scroll view and later hands over to the stage map. Entering the
 * scene runs showUI, which picks the panel kind from the fields set in create, gets the panel from
 * panelMaker and pins it to the top of a screen-sized scroll area. showUI also keeps the layout's
 * content height in scroll_H, so setSizeUI has to come after it.
 */
#include "world/system/game/gameui/gmiResoutFrame.h"

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"
#include "resList.h"
#include "world/system/Curtain.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiEndlessFaildUI.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/game/logic/GameData.h"

namespace {

platform::RefPtr<platform::ui::Widget> defaultPanel(gmiResoutFrame::Panel kind, gmiResoutFrame& frame) {
    switch (kind) {
        case gmiResoutFrame::Panel::Win:
            return WinUI::shared()
                ->preinit(frame.S_UI.get(), &frame, frame.starSum, frame.score, frame.cpLevel)
                ->nodeRef();
        case gmiResoutFrame::Panel::Fail:
            return FailUI::shared()->preinit(&frame, frame.cpLevel)->nodeRef();
        case gmiResoutFrame::Panel::Endless:
            break;
    }
    // The run's figures: the score of the game figures and the endless stage the HUD last showed.
    const std::int64_t score = g_gi != nullptr && g_gi->gameData ? g_gi->gameData->getScore() : 0;
    // The cast gives null when S_UI yields no endless HUD, and the stage then falls back to 1.
    const auto* hud = dynamic_cast<const endlessModeUI*>(frame.S_UI.get());
    return gmiEndlessFaildUI::create(&frame, frame.cpLevel, score, hud != nullptr ? hud->stageInPlay() : 1)
        ->nodeRef();
}

}  // namespace

gmiResoutFrame::PanelMaker& gmiResoutFrame::panelMaker() {
    // One static handed out by reference, so a replacement assigned to it serves the frames opened
    // afterwards.
    static PanelMaker maker = defaultPanel;
    return maker;
}

NodePtr<gmiResoutFrame> gmiResoutFrame::create(bool win, platform::ui::Widget* hud, int level,
                                               std::optional<int> stars, std::optional<std::int64_t> score) {
    NodePtr<gmiResoutFrame> frame = uiBase::create<gmiResoutFrame>(g_name_json_02_PaiHangGunDong);
    frame->resoutType = win;
    frame->S_UI = platform::WeakRef<platform::ui::Widget>(hud);
    frame->cpLevel = level;
    frame->starSum = stars.value_or(0);
    frame->score = score.value_or(0);
    return frame;
}

void gmiResoutFrame::onEnter() {
    init();
}

void gmiResoutFrame::init() {
    showUI();
}

void gmiResoutFrame::showUI() {
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    seekWidgetByName("02PHGD_Genroot");
    auto* scroll = seekWidgetByName<platform::ui::ScrollView>("02PHGD_GunDongChengscroll");
    // Read before the inner container is set to the screen size below, because that overwrites the
    // height setSizeUI needs.
    scroll_H = scroll->getInnerContainerSize().height;
    scroll->setContentSize(visible);

    if (_resoultUI) {
        // The win and fail panels are shared, so the maker may return this same node again; it has
        // to leave its old parent before addChild.
        _resoultUI->removeFromParent(true);
    }
    // The win flag is tested first, so the endless level matters only for a loss.
    kind_ = resoutType ? Panel::Win : (cpLevel == StageId::Endless ? Panel::Endless : Panel::Fail);
    _resoultUI = panelMaker()(kind_, *this);
    if (!_resoultUI) {
        return;
    }
    _resoultUI->setAnchorPoint({0, 1});
    _resoultUI->setPosition(0, visible.height);
    scroll->addChild(_resoultUI);
    scroll->setPosition(0, 0);
    scroll->setAnchorPoint({0, 0});
    scroll->setBounceEnabled(false);
    scroll->setInnerContainerSize(visible);
    scroll->jumpToTop();
}

void gmiResoutFrame::setSizeUI(bool status) {
    if (status || !_resoultUI) {
        return;
    }
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    auto* scroll = seekWidgetByName<platform::ui::ScrollView>("02PHGD_GunDongChengscroll");
    scroll->setContentSize(visible);
    _resoultUI->setAnchorPoint({0, 1});
    // The panel's top follows the taller container: with a screen 1136 high and content of 1500 it
    // moves from y 1136 to 1500, and jumpToTop brings it back into view.
    _resoultUI->setPosition(0, scroll_H);
    scroll->setPosition(0, 0);
    scroll->setAnchorPoint({0, 0});
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize({visible.width, scroll_H});
    scroll->jumpToTop();
}

void gmiResoutFrame::leaveForStageMap(platform::ui::Widget* frame, int level, std::optional<int> retryMode) {
    if (auto* shown = dynamic_cast<gmiResoutFrame*>(frame)) {
        shown->stop();
    }
    curtain::stopRunningSystem();
    if (g_gi == nullptr) {
        return;
    }
    // Tests whether a mode was given, not its value, so mode 0 would still be a retry. Level 15
    // with mode 2 passes (true, 15, 2).
    if (retryMode) {
        g_gi->runSystem(g_name_system_stageSystem, platform::Value::list({true, level, *retryMode}));
    } else {
        g_gi->runSystem(g_name_system_stageSystem);
    }
}
