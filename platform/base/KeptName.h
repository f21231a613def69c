#pragma once
// Names kept once for the program's life and shared by all that show them (the game's picture files
// and atlas frames, a bounded set): a sprite made in play points at its names instead of copying them.
// Safe to use from any thread.
#include <string>
#include <string_view>

namespace platform {

// The kept copy of `name`, made on its first request; "" for an empty name. Never freed or moved.
const std::string* keptName(std::string_view name);

}  // namespace platform
