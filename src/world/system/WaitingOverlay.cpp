/*
 * Passes the hide request to the UI helper if there is one.
 */
#include "world/system/WaitingOverlay.h"

#include "game.h"
#include "world/utils/UIUtil.h"

namespace waitingOverlay {

void hide() {
    if (g_gi != nullptr && g_gi->uiUtil != nullptr) {
        g_gi->uiUtil->removeLoadingUI();
    }
}

}  // namespace waitingOverlay
