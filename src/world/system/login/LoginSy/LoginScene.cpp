/*
 * Fills the login scene with one of two first screens, chosen by the flag given at creation. Only
 * the title screen is kept in a field, so stop() ends it by name before the base scene stops.
 */
#include "world/system/login/LoginSy/LoginScene.h"

#include "game.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/LoginStartUI.h"
#include "world/utils/UIUtil.h"

void LoginScene::init() {
    if (_toTitle) {
        _view = LoginStartUI::create();
        node()->addChild(_view);
        if (g_gi != nullptr && g_gi->uiUtil != nullptr) {
            // Opens only when the map closed a curtain before; otherwise nothing moves.
            g_gi->uiUtil->addTransitingUI(1, {}, {}, node());
        }
        return;
    }
    node()->addChild(LoadingBgUI::create());
}

void LoginScene::stop() {
    if (_view) {
        _view->stop();
        _view.reset();
    }
    sceneBase::stop();
}
