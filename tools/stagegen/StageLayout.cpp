#include "tools/stagegen/StageLayout.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/base/JsonText.h"

namespace stagegen {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

int StageLayout::occupied() const {
    int count = 0;
    for (std::uint8_t byte : cells) {
        count += byte != 0 ? 1 : 0;
    }
    return count;
}

int StageLayout::lastOccupiedRow() const {
    for (int row = height; row >= 1; --row) {
        for (int col = 1; col <= width; ++col) {
            if (at(row, col) != 0) {
                return row;
            }
        }
    }
    return 0;
}

int StageLayout::firstOccupiedRow() const {
    for (int row = 1; row <= height; ++row) {
        for (int col = 1; col <= width; ++col) {
            if (at(row, col) != 0) {
                return row;
            }
        }
    }
    return 0;
}

std::string encodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

std::string padBase64(std::string_view text) {
    std::string padded(text);
    while (padded.size() % 4 != 0) {
        padded += '=';
    }
    return padded;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::array<int, 4> v{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group, and only as its last one or two characters.
                if (i + 4 != text.size() || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding > 0) {
                return std::nullopt;
            }
            v[k] = alphabetIndex(c);
            if (v[k] < 0) {
                return std::nullopt;
            }
        }
        const std::uint32_t triple =
            (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
            (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        out.push_back(static_cast<std::uint8_t>(triple >> 16));
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>((triple >> 8) & 0xFF));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(triple & 0xFF));
        }
    }
    return out;
}

std::string layoutFileText(const StageLayout& layout) {
    nlohmann::ordered_json record;
    record["height"] = layout.height;
    record["bulletNum"] = layout.bulletNum;
    record["data"] = encodeBase64(layout.cells);
    record["width"] = layout.width;
    record["colorNum"] = layout.colorNum;
    record["name"] = layout.name;
    if (layout.property) {
        record["property"] = *layout.property;
    }
    return record.dump(2) + "\n";
}

LayoutReadResult readLayoutText(std::string_view text) {
    LayoutReadResult result;
    std::string jsonError;
    const std::optional<nlohmann::json> parsed = platform::parseJsonText(text, jsonError);
    if (!parsed) {
        result.problems.push_back("not JSON: " + jsonError);
        return result;
    }
    const nlohmann::json& record = *parsed;
    if (!record.is_object()) {
        result.problems.push_back("not a record of named fields");
        return result;
    }
    StageLayout layout;
    bool ok = true;
    auto integerField = [&](const char* key, int& target) {
        const auto it = record.find(key);
        if (it == record.end()) {
            result.problems.push_back(std::string("field `") + key + "` missing");
            ok = false;
        } else if (!it->is_number_integer()) {
            result.problems.push_back(std::string("field `") + key + "` is not an integer");
            ok = false;
        } else {
            target = it->get<int>();
        }
    };
    auto textField = [&](const char* key, std::string& target, bool required) {
        const auto it = record.find(key);
        if (it == record.end()) {
            if (required) {
                result.problems.push_back(std::string("field `") + key + "` missing");
                ok = false;
            }
            return false;
        }
        if (!it->is_string()) {
            result.problems.push_back(std::string("field `") + key + "` is not a text");
            ok = false;
            return false;
        }
        target = it->get<std::string>();
        return true;
    };
    integerField("height", layout.height);
    integerField("bulletNum", layout.bulletNum);
    integerField("width", layout.width);
    integerField("colorNum", layout.colorNum);
    std::string data;
    textField("data", data, true);
    textField("name", layout.name, true);
    std::string property;
    if (textField("property", property, false)) {
        layout.property = property;
    }
    for (const auto& [key, value] : record.items()) {
        static constexpr std::array<std::string_view, 7> known = {"height",   "bulletNum", "data",    "width",
                                                                  "colorNum", "name",      "property"};
        bool isKnown = false;
        for (auto k : known) {
            isKnown = isKnown || k == key;
        }
        if (!isKnown) {
            result.problems.push_back("unknown field `" + key + "`");
        }
    }
    if (!ok) {
        return result;
    }
    if (layout.width < 1 || layout.height < 1) {
        result.problems.push_back("width and height must be at least 1");
        return result;
    }
    const std::size_t expected =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    const auto bytes = decodeBase64(padBase64(data));
    if (!bytes) {
        result.problems.push_back("field `data` is not Base64");
        return result;
    }
    if (bytes->size() != expected) {
        result.problems.push_back("field `data` decodes to " + std::to_string(bytes->size()) +
                                  " bytes, not width × height = " + std::to_string(expected));
        return result;
    }
    if (data.size() != (expected + 2) / 3 * 4) {
        result.problems.push_back("field `data` holds " + std::to_string(data.size()) + " characters, not " +
                                  std::to_string((expected + 2) / 3 * 4));
    }
    layout.cells = *bytes;
    result.layout = std::move(layout);
    return result;
}

std::string stageLayoutName(int stage) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Stage_%03d", stage);
    return buffer;
}

std::string endlessLayoutName(int band, int number) {
    return "Endless_" + twoDigits(band) + "_" + twoDigits(number);
}

std::string bonusLayoutName(int band, int number) {
    return "Relaxed_" + twoDigits(band) + "_" + twoDigits(number);
}

std::string layoutFileName(const std::string& name) {
    return name + ".json";
}

}  // namespace stagegen
