// The request writer that goes straight from a plain record to bytes must give exactly the bytes of the
// message filled through reflection and serialised, and refuse what that refuses with the same words.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using platform::Value;

namespace {

// Kinds the game's schemas do not use, and classes the direct writer hands back to the message: a packed
// list, a oneof, fields declared out of number order.
constexpr const char* kSchema = R"pb(
    name: "encode_test.proto"
    package: "encodetest"
    enum_type {
      name: "Colour"
      value { name: "RED" number: 1 }
      value { name: "DARK" number: -3 }
    }
    message_type {
      name: "Leaf"
      field { name: "id" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
      field { name: "tint" number: 2 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".encodetest.Colour" }
    }
    message_type { name: "Nothing" }
    message_type {
      name: "Wide"
      field { name: "f32" number: 1 label: LABEL_OPTIONAL type: TYPE_FIXED32 }
      field { name: "sf32" number: 2 label: LABEL_OPTIONAL type: TYPE_SFIXED32 }
      field { name: "f64" number: 3 label: LABEL_OPTIONAL type: TYPE_FIXED64 }
      field { name: "sf64" number: 4 label: LABEL_OPTIONAL type: TYPE_SFIXED64 }
      field { name: "s32" number: 5 label: LABEL_OPTIONAL type: TYPE_SINT32 }
      field { name: "i32" number: 6 label: LABEL_OPTIONAL type: TYPE_INT32 }
      field { name: "tint" number: 7 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".encodetest.Colour" }
      field { name: "tints" number: 8 label: LABEL_REPEATED type: TYPE_ENUM type_name: ".encodetest.Colour" }
      field { name: "leaf" number: 9 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".encodetest.Leaf" }
      field {
        name: "must"
        number: 10
        label: LABEL_REQUIRED
        type: TYPE_MESSAGE
        type_name: ".encodetest.Nothing"
      }
      field {
        name: "leaves"
        number: 11
        label: LABEL_REPEATED
        type: TYPE_MESSAGE
        type_name: ".encodetest.Leaf"
      }
      field { name: "big" number: 300 label: LABEL_OPTIONAL type: TYPE_UINT64 }
      field {
        name: "maybe"
        number: 301
        label: LABEL_OPTIONAL
        type: TYPE_MESSAGE
        type_name: ".encodetest.Nothing"
      }
    }
    message_type {
      name: "Packed"
      field {
        name: "nums"
        number: 1
        label: LABEL_REPEATED
        type: TYPE_INT32
        options { packed: true }
      }
      field { name: "leaf" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".encodetest.Leaf" }
    }
    message_type {
      name: "Either"
      field { name: "a" number: 1 label: LABEL_OPTIONAL type: TYPE_UINT32 oneof_index: 0 }
      field { name: "b" number: 2 label: LABEL_OPTIONAL type: TYPE_STRING oneof_index: 0 }
      oneof_decl { name: "pick" }
    }
    message_type {
      name: "Shuffled"
      field { name: "late" number: 5 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "early" number: 2 label: LABEL_OPTIONAL type: TYPE_STRING }
    }
    message_type {
      name: "Names"
      field { name: "a" number: 1 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "ab" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "abcd" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "abcdefgh" number: 4 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "abcdefghi" number: 5 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "abcdefghijklmnopq" number: 6 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "nums" number: 7 label: LABEL_REPEATED type: TYPE_SINT64 }
      field { name: "texts" number: 8 label: LABEL_REPEATED type: TYPE_STRING }
    }
    message_type {
      name: "Pair"
      field { name: "id" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
      field { name: "num" number: 2 label: LABEL_OPTIONAL type: TYPE_INT64 }
    }
    message_type {
      name: "Pairs"
      field { name: "pairs" number: 1 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".encodetest.Pair" }
    }
    message_type {
      name: "EitherNumber"
      field { name: "a" number: 1 label: LABEL_OPTIONAL type: TYPE_UINT32 oneof_index: 0 }
      field { name: "b" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT32 oneof_index: 0 }
      oneof_decl { name: "pick" }
    }
    message_type {
      name: "ShuffledNumbers"
      field { name: "a" number: 5 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "b" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT32 }
    }
    message_type {
      name: "Rows"
      field { name: "rows" number: 1 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".encodetest.Names" }
    }
    message_type {
      name: "Ranges"
      field { name: "u32" number: 1 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "i32" number: 2 label: LABEL_OPTIONAL type: TYPE_INT32 }
      field { name: "i64" number: 3 label: LABEL_OPTIONAL type: TYPE_INT64 }
      field { name: "u64" number: 4 label: LABEL_OPTIONAL type: TYPE_UINT64 }
      field { name: "f32" number: 5 label: LABEL_OPTIONAL type: TYPE_FIXED32 }
      field { name: "sf32" number: 6 label: LABEL_OPTIONAL type: TYPE_SFIXED32 }
      field { name: "s32" number: 7 label: LABEL_OPTIONAL type: TYPE_SINT32 }
      field { name: "u32s" number: 8 label: LABEL_REPEATED type: TYPE_UINT32 }
      field { name: "i32s" number: 9 label: LABEL_REPEATED type: TYPE_INT32 }
      field { name: "i64s" number: 10 label: LABEL_REPEATED type: TYPE_INT64 }
      field { name: "u64s" number: 11 label: LABEL_REPEATED type: TYPE_UINT64 }
      field { name: "f32s" number: 12 label: LABEL_REPEATED type: TYPE_FIXED32 }
      field { name: "sf32s" number: 13 label: LABEL_REPEATED type: TYPE_SFIXED32 }
      field { name: "s32s" number: 14 label: LABEL_REPEATED type: TYPE_SINT32 }
      field { name: "big" number: 2047 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "bigs" number: 2048 label: LABEL_REPEATED type: TYPE_INT32 }
    }
    message_type {
      name: "Outer"
      field {
        name: "inner"
        number: 1
        label: LABEL_OPTIONAL
        type: TYPE_MESSAGE
        type_name: ".encodetest.Packed"
      }
    }
)pb";

// Gives each test two routes from a record to a string, filled() through a message and written()
// through the direct writer, plus a pool of its own for the schema above. Most tests only require
// the two strings to be equal; the one on record keys also compares both with an expected result.
class commonParserEncodeTest : public ::testing::Test {
  protected:
    // The set-up is done here and not in a constructor because the fatal ASSERT macros return from
    // the function, which a constructor does not allow. When one of them fails, GoogleTest skips
    // the test body.
    void SetUp() override {
        google::protobuf::FileDescriptorProto file;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kSchema, &file));
        // The pool keeps its own copy of the definition, so the local file description may go out
        // of scope afterwards.
        ASSERT_NE(pool_.BuildFile(file), nullptr);
    }

    // Adds the package to the short name. A name the schema lacks gives null, which callers have
    // to rule out before using it.
    const Descriptor* type(const std::string& name) const {
        return pool_.FindMessageTypeByName("encodetest." + name);
    }

    // The bytes of the message filled through reflection, and of the direct writer; or the fault of each.
    static std::string filled(google::protobuf::MessageFactory& factory, const Descriptor* type,
                              const Value& fields) {
        // The prototype stays with the factory, and New() hands over a fresh message that the
        // caller owns. The factory is a parameter because the game's classes need the generated
        // one and the test's classes need the fixture's.
        std::unique_ptr<Message> message(factory.GetPrototype(type)->New());
        try {
            commonParser::request(*message, fields, type->name());
        } catch (const ProtocolEncodeError& e) {
            // A fault becomes part of the compared string, so two refusals match only if their
            // words are the same, and a refusal on one side alone is a mismatch. It cannot be
            // mistaken for bytes: 'f' is 0x66 = 12 * 8 + 6, and 6 is not a valid wire type.
            return std::string("fault: ") + e.what();
        }
        return message->SerializeAsString();
    }
    static std::string written(google::protobuf::MessageFactory& factory, const Descriptor* type,
                               const Value& fields) {
        try {
            // The callback supplies an empty message of the class for those cases where the writer
            // falls back on reflection. Taking it from the same factory as filled() keeps both
            // routes on one set of classes.
            return commonParser::encode(type, fields, type->name(), [&] {
                return std::unique_ptr<Message>(factory.GetPrototype(type)->New());
            });
        } catch (const ProtocolEncodeError& e) {
            return std::string("fault: ") + e.what();
        }
    }

    // Has to come before factory_, which holds its address and creates messages from its
    // descriptors; destruction then goes in the opposite order.
    google::protobuf::DescriptorPool pool_;
    google::protobuf::DynamicMessageFactory factory_{&pool_};
};

// A record with every field of `type` filled with values that vary with `seed`; lists of three.
Value sample(const Descriptor* type, int seed, int depth = 0) {
    // Fields are set by going through the class itself, so a class that gains a field is covered
    // without a change here. With the same type, seed and depth the result is the same.
    Value record = Value::record();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        // Makes one value for the current field. n is the field's index for a single value and the
        // element's index in a list, so neighbouring values differ from each other.
        auto one = [&](int n) -> Value {
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // The depth limit ends the recursion for classes that contain themselves.
                    // Beyond it a nested record is left empty, and the two routes have to agree on
                    // whatever they make of that.
                    return depth < 4 ? sample(f->message_type(), seed + n, depth + 1) : Value::record();
                case FieldDescriptor::CPPTYPE_STRING:
                    // The length is ((seed % 5) * 40) + n. Seed 0 with n 0 gives an empty text,
                    // seed 2 gives 80 + n, and seed 4 gives 160 + n, which is past 127 and needs a
                    // length of two bytes.
                    return Value(std::string(static_cast<std::size_t>(seed % 5 * 40 + n), 'x'));
                case FieldDescriptor::CPPTYPE_BOOL:
                    return Value((seed + n) % 2 == 0);
                case FieldDescriptor::CPPTYPE_FLOAT:
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    // Multiples of 1.25 of this size are exact in a float as well as in a double,
                    // so no rounding enters the comparison. Seed 0 with n 2 gives -2.5.
                    return Value(1.25 * (seed - n));
                case FieldDescriptor::CPPTYPE_ENUM:
                    // Picks a declared value by index and passes its number, as numbers need not
                    // be consecutive: for Colour, index 0 gives 1 and index 1 gives -3.
                    return Value(f->enum_type()->value((seed + n) % f->enum_type()->value_count())->number());
                case FieldDescriptor::CPPTYPE_INT32:
                case FieldDescriptor::CPPTYPE_INT64:
                    // Even seeds give negative numbers and odd ones positive: seed 2 with n 1 is
                    // -(1954 + 1) = -1955. Negative values take the long ten-byte form in the
                    // plain int32 and int64 kinds.
                    return Value((seed % 2 == 0 ? -1 : 1) * (seed * 977 + n));
                default:
                    // Left for the unsigned kinds, so the value must not be negative; seeds start
                    // at 0 and only grow with depth. Seed 2 gives 200006 + n, a varint of three
                    // bytes.
                    return Value(seed * 100003 + n);
            }
        };
        if (f->is_repeated()) {
            Value list = Value::list();
            // Lists stop at the same depth as nested records. Without this, a class that repeats
            // itself would grow threefold on each level with no end.
            for (int n = 0; n < (depth < 4 ? 3 : 0); ++n) {
                list.push(one(n));
            }
            record.set(f->name(), list);
        } else {
            record.set(f->name(), one(i));
        }
    }
    return record;
}

}  // namespace

TEST_F(commonParserEncodeTest, EveryClassOfTheGameIsWrittenAsItsFilledMessage) {
    // The generated factory makes messages only for classes compiled into the program, which is
    // where the listed descriptors have to come from.
    auto& factory = *google::protobuf::MessageFactory::generated_factory();
    const std::vector<ProtoMessageEntry> messages = listProtoMessages();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(messages.empty());
    for (const ProtoMessageEntry& m : messages) {
        // Seeds 0 and 2 give negative signed numbers, 1 and 7 positive ones. Seed 0 also brings
        // zeros and very short texts, while 2 and 7 start their texts at 80 characters.
        for (int seed : {0, 1, 2, 7}) {
            const Value fields = sample(m.descriptor, seed);
            // Not fatal, so one run reports each class and seed that differs.
            EXPECT_EQ(written(factory, m.descriptor, fields), filled(factory, m.descriptor, fields))
                << m.fullName << " seed " << seed;
        }
    }
}

TEST_F(commonParserEncodeTest, EdgeValuesAndLeftOutRecordsGiveTheSameBytes) {
    // A row has no expected bytes: the filled message is the reference. A row therefore shows that
    // the two routes agree, not which result they agree on, and a value that both refuse in the
    // same words passes.
    struct Case {
        const char* what;
        const char* className;
        Value fields;
    };
    // Reused in several rows. It encodes as 08 07 for the id, then 10 and ten bytes for the tint,
    // since a negative enum number is sign-extended to 64 bits: FD, eight times FF, 01.
    const Value leaf = Value::record({{"id", 7}, {"tint", -3}});
    // Takes Values and not integers, so that a row can pass what the field cannot hold, such as -1
    // for the unsigned id.
    const auto pair = [](Value id, Value num) { return Value::record({{"id", id}, {"num", num}}); };
    // The packed row shows why a shape matters: {1, -1, 300} is one key 0A, the length 1 + 10 + 2
    // = 13 as 0D, and then the bare values, where an unpacked list repeats its key. A oneof holds
    // one member, so setting b clears a, and writing both fields in turn would send too much.
    // Shuffled is serialised by field number, 12 01 65 for "early" before 28 09 for "late". In the
    // Pairs rows an irregular record follows a regular one, so anything carried over from the
    // first would show.
    const std::vector<Case> cases = {
        {"every wide kind at its limits", "Wide",
         Value::record({{"f32", static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())},
                        {"sf32", std::numeric_limits<std::int32_t>::min()},
                        {"f64", -1},
                        {"sf64", std::numeric_limits<std::int64_t>::min()},
                        {"s32", -1},
                        {"i32", -2},
                        {"tint", -3},
                        {"tints", Value::list({1, -3, 1})},
                        {"leaf", leaf},
                        {"must", Value::record()},
                        {"leaves", Value::list({leaf, Value::record({{"id", 0}, {"tint", 1}})})},
                        {"big", -1}})},
        {"a required empty record travels, an optional one with nothing set does not", "Wide",
         Value::record({{"f32", 0},
                        {"sf32", 0},
                        {"f64", 0},
                        {"sf64", 0},
                        {"s32", 0},
                        {"i32", 0},
                        {"tint", 1},
                        {"tints", Value::list()},
                        {"leaf", Value::record({{"id", 1}})},
                        {"must", Value::list()},
                        {"maybe", Value::record()},
                        {"leaves", Value::record()},
                        {"big", 0}})},
        {"an enum value the type lacks is refused", "Wide", Value::record({{"tint", 2}})},
        {"a record missing its required value is refused", "Wide",
         Value::record({{"leaf", Value::record()}})},
        {"a wrong kind deep in a list is refused at its place", "Wide",
         Value::record({{"leaves", Value::list({leaf, Value::record({{"id", "seven"}})})}})},
        {"a packed list goes through the message", "Packed",
         Value::record({{"nums", Value::list({1, -1, 300})}, {"leaf", leaf}})},
        {"a packed class reached through a record", "Outer",
         Value::record({{"inner", Value::record({{"nums", Value::list({5})}, {"leaf", leaf}})}})},
        {"a oneof keeps the last member set", "Either", Value::record({{"a", 3}, {"b", "bee"}})},
        {"fields declared out of number order", "Shuffled", Value::record({{"late", 9}, {"early", "e"}})},
        {"a oneof of numbers keeps the last member set", "EitherNumber", Value::record({{"a", 3}, {"b", 4}})},
        {"number fields declared out of number order", "ShuffledNumbers",
         Value::record({{"a", 3}, {"b", 4}})},
        {"records of number fields, one with a foreign key besides", "Pairs",
         Value::record(
             {{"pairs",
               Value::list({pair(1, -5), Value::record({{"id", 3}, {"num", 4}, {"nun", 5}}), pair(6, 7)})}})},
        {"records of number fields, one with a whole real", "Pairs",
         Value::record(
             {{"pairs", Value::list({pair(1, -5), Value::record({{"id", 5.0}, {"num", 6}}), pair(6, 7)})}})},
        {"a record of number fields with a foreign key in place of a field's is refused", "Pairs",
         Value::record({{"pairs", Value::list({pair(1, 2), Value::record({{"id", 4}, {"nul", 5}})})}})},
        {"a record of number fields missing a key is refused", "Pairs",
         Value::record({{"pairs", Value::list({pair(1, 2), Value::record({{"id", 4}})})}})},
        {"a record of number fields with a value out of range is refused", "Pairs",
         Value::record({{"pairs", Value::list({pair(1, 2), pair(-1, 2)})}})},
        {"nothing at all for a class without fields", "Nothing", Value()},
        {"records of one list whose lengths take two bytes, then one, then two, then three", "Rows",
         Value::record(
             {{"rows", Value::list({Value::record({{"texts", Value::list({std::string(130, 'l')})}}),
                                    Value::record({{"a", 1}}), Value::record({{"ab", 2}}),
                                    Value::record({{"texts", Value::list({std::string(200, 'm')})}}),
                                    Value::record({{"texts", Value::list({std::string(20000, 'n')})}}),
                                    Value::record({{"a", 3}})})}})},
    };
    for (const Case& c : cases) {
        const Descriptor* t = type(c.className);
        // Stops at a misspelt class name before the null descriptor is dereferenced by either
        // route.
        ASSERT_NE(t, nullptr) << c.className;
        EXPECT_EQ(written(factory_, t, c.fields), filled(factory_, t, c.fields)) << c.what;
    }
    // Adds complete generated records to the hand-made rows. Seed 4 is the one that gives long
    // texts at the top level: "early" has index 1, so its length is 160 + 1 = 161, sent as A1 01.
    for (int seed = 0; seed < 6; ++seed) {
        for (const char* name : {"Wide", "Packed", "Either", "Shuffled", "Outer"}) {
            // Built once and given to both routes, so they start from identical input.
            const Value fields = sample(type(name), seed);
            EXPECT_EQ(written(factory_, type(name), fields), filled(factory_, type(name), fields))
                << name << " seed " << seed;
        }
    }
}

// Record keys are matched to field names by their byte order: keys the class lacks (before, between and
// after its names, sharing their first bytes, differing only past the eighth byte or only in a last byte
// above 0x7f) are passed over, and the fields named get their values. The bytes are those of the message
// written out by hand.
TEST_F(commonParserEncodeTest, RecordKeysAreMatchedToFieldNamesByteForByte) {
    // 200 is past 127, so the length before this text takes two bytes, C8 01.
    const std::string longText(200, 'y');
    // The first six names are prefixes of one another, with 1, 2, 4, 8, 9 and 17 bytes. A match
    // that looked at the first eight bytes alone would confuse the last three of them. In nums,
    // -300 is zigzag coded as 599, sent as D7 04.
    const Value every = Value::record({{"a", 1},
                                       {"ab", 2},
                                       {"abcd", 3},
                                       {"abcdefgh", 4},
                                       {"abcdefghi", 5},
                                       {"abcdefghijklmnopq", 6},
                                       {"nums", Value::list({-1, 0, 1, -300})},
                                       {"texts", Value::list({"", "x", longText})}});
    // The same values as in the record above, in protobuf's text form. The two have to be changed
    // together, since this is what both routes are measured against.
    const std::string everyText =
        "a: 1 ab: 2 abcd: 3 abcdefgh: 4 abcdefghi: 5 abcdefghijklmnopq: 6 "
        "nums: [-1, 0, 1, -300] texts: ['', 'x', '" +
        longText + "']";
    struct Case {
        const char* what;
        std::vector<std::string> foreign;  // keys added, each with the value 9
        const char* dropped;               // a field's key taken out, or null
        std::string expected;              // the message in text form, or the fault
    };
    // In the second row "abcc" replaces "abcd", so there are still eight keys for eight fields and
    // the foreign one sorts into the very place of the missing one. Neither the count nor the
    // position gives it away; only comparing the names does. In the last row 0x80 and 0xff sort
    // after the letters as unsigned bytes but before them as signed ones, and std::string orders
    // them as unsigned.
    const std::vector<Case> cases = {
        {"every name, nothing else", {}, nullptr, everyText},
        {"as many keys as fields, one of them foreign of a field's size",
         {"abcc"},
         "abcd",
         "fault: request Names: field Names.abcd needs a number, got nothing"},
        {"foreign keys around and between the names",
         {"", "A", "aa", "abcc", "abcdefgg", "abcdefghh", "abcdefghijklmnopp", "abcdefghijklmnopqr", "b",
          "numz", "zzzzzzzzzzzz"},
         nullptr,
         everyText},
        {"keys differing from a name past its eighth byte or in a high last byte",
         {"abcdefgX", "abcdefghX", "abcdefghijklmnoPq", "ab\x80", "abcd\xff", "a\xff"},
         nullptr,
         everyText},
    };
    for (const Case& c : cases) {
        // Each row gets a record of its own, so keys added or removed for one do not reach the
        // next.
        Value fields = every.clone();
        for (const std::string& key : c.foreign) {
            // No field above has the value 9, so a foreign key taken for a field changes the
            // bytes.
            fields.set(key, 9);
        }
        if (c.dropped != nullptr) {
            fields.erase(c.dropped);
        }
        std::string expected = c.expected;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the prefix. Fault rows are compared as they stand; the others are
        // first turned into bytes.
        if (expected.rfind("fault: ", 0) != 0) {
            std::unique_ptr<Message> message(factory_.GetPrototype(type("Names"))->New());
            // Fatal, because a typing error in the text would otherwise leave a partly filled
            // message as the reference.
            ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(expected, message.get())) << c.what;
            expected = message->SerializeAsString();
        }
        // Both routes are held to the expected string separately, so an error they have in common
        // is caught too.
        EXPECT_EQ(written(factory_, type("Names"), fields), expected) << c.what;
        EXPECT_EQ(filled(factory_, type("Names"), fields), expected) << c.what;
    }
}

// Integer fields take integers at and inside their limits as they are; whole numbers held as reals, values
// past a limit and values of other kinds are converted or refused as the filled message does it, alone
// or as the second element of a list (where a fault names the element). Keys of one, two and three bytes.
TEST_F(commonParserEncodeTest, IntegersAtAndPastEachKindsLimitsGiveTheSameBytes) {
    // The 32-bit limits are widened to 64 bits so that i32max + 1 is 2147483648 and not an
    // overflow. The 64-bit limits have no wider integer here, so they are used only as they are.
    constexpr auto i32min = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto i32max = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    constexpr auto u32max = static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    // 127, 128 and 16384 are where a varint is last one byte, first two and first three bytes
    // long. 4294967295.0 and 4294967296.0 lie on either side of the unsigned 32-bit limit.
    // Converting 1e30 or a NaN to an integer is undefined in C++, so a range check has to come
    // before the conversion.
    const std::vector<Value> values = {0,
                                       1,
                                       -1,
                                       127,
                                       128,
                                       16384,
                                       i32min,
                                       i32max,
                                       i32min - 1,
                                       i32max + 1,
                                       u32max,
                                       u32max + 1,
                                       i64min,
                                       i64max,
                                       2.0,
                                       -2.0,
                                       2.5,
                                       4294967295.0,
                                       4294967296.0,
                                       1e30,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       "7",
                                       true,
                                       Value::record({{"n", 1}})};
    const Descriptor* ranges = type("Ranges");
    ASSERT_NE(ranges, nullptr);
    // Field numbers up to 15 have one-byte keys. Number 2047 gives 2047 * 8 = 16376, still two
    // bytes, and 2048 gives 16384, the first key of three.
    for (int i = 0; i < ranges->field_count(); ++i) {
        const FieldDescriptor* f = ranges->field(i);
        for (const Value& v : values) {
            // In a list the tested value stands between two ordinary ones, so there is something
            // to write both before and after it.
            const Value field = f->is_repeated() ? Value::list({1, v, 3}) : v;
            const Value fields = Value::record({{f->name(), field}});
            // Strings are compared, not numbers, so the NaN row works like the others although a
            // NaN is not equal to itself.
            EXPECT_EQ(written(factory_, ranges, fields), filled(factory_, ranges, fields))
                << f->name() << " = " << v.dump();
        }
    }
}
