#pragma once
// Web-query helpers of the utility folder: escapes texts for a query string and assembles a request line
// "ip:port/command?key=value&..." from a request description. The object has no state; any instance
// answers the same.
#include <string>
#include <string_view>
#include <vector>

class cmdHelper {
  public:
    // One query pair; the key goes into the line as it is, the value escaped.
    struct KeyValue {
        std::string key;
        std::string value;
    };
    // What assemble turns into a request line.
    struct Request {
        std::string ip;
        int port = 0;
        std::string command;
        std::vector<KeyValue> kv;
    };

    // Line feeds become CR LF, every byte but ASCII letters, digits and spaces becomes "%XX" (upper-case
    // hex), then spaces become "+".
    static std::string url_encode(std::string_view text);
    // "+" becomes a space, "%" with two hex digits the byte they name, CR LF a line feed. A "%" without two
    // hex digits stays as it is.
    static std::string url_decode(std::string_view text);
    // "ip:port/command?" followed by "key=encoded value&" for each pair, in the pairs' order.
    static std::string assemble(const Request& request);
};
