// The headless shot tool on a shipped stage: the same stage, seed and aims always print the same lines.
#include "world/system/game/ShotSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Runs the shot tool in process with a stage, a seed and a list of aims, then searches the text it
// prints and the status it returns. The first test covers the parser that turns the comma list
// into those aims; the others pass the aims directly. Status 0 goes with a finished simulation and
// 1 with a refused stage or aim. Because the fill and the bullets depend on the seed, the expected
// lines hold only for the stage, seed and aims given beside them.
TEST(ShotSimAngles, AnglesAreACommaListOfNumbers) {
    EXPECT_EQ(parseShotAngles("80,95.5,-10"), (std::vector<double>{80, 95.5, -10}));
    EXPECT_EQ(parseShotAngles("90"), (std::vector<double>{90}));
    // One bad entry rejects the whole list. Empty entries and trailing letters count as bad, and
    // so does "nan", which the standard number parsers would accept.
    for (const char* bad : {"", ",", "80,", ",80", "80,,90", "eighty", "80x", "nan"}) {
        EXPECT_FALSE(parseShotAngles(bad).has_value()) << bad;
    }
}

class ShotSimTest : public ShippedBattleFixture {
  protected:
    // Returns everything the tool printed; the status is handed out only when the caller asks for
    // it.
    std::string run(const ShotSimOptions& options, int* status = nullptr) {
        std::ostringstream out;
        const int result = runShotSim(options, out);
        if (status != nullptr) {
            *status = result;
        }
        return out.str();
    }
};

TEST_F(ShotSimTest, SameStageSeedAndAimsPrintTheSameShots) {
    const ShotSimOptions options{1, 5, {80, 100, 90, 65, 120, 95}};
    int status = -1;
    const std::string first = run(options, &status);
    EXPECT_EQ(status, 0) << first;
    // Runs again in the same process on the same fixture, so anything the first run left behind
    // that affects play would show as a difference.
    const std::string second = run(options);
    EXPECT_EQ(first, second);

    EXPECT_NE(first.find("shot-sim stage 1 type 1"), std::string::npos) << first;
    for (const char* line :
         {"shot 1 angle 80.00", "shot 6 angle 95.00", "# shot simulation finished: 6 shots"}) {
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
    }
    EXPECT_EQ(first.find("landing -"), std::string::npos) << "every shot found a landing cell\n" << first;
}

// The census after each shot names the stage goals that stand on the board.
TEST_F(ShotSimTest, TheCensusNamesTheGoalKindsOnTheBoard) {
    struct Case {
        int stage;
        const char* kinds;
    };
    // A null entry means the shot's line must not mention kinds at all. The piece for stage 18 has
    // no opening bracket, so other kinds may stand before it.
    const Case cases[] = {
        {1, nullptr},
        {5, " kinds [Ghost 1]"},
        {10, " kinds [Mouse 3]"},
        {15, " kinds [FillBubble 18, Morgana 3]"},
        {18, "AirBubble 4, Frog 2, Mouse 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string out = run({c.stage, 3, {90}});
        const std::size_t shot = out.find("shot 1 angle");
        ASSERT_NE(shot, std::string::npos) << out;
        // Cuts out the first shot's own line, so that a kinds line printed elsewhere for the whole
        // board cannot satisfy or spoil the check.
        const std::string line = out.substr(shot, out.find('\n', shot) - shot);
        if (c.kinds == nullptr) {
            EXPECT_EQ(line.find("kinds"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(c.kinds), std::string::npos) << line;
        }
    }
}

// Release stages: shots rebound from the top, a shot that comes back down is lost at the bottom, bubbles
// the wheel carries out leave the board, and a won battle counts as settled.
TEST_F(ShotSimTest, ReleaseStagesPlayThroughWithLostShotsAndAWin) {
    struct Case {
        int stage;
        int seed;
        std::vector<double> angles;
        const char* expected;
    };
    // In the second case the stage is won before the sixth aim, which therefore finds no bullet.
    // Changing a seed or an earlier angle can change these outcomes.
    const Case cases[] = {
        {5, 5, {149.0, 66.5, 135.4}, "shot 2 angle 66.50 bullet 102: contact bottom"},
        {13,
         13,
         {52.4, 118.9, 118.7, 144.5, 41.0, 48.0},
         "shot 6 angle 48.00: no bullet to fire (stage won)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The cast is needed because a braced initializer does not allow an int variable to narrow
        // to an unsigned type.
        const std::string out = run({c.stage, static_cast<std::uint64_t>(c.seed), c.angles});
        EXPECT_EQ(out.find("did not settle"), std::string::npos) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

TEST_F(ShotSimTest, AimsTheLauncherRefusesAreNamedAndNothingIsFired) {
    struct Case {
        std::vector<double> angles;
        std::vector<const char*> refused;  // the refusal lines expected, in order
    };
    // The limits themselves are refused: 10 and 170 fail, while 10.5 and 169.5 pass below. Angles
    // are not wrapped, so 450 is refused although it points the same way as 90.
    const std::vector<Case> cases = {
        {{0}, {"aim 1 (0.00 degrees) refused"}},
        {{90, 180}, {"aim 2 (180.00 degrees) refused"}},
        {{360, 80, 720}, {"aim 1 (360.00 degrees) refused", "aim 3 (720.00 degrees) refused"}},
        {{10, 170}, {"aim 1 (10.00 degrees) refused", "aim 2 (170.00 degrees) refused"}},
        {{-90, 450}, {"aim 1 (-90.00 degrees) refused", "aim 2 (450.00 degrees) refused"}},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = run({1, 5, c.angles}, &status);
        EXPECT_EQ(status, 1) << out;
        std::size_t at = 0;
        // Each search starts where the last line was found, so the refusals must appear in the
        // order of the aims.
        for (const char* line : c.refused) {
            at = out.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << " in\n" << out;
        }
        // Lines of fired shots contain this word. In the case of 90 and 180 the first aim is
        // valid, yet it must not be fired either: one refusal stops the whole run.
        EXPECT_EQ(out.find("bullet"), std::string::npos) << out;
        EXPECT_EQ(out.find("did not settle"), std::string::npos) << out;
    }
    // Starts at the opposite of the expected value, so the check passes only if the run really
    // sets it.
    int status = 1;
    const std::string edges = run({1, 5, {10.5, 169.5}}, &status);
    EXPECT_EQ(status, 0) << edges;
    EXPECT_NE(edges.find("shot 2 angle 169.50 bullet"), std::string::npos) << edges;
}

// Stages holding board-effect kinds: the tool names the kinds the board holds, and every shot resolves and
// settles with the kinds' effects; a board of plain bubbles prints no kinds line.
TEST_F(ShotSimTest, StagesWithSpecialKindsNameThemAndEveryShotSettles) {
    struct Case {
        int stage;
        // Pieces of the kinds line (the counts follow the random fill); none for no kinds line.
        std::vector<const char*> kinds;
    };
    // The leading newline ties a piece to the board's own kinds line and keeps the census inside a
    // shot's line from matching. Each piece ends at the x, before the count that varies.
    const Case cases[] = {
        {1, {}},
        {9, {"\nkinds 6 ScreamBubble x"}},
        {16, {"\nkinds 2 FogBubble x", ", 3 ClearRowBubble x"}},
        {37, {"\nkinds 6 ScreamBubble x", ", 9 InfectBubble x", ", 14 Mouse x"}},
        {44, {"\nkinds 3 ClearRowBubble x", ", 10 AddBubble x", ", 11 ColorChangeBubble x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        int status = -1;
        const std::string out = run({c.stage, 3, {90, 60, 120, 75, 105, 45, 135, 30}}, &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("did not settle"), std::string::npos) << out;
        if (c.kinds.empty()) {
            // The bare word rules out both the board's line and the census after each shot.
            EXPECT_EQ(out.find("kinds"), std::string::npos) << out;
        }
        for (const char* piece : c.kinds) {
            EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
        }
    }
}

TEST_F(ShotSimTest, UnknownStageIsRefused) {
    int status = 0;
    const std::string out = run({999, 1, {90}}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("no stage 999"), std::string::npos) << out;
}

}  // namespace
