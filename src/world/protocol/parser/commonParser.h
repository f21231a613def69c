#pragma once
// The common parser of the registry's entries: `request` fills a request message from a plain record of
// field values by walking the message's descriptor, and `responce` is the reply side, which keeps replies
// as they are (listeners read the decoded message itself). Every entry names these two.
#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// A request whose plain record does not fit its class: a missing value, list or record, a value of the
// wrong kind or out of range, or a required field left unset. Nothing is sent.
class ProtocolEncodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class commonParser {
  public:
    using RequestParser = void (*)(google::protobuf::Message& message, const platform::Value& fields,
                                   std::string_view className);
    using ResponseParser = void (*)(const google::protobuf::Message* message, std::string_view path,
                                    std::string_view className);

    // The parser module's file name, as entries give it in `file_parser`.
    static std::string moduleFile();

    // Fills `message` from `fields` (a record, or nil for none), field by field in declaration order:
    // every scalar field takes the record's value, optional ones included, so it travels even when it is
    // 0 or the empty text; a record field is walked with its sub-record, and left out when nothing in it
    // was set (unless required); a repeated field takes every element of its list in order, an empty list
    // writes nothing. Keys the class does not have are ignored. Throws ProtocolEncodeError.
    static void request(google::protobuf::Message& message, const platform::Value& fields,
                        std::string_view className);
    // The serialised message of class `type` that `request` would fill from `fields`: the same bytes, the
    // same faults, written straight from the record without building the message. Classes the direct
    // writer does not handle (packed lists, maps, oneofs, groups, fields out of number order) are filled
    // into `newMessage()` and serialised. Throws ProtocolEncodeError.
    static std::string encode(const google::protobuf::Descriptor* type, const platform::Value& fields,
                              std::string_view className,
                              const std::function<std::unique_ptr<google::protobuf::Message>()>& newMessage);
    // Copies a reply into the model at `path`; without a path, which is every entry's case, does nothing.
    static void responce(const google::protobuf::Message* message, std::string_view path,
                         std::string_view className);

    // The parsers of a parser module by name, or null when the module or the name is unknown.
    static RequestParser findRequestParser(std::string_view file, std::string_view name);
    static ResponseParser findResponseParser(std::string_view file, std::string_view name);
};
