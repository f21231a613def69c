#pragma once
// The closing curtain that screens draw before they leave for another system: what runs once it is over.
#include <functional>
#include <utility>

#include "platform/base/Ref.h"
#include "platform/ui/Widget.h"

namespace curtain {

// Runs `then` once the closing curtain is over; at once when the game has no UI helper.
void afterClosing(std::function<void()> then);

// Stops the system that runs now, before a screen runs the next one; nothing when none runs.
void stopRunningSystem();

// Calls `call` on `screen` once the closing curtain is over, unless the screen has gone by then.
template <class Screen, class... Args>
void afterClosing(Screen& screen, void (Screen::*call)(Args...), Args... args) {
    platform::WeakRef<platform::ui::Widget> self(screen.node());
    afterClosing([self, call, args...] {
        if (auto* alive = dynamic_cast<Screen*>(self.get())) {
            (alive->*call)(args...);
        }
    });
}

}  // namespace curtain
