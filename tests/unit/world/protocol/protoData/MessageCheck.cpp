/*
 * Checks a built request in two steps: its key and record are compared with the expected ones,
 * then the record is encoded under the registry entry of its key and parsed back into that entry's
 * request class. The parsed message is walked by reflection, and a singular scalar without
 * presence counts as a field the record left out. Presence is what matters, not the value: a 0 or
 * an empty text that was written counts as set.
 */
#include "tests/unit/world/protocol/protoData/MessageCheck.h"

#include <gtest/gtest.h>

#include "world/protocol/coder_protobuf.h"
#include "world/protocol/loginProtocol.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protocolManager.h"

namespace protoDataTest {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Depth first, with one shared out vector. An absent submessage or an empty repeated field adds no
// path.
void collectUnset(const Message& message, const std::string& prefix, std::vector<std::string>& out) {
    const auto* type = message.GetDescriptor();
    const auto* refl = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        const std::string path = prefix + field->name();
        // Repeated fields have to be split off first: HasField may only be asked of a singular
        // field.
        if (field->is_repeated()) {
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                for (int k = 0; k < refl->FieldSize(message, field); ++k) {
                    // Paths count elements from 1, so the first element of items reads
                    // "items[1].".
                    collectUnset(refl->GetRepeatedMessage(message, field, k),
                                 path + "[" + std::to_string(k + 1) + "].", out);
                }
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (refl->HasField(message, field)) {
                collectUnset(refl->GetMessage(message, field), path + ".", out);
            }
        } else if (!refl->HasField(message, field)) {
            out.push_back(path);
        }
    }
}

}  // namespace

std::unique_ptr<Message> encodeThroughRegistry(const protoData::OutgoingMessage& message) {
    const auto& table = loginProtocol();
    const auto found = table.find(std::string(message.key));
    if (found == table.end()) {
        ADD_FAILURE() << "no registry entry " << message.key;
        return nullptr;
    }
    const ProtocolEntry& entry = *found->second;
    std::string bytes;
    try {
        bytes = coder_protobuf().encode(&entry, message.fields);
    } catch (const ProtocolEncodeError& e) {
        ADD_FAILURE() << message.key << ": " << e.what();
        return nullptr;
    }
    auto decoded = protocolManager.newMessage(entry.module_name, entry.request.class_name);
    EXPECT_TRUE(decoded->ParseFromString(bytes)) << message.key;
    return decoded;
}

std::vector<std::string> unsetScalars(const Message& message) {
    std::vector<std::string> out;
    collectUnset(message, "", out);
    return out;
}

void expectBuilt(const std::vector<BuilderCase>& cases) {
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.built.key, c.key);
        EXPECT_TRUE(c.built.fields == c.fields)
            << "built:    " << c.built.fields.dump() << "\nexpected: " << c.fields.dump();
        const auto decoded = encodeThroughRegistry(c.built);
        // Stops the whole run on null, before the dereference below; the cases after it are not
        // checked.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(unsetScalars(*decoded), std::vector<std::string>{});
    }
}

}  // namespace protoDataTest
