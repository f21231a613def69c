#pragma once
// UTF-8 text as code points, for lengths, limits, wrapping and drawing. Malformed text never stops a
// caller: each byte that does not start a well-formed sequence (a stray continuation byte, a cut-off or
// overlong sequence, a surrogate, a value past U+10FFFF) stands for one code point, U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point read from UTF-8 text: its value, the bytes it takes and whether they were well formed
// (a malformed byte reads as U+FFFD taking one byte).
struct Utf8CodePoint {
    char32_t value = kReplacementCharacter;
    std::size_t size = 1;
    bool valid = false;
};

// The code point that starts at byte `at` of `text`; `at` must be below text.size().
Utf8CodePoint utf8At(std::string_view text, std::size_t at);
std::u32string utf8Decode(std::string_view text);
std::size_t utf8Length(std::string_view text);
// True when every byte belongs to a well-formed sequence.
bool utf8Valid(std::string_view text);
// The byte offset at which each code point starts.
std::vector<std::size_t> utf8CharacterStarts(std::string_view text);
// The first `count` code points (the whole text when it is shorter); never cuts a sequence.
std::string utf8Prefix(std::string_view text, std::size_t count);

}  // namespace platform
