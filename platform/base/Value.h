#pragma once
// The dynamic value passed where the game hands records of named fields around: event payloads,
// plain request tables of the protocol, observable model records. Lists and records are shared by
// reference, as tables are in a script: copying a Value copies the handle, clone() copies the contents.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Ref;
template <typename T>
class RefPtr;

// A value's hold on a scene-graph object: the object stays alive while a copy of the value does. It
// retains and releases in Value.cpp, so this header needs nothing of the object model.
class ValueHandle {
  public:
    explicit ValueHandle(Ref* object);
    ValueHandle(const ValueHandle& o);
    ValueHandle(ValueHandle&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ValueHandle& operator=(ValueHandle o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ValueHandle();

    Ref* get() const { return p_; }
    friend bool operator==(const ValueHandle& a, const ValueHandle& b) { return a.p_ == b.p_; }

  private:
    Ref* p_ = nullptr;
};

class Value;
using ValueList = std::vector<Value>;
using ValueRecord = std::map<std::string, Value, std::less<>>;

class Value {
  public:
    enum class Type { Nil, Boolean, Integer, Number, Text, List, Record, Handle };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(ValueList list) : v_(std::make_shared<ValueList>(std::move(list))) {}
    Value(ValueRecord record) : v_(std::make_shared<ValueRecord>(std::move(record))) {}
    // A handle on the object (null stays a handle on nothing).
    template <typename T>
    Value(const RefPtr<T>& handle) : v_(ValueHandle(handle.get())) {}

    // A record built from field/value pairs: Value::record({{"name", "x"}, {"value", 3}}).
    static Value record(std::initializer_list<std::pair<const std::string, Value>> fields = {});
    static Value list(std::initializer_list<Value> items = {});

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isList() const { return type() == Type::List; }
    bool isRecord() const { return type() == Type::Record; }
    bool isHandle() const { return type() == Type::Handle; }

    // Script truth: only nil and false are false.
    bool truthy() const { return !(isNil() || (isBool() && !std::get<bool>(v_))); }

    // Readers with a fallback for a value of another type. Integers and numbers convert into each other.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asNumber(double fallback = 0) const;
    std::string asText(std::string fallback = {}) const;
    const std::string& textRef() const;  // requires isText()
    RefPtr<Ref> asHandle() const;

    // Lists. Reading out of range yields nil; at() on a non-list too.
    std::size_t size() const;  // list items or record fields; 0 otherwise
    const Value& at(std::size_t index) const;
    ValueList& items();  // requires isList()
    const ValueList& items() const;
    void push(Value v);  // turns a nil value into a list first

    // Records. get() of a missing field (or on a non-record) yields nil.
    const Value& get(std::string_view field) const;
    bool has(std::string_view field) const;
    // Sets a field; a nil value turns into a record first. Setting nil removes the field.
    void set(std::string_view field, Value v);
    void erase(std::string_view field);
    ValueRecord& fields();  // requires isRecord()
    const ValueRecord& fields() const;
    const Value& operator[](std::string_view field) const { return get(field); }

    // What the value holds when it is of that type, else null: no conversion and no call, for walks that
    // read many values (the message writer).
    const std::int64_t* integerIf() const { return std::get_if<std::int64_t>(&v_); }
    const std::string* textIf() const { return std::get_if<std::string>(&v_); }
    const ValueList* listIf() const {
        const auto* p = std::get_if<std::shared_ptr<ValueList>>(&v_);
        return p != nullptr ? p->get() : nullptr;
    }
    const ValueRecord* recordIf() const {
        const auto* p = std::get_if<std::shared_ptr<ValueRecord>>(&v_);
        return p != nullptr ? p->get() : nullptr;
    }

    // Deep copy of lists and records; handles stay shared.
    Value clone() const;
    // True when both name the same list or record object (script identity).
    bool sameObject(const Value& o) const;
    // True when another value holds this list or record too (copies share them): a sender that keeps one
    // record for its sends can tell whether a listener kept the one it got.
    bool isShared() const;

    // Equality: values of equal content; an integer equals a number of the same value; lists and
    // records compare element by element; handles by object identity.
    friend bool operator==(const Value& a, const Value& b);

    // JSON: integers stay integers, other numbers become numbers; handles are written as null.
    // A document nested deeper than kJsonDepthLimit (platform/base/JsonText.h) converts to nil, and
    // parseJson refuses its text.
    static Value fromJson(const nlohmann::json& j);
    nlohmann::json toJson() const;
    static std::optional<Value> parseJson(std::string_view text, std::string* error = nullptr);
    std::string dump(int indent = -1) const;

  private:
    static Value fromJsonWithin(const nlohmann::json& j);  // j is within the depth limit

    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<ValueList>,
                 std::shared_ptr<ValueRecord>, ValueHandle>
        v_;
};

}  // namespace platform
