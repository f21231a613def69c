#include "world/protocol/ProtocolMessage.h"

const google::protobuf::Message* messageOf(const platform::Value& value) {
    const auto* holder = dynamic_cast<const ProtocolMessage*>(value.asHandle().get());
    return holder != nullptr ? &holder->message() : nullptr;
}

ReceivedReply readReply(const platform::Value& event) {
    const platform::Value& frame = event.get("data").isRecord() ? event.get("data") : event;
    return {static_cast<int>(frame.get("retcode").asInt()), messageOf(frame.get("data"))};
}

const google::protobuf::Message* receivedMessage(const platform::Value& event) {
    return readReply(event).message;
}
