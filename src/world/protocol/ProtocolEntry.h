#pragma once
// One entry of the protocol registry (g_gi.protocol): a sending entry's protocolType joins the request
// and reply command numbers with a dash ("401-402"); its receiving twin (key ending in "_R") has the
// reply number alone ("402").
#include <memory>
#include <string>

struct ProtocolEntry {
    std::string key;
    std::string protocolType;
    std::string module;   // the schema module
    std::string request;  // the request message class
    std::string reply;    // the reply message class
    std::string parser;
};

using ProtocolEntryPtr = std::shared_ptr<const ProtocolEntry>;
