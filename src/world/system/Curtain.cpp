/*
 * Ties screens to the game object g_gi: one function hands a callback to its uiUtil, the other
 * stops the system named by _last_run_system. Both test g_gi first, so they can be called without
 * a game.
 */
#include "world/system/Curtain.h"

#include "framwork/mvc/systemBase.h"
#include "game.h"
#include "platform/base/Value.h"
#include "world/utils/UIUtil.h"

namespace curtain {

void afterClosing(std::function<void()> then) {
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addTransitingUI(0, [then = std::move(then)](const platform::Value&) { then(); });
    } else {
        // The callback is not dropped here: it runs before afterClosing returns.
        then();
    }
}

void stopRunningSystem() {
    if (g_gi != nullptr && !g_gi->_last_run_system.empty()) {
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
    }
}

}  // namespace curtain
