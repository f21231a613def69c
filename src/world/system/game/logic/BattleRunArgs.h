#pragma once

#include <cstdint>

#include "platform/base/Value.h"

// The arguments of the battle system's run that plays `stage` (GameSystem::run reads them). Kept at the
// bottom of the battle's folders so the restart transit can start a battle without including the system.
inline platform::Value battleRunArgs(std::int64_t stage) {
    return platform::Value::list({false, stage});
}
