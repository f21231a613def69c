/*
 * Checks the text lookup at both ends of its table, ids 1 and 34, and just beyond them: 0, 35 and
 * an absent id give one blank, whereas id 11 keeps its own empty text.
 */
#include "config/desText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DesText, IdsOutsideTheTableGiveOneBlank) {
    struct Case {
        std::optional<int> id;
        std::string_view expected;
    };
    const Case cases[] = {
        {1, "Loading..."},
        {34, "Welcome back!"},
        {11, ""},  // the empty text, not the blank
        {16, "Hello!\nCan you help me to Collect 7 petals? I'll repay your kindness!"},
        {35, " "},
        {0, " "},
        {-1, " "},
        {std::nullopt, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(descriptionText.getTextById(c.id), c.expected) << c.id.value_or(-999);
    }
    EXPECT_EQ(descriptionText.getTextById(), " ");
}

}  // namespace
