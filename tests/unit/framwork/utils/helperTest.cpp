/*
 * Checks string splitting on a table of inputs and the calendar reading of helper::getTime under a
 * manual clock.
 */
#include "framwork/utils/helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"

namespace {

struct SplitCase {
    const char* text;
    const char* separators;
    std::vector<std::string> pieces;
};

TEST(HelperTest, SplitKeepsTheRunsBetweenSeparators) {
    // Separators form a set of characters, and a run of them, or one at either end, yields no
    // empty piece. With no separators the whole text is one piece.
    const std::vector<SplitCase> cases = {
        {"a..b", ".", {"a", "b"}},
        {"msg.reply.list", ".", {"msg", "reply", "list"}},
        {"", ".", {}},
        {"...", ".", {}},
        {"  one  two three ", " ", {"one", "two", "three"}},
        {"a.b,c;;d", ".,;", {"a", "b", "c", "d"}},
        {"word", ".", {"word"}},
        {".lead", ".", {"lead"}},
        {"a.b", "", {"a.b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(string::split(c.text, c.separators), c.pieces);
    }
}

TEST(HelperTest, GetTimeReadsTheWallClock) {
    // Saturday 2024-03-02 10:15:30 UTC, read at UTC+8.
    auto clock = std::make_shared<platform::ManualWallClock>(1709374530, 8 * 3600);
    // The wall clock is shared state, so the previous one is kept and put back before the checks.
    const auto previous = platform::Clocks::setWall(clock);
    const ClockReading now = helper::getTime();
    // Six hours on from 18:15 local time is 00:15 the next day.
    clock->advance(3600 * 6);
    const ClockReading later = helper::getTime();
    platform::Clocks::setWall(previous);

    EXPECT_EQ(now.wday, 7);
    EXPECT_EQ(now.mon, 3);
    EXPECT_EQ(now.mday, 2);
    EXPECT_EQ(now.hour, 18);
    EXPECT_EQ(now.min, 15);
    EXPECT_EQ(now.sec, 30);
    // A fresh reading each call: past midnight it is Sunday the 3rd.
    EXPECT_EQ(later.wday, 1);
    EXPECT_EQ(later.mday, 3);
    EXPECT_EQ(later.hour, 0);
}

}  // namespace
