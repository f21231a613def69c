// The model classes of the schemas: every message has one, of its module and package, whose field table
// agrees with the hand-written schema table; values set through its setters travel through the wire
// message and come back the same through the setters of a fresh model; and the classes without a wire
// message stand with their fields.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "schema_models.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Type names for which sample() can make a value. filledModel takes a name outside this set for a
// record and looks up its class through the field's descriptor, so a new scalar kind has to be
// added both here and in sample().
const std::set<std::string> kScalars = {"int32",  "sint32", "uint32", "int64", "sint64", "uint64",
                                        "string", "float",  "double", "bool",  "bytes"};

// Package and name are both compared, because two packages may declare a message under one name.
// The result points at the registry's own entry and is nullptr when nothing matches, so callers
// check it before use.
const modelClassInfo* findClass(std::string_view package, std::string_view name) {
    for (const modelClassInfo& info : allModelClasses()) {
        if (info.package == package && info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

// (module, message) → field → "label type", from tests/unit/world/protocol/schema_fields.tsv.
std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> schemaTable() {
    // Rows are grouped by message, so a message's fields can be compared as one map. A file that
    // cannot be opened gives an empty table, which the first test rejects before it compares
    // anything.
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> table;
    std::ifstream in(std::filesystem::path(HEXPOP_SOURCE_DIR) / "tests" / "unit" / "world" / "protocol" /
                     "schema_fields.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> columns;
        std::stringstream split(line);
        // A row that ends in a tab does not give an empty last column: "a\tb\t" splits into two
        // columns. A row with an empty type therefore counts five columns and is left out below.
        for (std::string column; std::getline(split, column, '\t');) {
            columns.push_back(column);
        }
        if (columns.size() == 6) {
            // The number in columns[3] is not kept. Label and type are joined with one blank, as
            // in "required string", the same form the tests build from a class's key and type. If
            // a field is listed twice, the later row wins.
            table[{columns[0], columns[1]}][columns[2]] = columns[4] + " " + columns[5];
        }
    }
    return table;
}

std::string capitalised(std::string name) {
    // Just the first letter changes and underscores stay, so third_key becomes Third_key, as in
    // setThird_key. The cast to unsigned char is needed because toupper is undefined for negative
    // char values.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Checks both directions: from each catalogue entry to its class, then from each class back to the
// catalogue. The model's fields are compared with the table by label and type, and with the
// catalogue by count.
TEST(ModelClassesTest, EveryWireMessageHasAModelClassWhoseFieldTableIsTheSchemas) {
    const auto table = schemaTable();
    ASSERT_FALSE(table.empty());
    std::set<std::pair<std::string, std::string>> wire;
    for (const ProtoMessageEntry& entry : listProtoMessages()) {
        SCOPED_TRACE(std::string(entry.module) + " " + entry.fullName);
        // Remembered for the closing loop, which needs the full set of wire messages before it can
        // judge the classes.
        wire.emplace(entry.package, entry.name);
        const modelClassInfo* info = findClass(entry.package, entry.name);
        // ASSERT rather than EXPECT, since info is dereferenced right after; the test ends at the
        // first message without a class.
        ASSERT_NE(info, nullptr) << "no model class";
        EXPECT_EQ(info->module, entry.module);
        EXPECT_TRUE(info->hasDescriptor);
        std::map<std::string, std::string> fields;
        for (const auto& [name, field] : info->valueKey()) {
            // The model's field.key holds the label, not the field's name; the name is the key of
            // the map entry.
            fields[std::string(name)] = std::string(field.key) + " " + std::string(field.type);
            const std::string accessor = name == "value" ? "Value" : capitalised(std::string(name));
            EXPECT_EQ(field.getter, "get" + accessor) << name;
            EXPECT_EQ(field.setter, "set" + accessor) << name;
        }
        using Fields = std::map<std::string, std::string>;
        // A message without fields has no row in the table, so a failed lookup is compared with an
        // empty map. The class must then have no fields either, and a class with fields but no
        // rows fails here.
        const auto expected = table.find({std::string(entry.module), entry.name});
        const Fields none;
        EXPECT_EQ(fields, expected == table.end() ? none : expected->second);
        // iterator() walks the same table.
        std::size_t walked = 0;
        for (const auto& pair : info->valueKey()) {
            (void)pair;
            ++walked;
        }
        // The catalogue's own field list gives a second count that does not depend on the table
        // file.
        EXPECT_EQ(walked, entry.fields.size());
    }
    // And no class stands for a wire message that does not exist, but the ones declared without one.
    for (const modelClassInfo& info : allModelClasses()) {
        // An equality checks both cases at once: a class flagged with a descriptor must be in the
        // wire set, and a class without the flag must not be.
        EXPECT_EQ(info.hasDescriptor, wire.contains({std::string(info.package), std::string(info.name)}))
            << info.package << "." << info.name;
    }
}

// A value of the scalar type, different for each seed.
platform::Value sample(std::string_view type, int seed) {
    // Signed kinds get negative numbers, so a sign lost on the way shows up: seed 0 gives -3 and
    // seed 4 gives -7.
    if (type == "int32" || type == "sint32") {
        return -3 - seed;
    }
    if (type == "uint32") {
        return 7 + seed;
    }
    if (type == "int64" || type == "sint64") {
        // The magnitude is above 2^40, so a value cut to 32 bits on the way would not compare
        // equal. The unsigned case below uses 2^42 for the same reason.
        return -(std::int64_t{1} << 40) - seed;
    }
    if (type == "uint64") {
        return (std::int64_t{1} << 42) + seed;
    }
    if (type == "float") {
        // Halves and quarters with a small seed added have exact binary forms, so a float field
        // gives back the same number and the test can compare with plain equality.
        return 1.5 + seed;
    }
    if (type == "double") {
        return 2.25 + seed;
    }
    if (type == "bool") {
        // A bool has just two values, so seeds repeat here: even gives true, odd gives false. The
        // two elements of a list take consecutive seeds and so still differ.
        return seed % 2 == 0;
    }
    // Left for string and bytes. The type name is part of the text, so seed 4 gives "string-4" or
    // "bytes-4"; both are plain ASCII and so valid as UTF-8 in a string field.
    return std::string(type) + "-" + std::to_string(seed);
}

// The package is taken from the file that declares the field's type, not from the message that
// holds the field, because a message may use a record of another package. type->name() is the flat
// name, without any enclosing message.
const modelClassInfo& recordClass(const FieldDescriptor& field) {
    const Descriptor* type = field.message_type();
    const modelClassInfo* info = findClass(type->file()->package(), type->name());
    EXPECT_NE(info, nullptr) << type->full_name();
    return *info;
}

// A model of the class with every field set through its setter: scalars to samples, lists to two
// elements, records to models of their class filled the same way.
platform::RefPtr<modelBase> filledModel(const modelClassInfo& info, const Descriptor& type, int& seed) {
    // The seed is passed by reference and counts on through nested models, so values differ across
    // the whole tree. If a first scalar takes seed 0 and a list of strings follows, the list holds
    // "string-1" and "string-2", and the next scalar, nested or not, takes 3. The recursion needs
    // record types that do not contain themselves.
    platform::RefPtr<modelBase> model = info.create();
    for (const auto& [name, field] : info.valueKey()) {
        const FieldDescriptor* fd = type.FindFieldByName(std::string(name));
        platform::Value value;
        const bool repeated = field.key == "repeated";
        // Two elements rather than one, so that a lost element or a changed order is noticed.
        for (int n = 0; n < (repeated ? 2 : 1); ++n) {
            platform::Value element;
            if (kScalars.contains(std::string(field.type))) {
                element = sample(field.type, seed++);
            } else {
                element = filledModel(recordClass(*fd), *fd->message_type(), seed);
            }
            if (repeated) {
                value.push(element);
            } else {
                value = element;
            }
        }
        // call returns false when the class has no accessor of that name, so this also proves that
        // the setter named in the field table exists. EXPECT is used because ASSERT macros return
        // without a value and cannot stand in a function that returns one.
        EXPECT_TRUE(info.call(*model, field.setter, value)) << info.name << "." << field.setter;
    }
    return model;
}

// The model read through its getters as the plain record a request takes.
platform::Value plainOf(modelBase& model, const modelClassInfo& info, const Descriptor& type) {
    // Nested models are held as handles inside a Value. Turning them into records gives
    // commonParser::request its input and lets the test compare the sent and the received model by
    // content.
    platform::Value record = platform::Value::record();
    for (const auto& [name, field] : info.valueKey()) {
        const FieldDescriptor* fd = type.FindFieldByName(std::string(name));
        platform::Value value;
        EXPECT_TRUE(info.call(model, field.getter, value)) << info.name << "." << field.getter;
        // Scalars and lists of scalars are already plain and go into the record as the getter gave
        // them.
        if (fd->message_type() != nullptr) {
            const modelClassInfo& inner = recordClass(*fd);
            const auto plainOfHandle = [&](const platform::Value& handle) {
                // The handle has a general type, so the cast checks that it really holds a model.
                // If it does not, the failure is recorded and an empty Value takes its place, so
                // the walk can go on.
                auto* nested = dynamic_cast<modelBase*>(handle.asHandle().get());
                EXPECT_NE(nested, nullptr) << info.name << "." << name;
                return nested != nullptr ? plainOf(*nested, inner, *fd->message_type()) : platform::Value();
            };
            if (fd->is_repeated()) {
                platform::Value list = platform::Value::list();
                for (const platform::Value& element : value.items()) {
                    list.push(plainOfHandle(element));
                }
                // Assigned after the loop, because the loop is still iterating over the items of
                // value.
                value = list;
            } else {
                value = plainOfHandle(value);
            }
        }
        record.set(name, value);
    }
    return record;
}

platform::Value scalarOf(const Message& message, const FieldDescriptor& fd, int index) {
    const Reflection& r = *message.GetReflection();
    const bool rep = fd.is_repeated();
    // Reflection getters must match the field's C++ kind, or protobuf aborts the process. Several
    // schema types share a kind: int32 and sint32 both arrive as INT32, string and bytes both as
    // STRING. The index matters for repeated fields only.
    switch (fd.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return rep ? r.GetRepeatedInt32(message, &fd, index) : r.GetInt32(message, &fd);
        case FieldDescriptor::CPPTYPE_INT64:
            return rep ? r.GetRepeatedInt64(message, &fd, index) : r.GetInt64(message, &fd);
        case FieldDescriptor::CPPTYPE_UINT32:
            return rep ? r.GetRepeatedUInt32(message, &fd, index) : r.GetUInt32(message, &fd);
        case FieldDescriptor::CPPTYPE_UINT64:
            return rep ? r.GetRepeatedUInt64(message, &fd, index) : r.GetUInt64(message, &fd);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return rep ? r.GetRepeatedFloat(message, &fd, index) : r.GetFloat(message, &fd);
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return rep ? r.GetRepeatedDouble(message, &fd, index) : r.GetDouble(message, &fd);
        case FieldDescriptor::CPPTYPE_BOOL:
            return rep ? r.GetRepeatedBool(message, &fd, index) : r.GetBool(message, &fd);
        case FieldDescriptor::CPPTYPE_STRING:
            return rep ? r.GetRepeatedString(message, &fd, index) : r.GetString(message, &fd);
        default:
            // Enumerations end up here, since modelOf sends whatever is not a message to this
            // function.
            ADD_FAILURE() << fd.full_name() << ": an unexpected field kind";
            return {};
    }
}

// A fresh model of the wire message's class, every field stored through the class's setter.
platform::RefPtr<modelBase> modelOf(const Message& message, const modelClassInfo& info) {
    // The counterpart of filledModel, with values read from the message instead of made up. It
    // goes through the class's field table, so a field the table lacks would not reach the model.
    platform::RefPtr<modelBase> model = info.create();
    const Reflection& r = *message.GetReflection();
    for (const auto& [name, field] : info.valueKey()) {
        const FieldDescriptor* fd = message.GetDescriptor()->FindFieldByName(std::string(name));
        const auto element = [&](int index) -> platform::Value {
            // message_type() is null for a field that is not a message, which is what separates
            // scalars from records here.
            if (fd->message_type() == nullptr) {
                return scalarOf(message, *fd, index);
            }
            const Message& inner =
                fd->is_repeated() ? r.GetRepeatedMessage(message, fd, index) : r.GetMessage(message, fd);
            return modelOf(inner, recordClass(*fd));
        };
        platform::Value value;
        if (fd->is_repeated()) {
            // Set to a list before the loop, so a repeated field without elements reaches the
            // setter as an empty list and not as an unset Value.
            value = platform::Value::list();
            for (int i = 0; i < r.FieldSize(message, fd); ++i) {
                value.push(element(i));
            }
        } else {
            // A singular field ignores the index; 0 is just a filler.
            value = element(0);
        }
        EXPECT_TRUE(info.call(*model, field.setter, value));
    }
    return model;
}

// Runs each class through the whole path: filledModel, plainOf, request, bytes, parse, modelOf,
// and plainOf again. The two plain records must be equal.
TEST(ModelClassesTest, EveryMessagesModelValuesTravelThroughItsWireMessageAndBack) {
    std::size_t travelled = 0;
    for (const modelClassInfo& info : allModelClasses()) {
        if (!info.hasDescriptor) {
            continue;
        }
        SCOPED_TRACE(std::string(info.module) + " " + std::string(info.package) + "." +
                     std::string(info.name));
        const Descriptor* type = findMessageDescriptor(info.module, info.name);
        ASSERT_NE(type, nullptr);
        // Restarted for each class, so its values do not depend on which classes came before.
        int seed = 0;
        platform::RefPtr<modelBase> sent = filledModel(info, *type, seed);
        const platform::Value plain = plainOf(*sent, info, *type);

        // The factory keeps the prototype; New() makes an instance that the caller owns, hence the
        // unique_ptr.
        std::unique_ptr<Message> wire(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        commonParser::request(*wire, plain, info.name);
        // A proto2 message needs its required fields set before it is serialised. On failure the
        // output names those that are not.
        ASSERT_TRUE(wire->IsInitialized()) << wire->InitializationErrorString();
        // A second, empty message of the same type, so what is read back can come only from the
        // bytes.
        std::unique_ptr<Message> received(wire->New());
        ASSERT_TRUE(received->ParseFromString(wire->SerializeAsString()));

        platform::RefPtr<modelBase> back = modelOf(*received, info);
        EXPECT_EQ(plainOf(*back, info, *type), plain);
        ++travelled;
    }
    // Ties the number of classes tried to the catalogue, so the loop cannot pass by skipping
    // messages.
    EXPECT_EQ(travelled, listProtoMessages().size());
}

TEST(ModelClassesTest, ASetterAnnouncesTheChangeUnderTheFieldsNameAndValueKeepsTheGenericAccessors) {
    auto login = models::PbLogin::LoginVerifyReq::create();
    std::vector<std::string> heard;
    login->addEventListener("third_key", [&](const platform::Value& e) {
        heard.push_back(e.get("name").asText() + "=" + e.get("value").asText());
    });
    // Three calls but two events: the second "k1" changes nothing and is not announced. Each
    // setter returns the model itself, which allows the chain and the comparison with login.get().
    EXPECT_EQ(login->setThird_key("k1")->setThird_key("k1")->setThird_key("k2"), login.get());
    EXPECT_EQ(login->getThird_key(), platform::Value("k2"));
    EXPECT_EQ(login->getValue("third_key"), platform::Value("k2"));
    EXPECT_EQ(heard, (std::vector<std::string>{"third_key=k1", "third_key=k2"}));

    // A field named value is read and written through the generic accessors under the key "value".
    struct Case {
        std::string_view package;
        std::string_view name;
    };
    for (const Case c :
         {Case{"PbCommon", "GiveItemElem"}, Case{"immortaldb", "Achievement"},
          Case{"gsproto", "AchieveValue"}, Case{"onlinedb", "AccountTable"}, Case{"dbproto", "Set"}}) {
        SCOPED_TRACE(std::string(c.package) + "." + std::string(c.name));
        const modelClassInfo* info = findClass(c.package, c.name);
        ASSERT_NE(info, nullptr);
        const auto field = info->valueKey().find("value");
        ASSERT_NE(field, info->valueKey().end());
        EXPECT_EQ(field->second.getter, "getValue");
        EXPECT_EQ(field->second.setter, "setValue");
        platform::RefPtr<modelBase> model = info->create();
        // A named variable, because call uses one Value in both directions: the argument for a
        // setter, the result for a getter.
        platform::Value five = 5;
        EXPECT_TRUE(info->call(*model, "setValue", five));
        EXPECT_EQ(model->getValue("value"), platform::Value(5));
        platform::Value read;
        EXPECT_TRUE(info->call(*model, "getValue", read));
        EXPECT_EQ(read, platform::Value(5));
    }
    // The loop above has already asserted that this class exists. The temporary model below lives
    // until the end of the full expression, so it outlasts the call.
    const modelClassInfo* elem = findClass("PbCommon", "GiveItemElem");
    platform::Value unused;
    EXPECT_FALSE(elem->call(*elem->create(), "getNothing", unused));
}

// The classes that the schemas give without a wire message: the game server's three, the account
// server's two and the rank server's six.
TEST(ModelClassesTest, TheClassesWithoutAWireMessageStandWithTheirFields) {
    using Fields = std::map<std::string, std::string>;
    struct Case {
        std::string_view module;
        std::string_view package;
        std::string_view name;
        Fields fields;
    };
    const Fields playerOtherInfo = {{"roleid", "required string"},
                                    {"gs_id", "optional uint64"},
                                    {"account", "optional string"},
                                    {"name", "optional string"}};
    // Takes the map by value, so each use extends its own copy and playerOtherInfo keeps its four
    // shared fields.
    const auto with = [](Fields fields, std::string name, std::string field) {
        fields.emplace(std::move(name), std::move(field));
        return fields;
    };
    const Case cases[] = {
        {"gs_pb",
         "gsproto",
         "BindLoginRsp",
         {{"info", "optional Player"}, {"first_login", "optional bool"}, {"server_time", "optional uint64"}}},
        {"gs_pb",
         "gsproto",
         "LoginAndBindReq",
         {{"account", "required string"},
          {"token", "required uint32"},
          {"account2bind", "required string"},
          {"token4sec", "required uint32"}}},
        {"gs_pb",
         "gsproto",
         "LoginAndBindRsp",
         {{"info", "optional Player"}, {"mail_count", "optional uint32"}}},
        {"online_pb", "onlineproto", "JudgeUuidReq", {{"uuid", "required string"}}},
        {"online_pb", "onlineproto", "JudgeUuidRsp", {{"isnil", "required bool"}}},
        {"rank_pb", "rankproto", "PlayerOtherInfoBindReq",
         with(playerOtherInfo, "thirdaccount", "optional string")},
        {"rank_pb",
         "rankproto",
         "PlayerOtherInfoBindRsp",
         {{"roleid", "required string"},
          {"friendlist", "repeated FriendCliInfo"},
          {"mail_count", "optional uint32"},
          {"lock_state", "optional SChapterLockState"}}},
        {"rank_pb", "rankproto", "PlayerOtherInfoReq", with(playerOtherInfo, "iconid", "optional uint32")},
        {"rank_pb", "rankproto", "RankSetOffline", {{"roleid", "required string"}}},
        {"rank_pb", "rankproto", "GetLoopReq", {}},
        {"rank_pb",
         "rankproto",
         "GetLoopRsp",
         {{"loop", "required uint32"}, {"timestamp", "optional uint64"}}},
    };
    std::size_t withoutWire = 0;
    for (const modelClassInfo& info : allModelClasses()) {
        withoutWire += info.hasDescriptor ? 0 : 1;
    }
    // With the loop below this proves an exact match: each listed class is found without a
    // descriptor, and the equal count leaves no room for an unlisted one.
    EXPECT_EQ(withoutWire, std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const modelClassInfo* info = findClass(c.package, c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->module, c.module);
        EXPECT_FALSE(info->hasDescriptor);
        EXPECT_EQ(findMessageDescriptor(c.module, c.name), nullptr) << "they can be neither sent nor read";
        Fields fields;
        for (const auto& [name, field] : info->valueKey()) {
            fields[std::string(name)] = std::string(field.key) + " " + std::string(field.type);
        }
        // Compares whole maps, so an extra field fails as well as an absent one. GetLoopReq is
        // expected to have none.
        EXPECT_EQ(fields, c.fields);
    }
    // The setters and the generic getValue work on these classes too, although no descriptor
    // stands behind them.
    auto bind = models::gsproto::LoginAndBindReq::create();
    bind->setAccount2bind("guest")->setToken4sec(9);
    EXPECT_EQ(bind->getAccount2bind(), platform::Value("guest"));
    EXPECT_EQ(bind->getValue("token4sec"), platform::Value(9));
}

}  // namespace
