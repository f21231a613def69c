/*
 * Implements a script-like dynamic value and its conversion to and from JSON. Scalars and text sit
 * in the variant itself, while lists and records sit behind shared pointers, so a change made
 * through one copy shows in the others. Readers answer a wrong type with a fallback or a shared
 * nil, whereas items, fields and textRef assert the type first. Records built here hold no nil
 * fields: record, set and the JSON reader leave them out, so a missing field and a nil one look
 * the same.
 */
#include "platform/base/Value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/JsonText.h"
#include "platform/base/Ref.h"

namespace platform {

ValueHandle::ValueHandle(Ref* object) : p_(object) {
    // A null object is allowed and counts nothing; the copy constructor relies on this by
    // delegating here.
    if (p_ != nullptr) {
        p_->retain();
    }
}

ValueHandle::ValueHandle(const ValueHandle& o) : ValueHandle(o.p_) {}

ValueHandle::~ValueHandle() {
    if (p_ != nullptr) {
        p_->release();
    }
}
namespace {

// The nesting of arrays and objects in a document, counted without recursion: a scalar is 0 deep.
int nestingDepth(const nlohmann::json& root) {
    // Holds pointers into the document, so it must not change during the walk. For [[1]] the outer
    // array gives 1, the inner one 2, and the scalar adds nothing.
    std::vector<std::pair<const nlohmann::json*, int>> open{{&root, 0}};
    int deepest = 0;
    while (!open.empty()) {
        // Copied out before pop_back, since the loop below also writes to this vector.
        const auto [j, depth] = open.back();
        open.pop_back();
        if (!j->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *j) {
            open.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

const Value& nilValue() {
    // One nil for the whole run, so that at() and get() can return a reference even when there is
    // nothing to refer to.
    static const Value nil;
    return nil;
}

}  // namespace

Value Value::record(std::initializer_list<std::pair<const std::string, Value>> fields) {
    ValueRecord r;
    for (const auto& [k, v] : fields) {
        if (!v.isNil()) {
            // When a name comes twice, the later non-nil value wins.
            r.insert_or_assign(k, v);
        }
    }
    return Value(std::move(r));
}

Value Value::list(std::initializer_list<Value> items) {
    return Value(ValueList(items));
}

bool Value::asBool(bool fallback) const {
    return isBool() ? std::get<bool>(v_) : fallback;
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    if (type() == Type::Integer) {
        return std::get<std::int64_t>(v_);
    }
    if (type() == Type::Number) {
        double d = std::get<double>(v_);
        // Infinity and NaN have no integer form, so they give the fallback.
        if (!std::isfinite(d)) {
            return fallback;
        }
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(d);
    }
    return fallback;
}

double Value::asNumber(double fallback) const {
    if (type() == Type::Integer) {
        return static_cast<double>(std::get<std::int64_t>(v_));
    }
    if (type() == Type::Number) {
        return std::get<double>(v_);
    }
    return fallback;
}

std::string Value::asText(std::string fallback) const {
    return isText() ? std::get<std::string>(v_) : fallback;
}

const std::string& Value::textRef() const {
    assert(isText());
    return std::get<std::string>(v_);
}

RefPtr<Ref> Value::asHandle() const {
    // The returned RefPtr takes its own reference, so the object outlives this value if the caller
    // keeps the handle.
    return isHandle() ? RefPtr<Ref>(std::get<ValueHandle>(v_).get()) : RefPtr<Ref>();
}

std::size_t Value::size() const {
    if (isList()) {
        return std::get<std::shared_ptr<ValueList>>(v_)->size();
    }
    if (isRecord()) {
        return std::get<std::shared_ptr<ValueRecord>>(v_)->size();
    }
    return 0;
}

const Value& Value::at(std::size_t index) const {
    if (!isList()) {
        return nilValue();
    }
    const auto& l = *std::get<std::shared_ptr<ValueList>>(v_);
    return index < l.size() ? l[index] : nilValue();
}

ValueList& Value::items() {
    assert(isList());
    // This is the shared list itself, not a copy: edits reach each Value that holds it. Adding
    // items may move the others, so references to them do not last.
    return *std::get<std::shared_ptr<ValueList>>(v_);
}

const ValueList& Value::items() const {
    assert(isList());
    return *std::get<std::shared_ptr<ValueList>>(v_);
}

void Value::push(Value v) {
    if (isNil()) {
        // Only this value becomes a list. Copies taken while it was nil stay nil, as there was no
        // list to share yet.
        v_ = std::make_shared<ValueList>();
    }
    items().push_back(std::move(v));
}

const Value& Value::get(std::string_view field) const {
    if (!isRecord()) {
        return nilValue();
    }
    const auto& r = *std::get<std::shared_ptr<ValueRecord>>(v_);
    // The map's std::less<> comparator lets it search by string_view without building a string.
    auto it = r.find(field);
    return it == r.end() ? nilValue() : it->second;
}

bool Value::has(std::string_view field) const {
    return !get(field).isNil();
}

void Value::set(std::string_view field, Value v) {
    if (isNil()) {
        v_ = std::make_shared<ValueRecord>();
    }
    auto& r = fields();
    // Storing nil would leave a field that has() denies but size() counts, so the field is removed
    // instead. On a nil value this still leaves an empty record behind.
    if (v.isNil()) {
        if (auto it = r.find(field); it != r.end()) {
            r.erase(it);
        }
        return;
    }
    if (auto it = r.find(field); it != r.end()) {
        it->second = std::move(v);
    } else {
        r.emplace(std::string(field), std::move(v));
    }
}

void Value::erase(std::string_view field) {
    set(field, Value());
}

ValueRecord& Value::fields() {
    assert(isRecord());
    return *std::get<std::shared_ptr<ValueRecord>>(v_);
}

const ValueRecord& Value::fields() const {
    assert(isRecord());
    return *std::get<std::shared_ptr<ValueRecord>>(v_);
}

// Recurses through lists and records, so nested ones are copied too. A list reached twice becomes
// two separate lists in the copy.
Value Value::clone() const {
    if (isList()) {
        ValueList out;
        out.reserve(size());
        for (const Value& v : items()) {
            out.push_back(v.clone());
        }
        return Value(std::move(out));
    }
    if (isRecord()) {
        ValueRecord out;
        for (const auto& [k, v] : fields()) {
            out.emplace(k, v.clone());
        }
        return Value(std::move(out));
    }
    return *this;
}

bool Value::sameObject(const Value& o) const {
    if (isList() && o.isList()) {
        // Compares the pointers, not the contents: two lists built apart from equal items are not
        // the same object.
        return std::get<std::shared_ptr<ValueList>>(v_) == std::get<std::shared_ptr<ValueList>>(o.v_);
    }
    if (isRecord() && o.isRecord()) {
        return std::get<std::shared_ptr<ValueRecord>>(v_) == std::get<std::shared_ptr<ValueRecord>>(o.v_);
    }
    return false;
}

bool Value::isShared() const {
    if (const auto* list = std::get_if<std::shared_ptr<ValueList>>(&v_)) {
        // Counts the holders of this list only; a nested list may be shared while this one is not.
        return list->use_count() > 1;
    }
    if (const auto* record = std::get_if<std::shared_ptr<ValueRecord>>(&v_)) {
        return record->use_count() > 1;
    }
    return false;
}

bool operator==(const Value& a, const Value& b) {
    using T = Value::Type;
    if (a.isNumber() && b.isNumber()) {
        // Two integers compare exactly. A mixed pair goes through double, so 3 equals 3.0, but
        // very large integers may lose their low bits there.
        if (a.type() == T::Integer && b.type() == T::Integer) {
            return std::get<std::int64_t>(a.v_) == std::get<std::int64_t>(b.v_);
        }
        return a.asNumber() == b.asNumber();
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case T::Nil:
            return true;
        case T::Boolean:
            return std::get<bool>(a.v_) == std::get<bool>(b.v_);
        case T::Text:
            return std::get<std::string>(a.v_) == std::get<std::string>(b.v_);
        case T::List:
            // The identity test spares a walk through a list compared with itself; otherwise the
            // vectors compare their items through this same operator.
            return a.sameObject(b) || a.items() == b.items();
        case T::Record:
            return a.sameObject(b) || a.fields() == b.fields();
        case T::Handle:
            return std::get<ValueHandle>(a.v_) == std::get<ValueHandle>(b.v_);
        default:
            return false;
    }
}

Value Value::fromJson(const nlohmann::json& j) {
    // The depth is measured first, without recursion, because fromJsonWithin calls itself once per
    // level and would use up the stack on a very deep document.
    return nestingDepth(j) > kJsonDepthLimit ? Value() : fromJsonWithin(j);
}

Value Value::fromJsonWithin(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // Above INT64_MAX the value becomes a double, which may round it, rather than wrapping
            // to a negative integer.
            if (u > static_cast<std::uint64_t>(INT64_MAX)) {
                return Value(static_cast<double>(u));
            }
            return Value(static_cast<std::int64_t>(u));
        }
        case nlohmann::json::value_t::number_float:
            return Value(j.get<double>());
        case nlohmann::json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            ValueList l;
            l.reserve(j.size());
            for (const auto& e : j) {
                l.push_back(fromJsonWithin(e));
            }
            return Value(std::move(l));
        }
        case nlohmann::json::value_t::object: {
            ValueRecord r;
            for (auto it = j.begin(); it != j.end(); ++it) {
                Value v = fromJsonWithin(it.value());
                // A null field is dropped from a record, but a null in an array stays as nil so
                // that the later items keep their index.
                if (!v.isNil()) {
                    r.emplace(it.key(), std::move(v));
                }
            }
            return Value(std::move(r));
        }
        default:
            return Value();
    }
}

nlohmann::json Value::toJson() const {
    switch (type()) {
        case Type::Boolean:
            return std::get<bool>(v_);
        case Type::Integer:
            return std::get<std::int64_t>(v_);
        case Type::Number: {
            double d = std::get<double>(v_);
            // JSON has no infinity or NaN, so these are written as null and read back as nil.
            return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json();
        }
        case Type::Text:
            return std::get<std::string>(v_);
        case Type::List: {
            auto j = nlohmann::json::array();
            for (const Value& v : items()) {
                j.push_back(v.toJson());
            }
            return j;
        }
        case Type::Record: {
            auto j = nlohmann::json::object();
            for (const auto& [k, v] : fields()) {
                j[k] = v.toJson();
            }
            return j;
        }
        // Nil and handles both end here, so a handle does not survive a round trip.
        default:
            return nullptr;
    }
}

std::optional<Value> Value::parseJson(std::string_view text, std::string* error) {
    std::string reason;
    std::optional<nlohmann::json> doc = parseJsonText(text, reason);
    if (!doc) {
        if (error) {
            *error = std::move(reason);
        }
        // No value at all means failure; the valid text null gives a nil Value instead.
        return std::nullopt;
    }
    return fromJsonWithin(*doc);
}

std::string Value::dump(int indent) const {
    // Bytes that are not valid UTF-8 are written as U+FFFD; the library's default handler would
    // throw on them.
    return toJson().dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
