/*
 * Checks a map of members that announces its own changes and also forwards changes made inside its
 * members. The map dispatches under its own name when a member is added, replaced or removed,
 * while member-key listeners hear one key of the models it holds. Adding a model connects it and
 * replays the value it already holds, before the map's own event; replacing or removing it
 * disconnects it. The fixture records the map's own events and the order in which the two kinds of
 * listener run.
 */
#include "framwork/mvc/modelMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/modelBase.h"

using platform::RefPtr;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The value is set before the model joins a map, so it can reach a map listener only by replay. A
// nil value leaves the key unset.
RefPtr<modelBase> memberWith(const char* key, Value value) {
    RefPtr<modelBase> m = modelBase::create();
    m->setValue(key, std::move(value));
    return m;
}

class modelMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name passed to create is also the event name for the map's own changes, so "mails"
        // here must match the name given to map.
        map->addEventListener("mails", [this](const Value& e) {
            own.push_back(e);
            order.push_back("own");
        });
    }
    // A member-key listener that records what it hears.
    int listen(const char* keyName, std::vector<Value>* into) {
        // Returns the handle needed for removal. The vector behind into must outlive the listener,
        // or the listener must be removed first, since only its pointer is kept.
        return map->addMapKeyEventListener(keyName, [this, into](const Value& e) {
            into->push_back(e);
            order.push_back("key");
        });
    }

    RefPtr<modelMap> map = modelMap::create("mails");
    std::vector<Value> own;
    std::vector<std::string> order;
};

}  // namespace

TEST_F(modelMapTest, OwnChangeEventForNewReplacedAndRemovedMembers) {
    RefPtr<modelBase> first = modelBase::create();
    RefPtr<modelBase> second = modelBase::create();
    EXPECT_EQ(map->setValue(1, first), map.get());
    // Storing the same member again, or removing one that is not there, returns nullptr and sends
    // no event. Of the five calls here three change something, hence three events.
    EXPECT_EQ(map->setValue(1, first), nullptr);
    EXPECT_EQ(map->setValue(1.0, second), map.get());  // 1 and 1.0 are one key
    EXPECT_EQ(map->setValue(1, Value()), map.get());
    EXPECT_EQ(map->setValue(1, Value()), nullptr);

    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0]["key"], Value(1));
    EXPECT_EQ(own[0]["value"], refValue(first.get()));
    EXPECT_FALSE(own[0].has("oldValue"));
    EXPECT_EQ(own[1]["value"], refValue(second.get()));
    EXPECT_EQ(own[1]["oldValue"], refValue(first.get()));
    EXPECT_FALSE(own[2].has("value"));
    EXPECT_EQ(own[2]["oldValue"], refValue(second.get()));
    EXPECT_EQ(eventTarget(own[2]), map.get());
    EXPECT_TRUE(map->iterator().empty());
}

TEST_F(modelMapTest, KeysAndPlainMembers) {
    map->setValue("b", "text member");
    map->setValue(2, 20);
    map->setValue(1, 10);
    std::vector<std::string> keys;
    for (const auto& [key, member] : map->iterator()) {
        keys.push_back(key.isText() ? key.textRef() : std::to_string(key.asInt()));
    }
    // Iteration follows key order, not insertion order: numbers ascending, then texts.
    EXPECT_THAT(keys, ElementsAre("1", "2", "b"));
    EXPECT_EQ(map->getValue(2), Value(20));
    EXPECT_TRUE(map->getValue(3).isNil());
    // A nil key may be read and gives nil, but storing under one ends the program.
    EXPECT_TRUE(map->getValue(Value()).isNil());
    EXPECT_DEATH(map->setValue(Value(), 1), "invalid key");
}

TEST_F(modelMapTest, ForwardsLiveChangesOfPresentMembersWithoutReplay) {
    RefPtr<modelBase> member = memberWith("read", 0);
    map->setValue(1, member);
    std::vector<Value> heard;
    listen("read", &heard);
    EXPECT_THAT(heard, IsEmpty());  // values already held are not replayed

    member->setValue("read", 1);
    member->setValue("title", "x");
    // Only the change to "read" arrives; "title" has no listener. The target is the member and not
    // the map, so a listener can tell which member changed.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["value"], Value(1));
    EXPECT_EQ(heard[0]["oldValue"], Value(0));
    EXPECT_EQ(eventTarget(heard[0]), member.get());
}

TEST_F(modelMapTest, MembersAddedLaterReplayTruthyValuesBeforeTheOwnEvent) {
    struct Case {
        const char* what;
        Value held;
        bool replayed;
    };
    // Only false and nil are held back from the replay; zero counts as a value and is replayed.
    const Case cases[] = {
        {"seven", Value(7), true},
        {"zero", Value(0), true},
        {"false", Value(false), false},
        {"nothing", Value(), false},
    };
    int key = 0;
    for (const Case& c : cases) {
        std::vector<Value> heard;
        int handle = listen("star", &heard);
        // The order list belongs to the fixture, so entries from earlier rounds would spoil the
        // comparison.
        order.clear();
        RefPtr<modelBase> member = memberWith("star", c.held);
        map->setValue(++key, member);
        if (c.replayed) {
            ASSERT_EQ(heard.size(), 1u) << c.what;
            EXPECT_EQ(heard[0]["value"], c.held) << c.what;
            EXPECT_FALSE(heard[0].has("oldValue")) << c.what;
            // A replayed record names the member under "object" and has no "target", unlike a live
            // change, so a listener that handles both cannot rely on eventTarget alone.
            EXPECT_EQ(heard[0]["object"], refValue(member.get())) << c.what;
            EXPECT_FALSE(heard[0].has("target")) << c.what;
            EXPECT_THAT(order, ElementsAre("key", "own")) << c.what;
        } else {
            EXPECT_THAT(heard, IsEmpty()) << c.what;
        }
        member->setValue("star", 99);  // and the member is connected for live changes
        EXPECT_EQ(heard.back()["value"], Value(99)) << c.what;
        // The listener writes into this round's heard vector. Left in place, it would write to a
        // destroyed vector when the next member is added.
        map->remMapKeyEventListener(handle);
    }
}

TEST_F(modelMapTest, ListenersOfOneKeyNameRunInOrderAndAreRemovedByHandle) {
    RefPtr<modelBase> member = modelBase::create();
    map->setValue(1, member);
    std::vector<std::string> calls;
    int first = map->addMapKeyEventListener("k", [&](const Value&) { calls.push_back("first"); });
    int second = map->addMapKeyEventListener("k", [&](const Value&) { calls.push_back("second"); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    member->setValue("k", 1);
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    map->remMapKeyEventListener(first);
    // Removing a handle twice, or one that was never given out, does nothing and leaves the second
    // listener in place.
    map->remMapKeyEventListener(first);
    map->remMapKeyEventListener(42);
    member->setValue("k", 2);
    EXPECT_THAT(calls, ElementsAre("second"));
}

TEST_F(modelMapTest, RemovingTheLastListenerDisconnectsAndANewOneReconnects) {
    RefPtr<modelBase> a = modelBase::create();
    RefPtr<modelBase> b = modelBase::create();
    map->setValue(1, a);
    map->setValue(2, b);
    std::vector<Value> old;
    // The listener is added and taken off in one statement, so both members are connected and
    // disconnected again before the first change.
    map->remMapKeyEventListener(listen("k", &old));
    a->setValue("k", 1);
    EXPECT_THAT(old, IsEmpty());
    // Disconnecting removes the forwarding but leaves the member's event component attached.
    EXPECT_FALSE(a->getComponent("com_event") == nullptr);

    std::vector<Value> heard;
    listen("k", &heard);
    a->setValue("k", 2);
    b->setValue("k", 3);
    ASSERT_EQ(heard.size(), 2u);  // once each: the old forwarding was taken off
    EXPECT_EQ(eventTarget(heard[0]), a.get());
    EXPECT_EQ(eventTarget(heard[1]), b.get());
}

TEST_F(modelMapTest, ReplacedAndRemovedMembersAreDisconnected) {
    RefPtr<modelBase> first = modelBase::create();
    RefPtr<modelBase> second = memberWith("k", 5);
    map->setValue(1, first);
    std::vector<Value> heard;
    listen("k", &heard);

    map->setValue(1, second);  // the replacing member is connected and replays
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["value"], Value(5));
    // first has left the map, so its change must not be heard: the count stays at the single
    // replay of 5.
    first->setValue("k", 1);
    EXPECT_EQ(heard.size(), 1u);
    second->setValue("k", 6);
    EXPECT_EQ(heard.size(), 2u);

    map->setValue(1, Value());
    second->setValue("k", 7);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(modelMapTest, OneMemberUnderTwoKeysStaysConnectedUnderTheOther) {
    RefPtr<modelBase> member = modelBase::create();
    std::vector<Value> heard;
    listen("k", &heard);
    map->setValue(1, member);
    map->setValue(2, member);
    // Removing key 1 must not cut the connection that key 2 still needs. The later change is heard
    // once, not once per key the member was stored under.
    map->setValue(1, Value());
    member->setValue("k", 1);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(modelMapTest, PlainMembersAreNotConnected) {
    std::vector<Value> heard;
    listen("k", &heard);
    map->setValue(1, 5);
    // A plain record with a matching key is still not a model: it is neither replayed nor watched,
    // though storing it raises the map's own event like any other member.
    map->setValue(2, Value::record({{"k", 1}}));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(own.size(), 2u);
}

TEST_F(modelMapTest, MembersOutlivingTheMapForwardNothing) {
    RefPtr<modelBase> member = modelBase::create();
    std::vector<Value> heard;
    listen("k", &heard);
    map->setValue(1, member);
    platform::WeakRef<modelMap> weak(map);
    own.clear();  // a kept event holds its target
    map.reset();
    ASSERT_TRUE(weak.expired());
    // The member is still alive and still changes, so this shows that its forwarding no longer
    // reaches the destroyed map or its listeners.
    member->setValue("k", 1);
    EXPECT_THAT(heard, IsEmpty());
}
