/*
 * Checks the list template by inserting, walking, reading, removing and searching. Positions count
 * from 1, and an insert index that names no present element appends. The helpers build a list from
 * literals and reduce its walk to plain texts, so a test can compare whole vectors.
 */
#include "framwork/utils/list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Value;

std::vector<std::string> texts(const list<std::string>& l) {
    std::vector<std::string> out;
    for (const auto& [data, position] : l.iterator()) {
        out.push_back(data);
    }
    return out;
}

list<std::string> of(std::initializer_list<const char*> items) {
    list<std::string> l;
    for (const char* item : items) {
        // Index 0 appends, so the list keeps the order of the literals.
        l.insertByIndex(0, item);
    }
    return l;
}

struct InsertCase {
    const char* name;
    int index;
    std::vector<std::string> expected;
};

TEST(ListTest, InsertByIndexPlacesOrAppends) {
    const std::vector<InsertCase> cases = {
        {"index 0 appends", 0, {"a", "b", "x"}},
        {"negative index appends", -3, {"a", "b", "x"}},
        {"index beyond the count appends", 10, {"a", "b", "x"}},
        {"index count + 1 appends", 3, {"a", "b", "x"}},
        {"index 1 goes in front", 1, {"x", "a", "b"}},
        {"index 2 goes between", 2, {"a", "x", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, since the insert changes it. With two elements, index 2
        // still names an element and puts "x" in front of it, while 3 is past the end and appends.
        auto l = of({"a", "b"});
        l.insertByIndex(c.index, "x");
        EXPECT_EQ(texts(l), c.expected);
        EXPECT_EQ(l.getSize(), 3);
    }
}

TEST(ListTest, WalkGivesDataAndPositions) {
    const auto l = of({"a", "b", "c"});
    const std::vector<std::pair<std::string, int>> expected = {{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(l.iterator(), expected);
    EXPECT_TRUE(list<int>().iterator().empty());
}

TEST(ListTest, WalkEndsAtAnElementWithoutData) {
    list<> l;
    l.insertByIndex(0, Value("a"));
    // The empty Value stops the walk after "a", yet it still counts as an element: the size is 3
    // and position 3 still reaches "c".
    l.insertByIndex(0, Value());
    l.insertByIndex(0, Value("c"));
    ASSERT_EQ(l.iterator().size(), 1u);
    EXPECT_EQ(l.getSize(), 3);
    EXPECT_EQ(l.getNode(3), std::optional<Value>(Value("c")));
}

TEST(ListTest, RemoveByIndexKeepsTheListConsistent) {
    auto l = of({"a", "b", "c"});
    // Removing the last element first makes the following insert depend on the list's updated end.
    EXPECT_EQ(l.removeByIndex(3), "c");
    l.insertByIndex(0, "d");  // appends after the new last element
    EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(l.removeByIndex(1), "a");
    EXPECT_EQ(texts(l), (std::vector<std::string>{"b", "d"}));
    for (const int outside : {0, -1, 3, 10}) {
        EXPECT_EQ(l.removeByIndex(outside), std::nullopt) << outside;
    }
    EXPECT_EQ(l.getSize(), 2);
    EXPECT_EQ(l.removeByIndex(2), "d");
    EXPECT_EQ(l.removeByIndex(1), "b");
    EXPECT_EQ(l.getSize(), 0);
    // The list is empty again, so this insert has to start it afresh, and index 5 appends.
    l.insertByIndex(5, "e");
    EXPECT_EQ(texts(l), std::vector<std::string>{"e"});
}

TEST(ListTest, GetNodeReadsAPosition) {
    const auto l = of({"a", "b"});
    EXPECT_EQ(l.getNode(1), "a");
    EXPECT_EQ(l.getNode(2), "b");
    EXPECT_EQ(l.getNode(0), std::nullopt);
    EXPECT_EQ(l.getNode(3), std::nullopt);
}

TEST(ListTest, FindTakesOnlyTrueItself) {
    const auto l = of({"a", "b", "c"});
    // Both "b" and "c" pass; the first hit in list order is returned with its position.
    const auto hit = l.find([](const std::string& data, int) { return data != "a"; });
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, (std::pair<std::string, int>("b", 2)));
    EXPECT_EQ(l.find([](const std::string&, int) { return false; }), std::nullopt);
    // An int 1 converts to true in C++, but find does not take it as a hit.
    EXPECT_EQ(l.find([](const std::string&, int) { return 1; }), std::nullopt);

    list<> values;
    values.insertByIndex(0, Value(7));
    values.insertByIndex(0, Value(8));
    // Value(1) and Value("yes") hold no boolean, so they are no hit; a Value holding true is, as
    // the search by position shows.
    EXPECT_EQ(values.find([](const Value&, int) { return Value(1); }), std::nullopt);
    EXPECT_EQ(values.find([](const Value&, int) { return Value("yes"); }), std::nullopt);
    const auto byPosition = values.find([](const Value&, int position) { return Value(position == 2); });
    ASSERT_TRUE(byPosition);
    EXPECT_EQ(byPosition->first, Value(8));
}

}  // namespace
