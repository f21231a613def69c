/*
 * Routes a pop-up's listeners, requests and waiting overlay to the shared helpers. Listeners added
 * through listenReply and listenEvent are released in onExit. whenLinked runs an action directly
 * while the link flag is up, and otherwise puts up the overlay and hands the action to the relink.
 */
#include "world/system/StageNetPopup.h"

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/network/network.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenListen.h"
#include "world/system/ServerLink.h"
#include "world/system/WaitingOverlay.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

void StageNetPopup::onExit() {
    // Listeners go before the map is told, so none is left when its prompt queue goes on.
    removeListeners();
    uiBase::onExit();
    // A pop-up of the map lets the map's prompt queue go on when it closes.
    if (MapHost* map = MapHost::current();
        map != nullptr && node()->getParent() == map->mapScreen()->node()) {
        map->popupClosed(node());
    }
}

void StageNetPopup::listenReply(std::string_view key, EventListener handler) {
    screenListen::onReply(*this, key, std::move(handler));
}

void StageNetPopup::listenEvent(std::string_view name, EventListener handler) {
    screenListen::onEvent(*this, name, std::move(handler));
}

void StageNetPopup::removeListeners() {
    releaseListeners();
}

void StageNetPopup::showWaiting(std::function<void()> timedOut) {
    GAME_DATA_INFO.showNotNetPrompet_t.value = true;
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime, false, false, false, std::move(timedOut));
    }
}

void StageNetPopup::hideWaiting() {
    waitingOverlay::hide();
}

void StageNetPopup::whenLinked(std::function<void()> action) {
    if (g_connetNetStatus) {
        action();
        return;
    }
    // The overlay comes up before the check below, so it shows even when no relink is started.
    showWaiting();
    if (g_gi == nullptr || !g_gi->dataMana) {
        return;
    }
    // The pop-up may be closed while the relink runs. The weak reference neither keeps it alive
    // nor lets the action run after it is gone.
    platform::WeakRef<platform::ui::Widget> self(node());
    auto guarded = [self, action = std::move(action)] {
        if (self.get() != nullptr) {
            action();
        }
    };
    serverLink::relinkThen(guarded);
}

void StageNetPopup::send(std::string_view key, const platform::Value& fields) {
    if (g_gi != nullptr) {
        g_gi->sendRequest(key, fields);
    }
}

float StageNetPopup::fitRatio() {
    return uiFitRatio();
}
