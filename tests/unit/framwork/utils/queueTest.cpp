/*
 * Checks three queues that share first-in-first-out order but differ at their limits. The plain
 * queue grows and stops the program on a pop when empty; the ring has a fixed number of slots and
 * asserts on a push when full; the fixed-size queue drops its oldest element instead. Walks pair
 * the data with a position from 1 in the plain queue and with a slot number from 0 in the other
 * two.
 */
#include "framwork/utils/queue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framwork/utils/circularQueue.h"
#include "framwork/utils/fixedSizeQueue.h"

namespace {

using Walk = std::vector<std::pair<std::string, int>>;

TEST(QueueTest, FirstInFirstOut) {
    queue<std::string> q;
    EXPECT_TRUE(q.isEmpty());
    q.push("a");
    q.push("b");
    q.push("c");
    EXPECT_EQ(q.iterator(), (Walk{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(q.pop(), "a");
    q.push("d");
    EXPECT_EQ(q.pop(), "b");
    EXPECT_EQ(q.pop(), "c");
    EXPECT_EQ(q.pop(), "d");
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.getSize(), 0);
}

TEST(QueueDeathTest, PopOfAnEmptyQueueStops) {
    EXPECT_DEATH(queue<int>().pop(), "queue:pop the queue is empty");
}

TEST(CircularQueueTest, WrapsAroundItsSlots) {
    circularQueue<std::string> q(3);
    q.push("a");
    q.push("b");
    q.push("c");
    EXPECT_TRUE(q.isFull());
    EXPECT_EQ(q.iterator(), (Walk{{"a", 0}, {"b", 1}, {"c", 2}}));
    EXPECT_EQ(q.pop(), "a");
    q.push("d");
    // "d" reuses slot 0, which popping "a" freed, so the walk starts at slot 1 and wraps.
    EXPECT_EQ(q.iterator(), (Walk{{"b", 1}, {"c", 2}, {"d", 0}}));
    EXPECT_EQ(q.getFrontNode(), "b");
    EXPECT_EQ(q.getRearNode(), "d");
    EXPECT_EQ(q.getSize(), 3);
    EXPECT_EQ(q.getMaxSize(), 3);
}

TEST(CircularQueueTest, PopOfAnEmptyRingGivesNothingAndKeepsItConsistent) {
    circularQueue<std::string> q(2);
    EXPECT_EQ(q.pop(), std::nullopt);
    q.push("a");
    EXPECT_EQ(q.pop(), "a");
    EXPECT_EQ(q.pop(), std::nullopt);
    EXPECT_TRUE(q.isEmpty());
    EXPECT_FALSE(q.isFull());
    // The pops on the empty ring must not move its front: "a" used slot 0, so "b" lands in slot 1
    // and "c" wraps to slot 0.
    q.push("b");
    q.push("c");
    EXPECT_EQ(q.iterator(), (Walk{{"b", 1}, {"c", 0}}));
    EXPECT_EQ(q.getRearNode(), "c");
}

TEST(CircularQueueDeathTest, FaultsStopOnAssertions) {
    EXPECT_DEATH(
        {
            circularQueue<int> q(1);
            q.push(1);
            q.push(2);
        },
        "circularQueue beyond index range");
    EXPECT_DEATH(circularQueue<int>(1).getFrontNode(), "getFrontNode the queue is empty");
    EXPECT_DEATH(circularQueue<int>(1).getRearNode(), "getRearNode the queue is empty");
    EXPECT_DEATH(circularQueue<int>(0), "maxSize must be a positive count");
}

TEST(FixedSizeQueueTest, KeepsTheNewestElements) {
    fixedSizeQueue<std::string> q(2);
    q.push("a");
    q.push("b");
    q.push("c");
    EXPECT_EQ(q.getSize(), 2);
    EXPECT_EQ(q.iterator(), (Walk{{"b", 1}, {"c", 0}}));
    // Through the ring's interface too.
    circularQueue<std::string>& ring = q;
    // A push through the base reference still has to drop the oldest, here "b", rather than assert
    // on the full ring.
    ring.push("d");
    EXPECT_EQ(q.getFrontNode(), "c");
    EXPECT_EQ(q.getRearNode(), "d");
    EXPECT_EQ(q.pop(), "c");
    EXPECT_EQ(q.pop(), "d");
    EXPECT_EQ(q.pop(), std::nullopt);
}

TEST(FixedSizeQueueTest, CapacityOneHoldsTheLastPush) {
    fixedSizeQueue<int> q(1);
    for (int i = 1; i <= 5; ++i) {
        // From the second push on, the single slot is full and the new value replaces the old.
        q.push(i);
    }
    EXPECT_EQ(q.getSize(), 1);
    EXPECT_EQ(q.getFrontNode(), 5);
}

}  // namespace
