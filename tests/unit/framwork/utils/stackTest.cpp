/*
 * Checks that the stack pops in reverse order of pushing, walks from the bottom up, and answers
 * top and pop on an empty stack with nullopt.
 */
#include "framwork/utils/stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StackTest, LastInFirstOutAndWalksFromTheBottom) {
    stack<std::string> s;
    EXPECT_EQ(s.top(), std::nullopt);
    EXPECT_EQ(s.pop(), std::nullopt);
    EXPECT_EQ(s.getSize(), 0);
    s.push("a");
    s.push("b");
    s.push("c");
    EXPECT_EQ(s.top(), "c");
    EXPECT_EQ(s.iterator(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(s.pop(), "c");
    EXPECT_EQ(s.getSize(), 2);
    EXPECT_EQ(s.top(), "b");
    s.push("d");
    EXPECT_EQ(s.iterator(), (std::vector<std::string>{"a", "b", "d"}));
}

}  // namespace
