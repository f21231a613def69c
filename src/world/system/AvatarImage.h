#pragma once
// The player avatars' pictures, shown by the map's avatar picker and info screen and by the friends' rows.
#include <cstdint>
#include <string>

// The avatars a player can wear.
inline constexpr int kAvatarCount = 9;

// The picture of avatar `id`: ids 1 to 9 use the pictures numbered 00 to 08, an id below 1 counts as 1
// and one above 9 as 9.
std::string avatarImage(std::int64_t id);
