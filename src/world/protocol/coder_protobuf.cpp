#include "world/protocol/coder_protobuf.h"

#include "framwork/utils/assert.h"
#include "platform/base/Log.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protocolManager.h"

std::string coder_protobuf::encode(const ProtocolEntry* entry, const platform::Value& fields) const {
    fwAssert(fields.isNil() || fields.isRecord() || (fields.isList() && fields.size() == 0),
             "send param#2 must be nil or a table");
    fwAssert(entry != nullptr, "send a nil protoc");
    const ProtocolPart& request = entry->request;
    if (request.class_name.empty()) {
        return {};
    }
    const google::protobuf::Descriptor* type =
        protocolManager.findMessage(entry->module_name, request.class_name);
    fwAssert(type != nullptr,
             "protocol manager config error, can't find message. modelName: {}, className: {}",
             entry->module_name, request.class_name);
    const auto parser = request.parser_name.empty()
                            ? nullptr
                            : commonParser::findRequestParser(entry->file_parser, request.parser_name);
    fwAssert(request.parser_name.empty() || parser != nullptr,
             "protocol manager config error, can't find parser named: {}", request.parser_name);
    auto newMessage = [&] { return protocolManager.newMessage(entry->module_name, request.class_name); };
    if (parser == &commonParser::request) {
        // The common parser writes the bytes straight from the record; a request it fills always has its
        // required fields, since a missing value is refused.
        return commonParser::encode(type, fields, request.class_name, newMessage);
    }
    auto message = newMessage();
    if (parser != nullptr) {
        parser(*message, fields, request.class_name);
    }
    if (!message->IsInitialized()) {
        throw ProtocolEncodeError("request " + request.class_name +
                                  ": required fields not set: " + message->InitializationErrorString());
    }
    return message->SerializeAsString();
}

std::unique_ptr<google::protobuf::Message> coder_protobuf::decode(const platform::Value& frame,
                                                                  const ProtocolRegistry& registry) const {
    const auto found = registry.find(frame.get("protocolType").asText());
    if (found == registry.end() || !found->second) {
        return nullptr;
    }
    const ProtocolEntry& entry = *found->second;
    const ProtocolPart& response = entry.response;
    fwAssert(response.present(), "must set protocol.responce");
    std::unique_ptr<google::protobuf::Message> message;
    if (!response.class_name.empty()) {
        message = protocolManager.newMessage(entry.module_name, response.class_name);
        const platform::Value& payload = frame.get("data");
        const std::string empty;
        const std::string& bytes = payload.isText() ? payload.textRef() : empty;
        // Partial parsing: a reply that lacks required fields still decodes, those fields at their defaults.
        if (!message->ParsePartialFromString(bytes)) {
            platform::logf(platform::LogLevel::Warning, "reply {} (command {}): the payload does not parse",
                           response.class_name, frame.get("cmd").asInt());
            return nullptr;
        }
    }
    if (!response.parser_name.empty()) {
        const auto parser = commonParser::findResponseParser(entry.file_parser, response.parser_name);
        fwAssert(parser != nullptr, "protocol manager config error, can't find parser named: {}",
                 response.parser_name);
        parser(message.get(), entry.system_name, response.class_name);
    }
    return message;
}
