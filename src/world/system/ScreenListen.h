#pragma once
// A screen's listeners on the game's event centre and on the server's replies, kept in the screen's
// one handle list (uiBase::keepListener): they go when the screen releases its listeners or is
// destroyed. Each release looks the event centre or the network up again, so a game already shut
// down is not touched.
#include <string_view>

#include "framwork/components/EventRecord.h"

class uiBase;

namespace screenListen {

// Listens on the event centre for events named `name`; nothing while there is no event centre.
void onEvent(uiBase& screen, std::string_view name, EventListener handler);
// Listens for the frames of registry entry `key`; false, and nothing kept, while there is no network
// or no such entry.
bool onReply(uiBase& screen, std::string_view key, EventListener handler);

}  // namespace screenListen
