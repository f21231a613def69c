/*
 * Turns a JSON string or array into four byte channels, then into a float colour, giving up at the
 * first malformed part.
 */
#include "platform/anim/JsonColor.h"

namespace platform {

namespace {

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

bool channel(const nlohmann::json& j, std::uint8_t& out) {
    // The range is tested at full width, before narrowing, so 256 is refused rather than wrapping
    // to 0. Fractional numbers such as 1.0 are refused too.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 255) {
        return false;
    }
    out = static_cast<std::uint8_t>(j.get<int>());
    return true;
}

}  // namespace

std::optional<Color4F> colorFromJson(const nlohmann::json& value) {
    // Alpha starts at 255, so the three-channel forms come out opaque.
    std::uint8_t c[4] = {0, 0, 0, 255};
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return std::nullopt;
        }
        // The length check guarantees whole digit pairs. "#ff8000" gives 15*16+15 = 255, 8*16+0 =
        // 128 and 0.
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            c[k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (std::size_t k = 0; k < value.size(); ++k) {
            if (!channel(value[k], c[k])) {
                return std::nullopt;
            }
        }
    } else {
        return std::nullopt;
    }
    return Color4F(Color4B(c[0], c[1], c[2], c[3]));
}

}  // namespace platform
