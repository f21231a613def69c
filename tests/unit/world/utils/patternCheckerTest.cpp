// Input checks: lengths in characters, the e-mail form, forbidden words and the result texts.
#include "world/utils/patternChecker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(patternCheckerTest, RangeCountsCharactersWithBothLimitsAllowed) {
    struct Case {
        // A missing text is not an empty one: with the range 0 to 5 the empty text is legal and
        // the missing one is not.
        std::optional<std::string> text;
        std::size_t min, max;
        bool legal;
    };
    // The Chinese name has four characters but twelve bytes in UTF-8, so it fits 4 to 4 only if
    // characters are counted.
    const std::vector<Case> cases = {
        {"abcd", 4, 4, true},        {"abc", 4, 8, false},      {"abcdefghi", 4, 8, false},
        {"玩家名字", 4, 4, true},    {"玩家名字", 1, 3, false}, {"", 0, 5, true},
        {std::nullopt, 0, 5, false},
    };
    patternChecker checker;
    for (const Case& c : cases) {
        const std::optional<std::string_view> text =
            c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
        EXPECT_EQ(checker.isRangeLegal(text, c.min, c.max), c.legal) << c.text.value_or("(none)");
    }
}

TEST(patternCheckerTest, EmailForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"ab_1@mail.com", true},
        {"a@b.cn", true},
        {"a@b.c", false},  // 5 characters
        {"me@a.b.c.d", true},
        {"me@a.b.c.d.e", false},  // 4 dots
        {"me@mailcom", false},
        {"me@mail..com", false},
        {"me@.mail.com", false},
        {"me@mail.com.", false},
        {"first.last@mail.com", false},
        {"@mail.com", false},
        {"me@mail@x.com", false},
        {"nobody.mail.com", false},
        {"me@例子.公司", true},
        {"me-x@mail.com", false},
    };
    patternChecker checker;
    for (const Case& c : cases) {
        EXPECT_EQ(checker.isEmail(c.text), c.valid) << c.text;
    }
    EXPECT_FALSE(checker.isEmail(std::nullopt));
}

TEST(patternCheckerTest, CodeTexts) {
    // Codes 0 to 4 have their own texts; 5 and -1, just outside on either side, get the text for
    // an unknown error.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "数据合法，成功"},  {1, "含有脏字符"}, {2, "数据长度非法"}, {3, "密码不匹配"},
        {4, "非法的email格式"}, {5, "未知错误"},   {-1, "未知错误"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(patternChecker::codeDesp(code), text) << code;
    }
}

TEST(patternCheckerTest, DictionaryNamesTheWordListButHoldsNoWord) {
    patternChecker checker;
    EXPECT_EQ(checker.dictionary().wordListFile(), "res/iphone5/dirtywords.txt");
    // The checker knows the name of its word list but has no words from it, so nothing is found.
    EXPECT_FALSE(checker.containsDirtyWord("anything at all"));
    EXPECT_TRUE(checker.isSame("pw", "pw"));
    EXPECT_FALSE(checker.isSame("pw", "pW"));
}

TEST(patternCheckerTest, PureEnglishIsPrintableAsciiOnly) {
    patternChecker checker;
    for (const char* text : {"Hello, World 42!", "", "a_b-c"}) {
        EXPECT_TRUE(checker.isPureEnglish(text)) << text;
    }
    // One letter outside ASCII is enough to fail, and so is a tab, which is ASCII but not
    // printable.
    for (const char* text : {"中文", "naïve", "tab\there"}) {
        EXPECT_FALSE(checker.isPureEnglish(text)) << text;
    }
}

TEST(patternCheckerTest, DictionaryMatchesPartsWithoutRegardToAsciiCase) {
    // An empty word is part of any text, so the clear result for "good" shows that the empty entry
    // is ignored.
    const DirtyWordsDict dict("words.txt", {"Bad", "坏", ""});
    EXPECT_TRUE(dict.containsDirtyWord("so BAD here"));
    EXPECT_TRUE(dict.containsDirtyWord("好坏"));
    EXPECT_FALSE(dict.containsDirtyWord("good"));
}

}  // namespace
