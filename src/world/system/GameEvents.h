#pragma once
// The game's event centre as screens, battle pieces and rules send on it. A dispatch is dropped while the
// game has no centre (before start, after shut-down, in tests that build none).
#include <string_view>

#include "platform/base/Value.h"

namespace gameEvents {

// Dispatches `event` on the game's event centre.
void dispatch(const platform::Value& event);
// Dispatches the record `fields` under the name `name`.
void announce(std::string_view name, platform::Value fields = platform::Value::record({}));

}  // namespace gameEvents
