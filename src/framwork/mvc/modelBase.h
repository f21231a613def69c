#pragma once
// An observable record: keyed values that announce each change of a key as one event named by the key,
// with `value` and `oldValue`. The base of the protocol message classes and of the small display
// records of screens; screen bindings listen to its key events.
#include <map>
#include <string>
#include <string_view>

#include "framwork/components/GameObject.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class modelBase : public GameObject {
  public:
    using Container = std::map<std::string, platform::Value, std::less<>>;

    // Carries the event operations (com_event exported onto the model).
    explicit modelBase(std::string name = {});
    static platform::RefPtr<modelBase> create(std::string name = {});

    // The stored value, or nil for a key never set or set to nil.
    platform::Value getValue(std::string_view key) const;
    // Stores `value` (nil removes the key) and, only when it differs from the stored one, dispatches
    // {name: key, value, oldValue} on the model after storing. Numbers, texts and booleans compare by
    // value, lists, records and objects by identity. Returns the model.
    modelBase* setValue(std::string_view key, platform::Value value);

    // True for a model or a model map, whether given as an object or as a handle Value.
    static bool isTypeModelBase(const platform::Value& value);
    static bool isTypeModelBase(const GameObject* object);

    // "{key:value, key:value, }" in key order; nested models, maps, lists and records are rendered the
    // same way, and one that contains itself shows "{...}" where it repeats.
    std::string toString() const;
    // A value in the same diagnostic form (pairs in braces, "key:value, "); a container met again inside
    // itself is cut short.
    static std::string renderValue(const platform::Value& value);

    const std::string& getName() const { return _name; }
    const Container& container() const { return _container; }

    // Equality of stored values: same number, text or boolean, or the same list, record or object.
    static bool sameValue(const platform::Value& a, const platform::Value& b);

  protected:
    std::string _name;
    Container _container;
};
