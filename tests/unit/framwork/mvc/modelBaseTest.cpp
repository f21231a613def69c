/*
 * Checks how a model stores values and announces changes to the listeners of a key. Setting a
 * value first compares it with the held one, then stores it, then dispatches one event record with
 * the new and old values before returning the model for chaining. Dispatch is immediate, so nested
 * changes and the loss of the last reference can happen in the middle of it, and both are covered.
 * Type recognition, text rendering and derived message classes complete the checks.
 */
#include "framwork/mvc/modelBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/modelMap.h"

using platform::makeRef;
using platform::RefPtr;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Collects the events a model dispatches for one key.
struct Recorder {
    // The listener captures this, so a Recorder must stay at its address and alive for as long as
    // the model may dispatch. It hears only changes made after it was built.
    Recorder(modelBase& model, const char* key) {
        model.addEventListener(key, [this](const Value& e) { events.push_back(e); });
    }
    std::vector<Value> events;
};

// A message-like class: a getter and a setter per field over getValue and setValue.
class StageLogInfo : public modelBase {
  public:
    Value getStageid() const { return getValue("stageid"); }
    // setValue returns the base type; the cast back lets calls to the derived setters be chained.
    StageLogInfo* setStageid(Value v) {
        return static_cast<StageLogInfo*>(setValue("stageid", std::move(v)));
    }
};

}  // namespace

TEST(modelBaseTest, StoringTheSameValueAnnouncesNothing) {
    const Value table = Value::record({{"a", 1}});
    const Value list = Value::list({1, 2});
    struct Case {
        const char* what;
        Value first;
        Value again;
    };
    // Numbers compare by value, so 3 and 3.0 count as the same. The record and the list are shared
    // variables because a container equals only itself, not another one with equal content.
    const Case cases[] = {
        {"number", Value(3), Value(3)},         {"integer and number", Value(3), Value(3.0)},
        {"text", Value("gold"), Value("gold")}, {"boolean", Value(false), Value(false)},
        {"same record", table, table},          {"same list", list, list},
    };
    for (const Case& c : cases) {
        RefPtr<modelBase> model = modelBase::create("m");
        model->setValue("k", c.first);
        // Attached after the first store, so that only the repeated one could be heard.
        Recorder changes(*model, "k");
        EXPECT_EQ(model->setValue("k", c.again), model.get()) << c.what;
        EXPECT_THAT(changes.events, IsEmpty()) << c.what;
    }
}

TEST(modelBaseTest, TablesCompareByIdentity) {
    RefPtr<modelBase> model = modelBase::create();
    Value table = Value::record({{"a", 1}});
    model->setValue("k", table);
    Recorder changes(*model, "k");

    // The variable and the model share one record, so the held value has already changed by the
    // time it is stored again. The model sees the same table and stays silent; a caller who edits
    // in place gets no event.
    table.set("a", 2);  // changed in place and stored again
    model->setValue("k", table);
    EXPECT_THAT(changes.events, IsEmpty());

    model->setValue("k", table.clone());  // equal content, another table
    EXPECT_EQ(changes.events.size(), 1u);
}

TEST(modelBaseTest, AChangeDispatchesOneEventAfterStoring) {
    RefPtr<modelBase> model = modelBase::create();
    Value seenInside;
    std::vector<Value> events;
    model->addEventListener("score", [&](const Value& e) {
        events.push_back(e);
        // Reading the model from inside the listener shows that the value is stored before the
        // dispatch: after the second call it must be 20, not 10.
        seenInside = model->getValue("score");
    });
    model->setValue("score", 10)->setValue("score", 20);

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], Value("score"));
    EXPECT_EQ(events[0]["value"], Value(10));
    // A first store has nothing to replace, so the field is left out instead of being present as
    // nil.
    EXPECT_FALSE(events[0].has("oldValue"));
    EXPECT_EQ(events[1]["value"], Value(20));
    EXPECT_EQ(events[1]["oldValue"], Value(10));
    EXPECT_EQ(eventTarget(events[1]), model.get());
    EXPECT_TRUE(events[1].has("stop"));
    EXPECT_EQ(seenInside, Value(20));
}

TEST(modelBaseTest, SettingNil) {
    RefPtr<modelBase> model = modelBase::create();
    Recorder changes(*model, "k");
    // Nil on a key that was never set is no change, so the two events counted below come from
    // storing "x" and then removing it.
    model->setValue("k", Value());
    EXPECT_THAT(changes.events, IsEmpty());

    model->setValue("k", "x");
    model->setValue("k", Value());
    ASSERT_EQ(changes.events.size(), 2u);
    EXPECT_FALSE(changes.events[1].has("value"));
    EXPECT_EQ(changes.events[1]["oldValue"], Value("x"));
    EXPECT_TRUE(model->getValue("k").isNil());
    // Storing nil erases the entry, so the container does not keep an empty slot.
    EXPECT_TRUE(model->container().empty());
}

TEST(modelBaseTest, ListenersHearOnlyTheirKey) {
    RefPtr<modelBase> model = modelBase::create();
    Recorder a(*model, "a");
    // An empty key is an ordinary name and not a catch-all, and names are case-sensitive: "A" does
    // not reach the listener of "a".
    Recorder empty(*model, "");
    model->setValue("b", 1);
    model->setValue("A", 1);
    EXPECT_THAT(a.events, IsEmpty());
    EXPECT_THAT(empty.events, IsEmpty());
}

TEST(modelBaseTest, ASetValueInsideAListenerFinishesFirst) {
    RefPtr<modelBase> model = modelBase::create();
    std::vector<std::string> calls;
    model->addEventListener("a", [&](const Value& e) {
        calls.push_back("a=" + std::to_string(e["value"].asInt()));
        model->setValue("b", e["value"].asInt() * 2);
        calls.push_back("a done");
    });
    model->addEventListener("a", [&](const Value&) { calls.push_back("a second"); });
    model->addEventListener(
        "b", [&](const Value& e) { calls.push_back("b=" + std::to_string(e["value"].asInt())); });
    model->setValue("a", 4);
    // Dispatch is nested, not queued. Setting a to 4 enters the first listener, which sets b to 8;
    // b's listener runs to its end before "a done", and only then does a's second listener run.
    EXPECT_THAT(calls, ElementsAre("a=4", "b=8", "a done", "a second"));
}

TEST(modelBaseTest, AListenerMayDropTheLastReferenceToTheModel) {
    RefPtr<modelBase> model = modelBase::create();
    platform::WeakRef<modelBase> weak(model);
    int later = 0;
    // This drops the test's only owning reference during the dispatch. The second listener must
    // still run with a valid target, and the model must be gone once setValue has returned.
    model->addEventListener("k", [&](const Value&) { model.reset(); });
    model->addEventListener("k", [&](const Value& e) {
        ++later;
        EXPECT_EQ(eventTarget(e), weak.get());
    });
    weak.get()->setValue("k", 1);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(modelBaseTest, RecognisesModelsAndMaps) {
    RefPtr<modelBase> model = modelBase::create();
    RefPtr<modelMap> map = modelMap::create("m");
    RefPtr<GameObject> other = makeRef<GameObject>();
    EXPECT_TRUE(modelBase::isTypeModelBase(refValue(model.get())));
    EXPECT_TRUE(modelBase::isTypeModelBase(refValue(map.get())));
    EXPECT_TRUE(modelBase::isTypeModelBase(model.get()));
    EXPECT_FALSE(modelBase::isTypeModelBase(refValue(other.get())));
    // Recognition goes by the object itself, so a record that merely carries a matching _type
    // field is not a model.
    EXPECT_FALSE(modelBase::isTypeModelBase(Value::record({{"_type", "modelBase"}})));
    EXPECT_FALSE(modelBase::isTypeModelBase(Value("modelBase")));
    EXPECT_FALSE(modelBase::isTypeModelBase(Value()));
}

TEST(modelBaseTest, ToStringRendersNestedContainers) {
    RefPtr<modelBase> model = modelBase::create();
    EXPECT_EQ(model->toString(), "{}");

    RefPtr<modelBase> child = modelBase::create();
    child->setValue("star", 3);
    RefPtr<modelMap> map = modelMap::create("list");
    map->setValue(1, child);
    model->setValue("name", "pot")
        ->setValue("ok", true)
        ->setValue("rate", 0.5)
        ->setValue("child", refValue(child.get()))
        ->setValue("items", Value::list({1, "x"}))
        ->setValue("map", refValue(map.get()));
    // Keys come out sorted, whatever the order of the setValue calls, and list items are numbered
    // from 1. Each entry ends with a comma and a space, including the last.
    EXPECT_EQ(model->toString(),
              "{child:{star:3, }, items:{1:1, 2:x, }, map:{1:{star:3, }, }, name:pot, ok:true, rate:0.5, }");

    child->setValue("parent", refValue(model.get()));
    // A container that is already being rendered is shown as {...}. Starting from child, the path
    // runs through parent to model, where child turns up again directly and inside the map, so
    // both places are cut short.
    EXPECT_EQ(child->toString(),
              "{parent:{child:{...}, items:{1:1, 2:x, }, map:{1:{...}, }, name:pot, ok:true, "
              "rate:0.5, }, star:3, }");
    child->setValue("parent", Value());  // break the cycle so both can die
}

TEST(modelBaseTest, DerivedMessageClassesUseGettersAndSetters) {
    RefPtr<StageLogInfo> info = makeRef<StageLogInfo>();
    Recorder changes(*info, "stageid");
    EXPECT_EQ(info->setStageid(12), info.get());
    EXPECT_EQ(info->getStageid(), Value(12));
    // A derived class does not limit the keys: a name without a getter or setter is stored as
    // well. It raises no event for stageid, so the count stays 1.
    info->setValue("notInSchema", 1);
    EXPECT_EQ(info->getValue("notInSchema"), Value(1));
    EXPECT_EQ(changes.events.size(), 1u);
    EXPECT_EQ(info->getName(), "");
}
