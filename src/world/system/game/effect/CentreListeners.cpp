/*
 * Keeps listener handles together with a weak reference to their event centre, so a repeated bind
 * adds no duplicates and a vanished centre is never called.
 */
#include "world/system/game/effect/CentreListeners.h"

#include <utility>

#include "framwork/components/EventProtocol.h"
#include "game.h"

EventProtocol* CentreListeners::rebind() {
    EventProtocol* centre = g_gi != nullptr ? g_gi->eventCenter.get() : nullptr;
    // Without handles the centre counts as unbound, so a bind after `clear` gets it again.
    if (centre != nullptr && centre == events_.get() && !handles_.empty()) {
        return nullptr;
    }
    // Runs even when the game has no centre now, so no old handles linger.
    clear();
    if (centre != nullptr) {
        events_ = platform::WeakRef<EventProtocol>(centre);
    }
    return centre;
}

void CentreListeners::add(EventProtocol& centre, std::string_view name, EventListener listener,
                          std::string_view tag) {
    handles_.push_back(centre.addEventListener(name, std::move(listener), tag));
}

void CentreListeners::clear() {
    if (EventProtocol* centre = events_.get()) {
        for (const std::string& handle : handles_) {
            centre->removeEventListener(handle);
        }
    }
    handles_.clear();
    events_.reset();
}
