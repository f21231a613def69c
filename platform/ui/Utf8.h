#pragma once
// Cutting UTF-8 text at character boundaries, counted as utf8Length counts them (a malformed byte is
// one character), for length limits and line wrapping.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The byte offset at which each character starts.
std::vector<std::size_t> utf8CharacterStarts(std::string_view text);
// The first `count` characters (the whole text when it is shorter).
std::string utf8Prefix(std::string_view text, std::size_t count);

}  // namespace platform::ui
