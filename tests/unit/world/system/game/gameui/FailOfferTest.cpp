#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/system/game/gameui/gmiFail.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// After a loss the real-money offer sells one of the player's active battle props (rainbow, fire,
// wand, lava, ten moves): never a locked one, never another kind.
TEST(FailOfferTest, OnlyActiveBattlePropsAreOffered) {
    GameDataInfo& d = GAME_DATA_INFO;
    const auto saved = d.propInfos_t.value;
    struct Row {
        std::int64_t type;
        std::int64_t active;
    };
    const Row rows[] = {{144, 1}, {145, 1}, {146, 0}, {147, 1}, {148, 1}, {149, 0}, {150, 1}, {161, 1}};
    d.propInfos_t.value.clear();
    for (const Row& r : rows) {
        PropInfo p;
        p.id = r.type;
        p.propType = r.type;
        p.propActive = r.active;
        d.propInfos_t.value.push_back(p);
    }
    EXPECT_THAT(FailUI::propOfferCandidates(), ::testing::ElementsAre(145, 147, 148));
    d.propInfos_t.value.clear();
    EXPECT_TRUE(FailUI::propOfferCandidates().empty()) << "no prop, no offer";
    d.propInfos_t.value = saved;
}

}  // namespace
