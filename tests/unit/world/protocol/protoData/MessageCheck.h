#pragma once
// Checks shared by the message builder tests: a built request is compared with the exact record it must
// be, then sent through the coder under its registry entry, so that a record that does not fit its class
// or leaves a scalar field out fails here rather than at a live send.
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoDataTest {

struct BuilderCase {
    const char* what;
    protoData::OutgoingMessage built;
    std::string_view key;
    platform::Value fields;
};

// The request encoded through the registry entry of its key and parsed back into the entry's request
// class; null (with a test failure) when the key is unknown or the record does not encode.
std::unique_ptr<google::protobuf::Message> encodeThroughRegistry(const protoData::OutgoingMessage& message);

// The paths of singular scalar fields that are not set, in present records too ("mailreq.iconid").
std::vector<std::string> unsetScalars(const google::protobuf::Message& message);

// Each case: the key and the record exactly as expected, the record encodes, every scalar travels.
void expectBuilt(const std::vector<BuilderCase>& cases);

}  // namespace protoDataTest
