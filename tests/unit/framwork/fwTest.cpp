/*
 * Checks the global fw in its different roles: called with an object it returns that object, asked
 * for a key it builds a component, and it dispatches events itself. It is one shared instance, so
 * what a test registers on it has to be removed again.
 */
#include "framwork/fw.h"

#include <gtest/gtest.h>

#include "framwork/components/EventProtocol.h"
#include "tests/unit/framwork/LogCapture.h"

using platform::makeRef;
using platform::RefPtr;
using platform::Value;

TEST(FrameworkRegistryTest, CallingWithoutAnObjectLogsAndYieldsNothing) {
    LogCapture log;
    EXPECT_EQ(fw(), nullptr);
    EXPECT_EQ(fw(nullptr), nullptr);
    // A typed null pointer, in addition to the literal and the missing argument; the three calls
    // log one line each.
    GameObject* none = nullptr;
    EXPECT_EQ(fw(none), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>(3, "log: fw() - invalid target"));
}

TEST(FrameworkRegistryTest, CallingWithAnObjectReturnsIt) {
    RefPtr<GameObject> object = makeRef<GameObject>();
    EXPECT_EQ(fw(object.get()), object.get());
    // Calling fw prepares the object but adds no component.
    EXPECT_FALSE(object->checkComponent("com_event"));
}

TEST(FrameworkRegistryTest, HoldsTheSharedInstancesAndComponentClasses) {
    EXPECT_EQ(fw.logger.getLevel(), logger::enumLevel::debug_3);
    EXPECT_EQ(fw.PACKAGE_NAME, "src.framwork");
    EXPECT_NE(dynamic_cast<EventProtocol*>(fw.newComponent("com_event").get()), nullptr);
    EXPECT_EQ(dynamic_cast<EventProtocol*>(fw.newComponent("com_base").get()), nullptr);
}

TEST(FrameworkRegistryTest, AnswersTheEventOperationsItself) {
    Value seen;
    std::string handle = fw.addEventListener("registry_test", [&](const Value& e) { seen = e; });
    EXPECT_EQ(fw.dispatchEvent(Value::record({{"name", "registry_test"}})), &fw);
    EXPECT_EQ(eventTarget(seen), &fw);
    // The listener refers to the local variable seen, while fw lives on after the test.
    fw.removeEventListener(handle);
    EXPECT_FALSE(fw.hasMember("hasEventListener"));
}
