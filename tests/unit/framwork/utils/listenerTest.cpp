/*
 * Checks the listener table, which delivers a message first to callables bound to an object and
 * then to plain ones. Callables are wrapped by makeCallback or makeObjCallback, and the same
 * wrapped value is passed to register and to remove.
 */
#include "framwork/utils/listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Owner : platform::Ref {
    std::string name;
    explicit Owner(std::string n) : name(std::move(n)) {}
};

}  // namespace

TEST(ListenerTest, ObjectsFirstThenPlainAndARepeatedCallableCountsOnce) {
    listener table;
    std::vector<std::string> calls;
    auto a = platform::makeRef<Owner>("a");
    auto bound = listener::makeObjCallback([&](platform::Ref* obj, const platform::Value& m) {
        // The cast holds because the object registered with this callable is an Owner.
        calls.push_back(static_cast<Owner*>(obj)->name + ":" + m.asText());
    });
    auto plain =
        listener::makeCallback([&](const platform::Value& m) { calls.push_back("plain:" + m.asText()); });
    table.regListener("hit", plain);
    table.regListener("hit", plain);
    // Registered after the plain callable, yet called before it; repeating the same pair adds no
    // second call.
    table.regListenerWithObj("hit", a.get(), bound);
    table.regListenerWithObj("hit", a.get(), bound);
    table.recvMessage("hit", "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x", "plain:x"}));

    calls.clear();
    table.rmvListener("hit", plain);
    table.rmvListenerWithObj("never", a.get(), bound);  // nothing registered there: no change
    table.recvMessage("hit", "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:y"}));
    EXPECT_EQ(table.getDescripe(), g_name_disorder_listener);
}

TEST(ListenerTest, ADeadObjectIsSkippedAndDtorEmptiesTheTables) {
    listener table;
    int calls = 0;
    auto cb = listener::makeObjCallback([&](platform::Ref*, const platform::Value&) { ++calls; });
    {
        auto gone = platform::makeRef<Owner>("gone");
        // Registering does not keep the object alive: gone is released at the end of this block,
        // so the message below finds no live object.
        table.regListenerWithObj("hit", gone.get(), cb);
    }
    table.recvMessage("hit");
    EXPECT_EQ(calls, 0);

    auto plain = listener::makeCallback([&](const platform::Value&) { ++calls; });
    table.regListener("hit", plain);
    table.dtor();
    table.recvMessage("hit");
    EXPECT_EQ(calls, 0);
}
