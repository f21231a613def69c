/*
 * Ties each schema module's name to its generated file descriptor and answers lookups, listings
 * and printing from that one table. The table is built on the first call of schemaModules(), and
 * the other public functions reach it directly or through one another. Lookups by module go to
 * that module's file, while a lookup by full name asks the whole generated pool and falls back to
 * the flat name. The descriptors handed out belong to the pool, so callers must not delete them.
 */
#include "world/protocol/protobuf/ProtoCatalogue.h"

#include <google/protobuf/descriptor.h>

#include <ostream>
#include <string>

#include "center.pb.h"
#include "charge.pb.h"
#include "common.pb.h"
#include "dbproxy.pb.h"
#include "gmserver.pb.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "login.pb.h"
#include "logsvr.pb.h"
#include "online.pb.h"
#include "onlinedb.pb.h"
#include "rank.pb.h"
#include "relay.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Asking a generated message for its descriptor pulls its schema file into the link and registers it.
std::vector<SchemaModule> makeModules() {
    // This order is the one that loops over the modules follow, so it fixes the order of listings
    // and of flat-name results. The names are string literals, which keeps the string_views in
    // SchemaModule valid for the whole run. Any message of a schema would serve to reach its file.
    return {
        {"common_pb", "PbCommon", PbCommon::Mail::descriptor()->file()},
        {"center_pb", "PbCenter", PbCenter::RegReq::descriptor()->file()},
        {"dbproxy_pb", "dbproto", dbproto::Get::descriptor()->file()},
        {"immortaldb_pb", "immortaldb", immortaldb::Player::descriptor()->file()},
        {"charge_pb", "PbCharge", PbCharge::OrderInfo::descriptor()->file()},
        {"gmserver_pb", "PbGm", PbGm::CreateCDK::descriptor()->file()},
        {"gs_err_pb", "gserrproto", gserrproto::EnsureInviterReq::descriptor()->file()},
        {"gs_pb", "gsproto", gsproto::LoginReq::descriptor()->file()},
        {"onlinedb_pb", "onlinedb", onlinedb::AccountTable::descriptor()->file()},
        {"online_pb", "onlineproto", onlineproto::CreateRoleReq::descriptor()->file()},
        {"login_pb", "PbLogin", PbLogin::LoginVerifyReq::descriptor()->file()},
        {"logsvr_pb", "logsvrproto", logsvrproto::StageLogInfo::descriptor()->file()},
        {"rank_pb", "rankproto", rankproto::RegisterGSReq::descriptor()->file()},
        {"relay_pb", "PbRelay", PbRelay::RelayReq::descriptor()->file()},
    };
}

// Only message fields give the name of their own type. For an enum field type_name() yields just
// the word "enum", so the enumeration's name does not show in the catalogue.
std::string fieldType(const FieldDescriptor& field) {
    if (field.type() == FieldDescriptor::TYPE_MESSAGE) {
        return field.message_type()->full_name();
    }
    return field.type_name();
}

std::string fieldLabel(const FieldDescriptor& field) {
    switch (field.label()) {
        case FieldDescriptor::LABEL_REQUIRED:
            return "required";
        case FieldDescriptor::LABEL_REPEATED:
            return "repeated";
        case FieldDescriptor::LABEL_OPTIONAL:
            break;
    }
    return "optional";
}

// A declared default in the notation of the schemas.
std::string defaultText(const FieldDescriptor& field) {
    // Switches on the C++ type, which merges wire types: int32, sint32 and sfixed32 all take the
    // first case. String and bytes defaults are quoted but not escaped.
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return std::to_string(field.default_value_int32());
        case FieldDescriptor::CPPTYPE_INT64:
            return std::to_string(field.default_value_int64());
        case FieldDescriptor::CPPTYPE_UINT32:
            return std::to_string(field.default_value_uint32());
        case FieldDescriptor::CPPTYPE_UINT64:
            return std::to_string(field.default_value_uint64());
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return std::to_string(field.default_value_double());
        case FieldDescriptor::CPPTYPE_FLOAT:
            return std::to_string(field.default_value_float());
        case FieldDescriptor::CPPTYPE_BOOL:
            return field.default_value_bool() ? "true" : "false";
        case FieldDescriptor::CPPTYPE_ENUM:
            return field.default_value_enum()->name();
        case FieldDescriptor::CPPTYPE_STRING:
            return "\"" + field.default_value_string() + "\"";
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
    }
    return {};
}

void printEnum(std::ostream& out, const EnumDescriptor& enumType) {
    out << "  enum " << enumType.full_name() << "\n";
    // The index runs in declaration order and is not the value's number, which is read separately.
    for (int i = 0; i < enumType.value_count(); ++i) {
        out << "    " << enumType.value(i)->name() << " = " << enumType.value(i)->number() << ";\n";
    }
}

void printMessage(std::ostream& out, const Descriptor& message) {
    out << "  message " << message.full_name() << "\n";
    for (int i = 0; i < message.field_count(); ++i) {
        const FieldDescriptor& field = *message.field(i);
        out << "    " << fieldLabel(field) << " " << fieldType(field) << " " << field.name() << " = "
            << field.number();
        // True only for a default the schema declares, so an implicit 0 or empty string is not
        // printed. Message fields cannot declare one and never reach defaultText.
        if (field.has_default_value()) {
            out << " [default = " << defaultText(field) << "]";
        }
        out << ";\n";
    }
}

}  // namespace

const std::vector<SchemaModule>& schemaModules() {
    // Built once, on the first call, and never changed afterwards. That is why findSchemaModule
    // can return pointers into it that stay valid.
    static const std::vector<SchemaModule> modules = makeModules();
    return modules;
}

const SchemaModule* findSchemaModule(std::string_view module) {
    for (const SchemaModule& entry : schemaModules()) {
        if (entry.module == module) {
            return &entry;
        }
    }
    return nullptr;
}

const Descriptor* findMessageDescriptor(std::string_view name) {
    // Schema descriptors write fully qualified type names with a leading dot, but the pool expects
    // them without it: ".PbCommon.Mail" becomes "PbCommon.Mail".
    if (name.starts_with('.')) {
        name.remove_prefix(1);
    }
    // Called for its effect, not its result: the schema files must be linked and registered before
    // the pool is asked.
    schemaModules();
    if (const Descriptor* byFullName =
            google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(name))) {
        return byFullName;
    }
    std::vector<const Descriptor*> flat = findMessagesByFlatName(name);
    // No match and several matches both give nullptr; findMessagesByFlatName tells the two apart.
    return flat.size() == 1 ? flat.front() : nullptr;
}

const Descriptor* findMessageDescriptor(std::string_view module, std::string_view name) {
    const SchemaModule* entry = findSchemaModule(module);
    if (entry == nullptr) {
        return nullptr;
    }
    // Expects the name without its package and finds top-level messages only; a message nested in
    // another is reached by its full name through the pool.
    return entry->file->FindMessageTypeByName(std::string(name));
}

std::vector<const Descriptor*> findMessagesByFlatName(std::string_view name) {
    std::vector<const Descriptor*> found;
    for (const SchemaModule& entry : schemaModules()) {
        // A file holds a top-level name at most once, so each module adds no more than one result.
        if (const Descriptor* message = entry.file->FindMessageTypeByName(std::string(name))) {
            found.push_back(message);
        }
    }
    return found;
}

std::optional<int> findModuleConstant(std::string_view module, std::string_view name) {
    const SchemaModule* entry = findSchemaModule(module);
    if (entry == nullptr) {
        return std::nullopt;
    }
    // Values of a top-level enum are scoped beside the enum, not inside it, so the value's name is
    // enough and the enum's name is not needed.
    if (const auto* value = entry->file->FindEnumValueByName(std::string(name))) {
        return value->number();
    }
    // An empty optional keeps an unknown module or name distinct from a constant whose number is
    // 0.
    return std::nullopt;
}

std::vector<ProtoMessageEntry> listProtoMessages() {
    std::vector<ProtoMessageEntry> messages;
    for (const SchemaModule& entry : schemaModules()) {
        for (int i = 0; i < entry.file->message_type_count(); ++i) {
            const Descriptor& message = *entry.file->message_type(i);
            // Filled by position; the empty braces are the field list, completed by the loop
            // below. The address refers to the pool's descriptor, so it outlives this function.
            ProtoMessageEntry item{entry.module, entry.package, message.name(), message.full_name(),
                                   {},           &message};
            for (int f = 0; f < message.field_count(); ++f) {
                const FieldDescriptor& field = *message.field(f);
                item.fields.push_back({field.name(), field.number(), fieldLabel(field), fieldType(field)});
            }
            messages.push_back(std::move(item));
        }
    }
    return messages;
}

// Walks the descriptors itself because ProtoMessageEntry carries neither enums nor declared
// defaults. Only top-level enums and messages are visited.
void printProtoCatalogue(std::ostream& out) {
    for (const SchemaModule& entry : schemaModules()) {
        const FileDescriptor& file = *entry.file;
        out << "module " << entry.module << ": package " << entry.package << ", file " << file.name() << ", "
            << file.enum_type_count() << " enums, " << file.message_type_count() << " messages\n";
        for (int i = 0; i < file.enum_type_count(); ++i) {
            printEnum(out, *file.enum_type(i));
        }
        for (int i = 0; i < file.message_type_count(); ++i) {
            printMessage(out, *file.message_type(i));
        }
    }
}
