#include "world/protocol/parser/commonParser.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "config/gameConfig.h"
#include "platform/base/Log.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedOutputStream;
using platform::Value;
using platform::ValueRecord;

std::string_view kindOf(const Value& v) {
    switch (v.type()) {
        case Value::Type::Nil:
            return "nothing";
        case Value::Type::Boolean:
            return "a boolean";
        case Value::Type::Integer:
        case Value::Type::Number:
            return "a number";
        case Value::Type::Text:
            return "a text";
        case Value::Type::List:
            return "a list";
        case Value::Type::Record:
            return "a record";
        case Value::Type::Handle:
            return "an object";
    }
    return "a value";
}

// Lists and records are one kind of table to callers: an empty one serves as either.
bool isListLike(const Value& v) {
    if (v.listIf() != nullptr) {
        return true;
    }
    const ValueRecord* record = v.recordIf();
    return record != nullptr && record->empty();
}

bool isRecordLike(const Value& v) {
    if (v.recordIf() != nullptr) {
        return true;
    }
    const platform::ValueList* list = v.listIf();
    return list != nullptr && list->empty();
}

// The order of std::string_view::compare, inline and a word at a time: field names are short, and a call
// to memcmp for each costs more than the bytes compared. Words are read little-endian, so the lowest set
// bit of two words' difference is in their first differing byte; the last word overlaps the one before.
template <typename Word>
[[gnu::always_inline]] inline bool firstDifference(const char* a, const char* b, std::size_t n, int& order) {
    for (std::size_t i = 0;; i += sizeof(Word)) {
        i = std::min(i, n - sizeof(Word));
        Word x = 0;
        Word y = 0;
        std::memcpy(&x, a + i, sizeof(Word));
        std::memcpy(&y, b + i, sizeof(Word));
        if (x != y) {
            const std::size_t k =
                i + static_cast<std::size_t>(std::countr_zero(static_cast<Word>(x ^ y))) / 8;
            order = static_cast<unsigned char>(a[k]) < static_cast<unsigned char>(b[k]) ? -1 : 1;
            return true;
        }
        if (i + sizeof(Word) >= n) {
            return false;
        }
    }
}

[[gnu::always_inline]] inline int compareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    int order = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 8   ? firstDifference<std::uint64_t>(a.data(), b.data(), n, order)
            : n >= 4 ? firstDifference<std::uint32_t>(a.data(), b.data(), n, order)
            : n >= 2 ? firstDifference<std::uint16_t>(a.data(), b.data(), n, order)
                     : n == 1 && a[0] != b[0]) {
            return n == 1 ? (static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1)
                          : order;
        }
    } else {
        if (const int c = a.substr(0, n).compare(b.substr(0, n)); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Where the walk is, for fault messages ("LoginReq.info.itemlist[2].id"); rendered only on a fault.
struct Path {
    const Path* parent;
    std::string_view name;
    std::size_t position;  // from 1 in a list; 0 for a single field

    std::string text() const {
        std::string head = parent != nullptr ? parent->text() + "." : std::string();
        head += name;
        return position > 0 ? fmt::format("{}[{}]", head, position) : head;
    }
};

struct MessagePlan;

// How a value travels on the wire.
enum class Wire : std::uint8_t { Varint, Fixed32, Fixed64, Bytes, Message };

// What the walk needs of one field, read from its descriptor once.
struct FieldPlan {
    const FieldDescriptor* field;
    std::string_view name;
    FieldDescriptor::CppType type;
    bool repeated;
    bool required;
    const MessagePlan* sub;  // the plan of a record field's class
    std::uint32_t tag;       // the field's key on the wire, and its length
    std::uint32_t tagSize;
    std::uint64_t tagBytes;  // the key's bytes as written, for one 8-byte store
    Wire wire;
    bool zigzag;  // sint32 and sint64
    // Integer fields whose wire bits are the 64-bit pattern of any integer value within [lo, hi]: every
    // int32, int64, uint32 and uint64 kind but the zigzag ones.
    bool plainInteger;
    std::int64_t lo;
    std::int64_t hi;
    // For a record field: the bytes of the length of the last record written into it, the first guess of
    // the next one's (records of one field are mostly alike). Read and set through atomic_ref, since the
    // plans of compiled-in classes are shared by every thread.
    mutable std::uint8_t lengthSize = 1;
};

// The fields of one message class in declaration order, and their positions in name order so a record's
// values are matched to fields in one pass over both. `direct` tells whether the wire form can be written
// straight from a record: fields declared in number order, none packed, in a group, a map or a oneof, and
// the same for every class it reaches.
struct MessagePlan {
    struct Named {
        std::string_view name;
        std::uint32_t index;  // in `fields`
    };
    std::vector<FieldPlan> fields;
    std::vector<Named> byName;
    bool direct = true;
    // Every field a single integer field (see FieldPlan::plainInteger), declared in name order: a record
    // holding exactly those keys with integers in range is written in one pass over its keys.
    bool flat = false;
};

// The record's value of each field of one message in declaration order (null where it has none): on the
// stack for classes of up to kInline fields, the game's all, else on the heap.
class Slots {
  public:
    static constexpr std::size_t kInline = 32;

    // The slots are set by matchValues.
    explicit Slots(std::size_t count) {
        if (count > kInline) {
            heap_ = std::make_unique<const Value*[]>(count);
            data_ = heap_.get();
        }
    }
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    const Value*& operator[](std::size_t i) { return data_[i]; }
    void clear(std::size_t count) { std::fill_n(data_, count, nullptr); }

  private:
    const Value* local_[kInline];
    std::unique_ptr<const Value*[]> heap_;
    const Value** data_ = local_;
};

Wire wireOf(const FieldDescriptor* field) {
    switch (field->type()) {
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_FLOAT:
            return Wire::Fixed32;
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_DOUBLE:
            return Wire::Fixed64;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
            return Wire::Bytes;
        case FieldDescriptor::TYPE_MESSAGE:
        case FieldDescriptor::TYPE_GROUP:
            return Wire::Message;
        default:
            return Wire::Varint;
    }
}

WireFormatLite::WireType wireTypeOf(Wire wire) {
    switch (wire) {
        case Wire::Fixed32:
            return WireFormatLite::WIRETYPE_FIXED32;
        case Wire::Fixed64:
            return WireFormatLite::WIRETYPE_FIXED64;
        case Wire::Bytes:
        case Wire::Message:
            return WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
        case Wire::Varint:
            break;
    }
    return WireFormatLite::WIRETYPE_VARINT;
}

struct IntegerRange {
    bool plain;
    std::int64_t lo;
    std::int64_t hi;
};

// The integers a field of C++ type `type` takes as their own 64-bit pattern (none for other types).
IntegerRange integerRange(FieldDescriptor::CppType type, bool zigzag) {
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    if (zigzag) {
        return {false, 0, 0};
    }
    switch (type) {
        case FieldDescriptor::CPPTYPE_INT32:
            return {true, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
        case FieldDescriptor::CPPTYPE_UINT32:
            return {true, 0, static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())};
        case FieldDescriptor::CPPTYPE_INT64:
        case FieldDescriptor::CPPTYPE_UINT64:
            return {true, i64min, i64max};
        default:
            return {false, 0, 0};
    }
}

using PlanMap = std::unordered_map<const Descriptor*, std::unique_ptr<MessagePlan>>;

// Builds the plan of `type` and of every class it reaches into `plans` (a class that contains itself is
// planned once).
const MessagePlan* planOf(const Descriptor* type, PlanMap& plans) {
    auto found = plans.find(type);
    if (found != plans.end()) {
        return found->second.get();
    }
    MessagePlan* plan = plans.emplace(type, std::make_unique<MessagePlan>()).first->second.get();
    const int count = type->field_count();
    plan->fields.reserve(static_cast<std::size_t>(count));
    plan->direct = type->oneof_decl_count() == 0;
    for (int i = 0; i < count; ++i) {
        const FieldDescriptor* field = type->field(i);
        const Wire wire = wireOf(field);
        const auto tag = WireFormatLite::MakeTag(field->number(), wireTypeOf(wire));
        std::uint8_t key[8] = {};
        CodedOutputStream::WriteVarint32ToArray(tag, key);
        std::uint64_t tagBytes = 0;
        std::memcpy(&tagBytes, key, sizeof key);
        const bool zigzag =
            field->type() == FieldDescriptor::TYPE_SINT32 || field->type() == FieldDescriptor::TYPE_SINT64;
        const auto [plainInteger, lo, hi] = integerRange(field->cpp_type(), zigzag);
        plan->fields.push_back({field, field->name(), field->cpp_type(), field->is_repeated(),
                                field->is_required(), nullptr, tag,
                                static_cast<std::uint32_t>(CodedOutputStream::VarintSize32(tag)), tagBytes,
                                wire, zigzag, plainInteger, lo, hi, 1});
        plan->byName.push_back({field->name(), static_cast<std::uint32_t>(i)});
        if (field->is_packed() || field->is_map() || field->type() == FieldDescriptor::TYPE_GROUP ||
            (i > 0 && field->number() < type->field(i - 1)->number())) {
            plan->direct = false;
        }
    }
    std::sort(plan->byName.begin(), plan->byName.end(),
              [](const MessagePlan::Named& a, const MessagePlan::Named& b) { return a.name < b.name; });
    plan->flat = count > 0 && plan->direct;
    for (int i = 0; i < count; ++i) {
        const FieldPlan& f = plan->fields[static_cast<std::size_t>(i)];
        if (f.repeated || !f.plainInteger ||
            plan->byName[static_cast<std::size_t>(i)].index != static_cast<std::uint32_t>(i)) {
            plan->flat = false;
        }
    }
    for (FieldPlan& f : plan->fields) {
        if (f.type == FieldDescriptor::CPPTYPE_MESSAGE) {
            f.sub = planOf(f.field->message_type(), plans);
        }
    }
    return plan;
}

// Plans of the compiled-in classes live as long as the process, as their descriptors do. Classes of
// pools built at run time are planned per request: their descriptors may be freed and the addresses
// reused.
const MessagePlan* generatedPlanOf(const Descriptor* type) {
    static std::mutex mutex;
    static PlanMap plans;
    std::lock_guard lock(mutex);
    return planOf(type, plans);
}

// The direct writer's output buffer, handed from one request to the next on a thread so a request does
// not grow it afresh (a walk started inside another simply gets a buffer of its own).
thread_local std::vector<std::uint8_t> spareOut;

// Walks one message of the class named `className`.
class Walker {
  public:
    explicit Walker(std::string_view className) : className_(className), out_(std::move(spareOut)) {}
    ~Walker() { spareOut = std::move(out_); }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    void walk(Message& message, const Value& fields, const Path& where) {
        walk(message, planFor(message.GetDescriptor()), fields, where);
    }

    // The wire form of a message of `type` filled from `fields`, written straight from the record; none
    // when the class (or one it reaches) is not one the direct writer handles.
    std::optional<std::string> encode(const Descriptor* type, const Value& fields, const Path& where) {
        const MessagePlan& plan = planFor(type);
        if (out_.size() < kFirstBuffer) {
            out_.resize(kFirstBuffer);
        }
        bool wrote = false;
        emit(plan, fields, where, wrote);
        if (!direct_) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(out_.data()), used_);
    }

  private:
    static constexpr std::size_t kFirstBuffer = 4096;

    const MessagePlan& planFor(const Descriptor* type) {
        return *(type->file()->pool() == google::protobuf::DescriptorPool::generated_pool()
                     ? generatedPlanOf(type)
                     : planOf(type, localPlans_));
    }

    // Room for `n` more bytes of output; the place to write them.
    std::uint8_t* room(std::size_t n) {
        if (used_ + n > out_.size()) [[unlikely]] {
            grow(n);
        }
        return out_.data() + used_;
    }
    [[gnu::noinline]] void grow(std::size_t n) { out_.resize(std::max(out_.size() * 2, used_ + n)); }
    void advanceTo(const std::uint8_t* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

    // Writes the record's fields in declaration order (the game's classes declare them in number order):
    // the same checks, faults and choices as the walk that fills a message. `wrote` is set when anything in
    // it is set.
    void emit(const MessagePlan& plan, const Value& fields, const Path& where, bool& wrote) {
        if (plan.flat) {
            if (const ValueRecord* record = fields.recordIf();
                record != nullptr && flatRecord(plan, *record)) {
                wrote = true;
                return;
            }
        }
        direct_ = direct_ && plan.direct;
        Slots values(plan.fields.size());
        matchValues(plan, fields, values);
        for (std::size_t i = 0; i < plan.fields.size(); ++i) {
            const FieldPlan& f = plan.fields[i];
            const Value& value = values[i] != nullptr ? *values[i] : nil_;
            if (f.repeated) {
                const platform::ValueList* list = value.listIf();
                if (list == nullptr) {
                    if (!isListLike(value)) {
                        fault(Path{&where, f.name, 0}, "a list", value);
                    }
                    continue;
                }
                if (list->empty()) {
                    continue;
                }
                wrote = true;
                if (f.type != FieldDescriptor::CPPTYPE_MESSAGE) {
                    scalars(f, *list, where);
                    continue;
                }
                std::size_t n = 0;
                for (const Value& element : *list) {
                    const Path at{&where, f.name, ++n};
                    if (!isRecordLike(element)) {
                        fault(at, "a record", element);
                    }
                    record(f, element, at, true);
                }
            } else if (f.type == FieldDescriptor::CPPTYPE_MESSAGE) {
                const Path path{&where, f.name, 0};
                if (!isRecordLike(value)) {
                    fault(path, "a record", value);
                }
                if (record(f, value, path, f.required)) {
                    wrote = true;
                }
            } else {
                // Integers within the field's range, the usual values, are written here; the rest are
                // converted or refused by the field's type.
                const std::int64_t* n = f.plainInteger ? value.integerIf() : nullptr;
                if (n != nullptr && *n >= f.lo && *n <= f.hi) [[likely]] {
                    advanceTo(put(f, static_cast<std::uint64_t>(*n), room(f.tagSize + 10)));
                } else {
                    scalar(f, value, Path{&where, f.name, 0});
                }
                wrote = true;
            }
        }
    }

    // Writes a record of a flat class (MessagePlan::flat) that holds exactly its fields' keys, each an
    // integer within its field's range: the bytes the walk below writes for it. False, with nothing
    // written, for any other record, which the walk then writes or refuses.
    bool flatRecord(const MessagePlan& plan, const ValueRecord& record) {
        const std::size_t count = plan.fields.size();
        if (record.size() != count) {
            return false;
        }
        const FieldPlan* const planned = plan.fields.data();
        std::uint8_t* p = room(count * (sizeof(std::uint64_t) + 10));
        auto key = record.begin();
        for (std::size_t i = 0; i < count; ++i, ++key) {
            const FieldPlan& f = planned[i];
            const std::int64_t* n = key->second.integerIf();
            if (key->first.size() != f.name.size() || compareNames(key->first, f.name) != 0 || n == nullptr ||
                *n < f.lo || *n > f.hi) {
                return false;
            }
            p = put(f, static_cast<std::uint64_t>(*n), p);
        }
        advanceTo(p);
        return true;
    }

    // Writes a record field with its key and length, its length first given the bytes the field's last
    // record needed and its body moved when it needs another count; takes it back out when nothing in it
    // was set and it is not `kept`. True when written.
    bool record(const FieldPlan& f, const Value& value, const Path& path, bool kept) {
        std::atomic_ref<std::uint8_t> lastLengthSize(f.lengthSize);
        const std::size_t reserved = lastLengthSize.load(std::memory_order_relaxed);
        const std::size_t keyAt = used_;
        advanceTo(putKey(f, room(sizeof f.tagBytes + reserved)));
        const std::size_t lengthAt = used_;
        used_ += reserved;
        bool any = false;
        emit(*f.sub, value, path, any);
        if (!any && !kept) {
            used_ = keyAt;
            return false;
        }
        const auto body = static_cast<std::uint32_t>(used_ - lengthAt - reserved);
        const std::size_t lengthSize = CodedOutputStream::VarintSize32(body);
        if (lengthSize != reserved) [[unlikely]] {
            room(lengthSize);
            std::uint8_t* data = out_.data();
            std::memmove(data + lengthAt + lengthSize, data + lengthAt + reserved, body);
            used_ = used_ - reserved + lengthSize;
            lastLengthSize.store(static_cast<std::uint8_t>(lengthSize), std::memory_order_relaxed);
        }
        CodedOutputStream::WriteVarint32ToArray(body, out_.data() + lengthAt);
        return true;
    }

    // Writes a scalar with its key, the value converted as the walk stores it.
    void scalar(const FieldPlan& f, const Value& v, const Path& path) {
        switch (f.type) {
            case FieldDescriptor::CPPTYPE_INT32:
                return scalarAs<FieldDescriptor::CPPTYPE_INT32>(f, v, path);
            case FieldDescriptor::CPPTYPE_INT64:
                return scalarAs<FieldDescriptor::CPPTYPE_INT64>(f, v, path);
            case FieldDescriptor::CPPTYPE_UINT32:
                return scalarAs<FieldDescriptor::CPPTYPE_UINT32>(f, v, path);
            case FieldDescriptor::CPPTYPE_UINT64:
                return scalarAs<FieldDescriptor::CPPTYPE_UINT64>(f, v, path);
            case FieldDescriptor::CPPTYPE_DOUBLE:
                return scalarAs<FieldDescriptor::CPPTYPE_DOUBLE>(f, v, path);
            case FieldDescriptor::CPPTYPE_FLOAT:
                return scalarAs<FieldDescriptor::CPPTYPE_FLOAT>(f, v, path);
            case FieldDescriptor::CPPTYPE_BOOL:
                return scalarAs<FieldDescriptor::CPPTYPE_BOOL>(f, v, path);
            case FieldDescriptor::CPPTYPE_ENUM:
                return scalarAs<FieldDescriptor::CPPTYPE_ENUM>(f, v, path);
            case FieldDescriptor::CPPTYPE_STRING:
                return scalarAs<FieldDescriptor::CPPTYPE_STRING>(f, v, path);
            case FieldDescriptor::CPPTYPE_MESSAGE:
                return;
        }
    }

    // Writes every element of a list of scalars, the field's type chosen once for the whole list.
    void scalars(const FieldPlan& f, const platform::ValueList& items, const Path& where) {
        switch (f.type) {
            case FieldDescriptor::CPPTYPE_INT32:
                return scalarsAs<FieldDescriptor::CPPTYPE_INT32>(f, items, where);
            case FieldDescriptor::CPPTYPE_INT64:
                return scalarsAs<FieldDescriptor::CPPTYPE_INT64>(f, items, where);
            case FieldDescriptor::CPPTYPE_UINT32:
                return scalarsAs<FieldDescriptor::CPPTYPE_UINT32>(f, items, where);
            case FieldDescriptor::CPPTYPE_UINT64:
                return scalarsAs<FieldDescriptor::CPPTYPE_UINT64>(f, items, where);
            case FieldDescriptor::CPPTYPE_DOUBLE:
                return scalarsAs<FieldDescriptor::CPPTYPE_DOUBLE>(f, items, where);
            case FieldDescriptor::CPPTYPE_FLOAT:
                return scalarsAs<FieldDescriptor::CPPTYPE_FLOAT>(f, items, where);
            case FieldDescriptor::CPPTYPE_BOOL:
                return scalarsAs<FieldDescriptor::CPPTYPE_BOOL>(f, items, where);
            case FieldDescriptor::CPPTYPE_ENUM:
                return scalarsAs<FieldDescriptor::CPPTYPE_ENUM>(f, items, where);
            case FieldDescriptor::CPPTYPE_STRING:
                return scalarsAs<FieldDescriptor::CPPTYPE_STRING>(f, items, where);
            case FieldDescriptor::CPPTYPE_MESSAGE:
                return;
        }
    }

    // A list's elements need no check of the room left for each: the room for all of them is made once
    // (texts excepted, whose sizes vary).
    template <FieldDescriptor::CppType T>
    void scalarsAs(const FieldPlan& f, const platform::ValueList& items, const Path& where) {
        if constexpr (T == FieldDescriptor::CPPTYPE_STRING) {
            std::size_t n = 0;
            for (const Value& element : items) {
                scalarAs<T>(f, element, Path{&where, f.name, ++n});
            }
        } else {
            std::uint8_t* p = room(items.size() * (f.tagSize + 10));
            switch (f.wire) {
                case Wire::Fixed32:
                    p = putEach<T, Wire::Fixed32>(f, items, where, p);
                    break;
                case Wire::Fixed64:
                    p = putEach<T, Wire::Fixed64>(f, items, where, p);
                    break;
                default:
                    p = putEach<T, Wire::Varint>(f, items, where, p);
                    break;
            }
            advanceTo(p);
        }
    }

    template <FieldDescriptor::CppType T>
    [[gnu::always_inline]] void scalarAs(const FieldPlan& f, const Value& v, const Path& path) {
        if constexpr (T == FieldDescriptor::CPPTYPE_STRING) {
            const std::string* found = v.textIf();
            const std::string& x = found != nullptr ? *found : text(v, path);
            std::uint8_t* p = room(sizeof f.tagBytes + 5 + x.size());
            p = putKey(f, p);
            p = CodedOutputStream::WriteVarint32ToArray(static_cast<std::uint32_t>(x.size()), p);
            std::memcpy(p, x.data(), x.size());
            advanceTo(p + x.size());
        } else {
            advanceTo(put(f, bitsOf<T>(f, v, path), room(f.tagSize + 10)));
        }
    }

    // The wire bits of a number, bool or enum value of a field of type T.
    template <FieldDescriptor::CppType T>
    [[gnu::always_inline]] std::uint64_t bitsOf(const FieldPlan& f, const Value& v, const Path& path) const {
        constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
        constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
        constexpr auto u32max = static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
        if constexpr (T == FieldDescriptor::CPPTYPE_INT32) {
            const auto x = static_cast<std::int32_t>(whole(v, i32min, i32max, path));
            return f.zigzag                 ? WireFormatLite::ZigZagEncode32(x)
                   : f.wire == Wire::Varint ? static_cast<std::uint64_t>(static_cast<std::int64_t>(x))
                                            : static_cast<std::uint32_t>(x);
        } else if constexpr (T == FieldDescriptor::CPPTYPE_INT64) {
            const auto x = whole(v, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), path);
            return f.zigzag ? WireFormatLite::ZigZagEncode64(x) : static_cast<std::uint64_t>(x);
        } else if constexpr (T == FieldDescriptor::CPPTYPE_UINT32) {
            return static_cast<std::uint32_t>(whole(v, 0, u32max, path));
        } else if constexpr (T == FieldDescriptor::CPPTYPE_UINT64) {
            return unsigned64(v, path);
        } else if constexpr (T == FieldDescriptor::CPPTYPE_DOUBLE) {
            return std::bit_cast<std::uint64_t>(real(v, path));
        } else if constexpr (T == FieldDescriptor::CPPTYPE_FLOAT) {
            return std::bit_cast<std::uint32_t>(static_cast<float>(real(v, path)));
        } else if constexpr (T == FieldDescriptor::CPPTYPE_BOOL) {
            return flag(v, path) ? 1 : 0;
        } else {
            static_assert(T == FieldDescriptor::CPPTYPE_ENUM);
            return static_cast<std::uint64_t>(
                static_cast<std::int64_t>(enumValue(f.field, v, path)->number()));
        }
    }

    // Writes the field's key and the bits at `p`, which has room for them; the end of what it wrote.
    [[gnu::always_inline]] static std::uint8_t* put(const FieldPlan& f, std::uint64_t bits, std::uint8_t* p) {
        switch (f.wire) {
            case Wire::Fixed32:
                return putAs<Wire::Fixed32>(f, bits, p);
            case Wire::Fixed64:
                return putAs<Wire::Fixed64>(f, bits, p);
            default:
                return putAs<Wire::Varint>(f, bits, p);
        }
    }
    // Writes the field's key at `p`, which has room for 8 bytes.
    [[gnu::always_inline]] static std::uint8_t* putKey(const FieldPlan& f, std::uint8_t* p) {
        std::memcpy(p, &f.tagBytes, sizeof f.tagBytes);
        return p + f.tagSize;
    }
    template <Wire W>
    [[gnu::always_inline]] static std::uint8_t* putAs(const FieldPlan& f, std::uint64_t bits,
                                                      std::uint8_t* p) {
        p = putKey(f, p);
        if constexpr (W == Wire::Fixed32) {
            return CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(bits), p);
        } else if constexpr (W == Wire::Fixed64) {
            return CodedOutputStream::WriteLittleEndian64ToArray(bits, p);
        } else {
            return CodedOutputStream::WriteVarint64ToArray(bits, p);
        }
    }
    template <FieldDescriptor::CppType T, Wire W>
    std::uint8_t* putEach(const FieldPlan& f, const platform::ValueList& items, const Path& where,
                          std::uint8_t* p) const {
        if constexpr (T == FieldDescriptor::CPPTYPE_INT32 || T == FieldDescriptor::CPPTYPE_INT64 ||
                      T == FieldDescriptor::CPPTYPE_UINT32 || T == FieldDescriptor::CPPTYPE_UINT64) {
            if (f.plainInteger) {
                // The field's facts are held in locals: the bytes written could alias them otherwise.
                const std::int64_t lo = f.lo;
                const std::int64_t hi = f.hi;
                const std::uint64_t key = f.tagBytes;
                const std::uint32_t keySize = f.tagSize;
                std::size_t position = 0;
                for (const Value& element : items) {
                    ++position;
                    const std::int64_t* n = element.integerIf();
                    const std::uint64_t bits =
                        n != nullptr && *n >= lo && *n <= hi
                            ? static_cast<std::uint64_t>(*n)
                            : convertedBits<T>(f, element, Path{&where, f.name, position});
                    std::memcpy(p, &key, sizeof key);
                    p += keySize;
                    if constexpr (W == Wire::Fixed32) {
                        p = CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(bits),
                                                                          p);
                    } else if constexpr (W == Wire::Fixed64) {
                        p = CodedOutputStream::WriteLittleEndian64ToArray(bits, p);
                    } else {
                        p = CodedOutputStream::WriteVarint64ToArray(bits, p);
                    }
                }
                return p;
            }
        }
        Path at{&where, f.name, 0};
        for (const Value& element : items) {
            ++at.position;
            p = putAs<W>(f, bitsOf<T>(f, element, at), p);
        }
        return p;
    }
    // The bits of a value that is not an integer within the field's range: a whole number, or a fault.
    template <FieldDescriptor::CppType T>
    [[gnu::noinline]] std::uint64_t convertedBits(const FieldPlan& f, const Value& v,
                                                  const Path& path) const {
        return bitsOf<T>(f, v, path);
    }

    // Fills the message; true when anything in it is set afterwards.
    bool walk(Message& message, const MessagePlan& plan, const Value& fields, const Path& where) {
        const Reflection* refl = message.GetReflection();
        Slots values(plan.fields.size());
        matchValues(plan, fields, values);
        bool wrote = false;
        for (std::size_t i = 0; i < plan.fields.size(); ++i) {
            const FieldPlan& f = plan.fields[i];
            const Value& value = values[i] != nullptr ? *values[i] : nil_;
            const Path path{&where, f.name, 0};
            if (f.repeated) {
                if (!isListLike(value)) {
                    fault(path, "a list", value);
                }
                if (!value.isList()) {
                    continue;
                }
                if (value.size() == 0) {
                    continue;
                }
                wrote = true;
                if (f.type != FieldDescriptor::CPPTYPE_MESSAGE) {
                    appendScalars(refl, message, f, value.items(), where);
                    continue;
                }
                std::size_t n = 0;
                for (const Value& element : value.items()) {
                    ++n;
                    const Path at{&where, f.name, n};
                    if (!isRecordLike(element)) {
                        fault(at, "a record", element);
                    }
                    walk(*refl->AddMessage(&message, f.field), *f.sub, element, at);
                }
            } else if (f.type == FieldDescriptor::CPPTYPE_MESSAGE) {
                if (!isRecordLike(value)) {
                    fault(path, "a record", value);
                }
                Message* sub = refl->MutableMessage(&message, f.field);
                // A record that received nothing is not written, so an empty record never travels.
                if (walk(*sub, *f.sub, value, path) || f.required || sub->ByteSizeLong() != 0) {
                    wrote = true;
                } else {
                    refl->ClearField(&message, f.field);
                }
            } else {
                storeScalar(refl, message, f, value, path, false);
                wrote = true;
            }
        }
        return wrote;
    }

    // Sets each field's slot to the record's value of it, walking the record's keys and the fields in name
    // order together.
    static void matchValues(const MessagePlan& plan, const Value& fields, Slots& values) {
        const ValueRecord* found = fields.recordIf();
        if (found == nullptr) {
            values.clear(plan.fields.size());
            return;
        }
        const ValueRecord& record = *found;
        // Usually the record has exactly the class's fields: its keys are the names in order.
        if (record.size() == plan.byName.size()) {
            auto key = record.begin();
            bool same = true;
            for (const MessagePlan::Named& field : plan.byName) {
                if (key->first.size() != field.name.size() || compareNames(key->first, field.name) != 0) {
                    same = false;
                    break;
                }
                values[field.index] = &key->second;
                ++key;
            }
            if (same) {
                return;
            }
        }
        values.clear(plan.fields.size());
        auto it = record.begin();
        for (const MessagePlan::Named& field : plan.byName) {
            int order = -1;
            while (it != record.end() && (order = compareNames(it->first, field.name)) < 0) {
                ++it;
            }
            if (it == record.end()) {
                break;
            }
            if (order == 0) {
                values[field.index] = &it->second;
            }
        }
    }

    [[noreturn]] void fault(const Path& path, std::string_view wanted, const Value& got) const {
        throw ProtocolEncodeError(fmt::format("request {}: field {} needs {}, got {}", className_,
                                              path.text(), wanted, kindOf(got)));
    }

    [[noreturn]] void outOfRange(const Path& path, const Value& got) const {
        throw ProtocolEncodeError(
            fmt::format("request {}: field {} cannot hold {}", className_, path.text(), got.dump()));
    }

    // The value as a whole number within [lo, hi]; numbers with a fraction are refused.
    std::int64_t whole(const Value& v, std::int64_t lo, std::int64_t hi, const Path& path) const {
        if (!v.isNumber()) {
            fault(path, "a number", v);
        }
        std::int64_t n = 0;
        if (v.isInteger()) {
            n = v.asInt();
        } else {
            const double d = v.asNumber();
            if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18 ||
                d >= 9.2233720368547758e18) {
                outOfRange(path, v);
            }
            n = static_cast<std::int64_t>(d);
        }
        if (n < lo || n > hi) {
            outOfRange(path, v);
        }
        return n;
    }

    // uint64 fields take the 64-bit pattern of the integer, so a number stored from a std::uint64_t (a
    // role id above 2^63 reads back negative) travels unchanged. Other numbers must be whole and >= 0.
    std::uint64_t unsigned64(const Value& v, const Path& path) const {
        if (v.isInteger()) {
            return static_cast<std::uint64_t>(v.asInt());
        }
        if (!v.isNumber()) {
            fault(path, "a number", v);
        }
        const double d = v.asNumber();
        if (!std::isfinite(d) || std::trunc(d) != d || d < 0 || d >= 1.8446744073709552e19) {
            outOfRange(path, v);
        }
        return static_cast<std::uint64_t>(d);
    }

    double real(const Value& v, const Path& path) const {
        if (!v.isNumber()) {
            fault(path, "a number", v);
        }
        return v.asNumber();
    }

    const google::protobuf::EnumValueDescriptor* enumValue(const FieldDescriptor* field, const Value& v,
                                                           const Path& path) const {
        const auto n = whole(v, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), path);
        const auto* e = field->enum_type()->FindValueByNumber(static_cast<int>(n));
        if (e == nullptr) {
            outOfRange(path, v);
        }
        return e;
    }

    const std::string& text(const Value& v, const Path& path) const {
        if (!v.isText()) {
            fault(path, "a text", v);
        }
        return v.textRef();
    }

    bool flag(const Value& v, const Path& path) const {
        if (!v.isBool()) {
            fault(path, "a boolean", v);
        }
        return v.asBool();
    }

    // Appends every element of the list to the repeated scalar field, through one handle on the field.
    void appendScalars(const Reflection* r, Message& m, const FieldPlan& f, const platform::ValueList& items,
                       const Path& where) const {
        constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
        constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
        constexpr auto u32max = static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
        switch (f.type) {
            case FieldDescriptor::CPPTYPE_INT32:
                return appendEach<std::int32_t>(
                    r, m, f, items, where, [this](const Value& v, const Path& at) {
                        return static_cast<std::int32_t>(whole(v, i32min, i32max, at));
                    });
            case FieldDescriptor::CPPTYPE_INT64:
                return appendEach<std::int64_t>(
                    r, m, f, items, where, [this](const Value& v, const Path& at) {
                        return whole(v, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), at);
                    });
            case FieldDescriptor::CPPTYPE_UINT32:
                return appendEach<std::uint32_t>(
                    r, m, f, items, where, [this](const Value& v, const Path& at) {
                        return static_cast<std::uint32_t>(whole(v, 0, u32max, at));
                    });
            case FieldDescriptor::CPPTYPE_UINT64:
                return appendEach<std::uint64_t>(
                    r, m, f, items, where,
                    [this](const Value& v, const Path& at) { return unsigned64(v, at); });
            case FieldDescriptor::CPPTYPE_DOUBLE:
                return appendEach<double>(r, m, f, items, where,
                                          [this](const Value& v, const Path& at) { return real(v, at); });
            case FieldDescriptor::CPPTYPE_FLOAT:
                return appendEach<float>(r, m, f, items, where, [this](const Value& v, const Path& at) {
                    return static_cast<float>(real(v, at));
                });
            case FieldDescriptor::CPPTYPE_BOOL:
                return appendEach<bool>(r, m, f, items, where,
                                        [this](const Value& v, const Path& at) { return flag(v, at); });
            case FieldDescriptor::CPPTYPE_STRING:
                return appendEach<std::string>(
                    r, m, f, items, where,
                    [this](const Value& v, const Path& at) -> const std::string& { return text(v, at); });
            case FieldDescriptor::CPPTYPE_ENUM:
            case FieldDescriptor::CPPTYPE_MESSAGE:
                break;
        }
        std::size_t n = 0;
        for (const Value& element : items) {
            storeScalar(r, m, f, element, Path{&where, f.name, ++n}, true);
        }
    }

    template <typename T, typename Convert>
    static void appendEach(const Reflection* r, Message& m, const FieldPlan& f,
                           const platform::ValueList& items, const Path& where, Convert convert) {
        auto field = r->GetMutableRepeatedFieldRef<T>(&m, f.field);
        std::size_t n = 0;
        for (const Value& element : items) {
            field.Add(convert(element, Path{&where, f.name, ++n}));
        }
    }

    // Converts the value to the field's type and sets it, or appends it to a repeated field.
    void storeScalar(const Reflection* r, Message& m, const FieldPlan& plan, const Value& v, const Path& path,
                     bool append) const {
        const FieldDescriptor* f = plan.field;
        constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
        constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
        constexpr auto u32max = static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
        switch (plan.type) {
            case FieldDescriptor::CPPTYPE_INT32: {
                const auto x = static_cast<std::int32_t>(whole(v, i32min, i32max, path));
                append ? r->AddInt32(&m, f, x) : r->SetInt32(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT64: {
                const auto x = whole(v, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), path);
                append ? r->AddInt64(&m, f, x) : r->SetInt64(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_UINT32: {
                const auto x = static_cast<std::uint32_t>(whole(v, 0, u32max, path));
                append ? r->AddUInt32(&m, f, x) : r->SetUInt32(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_UINT64: {
                const auto x = unsigned64(v, path);
                append ? r->AddUInt64(&m, f, x) : r->SetUInt64(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_DOUBLE: {
                const double x = real(v, path);
                append ? r->AddDouble(&m, f, x) : r->SetDouble(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_FLOAT: {
                const auto x = static_cast<float>(real(v, path));
                append ? r->AddFloat(&m, f, x) : r->SetFloat(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_BOOL: {
                const bool x = flag(v, path);
                append ? r->AddBool(&m, f, x) : r->SetBool(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* x = enumValue(f, v, path);
                append ? r->AddEnum(&m, f, x) : r->SetEnum(&m, f, x);
                break;
            }
            case FieldDescriptor::CPPTYPE_STRING: {
                std::string x = text(v, path);
                append ? r->AddString(&m, f, std::move(x)) : r->SetString(&m, f, std::move(x));
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                break;
        }
    }

    std::string_view className_;
    PlanMap localPlans_;
    std::vector<std::uint8_t> out_;  // the direct writer's bytes, used_ of them written
    std::size_t used_ = 0;
    bool direct_ = true;
    const Value nil_;
};

}  // namespace

std::string commonParser::moduleFile() {
    return std::string(g_path_parser) + "Common_parser";
}

void commonParser::request(Message& message, const Value& fields, std::string_view className) {
    if (!fields.isNil() && !isRecordLike(fields)) {
        throw ProtocolEncodeError(
            fmt::format("request {}: the fields are {}, not a record", className, kindOf(fields)));
    }
    Walker(className).walk(message, fields, Path{nullptr, className, 0});
}

std::string commonParser::encode(const Descriptor* type, const Value& fields, std::string_view className,
                                 const std::function<std::unique_ptr<Message>()>& newMessage) {
    if (!fields.isNil() && !isRecordLike(fields)) {
        throw ProtocolEncodeError(
            fmt::format("request {}: the fields are {}, not a record", className, kindOf(fields)));
    }
    const Path top{nullptr, className, 0};
    if (auto bytes = Walker(className).encode(type, fields, top)) {
        return std::move(*bytes);
    }
    std::unique_ptr<Message> message = newMessage();
    Walker(className).walk(*message, fields, top);
    return message->SerializeAsString();
}

void commonParser::responce(const Message* message, std::string_view path, std::string_view className) {
    if (path.empty() || message == nullptr) {
        return;
    }
    platform::logf(platform::LogLevel::Warning, "reply {} is not copied to {}: replies stay messages",
                   className, path);
}

commonParser::RequestParser commonParser::findRequestParser(std::string_view file, std::string_view name) {
    return file == moduleFile() && name == "request" ? &commonParser::request : nullptr;
}

commonParser::ResponseParser commonParser::findResponseParser(std::string_view file, std::string_view name) {
    return file == moduleFile() && name == "responce" ? &commonParser::responce : nullptr;
}
