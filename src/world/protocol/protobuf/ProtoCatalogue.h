#pragma once
// The catalogue of the game's message schemas: the fourteen schema modules with their Protocol Buffers
// packages, and lookups of message descriptors and module constants in the generated descriptor pool.
// The coder and the protocol registry find message classes through it; `hexpop --proto-catalogue`
// prints it.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
}  // namespace google::protobuf

// One schema module: the name that registry entries give as module_name, its Protocol Buffers
// package and its schema file in the generated pool.
struct SchemaModule {
    std::string_view module;
    std::string_view package;
    const google::protobuf::FileDescriptor* file = nullptr;
};

// One field of a message as the schema declares it.
struct ProtoFieldEntry {
    std::string name;
    int number = 0;
    std::string label;  // "required", "optional" or "repeated"
    std::string
        type;  // a scalar type name ("uint32", "bytes") or the full name of a record ("PbCommon.Mail")
};

// One message of a schema module with its fields in declaration order.
struct ProtoMessageEntry {
    std::string_view module;
    std::string_view package;
    std::string name;
    std::string fullName;
    std::vector<ProtoFieldEntry> fields;
    const google::protobuf::Descriptor* descriptor = nullptr;
};

// The fourteen modules in the game's load order, common_pb first. The first call links and registers
// every generated schema file, so that the generated pool finds all of their messages by name.
const std::vector<SchemaModule>& schemaModules();
const SchemaModule* findSchemaModule(std::string_view module);

// A message by its full name ("PbLogin.LoginVerifyReq", a leading dot allowed), or by its flat name
// ("LoginVerifyReq") when exactly one package declares that name. Flat names that several packages
// declare (AccountInfo, RegisterGSReq, PingReq, ...) give nullptr: look them up by module.
const google::protobuf::Descriptor* findMessageDescriptor(std::string_view name);
// A message of one module ("rank_pb", "RegisterGSReq"); nullptr when the module lacks it.
const google::protobuf::Descriptor* findMessageDescriptor(std::string_view module, std::string_view name);
// Every message of that flat name, in module order.
std::vector<const google::protobuf::Descriptor*> findMessagesByFlatName(std::string_view name);

// An enumeration value read as a constant of its module ("gs_pb", "CMD_PING_REQ" gives 509).
std::optional<int> findModuleConstant(std::string_view module, std::string_view name);

// Every message of every module, modules in load order, messages in declaration order.
std::vector<ProtoMessageEntry> listProtoMessages();

// Every module with its enumerations and messages, in the proto2 notation of the schemas.
void printProtoCatalogue(std::ostream& out);
