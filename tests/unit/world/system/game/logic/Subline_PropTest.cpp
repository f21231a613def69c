// The extended aiming line: its spacing by aim, its growth to 70 dots, where it ends (a bubble, the top
// row, the first wall for the fire ball, below the launcher on a release stage), its landing marker and
// the pictures of its dots.
#include "config/GameNumbers.h"
#include "world/system/game/logic/Subline_Prop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/scene/Sprite.h"
#include "tests/unit/world/system/game/logic/FlightFixture.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr float kFrame = 1.0f / 60;
constexpr int kBlackHole = 114;

class Subline_PropTest : public FlightFixture {
  protected:
    // The view is parented and moved to the bullet's birth point before startDraw(), because the
    // tests turn dot and marker positions into world space through that view. One updateDraw()
    // frame follows, since startDraw() alone is not relied on for the visible dots, the stop and
    // the marker.
    platform::RefPtr<Subline_Prop> line(double radian, int type = 1, double rlength = 160) {
        auto subline = Subline_Prop::create(&board, 3, rlength, type, scene.get());
        scene->_bulletView->addChild(subline->getView(), -1);
        subline->getView()->setPosition(Ruler().getCurrentBulletBornPosition());
        subline->startDraw(radian, platform::Vec2{700, 1000});
        subline->updateDraw(kFrame);
        return subline;
    }
    // Counts the unbroken run of visible dots from the front and stops at the first hidden one, so
    // a visible dot behind a gap would not be counted.
    static int visibleDots(const Subline_Prop& subline) {
        int n = 0;
        while (n < subline.dotCount() && subline._usingNodes[static_cast<std::size_t>(n)]->isVisible()) {
            ++n;
        }
        return n;
    }
    // The marker's position is in the line view's own space; centre() gives world points, so it is
    // converted before the two are compared.
    platform::Vec2 markerWorld(const Subline_Prop& subline) const {
        return subline.getView()->convertToWorldSpace(subline._attachPointView->getPosition());
    }
};

}  // namespace

TEST_F(Subline_PropTest, TheSpacingGoesFromPointSixSecondsStraightUpToPointNineFlat) {
    struct Case {
        double radian;
        double seconds;
        double units;
    };
    // The expected seconds fit 0.9 - 0.3 * sin(aim): at 45 degrees 0.9 - 0.212 = 0.688, and at a
    // speed of 140 that is 96.3 units. 10 and 170 degrees share a sine, so both sides must agree.
    const std::vector<Case> cases = {{kPi / 2, 0.6, 84},
                                     {45 * kDegree, 0.688, 96.3},
                                     {10 * kDegree, 0.848, 118.7},
                                     {170 * kDegree, 0.848, 118.7},
                                     {0, 0.9, 126}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Subline_Prop::getInterval(c.radian), c.seconds, 0.001) << c.radian;
        EXPECT_NEAR(Subline_Prop::getInterval(c.radian) * Subline::kDotSpeed, c.units, 0.1) << c.radian;
    }
    // The dots on the line stand that far apart.
    auto subline = line(45 * kDegree, 1, 100000);
    // The straight distance between neighbours equals the spacing only while no wall bounce lies
    // between them, so two early dots are compared.
    const platform::Vec2 a = subline->dotPosition(2);
    const platform::Vec2 b = subline->dotPosition(3);
    EXPECT_NEAR(distance(a, b), 96.3, 0.1);
}

TEST_F(Subline_PropTest, WithNothingInReachTheLineEndsAtRowOneAndMarksARowOneCell) {
    board._total_row = 9;
    put(9, 11);  // far to the right: out of a straight aim's way
    auto subline = line(kPi / 2);
    ASSERT_TRUE(subline->_hitdex);
    const int stop = *subline->_hitdex;
    const float rowOne = scene->boardLayer()->convertToWorldSpace({0, 0}).y;
    // The stop is the first dot at or above row one's height: that dot has reached it and the one
    // before has not. With a stop of 5, four dots would be visible.
    EXPECT_GE(subline->dotWorldPosition(stop).y, rowOne);
    EXPECT_LT(subline->dotWorldPosition(stop - 1).y, rowOne);
    EXPECT_EQ(visibleDots(*subline), stop - 1);
    ASSERT_TRUE(subline->attachShown());
    EXPECT_NEAR(markerWorld(*subline).y, centre(1, 6).y, 1);
}

TEST_F(Subline_PropTest, TheMarkerStandsOnTheLandingCellNextToTheBubbleMet) {
    board._total_row = 9;
    put(9, 6);
    auto subline = line(kPi / 2);
    ASSERT_TRUE(subline->attachShown());
    const platform::Vec2 marker = markerWorld(*subline);
    EXPECT_LT(marker.y, centre(9, 6).y) << "below the bubble it meets";
    // No column is named: a landing cell on either lower side passes, as long as it is below the
    // bubble and one cell's width away.
    EXPECT_NEAR(distance(marker, centre(9, 6)), Ruler::getHhorizontalDistance(), 1);
}

TEST_F(Subline_PropTest, WhenTheBubbleMetIsABlackHoleThereIsNoMarker) {
    board._total_row = 9;
    put(9, 6, kBlackHole);
    auto hole = line(kPi / 2);
    ASSERT_TRUE(hole->_hitdex) << "the line stops at the black hole";
    EXPECT_FALSE(hole->attachShown());
    // A missing marker is a finished answer here, told apart from a landing that has not been
    // worked out yet.
    EXPECT_TRUE(hole->_isAttachCaculated) << "the landing counts as known";
}

TEST_F(Subline_PropTest, AFireBallLineHasNoMarkerAndEndsAtItsFirstWall) {
    board._total_row = 9;
    put(9, 6);
    auto subline = line(60 * kDegree, 22, 0);
    EXPECT_FALSE(subline->attachShown());
    ASSERT_TRUE(subline->_hitdex);
    const int stop = *subline->_hitdex;
    // dotPosition() is relative to the line's origin, so 534 is added to bring x into the frame of
    // the right limit.
    EXPECT_LT(subline->dotPosition(stop - 1).x + 534, Ruler::getRightLimit()) << "before the wall";
}

TEST_F(Subline_PropTest, TheLineGrowsToSeventyDotsAtMostAndNeverShrinks) {
    // On a release stage a flat aim bounces between the walls up to the top limit and back down again.
    makeScene(StageType::Release);
    auto subline = line(10.5 * kDegree, 1, 100000);
    EXPECT_EQ(subline->dotCount(), Subline_Prop::kMaxDots);
    // The second aim needs fewer dots than the first. The count must stay at 70 while the visible
    // run gets shorter.
    subline->setRadian(kPi / 2, platform::Vec2{534, 1000});
    subline->updateDraw(kFrame);
    EXPECT_EQ(subline->dotCount(), Subline_Prop::kMaxDots) << "spare dots are hidden, not removed";
    EXPECT_LT(visibleDots(*subline), Subline_Prop::kMaxDots);
}

TEST_F(Subline_PropTest, OnAReleaseStageTheLineReboundsUnderTheTopAndEndsBelowTheLauncher) {
    makeScene(StageType::Release);
    auto subline = line(kPi / 2);
    ASSERT_TRUE(subline->_hitdex);
    const int stop = *subline->_hitdex;
    EXPECT_LT(subline->dotPosition(stop).y, 0.f) << "below the launcher's height";
    bool wentUp = false;
    for (int i = 1; i < stop; ++i) {
        // Dots of a straight aim stand 84 apart, so a band 100 deep under the top limit cannot be
        // stepped over by a line that reaches it.
        wentUp = wentUp || subline->dotPosition(i).y + 621 > Ruler::getTopLimit() - 100;
    }
    EXPECT_TRUE(wentUp) << "it reached the top and came back";
}

TEST_F(Subline_PropTest, EachColourShowsItsOwnDotInsideTheWhiteGlow) {
    // 1 to 5 are the board colours, 6 the rainbow ball's white.
    for (int colour = 1; colour <= 6; ++colour) {
        SCOPED_TRACE(colour);
        auto subline = Subline_Prop::create(&board, colour, 160, 1, scene.get());
        subline->startDraw(kPi / 2, platform::Vec2{700, 1000});
        ASSERT_GT(subline->dotCount(), 0);
        // A dot is two sprites: the glow, the same picture for each colour, and its single child,
        // whose picture number is the colour. Colour 4 gives Battle_spot_04.png.
        const auto& glow = subline->_usingNodes.front();
        EXPECT_EQ(glow->getTextureFile(), "Battle/Image/item_extraline_white.png");
        ASSERT_EQ(glow->getChildren().size(), 1u);
        const auto* dot = dynamic_cast<const platform::Sprite*>(glow->getChildren().front().get());
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->getTextureFile(), "Battle/Image/Battle_spot_0" + std::to_string(colour) + ".png");
    }
}
