/*
 * Registers a handler with the event centre or the network and gives the screen a closure that
 * removes it again. The closure owns the handle that the registration returned, so the caller has
 * nothing to store.
 */
#include "world/system/ScreenListen.h"

#include <string>
#include <utility>

#include "framwork/mvc/uiBase.h"
#include "game.h"
#include "world/network/network.h"

namespace screenListen {

void onEvent(uiBase& screen, std::string_view name, EventListener handler) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    std::string handle = g_gi->eventCenter->addEventListener(name, std::move(handler));
    screen.keepListener([handle = std::move(handle)] {
        if (g_gi != nullptr && g_gi->eventCenter) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    });
}

bool onReply(uiBase& screen, std::string_view key, EventListener handler) {
    if (g_gi == nullptr || !g_gi->network) {
        return false;
    }
    const auto entry = g_gi->protocol.find(std::string(key));
    if (entry == g_gi->protocol.end()) {
        return false;
    }
    // The listener is registered under the entry's value, not under the key the caller passed.
    std::string handle = g_gi->network->addEventListener(entry->second, std::move(handler));
    screen.keepListener([handle = std::move(handle)] {
        if (g_gi != nullptr && g_gi->network) {
            g_gi->network->removeEventListener(handle);
        }
    });
    return true;
}

}  // namespace screenListen
