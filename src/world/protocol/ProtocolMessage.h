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

// One reply of the game server, read the one way every listener reads it. The network client delivers
// {data = frame}; the frame holds the return code in `retcode` and the decoded message in `data`. A bare
// frame (a listener handed on the frame alone) reads the same.
struct ReceivedReply {
    int code = 0;
    const google::protobuf::Message* message = nullptr;

    bool ok() const { return code == 0; }
    // The message as its generated class, or null when the frame came without one or with another.
    template <typename T>
    const T* as() const {
        return dynamic_cast<const T*>(message);
    }
};
ReceivedReply readReply(const platform::Value& event);

// The decoded message of a received reply, or null when the frame came without one.
const google::protobuf::Message* receivedMessage(const platform::Value& event);

template <typename T>
const T* receivedMessage(const platform::Value& event) {
    return readReply(event).as<T>();
}
