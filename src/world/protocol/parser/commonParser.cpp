#include "world/protocol/parser/commonParser.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "config/gameConfig.h"
#include "platform/base/Log.h"

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using platform::Value;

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
    return v.isList() || (v.isRecord() && v.size() == 0);
}

bool isRecordLike(const Value& v) {
    return v.isRecord() || (v.isList() && v.size() == 0);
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

// Walks one message of the class named `className`.
class Walker {
  public:
    explicit Walker(std::string_view className) : className_(className) {}

    void walk(Message& message, const Value& fields, const Path& where) {
        const auto* type = message.GetDescriptor();
        const Reflection* refl = message.GetReflection();
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            const Value& value = fields.get(field->name());
            const Path path{&where, field->name(), 0};
            if (field->is_repeated()) {
                if (!isListLike(value)) {
                    fault(path, "a list", value);
                }
                if (!value.isList()) {
                    continue;
                }
                std::size_t n = 0;
                for (const Value& element : value.items()) {
                    ++n;
                    const Path at{&where, field->name(), n};
                    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                        if (!isRecordLike(element)) {
                            fault(at, "a record", element);
                        }
                        walk(*refl->AddMessage(&message, field), element, at);
                    } else {
                        addScalar(message, field, element, at);
                    }
                }
            } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                if (!isRecordLike(value)) {
                    fault(path, "a record", value);
                }
                Message* sub = refl->MutableMessage(&message, field);
                walk(*sub, value, path);
                // A record that received nothing is not written, so an empty record never travels.
                if (!field->is_required() && sub->ByteSizeLong() == 0) {
                    refl->ClearField(&message, field);
                }
            } else {
                setScalar(message, field, value, path);
            }
        }
    }

  private:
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

    void setScalar(Message& m, const FieldDescriptor* f, const Value& v, const Path& path) const {
        storeScalar(m, f, v, path, false);
    }

    void addScalar(Message& m, const FieldDescriptor* f, const Value& v, const Path& path) const {
        storeScalar(m, f, v, path, true);
    }

    // Converts the value to the field's type and sets it, or appends it to a repeated field.
    void storeScalar(Message& m, const FieldDescriptor* f, const Value& v, const Path& path,
                     bool append) const {
        const Reflection* r = m.GetReflection();
        constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
        constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
        constexpr auto u32max = static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
        switch (f->cpp_type()) {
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
