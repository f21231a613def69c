#pragma once
// One entry of the protocol registry (g_gi.protocol). A sending entry's protocolType joins the request
// and reply command numbers with a dash ("401-402"); its receiving twin (key ending in "_R") has the reply
// number alone ("402"), which is what a received frame's command is looked up by. Both name the schema
// module and the request and reply message classes the message coder uses.
#include <map>
#include <memory>
#include <string>
#include <utility>

// The request or the reply side of an entry: its message class and the parser that fills or reads it.
// A side with neither is absent.
struct ProtocolPart {
    std::string class_name;
    std::string parser_name;

    ProtocolPart() = default;
    // A side named by its class alone, without a parser.
    ProtocolPart(const char* className) : class_name(className) {}
    ProtocolPart(std::string className, std::string parserName)
        : class_name(std::move(className)), parser_name(std::move(parserName)) {}

    bool present() const { return !class_name.empty() || !parser_name.empty(); }
};

struct ProtocolEntry {
    std::string key;
    std::string protocolType;
    std::string module_name;  // the schema module, e.g. "login_pb"
    ProtocolPart request;
    ProtocolPart response;
    std::string file_parser;    // the parser module
    std::string file_pb{};      // where the schema module lives
    std::string system_name{};  // where decoded replies would be copied; no entry names one
    // A request of this entry that waits for a connect is never replaced by a later request (purchase
    // notices and stage logs would otherwise be lost while the link is down).
    bool keepWhileWaiting = false;
};

using ProtocolEntryPtr = std::shared_ptr<const ProtocolEntry>;
// The registry: entries by key and by protocol type.
using ProtocolRegistry = std::map<std::string, ProtocolEntryPtr, std::less<>>;
