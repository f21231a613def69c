// The aiming line: the legality rule with its bounds, folding a drag below the launcher, the 30 dots
// along the rebounding path and where they stop (the cut past the first wall, the contact height of the
// lowest row met, the swept test of the moving-board types), recomputation after the board changed, the
// dots' emission and the look-up events on the frame clock.
#include "config/GameNumbers.h"
#include "world/system/game/logic/Subline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "config/constName.h"
#include "tests/unit/world/system/game/logic/FlightFixture.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kFrame = 1.0f / 60;
constexpr double kDegree = kPi / 180;

// initRadian is the raw angle at which the drag began and touchRadian the raw one now; neither is
// folded. An empty touch leaves out the position limits, so the angle rule can be tested alone.
struct LegalCase {
    const char* name;
    double initRadian;
    double touchRadian;
    std::optional<platform::Vec2> touch;
    bool legal;
};

class SublineLegalTest : public ::testing::TestWithParam<LegalCase> {};

TEST_P(SublineLegalTest, Legality) {
    const LegalCase& c = GetParam();
    // The rule needs both forms of the current angle: the raw one tells whether the finger is
    // below the launcher, the folded one is compared with the 10 and 170 degree bounds.
    EXPECT_EQ(
        Subline::isLegalAim(c.initRadian, c.touchRadian, Subline::caculateRadian(c.touchRadian), c.touch),
        c.legal);
}

// The bounds themselves are refused: exactly 10 or 170 degrees, x 20 or 1060, y 204 or 1750. A
// drag begun below may stay below, since -3π/4 folds to a usable π/4; one begun above and moved
// below is refused. A start angle of exactly 0 is refused although the current aim of 45 degrees
// is in range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SublineLegalTest,
    ::testing::Values(
        LegalCase{"Upward", kPi / 4, kPi / 3, platform::Vec2{700, 900}, true},
        LegalCase{"TenDegrees", 10 * kDegree, 10 * kDegree, std::nullopt, false},
        LegalCase{"JustAboveTenDegrees", 10.001 * kDegree, 10.001 * kDegree, std::nullopt, true},
        LegalCase{"HundredSeventyDegrees", 170 * kDegree, 170 * kDegree, std::nullopt, false},
        LegalCase{"JustBelowHundredSeventy", 169.999 * kDegree, 169.999 * kDegree, std::nullopt, true},
        LegalCase{"StraightUp", kPi / 2, kPi / 2, std::nullopt, true},
        LegalCase{"StartedAboveNowBelow", kPi / 2, -kPi / 2, std::nullopt, false},
        LegalCase{"StartedBelowStaysBelow", -kPi / 2, -3 * kPi / 4, platform::Vec2{234, 321}, true},
        LegalCase{"RawAngleZero", 0, kPi / 4, std::nullopt, false},
        LegalCase{"TouchAt204", kPi / 2, kPi / 2, platform::Vec2{534, 204}, false},
        LegalCase{"TouchJustAbove204", kPi / 2, kPi / 2, platform::Vec2{534, 204.5f}, true},
        LegalCase{"TouchAtLeftLimit", kPi / 2, kPi / 2, platform::Vec2{20, 900}, false},
        LegalCase{"TouchAtRightLimit", kPi / 2, kPi / 2, platform::Vec2{1060, 900}, false},
        LegalCase{"TouchAtTopLimit", kPi / 2, kPi / 2, platform::Vec2{534, 1750}, false},
        LegalCase{"TouchInside", kPi / 2, kPi / 2, platform::Vec2{21, 1749}, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(SublineRadianTest, DragsFoldIntoTheUpperHalf) {
    const platform::Vec2 launcher{534, 621};
    // atan2 yields angles between -π and π, negative below the launcher. The touch at (234, 321)
    // is 300 left and 300 down, hence -3π/4.
    auto rawTo = [&](platform::Vec2 touch) {
        return std::atan2(static_cast<double>(touch.y) - launcher.y,
                          static_cast<double>(touch.x) - launcher.x);
    };
    EXPECT_NEAR(Subline::caculateRadian(rawTo({834, 921})), kPi / 4, 1e-9);
    EXPECT_NEAR(rawTo({234, 321}), -3 * kPi / 4, 1e-9);
    // Pulling down and back aims the opposite way, like a slingshot: adding π turns -3π/4 into
    // π/4.
    EXPECT_NEAR(Subline::caculateRadian(rawTo({234, 321})), kPi / 4, 1e-9);
    // Angles above π cannot come from atan2, so one is passed in directly; π is taken off instead
    // of added.
    EXPECT_DOUBLE_EQ(Subline::caculateRadian(4), 4 - kPi);
}

class SublineTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        // The listeners count the events instead of noting that one came, because the tests must
        // tell one look-up from a repeated one.
        g.eventCenter->addEventListener(g_name_event_ui_character_look_up,
                                        [this](const platform::Value&) { ++lookUps; });
        g.eventCenter->addEventListener(g_name_event_ui_character_finish_look_up,
                                        [this](const platform::Value&) { ++finished; });
    }
    // A line as the scene makes it: its view in the bullet layer at the launcher.
    platform::RefPtr<Subline> line(double radian, double rlength = 160,
                                   std::optional<platform::Vec2> touch = platform::Vec2{700, 1000}) {
        auto subline = Subline::create(&board, 3, rlength, scene.get());
        scene->_bulletView->addChild(subline->getView(), -1);
        // The view has to stand at the launcher before drawing starts: the dots hold offsets from
        // it, and the world positions the tests compare depend on this place.
        subline->getView()->setPosition(Ruler().getCurrentBulletBornPosition());
        subline->startDraw(radian, touch);
        return subline;
    }
    // The index of the first hidden dot (31 when all 30 show).
    static int firstHidden(const Subline& subline) {
        // Dots are numbered from 1 while the vector starts at 0. A result of 31 is therefore no
        // valid dot number, and callers check for it before asking for a position.
        for (int i = 1; i <= static_cast<int>(subline._usingNodes.size()); ++i) {
            if (!subline._usingNodes[static_cast<std::size_t>(i - 1)]->isVisible()) {
                return i;
            }
        }
        return static_cast<int>(subline._usingNodes.size()) + 1;
    }
    int lookUps = 0;
    int finished = 0;
};

TEST_F(SublineTest, DotsFollowTheFlightPath) {
    // The huge cut distance keeps the stop past the first wall out of play, so all 30 dots stay to
    // be compared over several rebounds.
    auto subline = line(kPi / 4, 100000);
    subline->updateDraw(kFrame);
    ASSERT_EQ(subline->_usingNodes.size(), 30u);
    SublineLogic flight;
    flight.init(20, 1060, -1, 534, 621, 30);
    for (int i = 1; i <= 30; ++i) {
        // Dots are spaced in time, 0.6 seconds apart, and at speed 140 that is 84 units of path.
        // The one frame already run shifts them all by the same kFrame.
        const double t = kFrame + (i - 1) * 0.6;
        EXPECT_NEAR(subline->_usingTimer[static_cast<std::size_t>(i - 1)], t, 1e-6);
        const auto at = flight.imitate(140, t, kPi / 4);
        EXPECT_NEAR(subline->dotPosition(i).x, at.x, 1e-3) << i;
        EXPECT_NEAR(subline->dotPosition(i).y, at.y, 1e-3) << i;
    }
    EXPECT_EQ(firstHidden(*subline), 31);
    EXPECT_NEAR(subline->dotWorldPosition(2).x,
                534 + 84 * std::cos(kPi / 4) + 140 * kFrame * std::cos(kPi / 4), 1e-2);
}

TEST_F(SublineTest, CutPastTheFirstWall) {
    struct Case {
        const char* name;
        double rlength;
        int stopsAt;
    };
    // π/4 meets the right wall line after 496 / cos(π/4) = 701.4 units; dots lie 84 apart.
    for (const Case& c :
         {Case{"fire ball stops at the wall", 0, 10}, Case{"others run 160 past it", 160, 12}}) {
        SCOPED_TRACE(c.name);
        auto subline = line(kPi / 4, c.rlength);
        subline->updateDraw(kFrame);
        EXPECT_EQ(subline->_hitdex, c.stopsAt);
        EXPECT_EQ(firstHidden(*subline), c.stopsAt);
        for (int i = 1; i < c.stopsAt; ++i) {
            EXPECT_TRUE(subline->_usingNodes[static_cast<std::size_t>(i - 1)]->isVisible()) << i;
        }
        subline->stopDraw();
    }
}

TEST_F(SublineTest, SteepAimWithNothingInReachShowsEveryDot) {
    // At 88 degrees the wall is about 14200 units away along the path, while the last dot is near
    // 2440. The default cut is in force here but out of reach.
    auto subline = line(88 * kDegree);
    subline->updateDraw(kFrame);
    EXPECT_FALSE(subline->_hitdex.has_value());
    EXPECT_EQ(firstHidden(*subline), 31);
}

TEST_F(SublineTest, StopsAtTheContactHeightOfTheLowestRowMet) {
    for (int type : {StageType::Classic, StageType::Endless, StageType::Release}) {
        SCOPED_TRACE(type);
        board.clear();
        makeScene(type);
        // Straight up from x 534 past a bubble centred 6 to the right: contact at y = centre − √(60² − 6²).
        const int row = type == StageType::Release ? 13 : 9;
        const int col = type == StageType::Release ? 9 : 6;
        put(row, col);
        const platform::Vec2 bubble = centre(row, col);
        ASSERT_NEAR(bubble.x, 540, 1e-3);
        auto subline = line(kPi / 2);
        subline->updateDraw(kFrame);
        // The contact is √(3600 − 36) = 59.7 below the centre of the bubble.
        const double contactY = bubble.y - std::sqrt(60.0 * 60 - 36);
        const int stop = firstHidden(*subline);
        // This must hold before the position of the stopping dot is read, as 31 would mean that
        // nothing was hidden.
        ASSERT_LE(stop, 30);
        // The dots are 84 apart, so none needs to sit exactly on the contact height. The test
        // brackets it instead: the first hidden dot is above, the last shown one at or below.
        EXPECT_GT(subline->dotWorldPosition(stop).y, contactY);
        EXPECT_LE(subline->dotWorldPosition(stop - 1).y, contactY);
        subline->stopDraw();
    }
}

TEST_F(SublineTest, FlyingBatsDoNotStopTheLine) {
    auto bat = put(9, 6, 118);
    // The same cell stops the line in the neighbouring tests when its bubble does not fly, so the
    // flag alone makes the difference here.
    bat->_fly = true;
    auto subline = line(kPi / 2);
    subline->updateDraw(kFrame);
    EXPECT_EQ(firstHidden(*subline), 31);
}

TEST_F(SublineTest, AStartAboveTheLauncherThenBelowHidesTheLine) {
    auto subline = line(kPi / 3);
    subline->updateDraw(kFrame);
    EXPECT_TRUE(subline->getView()->isVisible());
    // Folded, the aim would be 120 degrees and the touch is inside the limits. The refusal comes
    // solely from the drag having started above the launcher and now being below it.
    subline->setRadian(-kPi / 3, platform::Vec2{300, 400});
    subline->updateDraw(kFrame);
    EXPECT_FALSE(subline->checkLegal());
    EXPECT_FALSE(subline->getView()->isVisible());
    EXPECT_TRUE(subline->_isNotLegal);
    subline->setRadian(kPi / 3, platform::Vec2{700, 900});
    // Changing the aim drops the stored verdict at once, but the view is shown again by the next
    // updateDraw, which judges the new aim.
    EXPECT_FALSE(subline->_isNotLegal) << "a changed aim clears the result";
    subline->updateDraw(kFrame);
    EXPECT_TRUE(subline->getView()->isVisible());
}

TEST_F(SublineTest, RecomputedAfterTheBoardChanged) {
    auto bubble = put(9, 6);
    auto subline = line(kPi / 2);
    subline->updateDraw(kFrame);
    ASSERT_TRUE(subline->_hitdex.has_value());
    const int stop = *subline->_hitdex;
    board.setDataAt(9, 6, nullptr);
    // The stopping dot is stored in the line between frames. Dropping it after the board has
    // changed makes the next frame search again.
    subline->cleanResult();
    subline->updateDraw(kFrame);
    EXPECT_FALSE(subline->_hitdex.has_value());
    EXPECT_EQ(firstHidden(*subline), 31);
    // Confirms that the first search found a real dot, so the empty result afterwards is a change
    // and not a line that never stopped.
    EXPECT_LT(stop, 31);
}

TEST_F(SublineTest, ResultsAreNotKeptWhileTheBoardViewMoves) {
    put(9, 6);
    auto subline = line(kPi / 2);
    // While this flag is set the stop is worked out for the frame but not stored in _hitdex,
    // because the board may lie elsewhere in the next one. Clearing the flag lets the following
    // frame keep its result.
    subline->setResult("isMove", 1);
    subline->updateDraw(kFrame);
    EXPECT_FALSE(subline->_hitdex.has_value());
    EXPECT_LE(firstHidden(*subline), 30) << "still stopped on screen";
    subline->setResult("isMove", 0);
    subline->updateDraw(kFrame);
    EXPECT_TRUE(subline->_hitdex.has_value());
}

TEST_F(SublineTest, ANewDotLeavesEveryPointSixSeconds) {
    auto subline = line(kPi / 2);
    const platform::Sprite* last = subline->_usingNodes.back().get();
    // After 36 frames of a sixtieth the front timer reaches 0.6. The last sprite is then reused as
    // the first dot with its timer starting over near 0, so the number of dots stays at 30 and the
    // spacing at 0.6 throughout.
    for (int frame = 0; frame < 36; ++frame) {
        subline->updateDraw(kFrame);
        ASSERT_EQ(subline->_usingNodes.size(), 30u);
        EXPECT_LT(subline->_usingTimer.front(), 0.6);
        for (std::size_t i = 1; i < subline->_usingTimer.size(); ++i) {
            EXPECT_NEAR(subline->_usingTimer[i] - subline->_usingTimer[i - 1], 0.6, 1e-9);
        }
    }
    EXPECT_EQ(subline->_usingNodes.front().get(), last) << "the last dot moved to the front";
    // The new front dot is closer than one spacing of 84 units, which shows that it restarted at
    // the launcher.
    EXPECT_LT(subline->dotPosition(1).y, 84);
}

TEST_F(SublineTest, ALongFrameEmitsOneDotAndTheTrailCatchesUpAfter) {
    auto subline = line(kPi / 2);
    const platform::Sprite* last = subline->_usingNodes.back().get();
    const platform::Sprite* beforeLast = subline->_usingNodes[28].get();
    // The front timer reaches 1.3, which would be enough for two dots. One is emitted, with the
    // excess of 1.3 − 0.6 = 0.7 as its age.
    subline->updateDraw(1.3f);
    EXPECT_EQ(subline->_usingNodes.front().get(), last) << "only one dot moved to the front";
    EXPECT_NEAR(subline->_usingTimer.front(), 0.7, 1e-6);
    subline->updateDraw(kFrame);
    // At 0.7 plus a frame the timer is still past 0.6, so the backlog is worked off one dot per
    // frame. The age left is 0.1 plus that frame, and no time is lost.
    EXPECT_EQ(subline->_usingNodes.front().get(), beforeLast) << "the next frame emits the next one";
    EXPECT_NEAR(subline->_usingTimer.front(), 0.1 + kFrame, 1e-6);
    for (std::size_t i = 1; i < subline->_usingTimer.size(); ++i) {
        EXPECT_NEAR(subline->_usingTimer[i] - subline->_usingTimer[i - 1], 0.6, 1e-9);
    }
}

TEST_F(SublineTest, LookUpOnceAfterThreeTenthsOfASecond) {
    auto subline = line(kPi / 2);
    int frames = 0;
    double age = 0;
    // Stops one frame short of the limit: 17 frames make 0.283 seconds and the 18th reaches 0.3.
    while (age + kFrame < 0.3) {
        subline->updateDraw(kFrame);
        age += kFrame;
        ++frames;
    }
    EXPECT_EQ(lookUps, 0) << "after " << frames << " frames";
    subline->updateDraw(kFrame);
    EXPECT_EQ(lookUps, 1);
    for (int i = 0; i < 60; ++i) {
        subline->updateDraw(kFrame);
    }
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(finished, 0);
    // Stopping ends the look-up with one finish event and gives up the dots.
    subline->stopDraw();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(subline->_usingNodes.empty());

    auto quick = line(kPi / 2);
    quick->updateDraw(kFrame);
    // Stopped after a single frame, long before 0.3 seconds. Finish events thus pair with look-ups
    // that were really sent, and a listener does not get an end without a beginning.
    quick->stopDraw();
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(finished, 1) << "no finish without a look-up";
}

TEST_F(SublineTest, LookUpIsSentAlsoWhileTheAimIsNotLegal) {
    auto subline = line(5 * kDegree);
    // 30 frames are half a second, past the 0.3 limit. An aim of 5 degrees is refused and hides
    // the view, yet the look-up clock runs on, so it must not depend on the dots being drawn.
    for (int i = 0; i < 30; ++i) {
        subline->updateDraw(kFrame);
    }
    EXPECT_FALSE(subline->getView()->isVisible());
    EXPECT_EQ(lookUps, 1);
}

}  // namespace
