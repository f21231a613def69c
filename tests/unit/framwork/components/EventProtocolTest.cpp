/*
 * Pins down how an event dispatcher registers listeners, walks them and ends a dispatch, even when
 * a listener alters the list, throws or drops the dispatcher. An event is a record whose "name"
 * selects the listeners; dispatch adds "stop" to it and, when an object such as Sender dispatches,
 * "target" too. stopEvent works through that same record, which is why cases reuse or nest one.
 * The fixture gives each case a new dispatcher and an empty calls list, where the order of labels
 * shows who ran.
 */
#include "framwork/components/EventProtocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framwork/components/GameObject.h"
#include "framwork/components/MethodBinder.h"
#include "framwork/fw.h"
#include "framwork/logger/PlainPrint.h"
#include "tests/unit/framwork/LogCapture.h"

using platform::makeRef;
using platform::RefPtr;
using platform::Value;
using ::testing::ElementsAre;

namespace {

// An object with the event operations, made by the component idiom.
class Sender : public GameObject {
  public:
    // Exporting the component's methods is what lets cases call addEventListener and dispatchEvent
    // on the Sender itself; the target they then see is the Sender, not the component.
    Sender() { fw(this)->addComponent("com_event")->exportMethods(); }
};

// A screen-like owner of listeners on the event center, bound weakly as screens are.
class Screen : public platform::Ref {
  public:
    explicit Screen(std::vector<std::string>* calls) : calls_(calls) {}
    void onEvent(const Value&) { calls_->push_back("screen"); }

  private:
    // Borrowed from the fixture, so the list must outlive the screen.
    std::vector<std::string>* calls_;
};

// Carries the name alone, so a later has("target") or has("stop") shows what the dispatch itself
// added.
Value event(const char* name) {
    return Value::record({{"name", name}});
}

class EventProtocolTest : public ::testing::Test {
  protected:
    // A started game turns plain printing off; the dump cases expect the default, on.
    void SetUp() override {
        // The switch is static and outlives the case, so its state is saved here and put back in
        // TearDown, which GoogleTest also runs after a failed assertion in the test body.
        plainWasOn_ = PlainPrint::isOn();
        PlainPrint::setOn(true);
    }
    void TearDown() override { PlainPrint::setOn(plainWasOn_); }

    // The label is copied because the parameter is gone by the time a dispatch calls the listener.
    // The fixture is held by plain pointer, so the listener must not be called after the case
    // ends.
    EventListener record(std::string label) {
        return [this, label](const Value&) { calls.push_back(label); };
    }

    RefPtr<EventProtocol> center = EventProtocol::create();
    std::vector<std::string> calls;

  private:
    bool plainWasOn_ = true;
};

}  // namespace

TEST_F(EventProtocolTest, HandlesCountFromOneAndAreNeverReused) {
    EXPECT_EQ(center->addEventListener("a", record("1")), "1");
    EXPECT_EQ(center->addEventListener("b", record("2")), "2");
    EXPECT_EQ(center->addEventListener("a", record("3"), "tag"), "3");
    // Removing everything does not wind the counter back: the next handle is 4, so a stale "1"
    // cannot remove a newer listener. The counter belongs to one dispatcher, and a second one
    // starts at "1" again.
    center->removeAllEventListeners();
    EXPECT_EQ(center->addEventListener("a", record("4")), "4");

    RefPtr<EventProtocol> other = EventProtocol::create();
    EXPECT_EQ(other->addEventListener("a", record("x")), "1");
}

TEST_F(EventProtocolTest, NamesMatchExactly) {
    center->addEventListener("game_engter_foreground", record("lower"));
    center->addEventListener("GAME_ENGTER_FOREGROUND", record("upper"));
    center->addEventListener("", record("empty"));

    center->dispatchEvent(event("game_engter_foreground"));
    center->dispatchEvent(event(""));
    EXPECT_THAT(calls, ElementsAre("lower", "empty"));
}

TEST_F(EventProtocolTest, DispatchWithoutListenerSetLeavesTheRecordUntouched) {
    RefPtr<Sender> sender = makeRef<Sender>();
    sender->addEventListener("known", record("known"));
    // The sender does have a listener, under another name, so null here comes from the name and
    // not from an unused dispatcher. A record with no name, or with a number as its name, is
    // treated like an unknown event.
    const Value cases[] = {event("never_registered"), Value::record({{"value", 1}}),
                           Value::record({{"name", 5}})};
    for (const Value& e : cases) {
        EXPECT_EQ(sender->dispatchEvent(e), nullptr) << e.dump();
        EXPECT_FALSE(e.has("target")) << e.dump();
        EXPECT_FALSE(e.has("stop")) << e.dump();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventProtocolTest, EmptiedSetStillGetsTargetAndStop) {
    RefPtr<Sender> sender = makeRef<Sender>();
    std::string handle = sender->addEventListener("tick", record("tick"));
    // Removing the last listener does not return the event to the never-registered state, in which
    // dispatch gives null and adds neither field.
    sender->removeEventListener(handle);

    Value e = event("tick");
    EXPECT_EQ(sender->dispatchEvent(e), sender.get());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(eventTarget(e), sender.get());
    EXPECT_TRUE(e.has("stop"));
}

TEST_F(EventProtocolTest, FreeStandingEventsCarryNoTarget) {
    Value seen;
    center->addEventListener("netStatus", [&](const Value& e) { seen = e; });
    Value e = Value::record({{"name", "netStatus"}, {"netStatus", true}});
    // Null does not mean that nobody listened: a free-standing dispatcher has no object to return.
    // The sameObject check shows that listeners get the sender's own record rather than a copy, so
    // what they write into it reaches the sender.
    EXPECT_EQ(center->dispatchEvent(e), nullptr);
    EXPECT_TRUE(seen.sameObject(e));
    EXPECT_FALSE(e.has("target"));
    EXPECT_TRUE(e.has("stop"));
    EXPECT_EQ(e["netStatus"], Value(true));

    // A record passed on from an object's dispatcher loses the object's target.
    RefPtr<Sender> sender = makeRef<Sender>();
    // The sender has already put its target into the record when this inner dispatch begins, so
    // the center must take the field out, not merely refrain from setting it.
    sender->addEventListener("netStatus", [&](const Value& inner) { center->dispatchEvent(inner); });
    sender->dispatchEvent(e);
    EXPECT_FALSE(seen.has("target"));
}

TEST_F(EventProtocolTest, StopSkipsTheRemainingListenersOfThatDispatchOnly) {
    center->addEventListener("e", record("first"));
    center->addEventListener("e", [this](const Value& e) {
        calls.push_back("stopper");
        // The stopping listener still runs to its end; the mark takes effect before the next
        // listener is called.
        stopEvent(e);
    });
    center->addEventListener("e", record("third"));

    center->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("first", "stopper"));
    calls.clear();
    center->dispatchEvent(event("e"));  // every dispatch starts with the mark cleared
    EXPECT_THAT(calls, ElementsAre("first", "stopper"));
}

// The HUD sends one record for every move of a drag. A listener may dispatch that same record again
// inside its own dispatch: stopping afterwards still stops the outer dispatch, and after the last
// dispatch the record holds no live mark.
TEST_F(EventProtocolTest, OneRecordServesNestedAndRepeatedDispatches) {
    Value shared = event("e");
    bool nested = false;
    // One round runs so: the outer call dispatches the same record again, where this listener
    // returns at once and "second" is logged; back outside, stopEvent ends the outer walk before
    // "second" is reached again. Two entries would mean that the inner dispatch had spoiled the
    // outer one's mark. The nested flag keeps the listener from dispatching to itself without end.
    center->addEventListener("e", [&](const Value& e) {
        if (nested) {
            return;
        }
        nested = true;
        center->dispatchEvent(e);
        nested = false;
        stopEvent(e);
    });
    center->addEventListener("e", record("second"));

    // Repeated with one record, because a mark left over from one round would cut the next one
    // short.
    for (int round = 0; round < 3; ++round) {
        calls.clear();
        center->dispatchEvent(shared);
        EXPECT_THAT(calls, ElementsAre("second")) << "round " << round;
    }
    // Once its last dispatch has ended, a record counts as not dispatched. EXPECT_DEATH runs the
    // statement in a child process, so the abort does not end the test program.
    EXPECT_DEATH(stopEvent(shared), "was not dispatched");
}

TEST_F(EventProtocolTest, StoppingAnEventThatWasNeverDispatchedIsAFault) {
    EXPECT_DEATH(stopEvent(event("e")), "was not dispatched");
}

TEST_F(EventProtocolTest, OneCallableRegisteredTwiceIsCalledTwice) {
    EventListener listener = record("same");
    std::string first = center->addEventListener("e", listener);
    center->addEventListener("e", listener);
    center->dispatchEvent(event("e"));
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    // Each registration has its own handle, so removing the first leaves the second in place
    // although both hold the same callable.
    center->removeEventListener(first);
    center->dispatchEvent(event("e"));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventProtocolTest, RemovalByTagAndByUnknownKeys) {
    center->addEventListener("e", record("untagged"));
    center->addEventListener("e", record("screen"), "screen");
    center->addEventListener("f", record("untagged f"));

    // An unknown handle, tag or event name is ignored without a fault, and both listeners of "e"
    // must survive.
    center->removeEventListener("99");
    center->removeEventListenersByTag("nobody");
    center->removeEventListenersByEvent("never");
    center->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("untagged", "screen"));

    calls.clear();
    // Matches the listeners added without a tag, under "e" and "f" alike, so just the one tagged
    // "screen" remains.
    center->removeEventListenersByTag("");
    center->dispatchEvent(event("e"));
    center->dispatchEvent(event("f"));
    EXPECT_THAT(calls, ElementsAre("screen"));
    EXPECT_FALSE(center->hasEventListener("f"));
}

TEST_F(EventProtocolTest, HasEventListenerNeedsAtLeastOneListener) {
    EXPECT_FALSE(center->hasEventListener("e"));
    std::string handle = center->addEventListener("e", record("e"));
    EXPECT_TRUE(center->hasEventListener("e"));
    EXPECT_FALSE(center->hasEventListener("E"));
    // A set left with no listeners counts as having none, even though the event was once
    // registered.
    center->removeEventListener(handle);
    EXPECT_FALSE(center->hasEventListener("e"));
}

// The listener list changes while one dispatch walks it: a listener removes itself, removes another
// that has not run yet, adds one, and destroys the owner of a further listener.
TEST_F(EventProtocolTest, ListenersChangingTheListDuringDispatch) {
    RefPtr<Screen> screen = makeRef<Screen>(&calls);
    std::string self;
    std::string victim;
    // The handle exists only after addEventListener returns, so self, like victim below, is
    // captured by reference and read during the dispatch.
    self = center->addEventListener("e", [&](const Value&) {
        calls.push_back("removes itself");
        center->removeEventListener(self);
    });
    center->addEventListener("e", [&](const Value&) {
        calls.push_back("removes another, adds one");
        center->removeEventListener(victim);
        // A listener added during a dispatch waits for the next one. The second dispatch therefore
        // logs "added" once, while the one it adds in turn waits again.
        center->addEventListener("e", record("added"));
    });
    center->addEventListener("e", [&](const Value&) {
        calls.push_back("destroys owner");
        // Releases the sole strong reference to the screen. Its listener is bound weakly, so its
        // turn is passed over instead of reaching a destroyed object.
        screen.reset();
    });
    victim = center->addEventListener("e", record("victim"));
    center->addEventListener("e", bindWeak(screen.get(), &Screen::onEvent));
    center->addEventListener("e", record("last"));

    center->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("removes itself", "removes another, adds one", "destroys owner", "last"));

    calls.clear();
    center->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("removes another, adds one", "destroys owner", "last", "added"));
}

TEST_F(EventProtocolTest, DroppingTheSetDuringDispatchDoesNotEndIt) {
    struct Case {
        const char* what;
        // A plain function pointer can hold only lambdas without captures, so the dispatcher is
        // handed in as an argument.
        void (*drop)(EventProtocol&);
    };
    const Case cases[] = {
        {"by event", [](EventProtocol& c) { c.removeEventListenersByEvent("e"); }},
        {"for event", [](EventProtocol& c) { c.removeAllEventListenersForEvent("e"); }},
        {"all", [](EventProtocol& c) { c.removeAllEventListeners(); }},
    };
    for (const Case& c : cases) {
        RefPtr<EventProtocol> dispatcher = EventProtocol::create();
        calls.clear();
        // Dropping the whole set lets the dispatch under way finish, so "after" still runs. That
        // differs from removing a single listener by handle, which in the case above skips a
        // victim that has not had its turn.
        dispatcher->addEventListener("e", [&](const Value&) { c.drop(*dispatcher); });
        dispatcher->addEventListener("e", record("after"));
        dispatcher->dispatchEvent(event("e"));
        EXPECT_THAT(calls, ElementsAre("after")) << c.what;
        EXPECT_FALSE(dispatcher->hasEventListener("e")) << c.what;
        EXPECT_EQ(dispatcher->dispatchEvent(event("e")), nullptr) << c.what;
    }
}

TEST_F(EventProtocolTest, ListenersMayDispatchFurtherEvents) {
    RefPtr<EventProtocol> other = EventProtocol::create();
    int depth = 0;
    center->addEventListener("outer", [&](const Value&) {
        calls.push_back("outer 1");
        // Dispatch is a direct call, not a queue: "inner" and "elsewhere" are logged before this
        // listener goes on to "outer 1 done".
        center->dispatchEvent(event("inner"));
        other->dispatchEvent(event("elsewhere"));
        calls.push_back("outer 1 done");
    });
    center->addEventListener("outer", record("outer 2"));
    center->addEventListener("inner", record("inner"));
    other->addEventListener("elsewhere", record("elsewhere"));
    center->addEventListener("again", [&](const Value&) {
        calls.push_back("again " + std::to_string(depth));
        // The label is logged before the increment: calls log 0, 1 and 2 while depth becomes 1, 2
        // and 3, and 3 < 3 ends the recursion.
        if (++depth < 3) {
            center->dispatchEvent(event("again"));
        }
    });

    center->dispatchEvent(event("outer"));
    EXPECT_THAT(calls, ElementsAre("outer 1", "inner", "elsewhere", "outer 1 done", "outer 2"));
    calls.clear();
    center->dispatchEvent(event("again"));
    EXPECT_THAT(calls, ElementsAre("again 0", "again 1", "again 2"));
}

TEST_F(EventProtocolTest, AListenerErrorEndsTheDispatchAndReachesTheSender) {
    center->addEventListener("e", [](const Value&) { throw std::runtime_error("listener failed"); });
    center->addEventListener("e", record("not reached"));
    EXPECT_THROW(center->dispatchEvent(event("e")), std::runtime_error);
    EXPECT_TRUE(calls.empty());

    // The throwing listener has to go before the same dispatcher can be shown to work after a
    // dispatch that ended halfway.
    center->removeAllEventListeners();
    center->addEventListener("e", record("works"));
    center->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("works"));
}

TEST_F(EventProtocolTest, DispatcherDroppedByItsListenerFinishesTheDispatch) {
    RefPtr<EventProtocol> dispatcher = EventProtocol::create();
    platform::WeakRef<EventProtocol> weak(dispatcher);
    // This drops the test's only strong reference, so the running dispatch must itself keep the
    // dispatcher alive until "after" has been called. The weak reference then shows that it is let
    // go once the dispatch returns.
    dispatcher->addEventListener("e", [&](const Value&) { dispatcher.reset(); });
    dispatcher->addEventListener("e", record("after"));
    weak.get()->dispatchEvent(event("e"));
    EXPECT_THAT(calls, ElementsAre("after"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(EventProtocolTest, DumpWritesThroughPlainPrinting) {
    center->addEventListener("a", record("a"));
    center->addEventListener("b", record("b"), "tag");
    {
        LogCapture log;
        center->dumpAllEventListeners();
        // One heading, then an event line and a listener line for each of two events: 1 + 2 * 2 =
        // 5. ASSERT stops the case here, because the indexing below would run past the end of a
        // shorter list.
        ASSERT_EQ(log.lines.size(), 5u);
        EXPECT_EQ(log.lines[0], "---- EventProtocol:dumpAllEventListeners() ----");
        EXPECT_EQ(log.lines[1], "-- event: a");
        // The printed address changes from run to run, so only its form is matched.
        EXPECT_THAT(log.lines[2],
                    ::testing::MatchesRegex("--     listener: function: 0x[0-9a-f]+, handle: 1"));
        EXPECT_EQ(log.lines[3], "-- event: b");
        EXPECT_THAT(log.lines[4], ::testing::EndsWith(", handle: 2"));
    }
    PlainPrint::setOn(false);
    LogCapture log;
    center->dumpAllEventListeners();
    PlainPrint::setOn(true);
    EXPECT_TRUE(log.lines.empty());
}

// The fault comes at registration, where the message can still name the event, rather than at some
// later dispatch.
TEST_F(EventProtocolTest, EmptyListenerIsAFault) {
    EXPECT_DEATH(center->addEventListener("e", EventListener()), "empty listener for event e");
}
