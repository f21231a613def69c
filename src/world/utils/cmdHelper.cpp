/*
 * Escapes and unescapes query text and builds request lines from it. The two directions are
 * inverse: url_decode gives back what url_encode was given, line ends included. assemble sends
 * only the pair values through url_encode, so the command and the keys must already be fit for a
 * query.
 */
#include "world/utils/cmdHelper.h"

#include <fmt/format.h>

namespace {

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string cmdHelper::url_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // The cast keeps bytes from 0x80 up positive, so 0xE4 is formatted as "%E4" and not as a
        // negative number.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "%0D%0A";
        } else if (c == ' ') {
            out += '+';
        } else if (isAsciiAlnum(c)) {
            out += ch;
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

std::string cmdHelper::url_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a literal "+"; it goes straight to bytes, so the
            // branch for "+" never sees it.
            bytes += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    // A second pass, because CR and LF can come from separate escapes. Only the CR directly before
    // an LF is dropped: "%0D%0D%0A" ends as CR LF.
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        out += bytes[i];
    }
    return out;
}

std::string cmdHelper::assemble(const Request& request) {
    std::string line = fmt::format("{}:{}/{}?", request.ip, request.port, request.command);
    for (const KeyValue& pair : request.kv) {
        line += pair.key;
        line += '=';
        line += url_encode(pair.value);
        line += '&';
    }
    return line;
}
