/*
 * Checks an event that reuses its record from one send to the next, and the cases in which it must
 * not. A fill callback writes the fields, the event centre hands the record to the listeners, and
 * the handles in it are released afterwards. Reuse is seen by comparing the addresses of the
 * record or of a list's storage. A record that a listener has kept or changed, or that is still
 * being sent, must not be seen altered by a later send. Weak references show whether a handle was
 * left behind.
 */
#include "world/system/game/logic/KeptEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

using platform::Value;

namespace {

class KeptEventTest : public ::testing::Test {
  protected:
    // Fills in the count alone. The name that listeners read comes from the KeptEvent itself.
    void send(int count) {
        event.send(*center, [count](Value& e) { e.set("count", count); });
    }

    platform::RefPtr<EventProtocol> center = EventProtocol::create();
    KeptEvent event{"changed"};
};

}  // namespace

TEST_F(KeptEventTest, ListenersThatKeepRecordsKeepThemAsTheyWere) {
    std::vector<Value> kept;
    // Keeps the event beyond the send. If the next send refilled the same record, the earlier
    // entries could all read 3.
    center->addEventListener("changed", [&kept](const Value& e) { kept.push_back(e); });
    for (int count = 1; count <= 3; ++count) {
        send(count);
    }
    ASSERT_EQ(kept.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kept[i].get("name").asText(), "changed");
        EXPECT_EQ(kept[i].get("count").asInt(), i + 1);
    }
}

TEST_F(KeptEventTest, ARecordNobodyKeptIsFilledAgainWithoutFieldsAListenerAdded) {
    std::vector<bool> hadMark;
    center->addEventListener("changed", [&](const Value& e) {
        hadMark.push_back(e.has("mark"));
        // Listeners get the event as const, so the cast is needed to play one that writes into it.
        // The mark must not turn up in the next send, hence three times false.
        const_cast<Value&>(e).set("mark", 1);
    });
    send(1);
    send(2);
    send(3);
    EXPECT_EQ(hadMark, (std::vector<bool>{false, false, false}));

    std::vector<const platform::ValueRecord*> records;
    // The marking listener has to go first, or the record would be changed again and this would
    // not be the untouched case.
    center->removeAllEventListeners();
    // These addresses are compared later but not read through, so they need not outlive the send.
    center->addEventListener("changed", [&](const Value& e) { records.push_back(&e.fields()); });
    send(4);
    send(5);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], records[1]) << "a record nobody kept or changed serves the next send";
}

TEST_F(KeptEventTest, ASendFromAListenerGetsARecordOfItsOwn) {
    std::vector<int> seen;
    center->addEventListener("changed", [&](const Value& e) {
        const int count = static_cast<int>(e.get("count").asInt());
        if (count == 1) {
            // Sends again while the outer record is still in use. The inner call has count 2 and
            // so does not send once more.
            send(2);
        }
        // Reads the count anew after the inner send, which is the point of the test: the inner
        // call notes 2 first, and the outer must still find 1. A shared record would give 2 twice.
        seen.push_back(static_cast<int>(e.get("count").asInt()));
    });
    send(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST_F(KeptEventTest, HandlesAreLetGoAfterTheSend) {
    platform::RefPtr<platform::Ref> object = platform::makeRef<platform::Ref>();
    const platform::WeakRef<platform::Ref> watch(object.get());
    event.send(*center, [&object](Value& e) { e.set("bubble", object); });
    // Drops the test's own reference. No listener is registered, so a live object here could only
    // be held by the event.
    object = nullptr;
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(KeptEventTest, AListIsRefilledInItsOwnRoomAndItsHandlesLetGo) {
    platform::RefPtr<platform::Ref> object = platform::makeRef<platform::Ref>();
    const platform::WeakRef<platform::Ref> watch(object.get());
    std::vector<const Value*> rooms;
    std::vector<std::size_t> sizes;
    center->addEventListener("changed", [&](const Value& e) {
        // Notes where the items are stored. The second send has 2 items and the first had 3, so
        // they fit the room already there and the address must not change.
        rooms.push_back(e.get("items").items().data());
        sizes.push_back(e.get("items").size());
    });
    const auto sendItems = [&](int count) {
        event.send(*center, [&](Value& e) {
            Value& items = KeptEvent::list(e, "items");
            for (int i = 0; i < count; ++i) {
                items.push(object);
            }
        });
    };
    sendItems(3);
    object = nullptr;
    EXPECT_EQ(watch.get(), nullptr) << "the list holds no handle after the send";
    // A fresh object is needed, since the fill callback captures the variable by reference and
    // would otherwise push an empty handle.
    object = platform::makeRef<platform::Ref>();
    sendItems(2);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 2})) << "the list holds only the send's items";
    EXPECT_EQ(rooms[0], rooms[1]) << "a list nobody kept is refilled in its room";
}

TEST_F(KeptEventTest, AListenerThatKeepsAListKeepsItAsItWas) {
    std::vector<Value> kept;
    center->addEventListener("changed", [&kept](const Value& e) { kept.push_back(e.get("items")); });
    // The lists get shorter, down to none, so items left over from an earlier send would show. The
    // empty send must still deliver a list, with nothing in it.
    const std::vector<std::vector<int>> sends = {{1, 2}, {3}, {}};
    for (const auto& numbers : sends) {
        event.send(*center, [&numbers](Value& e) {
            Value& items = KeptEvent::list(e, "items");
            for (int n : numbers) {
                items.push(n);
            }
        });
    }
    ASSERT_EQ(kept.size(), sends.size());
    for (std::size_t i = 0; i < sends.size(); ++i) {
        std::vector<int> got;
        for (const Value& item : kept[i].items()) {
            got.push_back(static_cast<int>(item.asInt()));
        }
        EXPECT_EQ(got, sends[i]) << "send " << i;
    }
}

TEST_F(KeptEventTest, APreparedRecordServesTheFirstSendAsASentOneWould) {
    platform::RefPtr<platform::Ref> object = platform::makeRef<platform::Ref>();
    const platform::WeakRef<platform::Ref> watch(object.get());
    // Runs a fill before any send, so that the record already exists with its fields when the
    // first send comes. The values are placeholders which that send overwrites.
    event.prepare([&object](Value& e) {
        e.set("count", 0);
        e.set("bubble", object);
    });
    object = nullptr;
    EXPECT_EQ(watch.get(), nullptr) << "the prepared record holds no handle";

    struct Seen {
        const platform::ValueRecord* record;
        std::int64_t count;
        // A plain pointer, so that noting what was seen does not itself keep the object alive.
        platform::Ref* bubble;
        bool stopMark;
    };
    std::vector<Seen> seen;
    center->addEventListener("changed", [&seen](const Value& e) {
        // The event is read field by field and not copied, because a kept copy would stop the
        // record from being reused.
        seen.push_back({&e.fields(), e.get("count").asInt(), e.get("bubble").asHandle().get(),
                        e.get("stop").isHandle()});
    });
    // Both objects live to the end of the test, so their addresses differ and the pointers noted
    // by the listener stay good to compare.
    const platform::RefPtr<platform::Ref> first = platform::makeRef<platform::Ref>();
    const platform::RefPtr<platform::Ref> second = platform::makeRef<platform::Ref>();
    event.send(*center, [&first](Value& e) {
        e.set("count", 1);
        e.set("bubble", first);
    });
    event.send(*center, [&second](Value& e) {
        e.set("count", 2);
        e.set("bubble", second);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].count, 1);
    EXPECT_EQ(seen[0].bubble, first.get());
    EXPECT_TRUE(seen[0].stopMark) << "the dispatch's own mark is there during the send";
    EXPECT_EQ(seen[1].count, 2);
    EXPECT_EQ(seen[1].bubble, second.get());
    EXPECT_EQ(seen[0].record, seen[1].record) << "the prepared record was kept after its first send";

    int filled = 0;
    // The record exists by now, so the callback is not run and the count stays 0. Preparing late
    // therefore cannot overwrite a record in use.
    event.prepare([&filled](Value&) { ++filled; });
    EXPECT_EQ(filled, 0) << "a made record is not prepared again";
}
