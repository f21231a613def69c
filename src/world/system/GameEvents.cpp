/*
 * Sends events to the event centre of g_gi. announce stores the name in its record under "name"
 * and goes through dispatch, so both share one null check.
 */
#include "world/system/GameEvents.h"

#include <string>

#include "framwork/components/EventProtocol.h"
#include "game.h"

namespace gameEvents {

void dispatch(const platform::Value& event) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(event);
    }
}

void announce(std::string_view name, platform::Value fields) {
    fields.set("name", std::string(name));
    dispatch(fields);
}

}  // namespace gameEvents
