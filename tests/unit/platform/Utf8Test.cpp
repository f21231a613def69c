// The engine's one UTF-8 reader: code points, lengths, starts and prefixes of well-formed text, and of
// malformed text where every byte that starts no well-formed sequence is one U+FFFD.
#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

TEST(Utf8Test, DecodesWellFormedTextAndReadsEachMalformedByteAsOneReplacement) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string codePoints;
        bool valid;
        // Byte offsets, one for each code point. In "mixed", the two three-byte characters begin
        // at 3 and 6, so the space after them is at 9 and the digit at 10.
        std::vector<std::size_t> starts;
    };
    // A broken sequence is never skipped as a unit: E4 BD at the end gives two replacements, and
    // when E5 follows, reading picks up there and still finds U+597D. Overlong forms, surrogates
    // and values past U+10FFFF are refused although their bytes have the shape of a sequence. An
    // embedded NUL is an ordinary character; the explicit length is what keeps it in the string.
    const Case cases[] = {
        {"empty", "", U"", true, {}},
        {"ASCII", "score", U"score", true, {0, 1, 2, 3, 4}},
        {"two-byte", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9", true, {0, 2, 3}},
        {"three-byte CJK", "\xE4\xBD\xA0\xE5\xA5\xBD", U"\u4F60\u597D", true, {0, 3}},
        {"mixed", "Lv.\xE7\xAD\x89\xE7\xBA\xA7 9", U"Lv.\u7B49\u7EA7 9", true, {0, 1, 2, 3, 6, 9, 10}},
        {"four-byte", "\xF0\x9F\x8E\x88!", U"\U0001F388!", true, {0, 4}},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true, {0}},
        {"sequence cut at the end", "a\xE4\xBD", {U'a', kBad, kBad}, false, {0, 1, 2}},
        {"sequence cut by a new one", "\xE4\xBD\xE5\xA5\xBD", {kBad, kBad, U'\u597D'}, false, {0, 1, 2}},
        {"stray continuation byte", "\x80x", {kBad, U'x'}, false, {0, 1}},
        {"overlong slash", "\xC0\xAF", {kBad, kBad}, false, {0, 1}},
        {"overlong three-byte", "\xE0\x80\xAF", {kBad, kBad, kBad}, false, {0, 1, 2}},
        {"lone surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}, false, {0, 1, 2}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}, false, {0, 1, 2, 3}},
        {"no lead byte of five", "\xF8\x88\x80\x80\x80", std::u32string(5, kBad), false, {0, 1, 2, 3, 4}},
        {"NUL inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Decode(c.text), c.codePoints) << c.what;
        EXPECT_EQ(utf8Length(c.text), c.codePoints.size()) << c.what;
        EXPECT_EQ(utf8Valid(c.text), c.valid) << c.what;
        EXPECT_EQ(utf8CharacterStarts(c.text), c.starts) << c.what;
    }
}

TEST(Utf8Test, PrefixesNeverCutASequence) {
    struct Case {
        std::string text;
        // Counts characters, not bytes: 1 on the CJK text gives three bytes.
        std::size_t count;
        std::string prefix;
    };
    // A count past the end gives the whole text, as with 9 on the five letters of "score". For E4
    // BD the prefix of one is E4 alone, in step with the decoder, which reads it as two
    // characters.
    const Case cases[] = {
        {"score", 3, "sco"},
        {"score", 9, "score"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 1, "\xE4\xBD\xA0"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 0, ""},
        {"\xF0\x9F\x8E\x88!", 1, "\xF0\x9F\x8E\x88"},
        {"\xE4\xBD!", 1, "\xE4"},  // a malformed byte is a character of its own
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Prefix(c.text, c.count), c.prefix) << c.text << " / " << c.count;
    }
}

}  // namespace
}  // namespace platform
