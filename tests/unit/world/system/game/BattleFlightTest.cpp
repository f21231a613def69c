// The battle's hit test on shipped stages, headless: a touch found when the step started close to the
// bubble shows the bullet where the drawn balls touch; a fire ball's sweep ends the frame's scan of the
// bullets; and a flying bullet's step is taken back by the board's move of the frame (the endless board).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "config/GameNumbers.h"
#include "platform/base/Random.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"

namespace {

constexpr double kUp = std::numbers::pi / 2;

class BattleFlightTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(3);
    }
    // The bullet just fired.
    static platform::RefPtr<Bullet> fire(Battle& battle, double radian) {
        EXPECT_TRUE(battle.fire(radian));
        const auto running = battle.launcher()._runningBullet.snapshot();
        return running.empty() ? nullptr : running.begin()[running.size() - 1];
    }
    static platform::Vec2 drawnAt(const Bullet& bullet) {
        return bullet._view->getParent()->convertToWorldSpace(bullet._view->getPosition());
    }
    static double distance(platform::Vec2 a, platform::Vec2 b) {
        return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    }
    // A fire ball flying slowly up to the right from the launcher (it takes about 1.8 s to reach the right
    // wall), entered among the running bullets after those already there.
    static platform::RefPtr<FireBullet> slowFireBall(Battle& battle) {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(146);
        auto* fire = dynamic_cast<FireBullet*>(bullet.get());
        EXPECT_NE(fire, nullptr);
        bullet->born(battle.scene().atomDisplay(), battle.launcher()._currentPos);
        bullet->setRadian(0.4);
        bullet->setSpeed(300);
        bullet->setAccelerate(0);
        bullet->startTimer();
        bullet->_state = Bullet::State::running;
        battle.launcher()._runningBullet.add(bullet);
        return platform::RefPtr<FireBullet>(fire);
    }
};

// A slow shot's last step starts within 90 of the bubble it touches: in the frame between the touch and
// its send the bullet stands where the drawn balls (radius 45) touch, 90 from the bubble's centre, while
// its recorded touch point stays at the hit distance 60; the send puts it at the touch point.
TEST_F(BattleFlightTest, ATouchFromCloseByShowsTheBulletWhereTheDrawnBallsTouch) {
    std::unique_ptr<Battle> battle = open(1);
    ASSERT_TRUE(battle);
    waitToFire(*battle);
    const platform::RefPtr<Bullet> bullet = fire(*battle, kUp);
    ASSERT_TRUE(bullet);
    bullet->setSpeed(300);
    bullet->setAccelerate(0);
    int f = 0;
    for (; f < 600 && !bullet->_bubble; ++f) {
        frame(*battle);
    }
    ASSERT_TRUE(bullet->_bubble) << "no touch";
    const Bubble& touched = *bullet->_bubble.get();
    const platform::Vec2 centre =
        BattleGeometry::cellWorldPosition(battle->scene(), touched._row, touched._col);
    EXPECT_LT(distance(bullet->_lastPos, centre), 90) << "the step started close by";
    EXPECT_NEAR(distance(drawnAt(*bullet), centre), 90, 0.5) << "drawn where the pictures touch";
    const platform::Vec2 touch = battle->scene()._bulletView->convertToWorldSpace(bullet->_pos);
    EXPECT_NEAR(distance(touch, centre), 60, 0.5) << "the touch point itself";
    EXPECT_NEAR(distance(bullet->_currentPos, centre), 60, 0.5);
    // The send: the bullet is put at its touch point as its landing is worked out (then it leaves).
    const platform::Vec2 recorded = bullet->_pos;
    frame(*battle);
    EXPECT_NEAR(distance(bullet->_view->getPosition(), recorded), 0, 0.01);
    EXPECT_TRUE(battle->shotRecord().landing.has_value());
}

// A fire ball's sweep ends the frame's scan: a shot entered after it is not swept while the fire ball
// flies, so it records no touch where it would have; entered before it, it touches as usual. (The two are
// kept more than 60 apart, so they do not knock each other out.)
TEST_F(BattleFlightTest, AFireBallsSweepEndsTheFramesScanOfTheBullets) {
    for (const bool fireFirst : {true, false}) {
        SCOPED_TRACE(fireFirst ? "the fire ball first" : "the fire ball second");
        platform::Random::shared().setSeed(3);
        std::unique_ptr<Battle> battle = open(1);
        ASSERT_TRUE(battle);
        waitToFire(*battle);
        platform::RefPtr<FireBullet> fireBall;
        platform::RefPtr<Bullet> shot;
        if (fireFirst) {
            fireBall = slowFireBall(*battle);
            for (int f = 0; f < 15; ++f) {
                frame(*battle);
            }
            shot = fire(*battle, kUp);
        } else {
            shot = fire(*battle, kUp);
            for (int f = 0; f < 3; ++f) {
                frame(*battle);
            }
            fireBall = slowFireBall(*battle);
        }
        ASSERT_TRUE(shot);
        ASSERT_EQ(battle->launcher()._runningBullet.size(), 2u);
        // Straight up, the shot reaches the board well within 45 frames; the slow fire ball still flies.
        bool touched = false;
        for (int f = 0; f < 45 && !touched; ++f) {
            frame(*battle);
            touched = shot->_bubble || battle->shotRecord().landing.has_value();
            ASSERT_FALSE(fireBall->_isBombed) << "the fire ball flies all along, frame " << f;
            ASSERT_TRUE(fireBall->isMoving());
        }
        EXPECT_EQ(touched, !fireFirst);
    }
}

// The endless board moved down by 30 px before a frame: the flying bullet's step starts 30 px further back
// along its path, and the bullet keeps the move it was corrected by; a frame without a move corrects
// nothing. The other stage types report no move.
TEST_F(BattleFlightTest, AFlyingBulletIsCorrectedByTheEndlessBoardsMoveOfTheFrame) {
    SceneManager::loadBattleArmatures();
    const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(StageId::Endless);
    ASSERT_TRUE(row.has_value());
    std::string error;
    std::unique_ptr<Battle> battle = Battle::open(
        *row, {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
        error);
    ASSERT_TRUE(battle) << error;
    waitToFire(*battle);
    const platform::RefPtr<Bullet> bullet = fire(*battle, kUp);
    ASSERT_TRUE(bullet);
    frame(*battle);
    frame(*battle);
    ASSERT_TRUE(bullet->isMoving());
    EXPECT_EQ(bullet->_lastMapMoveY, 0) << "the board's own slow scroll is not reported";
    const float plainStep = bullet->_currentPos.y - bullet->_lastPos.y;
    ASSERT_GT(plainStep, 20);

    platform::Node& board = *battle->scene()._mapView;
    board.setPositionY(board.getPositionY() - 30);
    frame(*battle);
    ASSERT_TRUE(bullet->isMoving());
    EXPECT_NEAR(bullet->_lastMapMoveY, -30, 4) << "the move it was corrected by";
    EXPECT_NEAR(bullet->_currentPos.y - bullet->_lastPos.y, plainStep - bullet->_lastMapMoveY, 3)
        << "the step starts that much further back";
    frame(*battle);
    EXPECT_EQ(bullet->_lastMapMoveY, 0);

    // A classic board moved the same way corrects nothing.
    battle.reset();
    std::unique_ptr<Battle> classic = open(1);
    ASSERT_TRUE(classic);
    waitToFire(*classic);
    const platform::RefPtr<Bullet> shot = fire(*classic, kUp);
    frame(*classic);
    classic->scene()._mapView->setPositionY(classic->scene()._mapView->getPositionY() - 30);
    frame(*classic);
    EXPECT_EQ(shot->_lastMapMoveY, 0);
    EXPECT_EQ(classic->scene().getMapMoveY(), 0);
}

}  // namespace
