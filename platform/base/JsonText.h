#pragma once
// One JSON reader for every file the game, its tools and its servers read. Everything that walks a
// parsed document recurses over its nesting, so a document nested deeper than kJsonDepthLimit is
// refused while parsing, before any reader sees it. Header-only, so the stage tools use it without
// the rest of the platform.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The deepest nesting of arrays and objects a JSON document may have: a top-level list of records
// is two levels deep. Our own files stay below ten.
inline constexpr int kJsonDepthLimit = 256;

// Why a JSON text was refused. `message` never quotes the text, which may hold a secret.
struct JsonTextError {
    std::string message;
    std::size_t byte = 0;  // where the parser stopped; 0 when unknown
};

namespace jsontext {

// Thrown out of the parser's callback to stop at the first container past the limit.
struct TooDeep {};

// The parser's message without its exception tag and without the text it last read:
// "parse error at line 1, column 7: syntax error while parsing value - invalid literal".
inline std::string describe(const nlohmann::json::exception& e) {
    std::string message = e.what();
    if (const auto tag = message.find("] ");
        message.starts_with("[json.exception") && tag != std::string::npos) {
        message.erase(0, tag + 2);
    }
    if (const auto read = message.find("; last read: '"); read != std::string::npos) {
        const auto expected = message.find("; expected ", read);
        message.erase(read, expected == std::string::npos ? std::string::npos : expected - read);
    }
    return message;
}

}  // namespace jsontext

// Parses a whole JSON text into a nlohmann::json (or an ordered_json, for readers that keep the
// file's key order). A syntax error or nesting deeper than kJsonDepthLimit gives nullopt and, when
// `error` is given, the reason.
template <class Json = nlohmann::json>
std::optional<Json> parseJsonText(std::string_view text, JsonTextError* error = nullptr) {
    // The callback's depth counts the containers already open around the event's value.
    const typename Json::parser_callback_t limitDepth = [](int depth, typename Json::parse_event_t event,
                                                           Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kJsonDepthLimit) {
            throw jsontext::TooDeep{};
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const jsontext::TooDeep&) {
        if (error) {
            *error = {"nested deeper than " + std::to_string(kJsonDepthLimit) + " levels", 0};
        }
    } catch (const typename Json::parse_error& e) {
        if (error) {
            *error = {jsontext::describe(e), e.byte};
        }
    } catch (const typename Json::exception& e) {
        // A number too large for a double ("1e999") is refused this way.
        if (error) {
            *error = {jsontext::describe(e), 0};
        }
    }
    return std::nullopt;
}

// As above, with the reason as one line for a reader's message.
template <class Json = nlohmann::json>
std::optional<Json> parseJsonText(std::string_view text, std::string& error) {
    JsonTextError reason;
    std::optional<Json> doc = parseJsonText<Json>(text, &reason);
    if (!doc) {
        error = std::move(reason.message);
    }
    return doc;
}

}  // namespace platform
