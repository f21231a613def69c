/*
 * Exercises how components attach to game objects: fw(object) prepares the object, addComponent
 * builds and binds a component from its registry key, and exportMethods makes the object answer
 * that component's operations. Small subclasses run this chain in their constructors, one of them
 * with an operation of its own that clashes with the export. Two further components write their
 * bind and unbind hooks into the shared g_hooks list, which the fixture clears before each test.
 * Warnings are read through LogCapture, so a capture has to exist before the step whose output it
 * checks.
 */
#include "framwork/components/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/components/Component.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/fw.h"
#include "tests/unit/framwork/LogCapture.h"

using platform::makeRef;
using platform::RefPtr;
using platform::Value;
using ::testing::ElementsAre;

namespace {

// The names com_event puts on an object. The tests loop over the list and also use its size to
// work out expected log lines, so it must match the export exactly: six names at four lines per
// warning make 24 lines.
const std::vector<std::string> kExported = {"addEventListener",        "dispatchEvent",
                                            "removeEventListener",     "removeAllEventListenersForEvent",
                                            "removeAllEventListeners", "dumpAllEventListeners"};

// A record made by the three-step idiom.
class Record : public GameObject {
  public:
    // Keeps what exportMethods returned so that a test can compare it with the object itself.
    Record() { result = fw(this)->addComponent("com_event")->exportMethods(); }
    GameObject* result = nullptr;
};

// A class with its own dispatchEvent, which the export must leave alone.
class OwnDispatcher : public GameObject {
  public:
    // When this body runs, the object's dynamic type is already OwnDispatcher, so virtual calls
    // made during the export reach the overrides below. From a base class constructor they would
    // reach the base versions instead.
    OwnDispatcher() { fw(this)->addComponent("com_event")->exportMethods(); }
    GameObject* dispatchEvent(const Value&) override {
        // Counts the call and forwards nothing to the component, so listeners registered through
        // the exported addEventListener are not reached from here.
        ++ownDispatches;
        return this;
    }
    // C++ cannot list an object's members at run time, so the class has to name its own operation.
    // A rename of the override needs the same change in this string.
    bool hasOwnMember(std::string_view name) const override { return name == "dispatchEvent"; }
    int ownDispatches = 0;
};

// Components that record when their hooks run, one of them depending on the other.
std::vector<std::string> g_hooks;

class Base : public Component {
  public:
    Base() : Component("Base") {}
    void onBind_(GameObject*) override { g_hooks.push_back("bind Base"); }
    void onUnbind_() override { g_hooks.push_back("unbind Base"); }
};

class Dependent : public Component {
  public:
    // Dependencies are given as registry keys, not component names: the key is "test_base", while
    // that component calls itself "Base".
    Dependent() : Component("Dependent", {"test_base"}) {}
    void onBind_(GameObject*) override { g_hooks.push_back("bind Dependent"); }
};

class ComponentModelTest : public ::testing::Test {
  protected:
    // The registry outlives a single test and registering a taken key ends the process, hence the
    // check. Testing one key is enough because both are registered together.
    void SetUp() override {
        g_hooks.clear();
        if (!fw.hasComponentClass("test_base")) {
            fw.registerComponentClass("test_base", [] { return RefPtr<Component>(makeRef<Base>()); });
            fw.registerComponentClass("test_dependent",
                                      [] { return RefPtr<Component>(makeRef<Dependent>()); });
        }
    }
};

}  // namespace

// The operations that are never exported are not part of the object at all.
template <typename T>
concept AnswersUnexported = requires(T& o) {
    o.hasEventListener("e");
}
|| requires(T& o) {
    o.removeEventListenersByTag("t");
}
|| requires(T& o) {
    o.removeEventListenersByEvent("e");
};
// The concept holds as soon as one of the three calls compiles, so its negation demands that none
// does. With all three calls in a single requires block, the negation would still pass if one or
// two of them were present.
static_assert(!AnswersUnexported<GameObject>);
// The counter-check: at least one of the expressions is valid on the component, so the assertion
// above does not hold merely because the concept can match nothing.
static_assert(AnswersUnexported<EventProtocol>);

TEST_F(ComponentModelTest, IdiomYieldsTheObjectAnsweringSixEventOperations) {
    RefPtr<Record> record = makeRef<Record>();
    EXPECT_EQ(record->result, record.get());
    for (const std::string& name : kExported) {
        EXPECT_TRUE(record->hasMember(name)) << name;
    }
    for (const char* name :
         {"removeEventListenersByTag", "removeEventListenersByEvent", "hasEventListener"}) {
        EXPECT_FALSE(record->hasMember(name)) << name;
    }

    Value seen;
    // The last argument is the tag by which the listener is removed further down; the returned
    // handle is the other way to name it.
    std::string handle = record->addEventListener(
        "score", [&](const Value& e) { seen = e; }, "hud");
    EXPECT_EQ(record->dispatchEvent(Value::record({{"name", "score"}, {"value", 3}})), record.get());
    // The event arrives with the object as its target, not the component that does the
    // dispatching.
    EXPECT_EQ(eventTarget(seen), record.get());
    EXPECT_EQ(seen["value"], Value(3));

    // getComponent returns the base type, so the cast is needed to reach operations that are not
    // exported.
    auto* events = dynamic_cast<EventProtocol*>(record->getComponent("com_event"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->getTarget(), record.get());
    EXPECT_EQ(events->getName(), "EventProtocol");
    EXPECT_TRUE(events->hasEventListener("score"));
    EXPECT_EQ(events->removeEventListenersByTag("hud"), record.get());
    EXPECT_FALSE(events->hasEventListener("score"));
    // The listener is already gone through its tag, so this shows that removing a stale handle is
    // accepted and still returns the object.
    EXPECT_EQ(record->removeEventListener(handle), record.get());
}

TEST_F(ComponentModelTest, AddComponentReturnsTheComponentStoredUnderItsKey) {
    RefPtr<GameObject> object = makeRef<GameObject>();
    // Needed before addComponent, which ends the process on an object that fw has not prepared.
    fw(object.get());
    EXPECT_FALSE(object->checkComponent("com_event"));
    EXPECT_EQ(object->getComponent("com_event"), nullptr);

    Component* component = object->addComponent("com_event");
    EXPECT_NE(dynamic_cast<EventProtocol*>(component), nullptr);
    EXPECT_EQ(object->getComponent("com_event"), component);
    EXPECT_TRUE(object->checkComponent("com_event"));
    EXPECT_FALSE(object->hasMember("dispatchEvent"));  // nothing is exported before exportMethods

    EXPECT_EQ(component->exportMethods(), object.get());
    EXPECT_TRUE(object->hasMember("dispatchEvent"));
}

TEST_F(ComponentModelTest, RemoveComponentUnbindsItsExports) {
    RefPtr<Record> record = makeRef<Record>();
    record->removeComponent("com_event");
    // Removing a key that was never added is accepted and changes nothing.
    record->removeComponent("never_added");
    EXPECT_FALSE(record->checkComponent("com_event"));
    for (const std::string& name : kExported) {
        EXPECT_FALSE(record->hasMember(name)) << name;
    }

    // The constructor already called fw on this object; calling it again is harmless to the chain.
    fw(record.get())->addComponent("test_base");
    record->removeComponent("test_base");
    EXPECT_THAT(g_hooks, ElementsAre("bind Base", "unbind Base"));
}

TEST_F(ComponentModelTest, OwnOperationIsKeptWithOneWarning) {
    // Must come before the object is made, because the clash is reported while the constructor
    // runs.
    LogCapture log;
    RefPtr<OwnDispatcher> object = makeRef<OwnDispatcher>();
    // A warning takes four lines with its text in the second, so four lines mean that one of the
    // six names clashed.
    ASSERT_EQ(log.lines.size(), 4u);  // one warning block
    EXPECT_THAT(
        log.lines[1],
        ::testing::MatchesRegex("GAME WARNING: Component:exportMethods_\\(\\) - method dispatchEvent cannot "
                                "set on target GameObject: 0x[0-9a-f]+\n"));

    int calls = 0;
    // This operation was exported normally, so the listener does reach the component; the next
    // call, however, lands in the class's own dispatchEvent and calls stays 0.
    object->addEventListener("e", [&](const Value&) { ++calls; });
    object->dispatchEvent(Value::record({{"name", "e"}}));
    EXPECT_EQ(object->ownDispatches, 1);
    EXPECT_EQ(calls, 0);
    for (const std::string& name : kExported) {
        // Compares two truth values: five names must have an exporting component, and
        // dispatchEvent must have none.
        EXPECT_EQ(object->exportedBy(name) != nullptr, name != "dispatchEvent") << name;
    }
}

TEST_F(ComponentModelTest, ExportingTwiceWarnsForEveryName) {
    // Built before the capture starts, so the first export leaves nothing in the count.
    RefPtr<Record> record = makeRef<Record>();
    LogCapture log;
    // Fetched before the second addComponent, since afterwards the key leads to the new component.
    Component* first = record->getComponent("com_event");
    record->addComponent("com_event")->exportMethods();
    EXPECT_EQ(log.lines.size(), 4u * kExported.size());
    // The earlier component was dropped from the map without unbinding: its exports still answer.
    EXPECT_NE(record->getComponent("com_event"), first);
    EXPECT_EQ(record->exportedBy("dispatchEvent"), first);
}

TEST_F(ComponentModelTest, DependenciesAreAddedFirstAndOnlyWhenMissing) {
    RefPtr<GameObject> object = makeRef<GameObject>();
    // test_dependent asks for test_base, which is missing here, so that one is created and bound
    // to the same object before the dependent itself.
    fw(object.get())->addComponent("test_dependent");
    EXPECT_THAT(g_hooks, ElementsAre("bind Base", "bind Dependent"));
    EXPECT_TRUE(object->checkComponent("test_base"));
    EXPECT_EQ(object->getComponent("test_base")->getTarget(), object.get());

    RefPtr<GameObject> other = makeRef<GameObject>();
    fw(other.get());
    Component* present = other->addComponent("test_base");
    // Drops the hook of the manual add, so that what follows shows whether the dependency was
    // bound a second time.
    g_hooks.clear();
    other->addComponent("test_dependent");
    EXPECT_THAT(g_hooks, ElementsAre("bind Dependent"));
    EXPECT_EQ(other->getComponent("test_base"), present);
    EXPECT_THAT(other->getComponent("test_dependent")->getDepends(), ElementsAre("test_base"));
}

TEST_F(ComponentModelTest, FreeStandingComponentsHaveNoTarget) {
    RefPtr<EventProtocol> center = EventProtocol::create();
    EXPECT_EQ(center->getTarget(), nullptr);
    EXPECT_TRUE(center->getDepends().empty());

    // newComponent builds from the registry without binding, which is why there is no target yet.
    RefPtr<Component> base = fw.newComponent("com_base");
    EXPECT_EQ(base->getName(), "");
    EXPECT_EQ(base->getTarget(), nullptr);
}

TEST_F(ComponentModelTest, ProgrammingFaults) {
    RefPtr<GameObject> plain = makeRef<GameObject>();
    // Has to run before fw(plain) below. A death test executes its statement in a child process,
    // so the object here stays usable and unchanged for the next checks.
    EXPECT_DEATH(plain->addComponent("com_event"), "call fw on it first");
    fw(plain.get());
    EXPECT_DEATH(plain->addComponent("no_such_key"), "no component class under the key no_such_key");
    // The com_base component is added in the child process alone; plain carries no component in
    // this process.
    EXPECT_DEATH(plain->addComponent("com_base")->exportMethods(), "has nothing to export");
    // The call compiles on a plain GameObject, but without an exporting component there is nothing
    // to answer it.
    EXPECT_DEATH(plain->dispatchEvent(Value::record({{"name", "e"}})), "does not answer dispatchEvent");
    // The factory is null as well, yet the message shows that the taken key is what stops the
    // call.
    EXPECT_DEATH(fw.registerComponentClass("com_event", nullptr), "the registry key com_event is taken");
}
