/*
 * Checks the message coder in both directions against a small schema installed by the fixture.
 * Encoding turns a plain record into wire bytes, which are compared with bytes written out by hand
 * or parsed back through reflection; decoding takes a frame record, finds its receiving entry in a
 * registry and yields a message or null. Three kinds of failure are kept apart: a record that does
 * not fit its class throws ProtocolEncodeError, a payload that does not parse gives null, and a
 * faulty entry or registry stops the process on an assertion.
 */
#include "world/protocol/coder_protobuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/protocol/TestSchema.h"
#include "world/protocol/parser/commonParser.h"

using platform::Value;

namespace {

class coder_protobufTest : public ::testing::Test {
  protected:
    // Uses an entry with a request part only. The temporary shared pointer lives until the end of
    // the full expression, so the raw pointer passed to the coder is valid during the call.
    std::string encode(const std::string& requestClass, const Value& fields) {
        return coder.encode(TestSchema::entry("k", "1-2", requestClass, "").get(), fields);
    }

    // The frame record the network client hands the coder.
    static Value frame(int cmd, const std::string& payload) {
        // The command number appears twice, as a number and as the text that matches a registry
        // key: 946 gives cmd 946 and protocolType "946".
        return Value::record({{"cmd", cmd}, {"protocolType", std::to_string(cmd)}, {"data", payload}});
    }

    // Declared first so that the schemas are installed before any test body encodes or decodes,
    // and are taken out last.
    TestSchema schema;
    coder_protobuf coder;
    // Keyed by the protocol type of the incoming frame, not by the entry's own key, as decoding
    // looks entries up by that type.
    ProtocolRegistry registry = {
        {"946", TestSchema::entry("task_R", "946", "TaskAwardReq", "TaskAwardRsp")},
        {"510", TestSchema::entry("ping_R", "510", "PingReq", "PingRsp")},
        {"568", replyWithoutClass()},
    };

    // A receiving entry whose listeners read only the return code.
    static ProtocolEntryPtr replyWithoutClass() {
        // An empty reply class makes entry() leave the part out altogether, so the part is set by
        // hand: present, but naming no class. Decoding answers the two differently, null for this
        // one and an assertion for a part that is left out.
        ProtocolEntry e = *TestSchema::entry("batMail_R", "568", "", "");
        e.response = ProtocolPart("", "responce");
        return std::make_shared<const ProtocolEntry>(std::move(e));
    }
};

Value item(int id, int count) {
    return Value::record({{"id", id}, {"count", count}});
}

}  // namespace

// Each row is exact wire output, so a change in field order, presence or number form shows up. For
// taskid 300 the key is 1 * 8 + 0 = 0x08, and 300 splits into its low seven bits 44, sent as 0xAC
// with the continuation bit, and the rest, 2.
TEST_F(coder_protobufTest, PlainRecordsBecomeExactBytes) {
    struct Case {
        const char* what;
        std::string requestClass;
        Value fields;
        // Built with an explicit length in the rows, because the bytes contain zeros at which a
        // plain C string would end.
        std::string bytes;
    };
    // Presence is the subtle rule. A number 0 is written since the key was given, while a nested
    // record with nothing to write disappears along with its key, as "holder" does when its only
    // list is empty. An empty list is accepted for the record field "none" too. In the row of
    // scalar lists, int32 -1 is sign-extended to ten bytes, but sint64 -2 is zigzag coded as 3 and
    // takes one.
    const std::vector<Case> cases = {
        {"a class without fields writes nothing", "PingReq", Value(), ""},
        {"an empty record writes nothing", "PingReq", Value::record(), ""},
        {"a scalar", "TaskAwardReq", Value::record({{"taskid", 300}}), std::string("\x08\xAC\x02", 3)},
        {"a key the class lacks is ignored", "TaskAwardReq", Value::record({{"taskid", 7}, {"roleid", "12"}}),
         std::string("\x08\x07", 2)},
        {"an optional 0 is present, empty lists and empty records are absent", "Order",
         Value::record({{"roleid", "ab"},
                        {"iconid", 0},
                        {"items", Value::list()},
                        {"ids", Value::list()},
                        {"best", Value::record({{"id", 0}, {"count", 0}})},
                        {"none", Value::record()},
                        {"holder", Value::record({{"nums", Value::list()}})}}),
         std::string("\x0A\x02"
                     "ab"
                     "\x10\x00"
                     "\x2A\x04\x08\x00\x10\x00",
                     12)},
        {"lists keep their order", "Order",
         Value::record({{"roleid", ""},
                        {"iconid", 1},
                        {"items", Value::list({item(1, 2), item(3, 0)})},
                        {"ids", Value::list({5, 4})},
                        {"best", Value::record({{"id", 9}, {"count", 1}})},
                        {"none", Value::list()},
                        {"holder", Value::record({{"nums", Value::list({6})}})}}),
         std::string("\x0A\x00"
                     "\x10\x01"
                     "\x1A\x04\x08\x01\x10\x02"
                     "\x1A\x04\x08\x03\x10\x00"
                     "\x20\x05\x20\x04"
                     "\x2A\x04\x08\x09\x10\x01"
                     "\x3A\x02\x08\x06",
                     30)},
        {"keys sorting before, between and after the field names are ignored", "Order",
         Value::record({{"a", 1},
                        {"bes", 4},
                        {"best", Value::record({{"count", 0}, {"id", 1}, {"idx", 2}})},
                        {"holder", Value::record({{"num", 1}, {"nums", Value::list()}, {"numsx", 2}})},
                        {"iconi", 5},
                        {"iconid", 2},
                        {"ids", Value::list({3})},
                        {"ids0", 9},
                        {"items", Value::list()},
                        {"none", Value::record()},
                        {"roleid", "x"},
                        {"zz", 0}}),
         std::string("\x0A\x01x"
                     "\x10\x02"
                     "\x20\x03"
                     "\x2A\x04\x08\x01\x10\x00",
                     13)},
        {"lists of every scalar kind", "Lists",
         Value::record({{"i32", Value::list({-1, 2})},
                        {"s64", Value::list({-2})},
                        {"u64", Value::list({7})},
                        {"f", Value::list({1.5})},
                        {"d", Value::list({0.5})},
                        {"b", Value::list({true, false})},
                        {"s", Value::list({"hi"})}}),
         std::string("\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01"
                     "\x08\x02"
                     "\x10\x03"
                     "\x18\x07"
                     "\x25\x00\x00\xC0\x3F"
                     "\x29\x00\x00\x00\x00\x00\x00\xE0\x3F"
                     "\x30\x01\x30\x00"
                     "\x3A\x02hi",
                     39)},
    };
    for (const Case& c : cases) {
        // The class and values are not visible in a mismatch of raw bytes, so the row's
        // description is added to the failure.
        EXPECT_EQ(encode(c.requestClass, c.fields), c.bytes) << c.what;
    }
}

TEST_F(coder_protobufTest, ScalarKindsAndRanges) {
    // This lies above the signed 64-bit maximum and 616 below 2^64. Doubles of that size are 2048
    // apart, so one would round it to 2^64; the exact comparison below fails if the value passes
    // through a double on the way.
    const std::uint64_t bigRole = 18446744073709551000ull;
    // Kinds are mixed on purpose within what is accepted: a whole real for an unsigned field at
    // its maximum, and an integer for a double.
    const Value fields = Value::record({{"i32", -2},
                                        {"s32", -1},
                                        {"u32", 4294967295.0},
                                        {"i64", -5},
                                        {"s64", 1},
                                        {"u64", bigRole},
                                        {"f", 0.5},
                                        {"d", 2},
                                        {"b", false},
                                        {"s", "x"},
                                        {"raw", std::string("\0\1", 2)}});
    const std::string bytes = encode("Scalars", fields);
    // Parsing with the schema's own class checks the bytes independently of the coder's decode
    // path, and works only while the fixture's schemas are installed.
    auto message = protocolManager.newMessage("test_pb", "Scalars");
    ASSERT_TRUE(message->ParseFromString(bytes));
    const auto* r = message->GetReflection();
    const auto* t = message->GetDescriptor();
    EXPECT_EQ(r->GetInt32(*message, t->FindFieldByName("i32")), -2);
    EXPECT_EQ(r->GetInt32(*message, t->FindFieldByName("s32")), -1);
    EXPECT_EQ(r->GetUInt32(*message, t->FindFieldByName("u32")), 4294967295u);
    EXPECT_EQ(r->GetInt64(*message, t->FindFieldByName("i64")), -5);
    EXPECT_EQ(r->GetUInt64(*message, t->FindFieldByName("u64")), bigRole);
    EXPECT_EQ(r->GetFloat(*message, t->FindFieldByName("f")), 0.5f);
    EXPECT_EQ(r->GetDouble(*message, t->FindFieldByName("d")), 2.0);
    // Reading the value would give false for an absent field as well, so presence is what shows
    // that false was written.
    EXPECT_TRUE(r->HasField(*message, t->FindFieldByName("b")));
    // The zero byte comes first, so both strings are built with an explicit length; otherwise they
    // would be empty.
    EXPECT_EQ(r->GetString(*message, t->FindFieldByName("raw")), std::string("\0\1", 2));
}

TEST_F(coder_protobufTest, RecordsThatDoNotFitTheClassAreRefused) {
    struct Case {
        const char* what;
        std::string requestClass;
        Value fields;
        // Only a part of the fault text is compared, so a row may leave out the ending. The path
        // starts at the class name, goes through nested field names, and counts list elements from
        // 1: the 2.5 in {1, 2.5} is reported as Lists.i32[2].
        std::string message;
    };
    // Starts from a record in which all eleven fields are acceptable and replaces one of them. A
    // missing key is refused even when the schema calls the field optional, so an incomplete base
    // would produce a fault about another field than the one under test.
    auto scalars = [](const char* key, Value v) {
        Value r = Value::record({{"i32", 0},
                                 {"s32", 0},
                                 {"u32", 0},
                                 {"i64", 0},
                                 {"s64", 0},
                                 {"u64", 0},
                                 {"f", 0},
                                 {"d", 0},
                                 {"b", true},
                                 {"s", ""},
                                 {"raw", ""}});
        r.set(key, std::move(v));
        return r;
    };
    // Rows for "Order" and "Lists" spell out the other fields for the same reason. Being left out
    // and being empty differ: a record without "items" is refused, while an empty list there is
    // fine and writes nothing.
    const std::vector<Case> cases = {
        {"missing scalar", "TaskAwardReq", Value::record(),
         "TaskAwardReq.taskid needs a number, got nothing"},
        {"no table at all", "TaskAwardReq", Value(), "TaskAwardReq.taskid needs a number"},
        {"text for a number", "TaskAwardReq", Value::record({{"taskid", "7"}}), "needs a number, got a text"},
        {"negative unsigned", "Scalars", scalars("u32", -1), "Scalars.u32 cannot hold -1"},
        {"too big for 32 bits", "Scalars", scalars("i32", 2147483648LL), "Scalars.i32 cannot hold"},
        {"fraction", "Scalars", scalars("u32", 1.5), "Scalars.u32 cannot hold 1.5"},
        {"number for a boolean", "Scalars", scalars("b", 1), "Scalars.b needs a boolean, got a number"},
        {"number for a text", "Scalars", scalars("s", 12), "Scalars.s needs a text"},
        {"missing list", "Order",
         Value::record({{"roleid", "r"},
                        {"iconid", 0},
                        {"ids", Value::list()},
                        {"best", item(1, 1)},
                        {"none", Value::record()},
                        {"holder", Value::record({{"nums", Value::list()}})}}),
         "Order.items needs a list, got nothing"},
        {"record element that is not a record", "Order",
         Value::record({{"roleid", "r"},
                        {"iconid", 0},
                        {"items", Value::list({3})},
                        {"ids", Value::list()},
                        {"best", item(1, 1)},
                        {"none", Value::record()},
                        {"holder", Value::record({{"nums", Value::list()}})}}),
         "Order.items[1] needs a record"},
        {"missing field inside a record", "Order",
         Value::record({{"roleid", "r"},
                        {"iconid", 0},
                        {"items", Value::list()},
                        {"ids", Value::list()},
                        {"best", Value::record({{"id", 1}})},
                        {"none", Value::record()},
                        {"holder", Value::record({{"nums", Value::list()}})}}),
         "Order.best.count needs a number"},
        {"list element of the wrong kind", "Lists",
         Value::record({{"i32", Value::list({1, 2.5})},
                        {"s64", Value::list()},
                        {"u64", Value::list()},
                        {"f", Value::list()},
                        {"d", Value::list()},
                        {"b", Value::list()},
                        {"s", Value::list()}}),
         "Lists.i32[2] cannot hold 2.5"},
        {"text list holding a number", "Lists",
         Value::record({{"i32", Value::list()},
                        {"s64", Value::list()},
                        {"u64", Value::list()},
                        {"f", Value::list()},
                        {"d", Value::list()},
                        {"b", Value::list()},
                        {"s", Value::list({"a", 3})}}),
         "Lists.s[2] needs a text, got a number"},
    };
    for (const Case& c : cases) {
        try {
            encode(c.requestClass, c.fields);
            // Reached only when encode returns, which means that the bad record was accepted. An
            // exception of another type is not caught here and fails the test by itself.
            ADD_FAILURE() << c.what << ": encoded";
        } catch (const ProtocolEncodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(coder_protobufTest, EntryWithoutRequestPartEncodesNothing) {
    // A receiving entry has no request part, and asking to encode it is not an error, unlike
    // passing a null entry.
    EXPECT_EQ(coder.encode(TestSchema::entry("push_R", "519", "", "PingRsp").get(), Value()), "");
}

TEST_F(coder_protobufTest, RepliesDecodeToTheClassOfTheirReceivingEntry) {
    // 0x08 0x05 is field 1 with the number 5; 0x12 is 2 * 8 + 2, field 2 with a length, followed
    // by the length 2 and "hi".
    auto reply = coder.decode(frame(946, std::string("\x08\x05\x12\x02hi", 6)), registry);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->GetDescriptor()->full_name(), "hexpoptest.TaskAwardRsp");
    EXPECT_EQ(reply->ShortDebugString(), "taskid: 5 note: \"hi\"");

    // An empty payload is still a message: the result is not null although taskid is labelled
    // required. The size of 0 shows that nothing was set, so readers get the field's default.
    auto empty = coder.decode(frame(946, ""), registry);
    ASSERT_TRUE(empty) << "missing required fields read as defaults";
    EXPECT_EQ(empty->ByteSizeLong(), 0u);

    // The key bytes 0xF8 0x01 make 120 + 128 = 248 = 31 * 8 + 0, a varint for field 31, with the
    // value 9. The known field before it has to survive the skip.
    auto withUnknown = coder.decode(frame(946, std::string("\x08\x05\xF8\x01\x09", 5)), registry);
    ASSERT_TRUE(withUnknown) << "a field number the class lacks is skipped";
    EXPECT_EQ(withUnknown->GetReflection()->GetUInt32(
                  *withUnknown, withUnknown->GetDescriptor()->FindFieldByName("taskid")),
              5u);

    EXPECT_TRUE(coder.decode(frame(510, ""), registry)) << "an empty reply class gives an empty message";
    // This payload is well formed, so the null result comes from the registry lookup and not from
    // parsing.
    EXPECT_FALSE(coder.decode(frame(564, "\x08\x01"), registry)) << "no receiving entry";
    EXPECT_FALSE(coder.decode(frame(568, ""), registry)) << "an entry without reply class";
}

TEST_F(coder_protobufTest, PayloadsThatDoNotParseGiveNoMessage) {
    LogCapture logs;
    // The lengths are explicit so that the row holding a single zero byte does not turn into an
    // empty payload, which would decode successfully.
    const std::vector<std::string> broken = {
        std::string("\x08", 1),                                               // varint cut short
        std::string("\x12\x05hi", 4),                                         // length beyond the payload
        std::string("\x0F", 1),                                               // wire type 7
        std::string("\x00", 1),                                               // field number 0
        std::string("\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", 12),  // varint of 11 bytes
    };
    for (const std::string& payload : broken) {
        EXPECT_FALSE(coder.decode(frame(946, payload), registry)) << testing::PrintToString(payload);
    }
    // A fixed seed gives the same payloads on each run, since the standard defines this
    // generator's sequence; a failure can therefore be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 63, so the empty payload is among the possible ones.
        std::string payload(random() % 64, '\0');
        for (char& c : payload) {
            c = static_cast<char>(random());
        }
        // The result is left unchecked, because some random payloads do parse. What counts is that
        // the call returns, without an exception or a crash.
        coder.decode(frame(946, payload), registry);
    }
}

using coder_protobufDeathTest = coder_protobufTest;

// The statement runs in a child process whose error output is matched against a regular
// expression, which is why the dots are escaped. GoogleTest runs suites whose names end in
// DeathTest before the others.
TEST_F(coder_protobufDeathTest, RegistryFaultsStopOnTheirAssertions) {
    EXPECT_DEATH(coder.encode(nullptr, Value()), "send a nil protoc");
    // A number in place of the record is treated as a mistake in the call, not as a record that
    // fails to fit, so it asserts and does not throw.
    EXPECT_DEATH(encode("TaskAwardReq", Value(3)), "send param#2 must be nil or a table");
    EXPECT_DEATH(encode("Nope", Value()),
                 "protocol manager config error, can't find message\\. modelName: test_pb, className: Nope");
    // Entries are handed out as pointers to const, so a copy is made to change the parser name.
    ProtocolEntry noParser = *TestSchema::entry("k", "1-2", "PingReq", "");
    noParser.request.parser_name = "nope";
    EXPECT_DEATH(coder.encode(&noParser, Value()),
                 "protocol manager config error, can't find parser named: nope");
    // The entry is found but has no reply part at all, which stops the process; the fixture's 568
    // entry has a part without a class and gives null.
    ProtocolRegistry noReply = {{"946", TestSchema::entry("task", "946", "TaskAwardReq", "")}};
    EXPECT_DEATH(coder.decode(frame(946, ""), noReply), "must set protocol\\.responce");
}
