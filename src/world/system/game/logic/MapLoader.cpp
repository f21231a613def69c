/*
 * Two stateless conversions between Base64 text and bytes. A table built at compile time inverts
 * the alphabet for decoding, while encoding indexes the alphabet directly. Both gather one group,
 * four characters or three bytes, in the low 24 bits of an integer with the first item highest,
 * then cut it up again at the other width.
 */
#include "world/system/game/logic/MapLoader.h"

#include <array>
#include <string>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 mark characters outside the alphabet. That includes "=", which decode handles
// before it looks anything up.
constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    for (int& v : table) {
        v = -1;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // The cast matters where char is signed: a character above 127 would otherwise become a
        // negative index.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDecode = makeDecodeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> MapLoader::decode(std::string_view text) {
    // An empty text passes this test and gives an empty vector, not nullopt.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        int padding = 0;
        std::uint32_t quad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[at + k];
            int value = 0;
            if (c == '=') {
                // Padding stands only at the end of the last group, in its third and fourth places.
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
            } else {
                if (padding > 0) {
                    return std::nullopt;
                }
                value = kDecode[static_cast<unsigned char>(c)];
                if (value < 0) {
                    return std::nullopt;
                }
            }
            // Padding shifts in zero bits, so the first byte still lands in bits 16 to 23. "TWE="
            // has the values 19, 22, 4 and 0, which make 0x4D6100; with one padding character only
            // 0x4D and 0x61 are written.
            quad = (quad << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(quad >> 16));
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>((quad >> 8) & 0xFF));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(quad & 0xFF));
        }
    }
    return out;
}

std::string MapLoader::encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        std::uint32_t triple = static_cast<std::uint32_t>(bytes[at]) << 16;
        if (left > 1) {
            triple |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
        }
        if (left > 2) {
            triple |= bytes[at + 2];
        }
        out.push_back(kAlphabet[(triple >> 18) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 12) & 0x3F]);
        // A single left-over byte fills two characters and takes "==", two bytes fill three and
        // take "=".
        out.push_back(left > 1 ? kAlphabet[(triple >> 6) & 0x3F] : '=');
        out.push_back(left > 2 ? kAlphabet[triple & 0x3F] : '=');
    }
    return out;
}
