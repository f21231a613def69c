// The step search over the board: candidates by row, the order of the touches, the rule beyond a wall,
// flying bats, the top row and the fall below the launcher, the landing position, and a real bullet
// flight tested frame by frame, which must not pass through a bubble between two frames.
#include "config/GameNumbers.h"
#include "world/system/game/logic/hitTestLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/unit/world/system/game/logic/FlightFixture.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kFrame = 1.0f / 60;

class HitTestLogicTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        logic.init(&board, scene.get());
    }
    static hitTestLogic::StepArgs straight(platform::Vec2 from, double radian, double length) {
        return {from, along(from, radian, length), radian, radian};
    }
    hitTestLogic::HitResult search(const hitTestLogic::StepArgs& step) const {
        return logic.caculateHitPoint(step, scene->_bulletView.get());
    }
    hitTestLogic logic;
};

TEST_F(HitTestLogicTest, AStepThroughEmptyRowsFindsNothing) {
    put(1, 1);
    const auto result = search(straight({534, 900}, kPi / 2, 300));
    EXPECT_FALSE(result.lineIndex.has_value());
    EXPECT_FALSE(result.bubble);
}

TEST_F(HitTestLogicTest, TheTouchNearestTheStepsStartIsTaken) {
    auto nearer = put(9, 6);
    put(7, 6);
    const auto result = search(straight({534, 900}, kPi / 2, 400));
    ASSERT_EQ(result.lineIndex, 1);
    EXPECT_EQ(result.bubble, nearer);
    ASSERT_TRUE(result.contact.has_value());
    EXPECT_NEAR(distance(*result.contact, centre(9, 6)), 60, 1e-2);
    EXPECT_NEAR(result.contact->x, 534, 1e-3);
    EXPECT_LT(result.contact->y, centre(9, 6).y);
}

TEST_F(HitTestLogicTest, FlyingBatsArePassedOver) {
    auto bat = put(9, 6, 118);
    bat->_fly = true;
    auto behind = put(7, 6);
    EXPECT_EQ(search(straight({534, 900}, kPi / 2, 400)).bubble, behind);
    bat->_fly = false;
    EXPECT_EQ(search(straight({534, 900}, kPi / 2, 400)).bubble, bat);
}

TEST_F(HitTestLogicTest, BeyondTheWallTheTouchNearestTheWallPointIsTaken) {
    // Up-right at 45° from (950, 1070), bent at the right wall line after 113 units, 190 units in all.
    const double aim = kPi / 4;
    const platform::Vec2 from{950, 1070};
    const double toWall = 80 / std::cos(aim);
    const platform::Vec2 wall = along(from, aim, toWall);
    const platform::Vec2 to = along(wall, kPi - aim, 190 - toWall);
    put(7, 10);
    auto nearWall = put(7, 11);
    ASSERT_LT(distance(centre(7, 10), from), distance(centre(7, 11), from))
        << "(7, 10) comes first from the start";
    const auto result = search({from, to, aim, kPi - aim});
    ASSERT_EQ(result.lineIndex, 2);
    EXPECT_EQ(result.bubble, nearWall);
    EXPECT_NEAR(distance(*result.contact, centre(7, 11)), 60, 1e-2);
}

TEST_F(HitTestLogicTest, GivenCandidatesAreSearchedAlone) {
    put(9, 6);
    auto other = put(7, 6);
    const std::vector<platform::RefPtr<Bubble>> candidates{other};
    EXPECT_EQ(
        logic.caculateHitPoint(straight({534, 900}, kPi / 2, 400), scene->_bulletView.get(), &candidates)
            .bubble,
        other);
}

TEST_F(HitTestLogicTest, TopRowColumnFromTheCrossing) {
    struct Case {
        float x;
        int col;
    };
    // Row 1's centres stand on screen y 1702.5; the divisor is 98, so x 970 gives 10 although the cell
    // under it is 11. A crossing outside the board still lands in row 1's first or last cell.
    for (const Case& c : {Case{500, 6}, Case{970, 10}, Case{60, 1}, Case{1080, 11}, Case{-5, 1}}) {
        const auto limit =
            logic.isHitLimitRow({{c.x, 1650}, {c.x, 1710}, kPi / 2, kPi / 2}, scene->_bulletView.get());
        EXPECT_TRUE(limit.reachedTop) << c.x;
        EXPECT_FALSE(limit.fellBelow);
        ASSERT_TRUE(limit.cell.has_value());
        EXPECT_EQ(*limit.cell, (MapPos{1, c.col})) << c.x;
        ASSERT_TRUE(limit.position.has_value());
        EXPECT_EQ(*limit.position, centre(1, c.col));
    }
    const auto short_ =
        logic.isHitLimitRow({{500, 1600}, {500, 1700}, kPi / 2, kPi / 2}, scene->_bulletView.get());
    EXPECT_FALSE(short_.reachedTop);
    EXPECT_FALSE(short_.fellBelow);
}

TEST_F(HitTestLogicTest, TopRowPastTheBoardEdgeUsesTheLineBeyondTheWall) {
    // Bent at the right wall just under row 1: the first line meets row 1's height past the board.
    const double aim = kPi / 4;
    const platform::Vec2 from{1000, 1600};
    const platform::Vec2 wall = along(from, aim, 30 / std::cos(aim));
    const platform::Vec2 to = along(wall, kPi - aim, 110);
    ASSERT_GT(to.y, 1702.5f);
    const auto limit = logic.isHitLimitRow({from, to, aim, kPi - aim}, scene->_bulletView.get());
    ASSERT_TRUE(limit.reachedTop);
    const double x = 1030 - (1702.5 - wall.y) / std::tan(aim);
    ASSERT_EQ(static_cast<int>(std::ceil(x / 98)), 10);
    EXPECT_EQ(limit.cell->col, 10);
}

TEST_F(HitTestLogicTest, BelowTheLauncherAndTheReleaseType) {
    const auto below =
        logic.isHitLimitRow({{534, 640}, {534, 600}, -kPi / 2, -kPi / 2}, scene->_bulletView.get());
    EXPECT_FALSE(below.reachedTop);
    EXPECT_TRUE(below.fellBelow);
    EXPECT_FALSE(below.position.has_value());

    makeScene(StageType::Release);
    logic.init(&board, scene.get());
    const auto top =
        logic.isHitLimitRow({{500, 1650}, {500, 1760}, kPi / 2, kPi / 2}, scene->_bulletView.get());
    EXPECT_FALSE(top.reachedTop) << "no top row in the release type";
}

TEST_F(HitTestLogicTest, LandingPositionIsTheFreeNeighboursCentre) {
    auto bubble = put(3, 4);
    const auto landing = logic.getBulletPos(*bubble, along(centre(3, 4), -50 * kPi / 180, 60));
    ASSERT_TRUE(landing.has_value());
    EXPECT_EQ(landing->cell, (MapPos{4, 4}));
    EXPECT_EQ(landing->position, centre(4, 4));
}

// A bullet fired past a bubble whose centre lies `miss` from the aim ray, tested in every frame of its
// flight as the scene does: the contact, when there is one, is found in the first frame whose step comes
// within 60, at 60 from the centre and on the step.
struct GrazeCase {
    const char* name;
    double miss;
    bool touched;
};

class HitTestGrazeTest : public HitTestLogicTest, public ::testing::WithParamInterface<GrazeCase> {};

TEST_P(HitTestGrazeTest, NoTunnellingAtBulletSpeed) {
    const GrazeCase& c = GetParam();
    auto target = put(7, 8);
    const platform::Vec2 launcher = BattleGeometry::launcherWorldPosition(*scene);
    const platform::Vec2 aimAt = centre(7, 8);
    const double toCentre = distance(aimAt, launcher);
    const double aim = std::atan2(aimAt.y - launcher.y, aimAt.x - launcher.x) - std::asin(c.miss / toCentre);

    auto bullet = BulletFactory::createByTypeAndColor(BubbleType::NormalBubble, 1);
    bullet->born(*scene, Ruler().getCurrentBulletBornPosition());
    bullet->_view->setPosition(Ruler().getCurrentBulletBornPosition());
    bullet->setRadian(aim);
    bullet->setSpeed(Ruler::getBulletSpeed());
    bullet->setAccelerate(Ruler::getBulletAccelerate());
    bullet->normalShoot(true);

    std::optional<hitTestLogic::HitResult> found;
    for (int frame = 0; frame < 40 && !found; ++frame) {
        bullet->step(kFrame);
        const auto result = search(hitTestLogic::StepArgs::of(*bullet));
        if (result.bubble) {
            found = result;
            EXPECT_EQ(result.bubble, target);
            EXPECT_NEAR(distance(*result.contact, aimAt), 60, 0.05);
            EXPECT_LE(
                distance(*result.contact, bullet->_lastPos) + distance(*result.contact, bullet->_currentPos),
                distance(bullet->_lastPos, bullet->_currentPos) + 0.05)
                << "the contact lies on this frame's step";
        }
    }
    EXPECT_EQ(found.has_value(), c.touched);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestGrazeTest,
                         ::testing::Values(GrazeCase{"HeadOn", 0, true}, GrazeCase{"Graze59", 59.5, true},
                                           GrazeCase{"Miss61", 61, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
