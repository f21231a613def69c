/*
 * Parses a schema text into a private descriptor pool, points the shared protocolManager at it,
 * and hands the manager back to its generated schemas on destruction. Messages are then built by
 * name through the factory, while the static entry helper makes registry entries that refer to the
 * same module name. The manager is global state, so an object of this type has to outlive the
 * coder calls that rely on it, and two overlapping objects would disturb each other: the first one
 * destroyed switches the schemas back for both.
 */
#pragma once
// A small schema module built at run time, "test_pb" (package hexpoptest), for the message coder and the
// network client's tests: it is installed as the coder's schemas while the fixture lives, so the tests
// do not depend on the game's own schemas.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "world/protocol/ProtocolEntry.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protocolManager.h"

class TestSchema {
  public:
    TestSchema() {
        google::protobuf::FileDescriptorProto file;
        // Both steps report failure by their result: the parser returns false on bad text, and
        // BuildFile returns null when, for example, a type_name does not resolve. Throwing here
        // means the manager is not touched by a half-built schema, and the destructor does not
        // run.
        if (!google::protobuf::TextFormat::ParseFromString(kSchema, &file) ||
            pool_.BuildFile(file) == nullptr) {
            throw std::logic_error("the test schema does not build");
        }
        // Maps the module name used by entries to the package in the pool, so class "PingReq" of
        // "test_pb" is looked up as "hexpoptest.PingReq". The manager gets the addresses of two
        // members, which ties its lookups to this object's lifetime.
        protocolManager.useSchemas(&pool_, &factory_, {{"test_pb", "hexpoptest"}});
    }
    // The destructor body runs before the members are destroyed, so the manager has let go of the
    // pool and the factory by the time they disappear.
    ~TestSchema() { protocolManager.useGeneratedSchemas(); }
    // A second object sharing this role would reset the manager when it dies, while the first is
    // still in use.
    TestSchema(const TestSchema&) = delete;
    TestSchema& operator=(const TestSchema&) = delete;

    // Returns null for a name the schema lacks. The descriptor belongs to pool_ and dies with it.
    const google::protobuf::Descriptor* type(const std::string& name) const {
        return pool_.FindMessageTypeByName("hexpoptest." + name);
    }

    // An entry of the test module; an empty class leaves that side out.
    static ProtocolEntryPtr entry(const std::string& key, const std::string& protocolType,
                                  const std::string& requestClass, const std::string& replyClass,
                                  bool keepWhileWaiting = false) {
        ProtocolEntry e;
        e.key = key;
        e.protocolType = protocolType;
        // Has to equal the module name given to useSchemas in the constructor, or the entry's
        // classes are not found.
        e.module_name = "test_pb";
        e.file_pb = "test_pb";
        e.file_parser = commonParser::moduleFile();
        if (!requestClass.empty()) {
            e.request = ProtocolPart(requestClass, "request");
        }
        if (!replyClass.empty()) {
            // The spelling "responce" is the parser's registered name and has to be kept as it is;
            // a parser name that is not known stops the coder on an assertion.
            e.response = ProtocolPart(replyClass, "responce");
        }
        e.keepWhileWaiting = keepWhileWaiting;
        return std::make_shared<const ProtocolEntry>(std::move(e));
    }

  private:
    // No syntax is given, so the file is proto2: required labels are allowed, set optional fields
    // are told apart from unset ones, and repeated numbers are unpacked, each with its own key.
    static constexpr const char* kSchema = R"pb(
        name: "hexpop_test.proto"
        package: "hexpoptest"
        message_type { name: "PingReq" }
        message_type { name: "PingRsp" }
        message_type {
          name: "TaskAwardReq"
          field { name: "taskid" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
        }
        message_type {
          name: "TaskAwardRsp"
          field { name: "taskid" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
          field { name: "note" number: 2 label: LABEL_OPTIONAL type: TYPE_STRING }
        }
        message_type {
          name: "Item"
          field { name: "id" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
          field { name: "count" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT32 }
        }
        message_type { name: "Empty" }
        message_type {
          name: "Holder"
          field { name: "nums" number: 1 label: LABEL_REPEATED type: TYPE_UINT32 }
        }
        message_type {
          name: "Order"
          field { name: "roleid" number: 1 label: LABEL_REQUIRED type: TYPE_STRING }
          field { name: "iconid" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT32 }
          field {
            name: "items"
            number: 3
            label: LABEL_REPEATED
            type: TYPE_MESSAGE
            type_name: ".hexpoptest.Item"
          }
          field { name: "ids" number: 4 label: LABEL_REPEATED type: TYPE_UINT32 }
          field {
            name: "best"
            number: 5
            label: LABEL_OPTIONAL
            type: TYPE_MESSAGE
            type_name: ".hexpoptest.Item"
          }
          field {
            name: "none"
            number: 6
            label: LABEL_OPTIONAL
            type: TYPE_MESSAGE
            type_name: ".hexpoptest.Empty"
          }
          field {
            name: "holder"
            number: 7
            label: LABEL_OPTIONAL
            type: TYPE_MESSAGE
            type_name: ".hexpoptest.Holder"
          }
        }
        message_type {
          name: "Scalars"
          field { name: "i32" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
          field { name: "s32" number: 2 label: LABEL_OPTIONAL type: TYPE_SINT32 }
          field { name: "u32" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT32 }
          field { name: "i64" number: 4 label: LABEL_OPTIONAL type: TYPE_INT64 }
          field { name: "s64" number: 5 label: LABEL_OPTIONAL type: TYPE_SINT64 }
          field { name: "u64" number: 6 label: LABEL_OPTIONAL type: TYPE_UINT64 }
          field { name: "f" number: 7 label: LABEL_OPTIONAL type: TYPE_FLOAT }
          field { name: "d" number: 8 label: LABEL_OPTIONAL type: TYPE_DOUBLE }
          field { name: "b" number: 9 label: LABEL_OPTIONAL type: TYPE_BOOL }
          field { name: "s" number: 10 label: LABEL_OPTIONAL type: TYPE_STRING }
          field { name: "raw" number: 11 label: LABEL_OPTIONAL type: TYPE_BYTES }
        }
        message_type {
          name: "Lists"
          field { name: "i32" number: 1 label: LABEL_REPEATED type: TYPE_INT32 }
          field { name: "s64" number: 2 label: LABEL_REPEATED type: TYPE_SINT64 }
          field { name: "u64" number: 3 label: LABEL_REPEATED type: TYPE_UINT64 }
          field { name: "f" number: 4 label: LABEL_REPEATED type: TYPE_FLOAT }
          field { name: "d" number: 5 label: LABEL_REPEATED type: TYPE_DOUBLE }
          field { name: "b" number: 6 label: LABEL_REPEATED type: TYPE_BOOL }
          field { name: "s" number: 7 label: LABEL_REPEATED type: TYPE_STRING }
        }
    )pb";

    // Declared before factory_, which is built on its address; members are destroyed in reverse
    // order, so the factory and its prototypes go first.
    google::protobuf::DescriptorPool pool_;
    google::protobuf::DynamicMessageFactory factory_{&pool_};
};
