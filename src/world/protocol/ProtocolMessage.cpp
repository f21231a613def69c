#include "world/protocol/ProtocolMessage.h"

const google::protobuf::Message* messageOf(const platform::Value& value) {
    const auto* holder = dynamic_cast<const ProtocolMessage*>(value.asHandle().get());
    return holder != nullptr ? &holder->message() : nullptr;
}

const google::protobuf::Message* receivedMessage(const platform::Value& event) {
    return messageOf(event.get("data").get("data"));
}
