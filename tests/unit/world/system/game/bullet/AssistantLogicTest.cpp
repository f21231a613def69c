// The idle aim hint for one angle: the first bubble a straight shot reaches before its first rebound
// (the leftmost of the first row the aim band meets), and what it offers: a line-clear or scream bubble
// alone, the current colour's group, the swap to the next bullet, or nothing.
#include "config/GameNumbers.h"
#include "world/system/game/bullet/AssistantLogic.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/unit/world/system/game/logic/FlightFixture.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
// A plain bubble's id is 100 plus its colour number: blue is colour 3, so 103.
constexpr int kRed = 101;
constexpr int kBlue = 103;
constexpr int kGreen = 104;
constexpr int kBlueFog = 109;
constexpr int kLineClear = 112;
constexpr int kScream = 115;

using Kind = AssistantLogic::Hint::Kind;

class AssistantLogicTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        // The current bullet is blue and the next one red in each case unless the case changes it,
        // so blue groups give a list and red groups the swap.
        current = bullet(3);
        next = bullet(1);
    }
    platform::RefPtr<Bullet> bullet(int color) {
        auto made = BulletFactory::createByTypeAndColor(BubbleType::NormalBubble, color);
        // The bullet is placed where the launcher holds its loaded one, so the aim starts from the
        // same point as a real shot.
        made->born(*scene, Ruler().getCurrentBulletBornPosition());
        return made;
    }
    AssistantLogic::Hint hint(double radians) {
        // The logic gets plain pointers; the fixture's members keep both bullets alive during the
        // call.
        return logic.run(&board, current.get(), next.get(), radians, scene.get());
    }

    AssistantLogic logic;
    platform::RefPtr<Bullet> current;
    platform::RefPtr<Bullet> next;
};

TEST_F(AssistantLogicTest, TheCurrentColoursGroupIsTheHint) {
    auto met = put(9, 6, kBlue);
    auto second = put(9, 5, kBlue);
    auto third = put(8, 4, kBlue);
    // An angle of pi / 2 is straight up. The path meets (9, 6) first, and the rest of the group is
    // collected from there through matching neighbours.
    const auto result = hint(kPi / 2);
    ASSERT_EQ(result.kind, Kind::List);
    ASSERT_EQ(result.bubbles.size(), 3u);
    EXPECT_EQ(result.bubbles[0], met);
    EXPECT_EQ(result.bubbles[1], second) << "(9, 5) is LEFT of (9, 6); depth first from there";
    EXPECT_EQ(result.bubbles[2], third);
}

TEST_F(AssistantLogicTest, NoHintCases) {
    struct Case {
        const char* name;
        std::vector<std::pair<MapPos, int>> cells;
        int currentColor;
    };
    // Higher row numbers lie nearer the launcher, so in the "only the first bubble met" case the
    // green at row 10 hides the blue pair at row 9. In the case after it, the red bubble suits the
    // next bullet, but a single red is not enough to offer the swap.
    const std::vector<Case> cases{
        {"colourless current bullet", {{{9, 6}, kBlue}, {{9, 5}, kBlue}}, 0},
        {"a single bubble of the current colour", {{{9, 6}, kBlue}, {{9, 5}, kGreen}}, 3},
        {"a fog bubble of the current colour", {{{9, 6}, kBlueFog}, {{9, 5}, kBlue}}, 3},
        {"only the first bubble met counts", {{{10, 6}, kGreen}, {{9, 6}, kBlue}, {{9, 5}, kBlue}}, 3},
        {"the next colour without a matching neighbour", {{{9, 6}, kRed}, {{9, 5}, kGreen}}, 3},
        {"nothing in reach", {{{1, 1}, kBlue}, {{1, 2}, kBlue}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.clear();
        // The column count is set again after clear and before any bubble is put.
        board._total_col = kColumns;
        for (const auto& [cell, id] : c.cells) {
            put(cell.row, cell.col, id);
        }
        // The colour is changed on the existing bullet; 0 means that it has none and can match
        // nothing.
        current->_color = c.currentColor;
        EXPECT_EQ(hint(kPi / 2).kind, Kind::None);
    }
}

TEST_F(AssistantLogicTest, LineClearAndScreamAreHintsAlone) {
    for (int id : {kLineClear, kScream}) {
        board.clear();
        board._total_col = kColumns;
        auto special = put(9, 6, id);
        // The blue neighbour would join a colour group; a result of one bubble shows that the
        // special one is offered without its surroundings.
        put(9, 5, kBlue);
        const auto result = hint(kPi / 2);
        ASSERT_EQ(result.kind, Kind::List) << id;
        ASSERT_EQ(result.bubbles.size(), 1u);
        EXPECT_EQ(result.bubbles[0], special);
    }
}

TEST_F(AssistantLogicTest, TheNextColourOffersTheSwap) {
    put(9, 6, kRed);
    // The second red is needed: a lone red gives no hint, as the no-hint cases show.
    put(9, 7, kRed);
    EXPECT_EQ(hint(kPi / 2).kind, Kind::Next);
    EXPECT_EQ(logic.run(&board, current.get(), nullptr, kPi / 2, scene.get()).kind, Kind::None)
        << "no next bullet";
}

TEST_F(AssistantLogicTest, TheLeftmostBubbleInRangeOfTheFirstRowIsTaken) {
    // At 30° the band cuts row 12 (even, y 797.5) between x 719.7 and 959.7: columns 8 (777.5) and 9
    // (872.5); the path passes 33 from column 9 and 62 from column 8.
    auto left = put(12, 8, kGreen);
    // These two blues form a valid group, so the missing hint can only come from the green bubble
    // being met first.
    put(12, 9, kBlue);
    put(11, 9, kBlue);
    EXPECT_EQ(hint(30 * kDegree).kind, Kind::None) << "the green one on the left is met";
    // With the green cell emptied, the same angle reaches column 9 and finds both blues.
    board.setDataAt(12, 8, nullptr);
    const auto result = hint(30 * kDegree);
    ASSERT_EQ(result.kind, Kind::List);
    EXPECT_EQ(result.bubbles.size(), 2u);
    EXPECT_TRUE(left);
}

TEST_F(AssistantLogicTest, RowsAboveTheFirstWallContactAreNeverReached) {
    // At 30° the ball meets the right wall line at y 907; row 9 (y 1044) lies above it, where the rebound
    // would carry the shot through columns 8 and 9.
    put(9, 8, kBlue);
    // The two blues would make a group if the path reached them, so no hint means that neither was
    // met.
    put(9, 9, kBlue);
    EXPECT_EQ(hint(30 * kDegree).kind, Kind::None);
    EXPECT_EQ(hint(kPi / 2).kind, Kind::None) << "straight up passes between them too";
}

TEST_F(AssistantLogicTest, FlyingBatsArePassedOver) {
    auto bat = put(10, 6, 118);
    // Row 10 is nearer the launcher than row 9. While the flag is set the path goes on to the blue
    // pair; once it is cleared, the bat stops the path and is not blue.
    bat->_fly = true;
    put(9, 6, kBlue);
    put(9, 5, kBlue);
    EXPECT_EQ(hint(kPi / 2).kind, Kind::List);
    bat->_fly = false;
    EXPECT_EQ(hint(kPi / 2).kind, Kind::None) << "a resting red bat is met";
}

TEST(AssistantLogicMatchTest, CheckBallEliminate) {
    Bubble blue(1, 3);
    Bubble otherBlue(1, 3);
    Bubble red(1, 1);
    Bubble fog(2, 3);
    Bubble none(3, 0);
    Bubble otherNone(6, 0);
    EXPECT_TRUE(AssistantLogic::checkBallEliminate(blue, otherBlue));
    EXPECT_FALSE(AssistantLogic::checkBallEliminate(blue, red));
    // The fog bubble has the same colour number as the blue one, so the type must rule out the
    // match, on whichever side it stands.
    EXPECT_FALSE(AssistantLogic::checkBallEliminate(blue, fog));
    EXPECT_FALSE(AssistantLogic::checkBallEliminate(fog, blue));
    // Two colourless bubbles have equal colour numbers; 0 must not count as a shared colour.
    EXPECT_FALSE(AssistantLogic::checkBallEliminate(none, otherNone));
}

}  // namespace
