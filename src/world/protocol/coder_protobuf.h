#pragma once
// The message coder of the network client: a registry entry and a plain record of field values become the
// serialised request of the entry's request class, and a received frame becomes the reply message of the
// receiving entry its command names. It keeps no state between calls.
#include <google/protobuf/message.h>

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "world/protocol/ProtocolEntry.h"

class coder_protobuf {
  public:
    // The serialised request of `entry` filled from `fields` (a record, or nil for none); empty for an
    // entry without a request part. Registry faults stop on their assertions ("send a nil protoc", "send
    // param#2 must be nil or a table", a missing class or parser); a record that does not fit the class,
    // or a required field left unset, throws ProtocolEncodeError.
    std::string encode(const ProtocolEntry* entry, const platform::Value& fields) const;

    // The reply message of `frame` (a received frame record whose protocolType is set), looked up in
    // `registry` by protocol type: null when no entry has it or the entry names no reply class, and
    // null when the payload does not parse. Missing fields, required ones included, read as defaults.
    std::unique_ptr<google::protobuf::Message> decode(const platform::Value& frame,
                                                      const ProtocolRegistry& registry) const;
};
