#pragma once
// The stage-layout decoder: turns a layout's cell text (standard Base64, RFC 4648 alphabet with "="
// padding) into the cell bytes. It yields nothing for a text that is not well-formed Base64.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MapLoader {
  public:
    // The bytes of a text whose length is a multiple of 4, with "=" only as the last one or two characters;
    // nothing for any other text.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
    // The standard Base64 text of the bytes, padded with "=".
    static std::string encode(const std::vector<std::uint8_t>& bytes);
};
