#pragma once
// The one way a screen of any system reaches the game server again before an action that needs it: the
// login road reconnects (online play) or logs in again (offline play) on the gaming channel. Declared here
// and defined by the login system, which owns the road, so no screen includes the login system for it.
#include <functional>

namespace serverLink {

// Starts the reconnect or the new login on the gaming channel; `then` runs once it has completed and
// never when it fails. Outside online and offline play, or without the login road, nothing is tried.
void relinkThen(std::function<void()> then);

}  // namespace serverLink
