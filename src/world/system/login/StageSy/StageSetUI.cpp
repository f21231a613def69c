/*
 * Runs the map's fold-out menu from opening to closing. onEnter hides the entries while the
 * picture unfolds, opened shows them and binds their taps, and foldIn hides them again before the
 * picture folds and the menu stops. An entry's tap goes through openOverMap, which puts a pop-up
 * on the map and then stops the menu. The methods look the map up through parUI, and without a map
 * the entries open nothing and the menu stays.
 */
#include "world/system/login/StageSy/StageSetUI.h"

#include <string>

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/system/login/LoginSy/SettingUI.h"
#include "world/system/login/StageSy/StageExitUI.h"
#include "world/system/login/StageSy/UserInfoUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kImage = "01SZ_TanChuimage";
constexpr const char* kBase = "01SZ_DiChengpanel";
constexpr const char* kSettings = "01SZ_SheZhibutton";
constexpr const char* kInfo = "01SZ_XinXibutton";
constexpr const char* kExit = "01SZ_TuiChubutton";

void popupSound() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
}

}  // namespace

NodePtr<StageSetUI> StageSetUI::create(MapHost* map) {
    NodePtr<StageSetUI> menu = uiBase::create<StageSetUI>(g_name_json_01_SheZhi);
    if (map != nullptr) {
        menu->parUI = platform::WeakRef<platform::Node>(map->mapScreen()->node());
    }
    return menu;
}

void StageSetUI::setEntriesVisible(bool visible) {
    for (const char* name : {kSettings, kInfo, kExit}) {
        seekWidgetByName(name)->setVisible(visible);
    }
}

// Runs on entering and again before the fold-in, so that both movements start from the same scale
// and corner.
void StageSetUI::layOutBase() {
    platform::ui::Widget* base = seekWidgetByName(kBase);
    base->setScale(uiFitRatio());
    base->setAnchorPoint({0, 0});
    base->setPosition(0, 0);
}

void StageSetUI::onEnter() {
    popupSound();
    setEntriesVisible(false);
    layOutBase();
    getRoot()->setContentSize(platform::Director::instance().getVisibleSize());
    unfold(kImage);
    UIUtil::registBackKeyListener(this);
    foldOnTap("01SZ_CaiDanbutton", "01SZ_Genroot");
}

void StageSetUI::opened() {
    setEntriesVisible(true);
    const std::pair<const char*, void (StageSetUI::*)()> entries[] = {{kSettings, &StageSetUI::openSettings},
                                                                      {kInfo, &StageSetUI::openPlayerInfo},
                                                                      {kExit, &StageSetUI::openExit}};
    for (const auto& [name, action] : entries) {
        // The init-capture copies the member pointer into the handler, since the loop's binding is
        // gone by the time a tap comes.
        bindEntry(name, [this, action = action] { (this->*action)(); });
    }
    getRoot()->getTimeline()->play("01SZ_SheZhi_Animation");
}

void StageSetUI::foldIn() {
    // When beginFoldIn returns false this call ends here, before any sound is played or any entry
    // hidden.
    if (!beginFoldIn()) {
        return;
    }
    popupSound();
    setEntriesVisible(false);
    layOutBase();
    foldImage(kImage, [this] { stop(); });
}

// Reached on every way out, so the map is told here and not in foldIn. The map may already be
// gone, hence the test.
void StageSetUI::_dtor() {
    getRoot()->getTimeline()->stopAll();
    if (auto* map = MapHost::of(parUI.get())) {
        map->popupClosed(node());
        map->showMenuBtnUI();
    }
}

void StageSetUI::openOverMap(const platform::RefPtr<platform::Node>& popup, int tag) {
    auto* map = MapHost::of(parUI.get());
    // Leaves the menu open when there is nothing to show or nowhere to show it.
    if (map == nullptr || !popup) {
        return;
    }
    if (tag != 0) {
        map->mapScreen()->node()->addChild(popup, 0, tag);
    } else {
        map->mapScreen()->node()->addChild(popup);
    }
    map->showMenuBtnUI();
    if (auto* screen = dynamic_cast<uiBase*>(popup.get())) {
        // The drop-in anchors the root at its bottom centre; moved in place, the pop-up stays centred.
        screen->getRoot()->setAnchorPointInPlace({0.5f, 0});
        UIUtil::runScaleInAction(screen);
    }
    // Comes last because the map is found through this menu's own parUI.
    stop();
}

void StageSetUI::openSettings() {
    auto* map = MapHost::of(parUI.get());
    if (map != nullptr) {
        openOverMap(SettingUI::create(map->mapScreen(), SettingUI::kMap), 0);
    }
}

void StageSetUI::openPlayerInfo() {
    if (auto* map = MapHost::of(parUI.get())) {
        openOverMap(UserInfoUI::create(map), 0);
    }
}

void StageSetUI::openExit() {
    openOverMap(StageExitUI::create(), g_UI_tag_StageExitUI);
}
