// The stage layouts' cell codec, which the game and the stage tools share: standard Base64 with "=" padding.
#include "world/system/game/logic/MapLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(MapLoaderTest, Base64RoundTripsEveryPaddingLength) {
    for (std::size_t size = 0; size <= 7; ++size) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(100 + 7 * i));
        }
        const std::string text = MapLoader::encode(bytes);
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(MapLoader::decode(text), bytes) << size;
    }
    EXPECT_EQ(MapLoader::encode({0x65, 0x66, 0x00}), "ZWYA");
    EXPECT_FALSE(MapLoader::decode("ZW*A"));
    EXPECT_FALSE(MapLoader::decode("Z=YA"));
}

}  // namespace
