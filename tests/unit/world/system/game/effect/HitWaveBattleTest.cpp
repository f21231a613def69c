// The hit wave in whole battles on shipped stages: it only moves views, so one seed and one list of aims
// give the same battle with the wave as without it, and once a shot has settled and the wave has run out
// no board bubble stands off its cell.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/scene/ActionManager.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/effect/HitAnimate.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/BattleScene.h"

namespace {

constexpr float kDt = 1.0f / 60;

class HitWaveBattleTest : public ShippedBattleFixture {
  protected:
    // Board bubbles whose view still carries a wave or stands off its rest: none once a wave is over.
    static std::vector<std::string> shaking(const Battle& battle) {
        std::vector<std::string> cells;
        const MapData& board = battle.board();
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board._total_col; ++col) {
                const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                if (!bubble || !bubble->_view) {
                    continue;
                }
                const bool moving = bubble->_view->getActionByTag(HitAnimateModule::kWaveTag) != nullptr;
                const bool off = battle.stageRow().getType() != 2 &&
                                 bubble->_view->getPosition() != battle.scene().getBubblePositionAt(row, col);
                if (moving || off) {
                    cells.push_back(std::to_string(row) + "," + std::to_string(col));
                }
            }
        }
        return cells;
    }

    // Plays the aims on the stage and records, after every shot, the board and the figures; with
    // `wave` false the battle's wave is unbound, so the shots land without it.
    std::vector<std::string> play(int stage, const std::vector<double>& aims, bool wave) {
        platform::Random::shared().setSeed(11);
        std::unique_ptr<Battle> battle = open(stage);
        std::vector<std::string> record;
        if (!battle) {
            return record;
        }
        if (!wave) {
            battle->driver().hitAnimate().clear();
        }
        int waves = 0;
        for (const double degrees : aims) {
            for (int f = 0; f < 600 && !battle->canFire() && !battle->isWon() && !battle->isLost(); ++f) {
                frame(*battle);
            }
            const int before = battle->driver().hitAnimate().playCount();
            if (!battle->fire(degrees * std::numbers::pi / 180)) {
                break;
            }
            for (int f = 0; f < 1800 && (f < 2 || !battle->isSettled()); ++f) {
                frame(*battle);
            }
            waves += battle->driver().hitAnimate().playCount() - before;
            for (int f = 0; f < 60; ++f) {
                frame(*battle);
            }
            EXPECT_TRUE(shaking(*battle).empty()) << "stage " << stage << " after " << degrees << ": "
                                                  << testing::PrintToString(shaking(*battle));
            std::string line = std::to_string(g_.gameData->getScore()) + " combo " +
                               std::to_string(g_.gameData->getCombol()) + " moves " +
                               std::to_string(g_.gameData->getMoves()) + ":";
            const MapData& board = battle->board();
            for (int row = 1; row <= board._total_row; ++row) {
                for (int col = 1; col <= board._total_col; ++col) {
                    if (const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col)) {
                        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary
                        // string.
                        line += ' ';
                        line += std::to_string(row) + "," + std::to_string(col) + "=" +
                                std::to_string(bubble->_id) + bubble->_state;
                    }
                }
            }
            record.push_back(line);
        }
        record.push_back(std::string("won ") + (battle->isWon() ? "yes" : "no") + " lost " +
                         (battle->isLost() ? "yes" : "no"));
        EXPECT_EQ(waves > 0, wave) << "stage " << stage;
        return record;
    }
};

TEST_F(HitWaveBattleTest, ABattlePlaysTheSameWithAndWithoutTheWave) {
    struct Case {
        int stage;
        std::vector<double> aims;
    };
    const Case cases[] = {
        {1, {80, 100, 90, 65, 120, 95, 70, 110}},
        {13, {80, 100, 60, 120, 95, 70}},
        {9, {85, 95, 75, 105, 90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::vector<std::string> with = play(c.stage, c.aims, true);
        ASSERT_GE(with.size(), 3u);
        EXPECT_EQ(play(c.stage, c.aims, false), with);
    }
}

}  // namespace
