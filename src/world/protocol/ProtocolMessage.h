#pragma once
// A protocol message carried inside a Value: received frames reach their listeners with the decoded reply
// in `data` as a handle to one of these. Listeners read it with receivedMessage, typed or not.
#include <google/protobuf/message.h>

#include <memory>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class ProtocolMessage : public platform::Ref {
  public:
    explicit ProtocolMessage(std::unique_ptr<google::protobuf::Message> message)
        : message_(std::move(message)) {}

    const google::protobuf::Message& message() const { return *message_; }

    // The message as its generated class, or null when it is of another class.
    template <typename T>
    const T* as() const {
        return dynamic_cast<const T*>(message_.get());
    }

  private:
    std::unique_ptr<google::protobuf::Message> message_;
};

// The message inside a Value handle, or null (nil, or a handle to something else).
const google::protobuf::Message* messageOf(const platform::Value& value);

// The decoded message of a received frame's event ({data = frame, frame.data = message}), or null when the
// frame came without one.
const google::protobuf::Message* receivedMessage(const platform::Value& event);

template <typename T>
const T* receivedMessage(const platform::Value& event) {
    return dynamic_cast<const T*>(receivedMessage(event));
}
