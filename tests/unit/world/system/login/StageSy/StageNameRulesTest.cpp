// The name rule of the map's two name screens: lengths counted in characters, so a name of multi-byte
// characters is judged as the player sees it, and the name already held is no change.
#include <gtest/gtest.h>

#include <string>

#include "world/system/login/StageSy/StageNameRules.h"

namespace {

using stageName::Verdict;

// `n` copies of one character.
std::string repeat(const std::string& character, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += character;
    }
    return text;
}

TEST(StageNameRulesTest, TheInfoScreenAcceptsTwoToEighteenCharacters) {
    struct Case {
        std::string typed;
        Verdict expected;
    };
    const std::string held = "Bubbler";
    const Case cases[] = {
        {"", Verdict::Refused},
        {"A", Verdict::Refused},
        {"Ab", Verdict::Accepted},
        {repeat("x", 18), Verdict::Accepted},
        {repeat("x", 19), Verdict::Refused},
        {"泡", Verdict::Refused},               // 1 character, 3 bytes
        {"泡泡", Verdict::Accepted},            // 2 characters, 6 bytes
        {repeat("泡", 12), Verdict::Accepted},  // 36 bytes
        {repeat("泡", 18), Verdict::Accepted},  // 54 bytes
        {repeat("泡", 19), Verdict::Refused},
        {repeat("é", 7), Verdict::Accepted},  // two bytes each
        {held, Verdict::Unchanged},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageName::onInfoScreen(c.typed, held), c.expected) << "'" << c.typed << "'";
    }
}

TEST(StageNameRulesTest, TheNamingPopupAcceptsFourToEighteenAndClosesOnNoChange) {
    struct Case {
        std::string typed;
        Verdict expected;
    };
    const std::string held = "泡泡龙";
    const Case cases[] = {
        {"", Verdict::Unchanged},
        {held, Verdict::Unchanged},
        {"Abc", Verdict::Refused},
        {"Abcd", Verdict::Accepted},
        {repeat("x", 18), Verdict::Accepted},
        {repeat("x", 19), Verdict::Refused},
        {"泡泡泡", Verdict::Refused},           // 9 bytes, still 3 characters
        {"泡泡泡泡", Verdict::Accepted},        // 12 bytes
        {repeat("泡", 18), Verdict::Accepted},  // 54 bytes
        {repeat("泡", 19), Verdict::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageName::onNamingPopup(c.typed, held), c.expected) << "'" << c.typed << "'";
    }
}

}  // namespace
