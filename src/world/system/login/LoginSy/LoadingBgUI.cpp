/*
 * Times the logo splash by counting frames and holds the version and placement helpers that other
 * login screens share. onEnter schedules update for every frame; update adds a fixed step whatever
 * time has passed, then starts LoadingSycnUI and closes the splash. Start keeps the hand-over from
 * happening twice.
 */
#include "world/system/login/LoginSy/LoadingBgUI.h"

#include <string>

#include "config/desText.h"
#include "game.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginSy/LoadingSycnUI.h"

std::string versionText() {
    std::string text(descriptionText.getTextById(2));
    if (g_gi != nullptr && g_gi->dataMana != nullptr) {
        text += g_gi->dataMana->currentVersion;
    }
    return text;
}

void centreLoginRoot(uiBase* screen) {
    const auto& director = platform::Director::instance();
    const float width = screen->getRoot()->getContentSize().width;
    // With a visible width of 1080 and a root of 1440, x is the origin plus (1080 - 1440) / 2 =
    // -180, so 180 units are cut off on each side.
    screen->getRoot()->setPosition(
        director.getVisibleOrigin().x + (director.getVisibleSize().width - width) / 2, 0);
}

void coverVisible(uiBase* popup, platform::ui::Widget* panel) {
    const auto& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    popup->getRoot()->setPosition(director.getVisibleOrigin());
    popup->getRoot()->setContentSize(visible);
    if (panel != nullptr) {
        // Relative to the root, which already stands at the visible origin, so the origin is not
        // added again.
        panel->setPosition(visible.width / 2, visible.height / 2);
    }
}

NodePtr<LoadingBgUI> LoadingBgUI::create() {
    return uiBase::create<LoadingBgUI>(g_name_json_00_Loading);
}

void LoadingBgUI::onEnter() {
    centreLoginRoot(this);
    getRoot()->getTimeline()->play("00L_Logo_Animation");
    seekWidgetByName<platform::ui::TextBase>("00L_BanBenHaotext")->setString(versionText());
    node()->schedule([this](float dt) { update(dt); }, 0);
}

void LoadingBgUI::update(float) {
    if (Start) {
        return;
    }
    _progress += kStep;
    // After 15 frames the counter is about 1.05 and the splash stays; the 16th brings about 1.12
    // and passes the limit.
    if (_progress <= kHandOver) {
        return;
    }
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    _progress = 0;
    Start = true;
    LoadingSycnUI::create()->run();
    dtor();
}
