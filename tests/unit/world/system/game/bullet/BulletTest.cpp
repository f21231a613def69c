// Bullets: the kinds the factory makes, folding of the shot angle, the frame-by-frame flight from the
// launcher with its wall sounds and directions, standing still at speed 0 or at a pending contact, the
// prop spent at the shot, and the fall into the pots.
#include "config/GameNumbers.h"
#include "world/system/game/bullet/Bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "resList.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/bullet/LavaBullet.h"
#include "world/system/game/bullet/NormalBullet.h"
#include "world/system/game/bullet/RainbowBullet.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"

using platform::Value;

namespace {

constexpr double kPi = std::numbers::pi;
// Sixty steps make up one second of flight, so the expected speeds and distances below can be
// worked out from a count of frames.
constexpr float kFrame = 1.0f / 60;

// Swaps the globals that bullets read (bubble table, stock data, game instance, sound player) for
// test-owned ones, and records the events and sounds they cause so that tests can count them. Each
// test gets a new fixture, so the three recorders start empty.
class BulletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedBubble_ = g_mdata_Bubble;
        bubbles_ =
            std::make_unique<mdata::BubbleContainer>((boardSourceRoot() / "data/Bubble.json").string());
        // A fatal check ahead of the swap: with an empty table the global is left as it was and
        // SetUp stops here.
        ASSERT_GT(bubbles_->_data->size(), 0u);
        g_mdata_Bubble = bubbles_.get();
        initGameDataInfo();
        g.eventCenter = EventProtocol::create();
        // g is a member of the fixture, so the global pointer is valid only during the test;
        // TearDown clears it before g is destroyed.
        g_gi = &g;
        g.eventCenter->addEventListener(g_name_event_scene_drop_bubble,
                                        [this](const Value& e) { drops.push_back(e); });
        g.eventCenter->addEventListener(g_name_event_ui_refreshPropUi,
                                        [this](const Value& e) { refreshed.push_back(e.get("id").asInt()); });
        // The name arrives as a string_view, so it is copied into a std::string that outlives the
        // call. The replaced player is kept for TearDown to put back.
        savedPlayer_ = AudioUtil.setPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        // A fixed seed makes whatever is drawn from the shared generator repeat from run to run.
        platform::Random::shared().setSeed(5);
        layer_ = platform::Node::create();
    }
    void TearDown() override {
        AudioUtil.setPlayer(savedPlayer_);
        AudioUtil.clear();
        g_gi = nullptr;
        // The table is owned by bubbles_, which dies with the fixture, so the global has to go
        // back to the earlier table first.
        g_mdata_Bubble = savedBubble_;
    }

    // A bullet of the kind placed at the launcher in a layer at the origin, fired at the angle.
    platform::RefPtr<Bullet> fired(double radian, int type = BubbleType::NormalBubble, int color = 3) {
        auto bullet = BulletFactory::createByTypeAndColor(type, color);
        layer_->addChild(bullet->_view);
        // The view has its parent and position before the shot, because tests read _currentPos and
        // _realPos as soon as this helper returns and expect the launcher's point there.
        bullet->_view->setPosition(Ruler().getCurrentBulletBornPosition());
        bullet->setRadian(radian);
        bullet->setSpeed(Ruler::getBulletSpeed());
        bullet->setAccelerate(Ruler::getBulletAccelerate());
        // The flag marks the shot as guided, which leaves the prop stock alone; tests that only
        // look at the flight therefore don't change the counts.
        bullet->normalShoot(true);
        // The factory hands bullets out in the wait state, so the helper switches the state
        // itself.
        bullet->_state = Bullet::State::running;
        return bullet;
    }

    // Gives a reference into the global stock, so a test can set a count through it as well as
    // read one. An id without a record fails the test but still has to return something, hence the
    // first record; the list must not be empty.
    PropInfo& stockOf(int propType) {
        for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
            if (info.propType == propType) {
                return info;
            }
        }
        ADD_FAILURE() << "no stock record for " << propType;
        return GAME_DATA_INFO.propInfos_t.value.front();
    }

    game g;
    std::vector<Value> drops;
    std::vector<std::int64_t> refreshed;
    std::vector<std::string> sounds;
    platform::RefPtr<platform::Node> layer_;

  private:
    const mdata::BubbleContainer* savedBubble_ = nullptr;
    std::unique_ptr<mdata::BubbleContainer> bubbles_;
    AudioUtilModule::Player savedPlayer_;
};

TEST_F(BulletTest, FactoryMakesTheKindOfTheType) {
    struct Case {
        int id;
        int type;
        int color;
    };
    // Only the normal bullet carries a colour: id 103 is type 1 with colour 3, while the three
    // prop bullets have colour 0.
    for (const Case& c : {Case{103, 1, 3}, Case{145, 21, 0}, Case{146, 22, 0}, Case{148, 24, 0}}) {
        SCOPED_TRACE(c.id);
        const auto bullet = BulletFactory::createById(c.id);
        ASSERT_TRUE(bullet);
        EXPECT_EQ(bullet->_id, c.id);
        EXPECT_EQ(bullet->_type, c.type);
        EXPECT_EQ(bullet->_color, c.color);
        EXPECT_EQ(bullet->getName(), g_name_atom_bullet);
        EXPECT_EQ(bullet->_state, Bullet::State::wait);
        EXPECT_EQ(bullet->getSpeed(), 0);
        ASSERT_TRUE(bullet->_view);
        EXPECT_EQ(bullet->_physicsBody->getNode(), bullet->_view.get());
        // The body exists from the start but stays disabled and without gravity, since step
        // computes the flight; drop is what turns both on.
        EXPECT_FALSE(bullet->_physicsBody->isEnabled());
        EXPECT_FALSE(bullet->_physicsBody->isGravityEnabled());
        EXPECT_EQ(bullet->_physicsBody->getTag(), g_physics_tag_bullet);
        EXPECT_EQ(bullet->_physicsBody->getCategoryBitmask(),
                  static_cast<std::uint32_t>(g_bitmask_bullet.cat));
    }
    // The factory's temporary lives until the end of the full expression, so the raw pointer from
    // get() is still valid while the cast is compared.
    EXPECT_NE(dynamic_cast<NormalBullet*>(BulletFactory::createById(101).get()), nullptr);
    EXPECT_NE(dynamic_cast<RainbowBullet*>(BulletFactory::createById(145).get()), nullptr);
    EXPECT_NE(dynamic_cast<FireBullet*>(BulletFactory::createById(146).get()), nullptr);
    EXPECT_NE(dynamic_cast<LavaBullet*>(BulletFactory::createById(148).get()), nullptr);
}

TEST_F(BulletTest, FactoryStopsOnATypeWithoutABulletKind) {
    // The call ends the process, so it runs in a child process, and the text is matched against
    // what that child writes to stderr.
    EXPECT_DEATH(BulletFactory::createByTypeAndColor(8, 1), "no bullet kind for type 8");
}

TEST_F(BulletTest, SetRadianFoldsIntoZeroToPi) {
    auto bullet = BulletFactory::createById(101);
    struct Case {
        double in;
        double out;
    };
    // Angles outside the range are shifted by π: -0.5 becomes about 2.6416 and 3.5 becomes about
    // 0.3584. Both ends belong to the range, so 0 and π stay as they are and neither is folded
    // onto the other.
    for (const Case& c :
         {Case{-0.5, kPi - 0.5}, Case{3.5, 3.5 - kPi}, Case{0, 0}, Case{kPi, kPi}, Case{1, 1}}) {
        bullet->setRadian(c.in);
        EXPECT_DOUBLE_EQ(bullet->getRadian(), c.out) << c.in;
    }
}

TEST_F(BulletTest, AtRestAStepOnlyEndsTheMove) {
    auto bullet = BulletFactory::createById(101);
    // The three points differ on purpose, so the checks can tell which one step copies: _lastPos
    // takes the value of _currentPos, while the view stays at (5, 5) and isn't drawn at (10, 20).
    bullet->_currentPos = {10, 20};
    bullet->_lastPos = {0, 0};
    bullet->_view->setPosition(5, 5);
    bullet->step(kFrame);
    EXPECT_EQ(bullet->_lastPos, bullet->_currentPos);
    EXPECT_FALSE(bullet->isMoving());
    EXPECT_EQ(bullet->_view->getPosition(), platform::Vec2(5, 5));
}

TEST_F(BulletTest, FirstFrameComputesAheadAndDrawsAtTheLauncher) {
    auto bullet = fired(kPi / 4);
    bullet->step(kFrame);
    // This value and the 2620 expected after half a second give a launch speed of 2600 that grows
    // by 40 a second: 2600 + 40/60 = 2600.6667.
    EXPECT_NEAR(bullet->getSpeed(), 2600.6667, 1e-3);
    const platform::Vec2 born = Ruler().getCurrentBulletBornPosition();
    // One frame of path at the speed already raised: 2600.6667 / 60 = 43.344.
    EXPECT_NEAR((bullet->_realPos - born).length(), 43.344, 1e-2);
    EXPECT_NEAR(std::atan2(bullet->_realPos.y - born.y, bullet->_realPos.x - born.x), kPi / 4, 1e-5);
    EXPECT_EQ(bullet->_view->getPosition(), born);
    EXPECT_TRUE(bullet->isMoving());
    bullet->step(kFrame);
    EXPECT_NEAR((bullet->_view->getPosition() - born).length(), 43.344, 1e-2) << "drawn one frame behind";
}

TEST_F(BulletTest, DistanceIsTheCurrentSpeedTimesTheWholeTime) {
    auto bullet = fired(kPi / 2);
    for (int i = 0; i < 30; ++i) {
        bullet->step(kFrame);
    }
    EXPECT_NEAR(bullet->getSpeed(), 2620, 1e-2);
    // 2620 × 0.5 s = 1310. Adding up each frame's own speed × time would give about 1305.2, so the
    // tolerance of 0.1 tells the two ways apart. The shot is vertical, so the whole path shows in
    // y.
    EXPECT_NEAR(bullet->_realPos.y - Ruler().getCurrentBulletBornPosition().y, 1310, 0.1);
}

TEST_F(BulletTest, RightWallReboundPlaysOneSoundAndMirrorsTheDirection) {
    auto bullet = fired(kPi / 3);
    // (1030 − 534) / cos(π/3) = 992 units of path: reached at about 0.3793 s.
    int frame = 0;
    // The frame limit ends the loop if no rebound comes; the frame count checked after it would
    // then fail.
    while (bullet->_reverseTimes == 0 && frame < 60) {
        bullet->step(kFrame);
        ++frame;
        if (bullet->_reverseTimes == 0) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_DOUBLE_EQ(bullet->_currentRadian, kPi / 3);
        }
    }
    EXPECT_EQ(frame, 23) << "0.3793 s at 1/60 s a frame";
    ASSERT_EQ(sounds.size(), 1u);
    // Any of the three hit sounds will do; the test depends on one being played, not on which.
    EXPECT_TRUE(sounds[0] == g_name_music_affair_ball_hitwall_1 ||
                sounds[0] == g_name_music_affair_ball_hitwall_2 ||
                sounds[0] == g_name_music_affair_ball_hitwall_3);
    // A side wall turns the angle a into π - a, here π/3 into 2π/3, and _lastRadian keeps the
    // direction from before the hit.
    EXPECT_DOUBLE_EQ(bullet->_currentRadian, 2 * kPi / 3);
    EXPECT_DOUBLE_EQ(bullet->_lastRadian, kPi / 3);
    // After 23 frames the path is about 1002.5, which without a wall would put x near 1035.3;
    // mirrored at 1030 that is about 1024.7.
    EXPECT_LE(bullet->_realPos.x, 1030.0f);
    bullet->step(kFrame);
    EXPECT_EQ(sounds.size(), 1u) << "no sound while the counts stay";
}

TEST_F(BulletTest, EveryAimStaysBetweenTheWallLines) {
    for (double degrees : {10.5, 30.0, 60.0, 89.0, 91.0, 120.0, 150.0, 169.5}) {
        SCOPED_TRACE(degrees);
        auto bullet = fired(degrees * kPi / 180);
        int walls = 0;
        for (int frame = 0; frame < 90; ++frame) {
            bullet->step(kFrame);
            // The small slack allows for float rounding when a position is folded back at a wall
            // line.
            EXPECT_GE(bullet->_realPos.x, 50 - 1e-3);
            EXPECT_LE(bullet->_realPos.x, 1030 + 1e-3);
            EXPECT_GE(bullet->_reverseTimes, walls);
            walls = bullet->_reverseTimes;
            // Since sin(π - a) = sin(a), side rebounds leave the upward part unchanged: 30° and
            // 150° both give 0.5. getRadian still returns the launch angle, while _currentRadian
            // follows the rebounds.
            EXPECT_NEAR(std::sin(bullet->_currentRadian), std::sin(bullet->getRadian()), 1e-12)
                << "still upward";
        }
        // One sound per rebound holds because a frame covers about 45 units and the walls are 980
        // apart, so two hits can't fall into the same frame.
        EXPECT_EQ(sounds.size(), static_cast<std::size_t>(walls));
        // The recorder is shared by all the angles of this test, so it is emptied before the next
        // shot is counted.
        sounds.clear();
    }
}

TEST_F(BulletTest, StraightUpNeverMeetsAWallAndTurnsDownUnderTheTopLine) {
    auto bullet = fired(kPi / 2);
    bullet->setHasTopLimit(true);
    // The helper has already shot the bullet without the top limit, so it is shot again now that
    // the limit is set.
    bullet->normalShoot(true);
    const float x = bullet->_realPos.x;
    int frames = 0;
    while (bullet->_reverseTimesY == 0 && frames < 120) {
        bullet->step(kFrame);
        ++frames;
        EXPECT_FLOAT_EQ(bullet->_realPos.x, x);
        EXPECT_EQ(bullet->_reverseTimes, 0);
    }
    EXPECT_EQ(bullet->_reverseTimesY, 1);
    EXPECT_EQ(sounds.size(), 1u);
    // The top line flips the sign of the angle instead of taking it from π, so _currentRadian can
    // leave the 0 to π range that setRadian keeps. These hits are counted in _reverseTimesY, apart
    // from the side walls.
    EXPECT_DOUBLE_EQ(bullet->_currentRadian, -kPi / 2);
    EXPECT_LE(bullet->_realPos.y, 1750.0f);
}

TEST_F(BulletTest, PendingContactHoldsTheBulletAtItsPoint) {
    auto bullet = fired(kPi / 3);
    bullet->step(kFrame);
    // This local holds the only lasting reference: _bubble doesn't keep the bubble alive, which is
    // why the reset below is enough to release the bullet.
    auto bubble = Bubble::create(1, 2);
    bullet->_bubble = bubble;
    const platform::Vec2 held = bullet->_currentPos;
    bullet->step(kFrame);
    EXPECT_EQ(bullet->_currentPos, held);
    EXPECT_TRUE(bullet->isMoving()) << "keeps its last move until the launcher removes it";
    bubble.reset();
    bullet->step(kFrame);
    EXPECT_NE(bullet->_currentPos, held) << "a contact whose bubble is gone no longer holds it";
}

TEST_F(BulletTest, ScreenPositionsGoThroughTheLayer) {
    // The offset separates the two coordinate systems: _realPos is in the layer, and _currentPos
    // is the same point on the screen, here shifted by (100, 200).
    layer_->setPosition(100, 200);
    auto bullet = fired(kPi / 2);
    EXPECT_EQ(bullet->_currentPos, Ruler().getCurrentBulletBornPosition() + platform::Vec2(100, 200));
    bullet->step(kFrame);
    EXPECT_EQ(bullet->_currentPos, bullet->_realPos + platform::Vec2(100, 200));
}

TEST_F(BulletTest, ChangeColorRecoloursOnlyANormalBullet) {
    auto normal = BulletFactory::createById(101);
    // The cast is unchecked and relies on id 101 being a NormalBullet, which the factory test
    // confirms.
    const auto* ball = static_cast<NormalBullet*>(normal.get());
    const auto pictureOf = [](int id) { return g_mdata_Bubble->getById(id)->getPicpath() + ".png"; };
    ASSERT_TRUE(ball->_image);
    EXPECT_EQ(ball->_image->getParent(), normal->_view.get());
    EXPECT_TRUE(ball->_image->isVisible());
    EXPECT_EQ(ball->_image->getTextureFile(), pictureOf(101)) << "the ball's picture, as on the board";
    normal->changeColor(3);
    EXPECT_EQ(normal->_color, 3);
    // The id follows the colour, 101 to 103, and the picture is looked up by that new id.
    EXPECT_EQ(normal->_id, 103);
    EXPECT_EQ(ball->_image->getTextureFile(), pictureOf(103)) << "the picture follows the colour";
    EXPECT_TRUE(ball->_defaultAni);
    EXPECT_STREQ(NormalBullet::idleMovement(3), "Ball_Idle_Blue_Animation");
    EXPECT_STREQ(NormalBullet::idleMovement(0), "");
    for (int id : {145, 146, 148}) {
        auto prop = BulletFactory::createById(id);
        // On prop bullets the call changes nothing: both colour and id stay as the factory set
        // them.
        prop->changeColor(3);
        EXPECT_EQ(prop->_color, 0);
        EXPECT_EQ(prop->_id, id);
    }
}

TEST_F(BulletTest, PropBulletsSpendTheirPropUnlessGuided) {
    struct Case {
        int id;
        bool guided;
        int spent;
    };
    // At the shot, ids 145 and 146 each take one from the stock, 5 to 4, but a guided shot takes
    // none. Id 148 takes nothing here even when unguided.
    for (const Case& c : {Case{145, true, 0}, Case{145, false, 1}, Case{146, false, 1}, Case{148, false, 0},
                          Case{101, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.id) + (c.guided ? " guided" : ""));
        // The stock is global and the case before may have lowered it, so each case starts again
        // from 5.
        initGameDataInfo();
        for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
            info.propSum = 5;
        }
        const auto bullet = BulletFactory::createById(c.id);
        bullet->normalShoot(c.guided);
        // Normal bullets have no stock record, and stockOf would report a failure for 101.
        if (c.id != 101) {
            EXPECT_EQ(stockOf(c.id).propSum, 5 - c.spent);
        }
    }
}

TEST_F(BulletTest, DropTurnsTheBulletIntoAFallingBall) {
    auto bullet = fired(kPi / 3);
    bullet->step(kFrame);
    bullet->drop({-400, 0});
    EXPECT_EQ(bullet->getSpeed(), 0);
    const auto& body = *bullet->_physicsBody;
    EXPECT_TRUE(body.isEnabled());
    EXPECT_TRUE(body.isGravityEnabled());
    // The body changes from the bullet tag and masks to those of a dropped bubble, so from here on
    // physics treats it as a falling ball.
    EXPECT_EQ(body.getTag(), g_physics_tag_drop_bubble);
    EXPECT_EQ(body.getCategoryBitmask(), static_cast<std::uint32_t>(g_bitmask_drop_bubble.cat));
    EXPECT_EQ(body.getCollisionBitmask(), static_cast<std::uint32_t>(g_bitmask_drop_bubble.col));
    EXPECT_FLOAT_EQ(body.getShapes().front()->getRestitution(), 0.9f);
    EXPECT_FLOAT_EQ(body.getShapes().front()->getFriction(), 0.05f);
    EXPECT_EQ(body.getVelocity(), platform::Vec2(-400, 0));
    ASSERT_EQ(drops.size(), 1u);
    // The event carries the bullet itself under the key "bubble" and leaves "isBubble" unset.
    EXPECT_EQ(drops[0].get("bubble").asHandle().get(), bullet.get());
    EXPECT_TRUE(drops[0].get("isBubble").isNil());
    const platform::Vec2 at = bullet->_currentPos;
    // With the speed at 0 a further step moves nothing, which leaves the falling ball to the
    // physics body.
    bullet->step(kFrame);
    EXPECT_EQ(bullet->_currentPos, at);
}

TEST_F(BulletTest, ADroppedBulletFallsInTheScenesPhysicsWorld) {
    // Declared before root so that it is destroyed after it; the bound node never outlives its
    // world.
    platform::PhysicsWorld world;
    auto root = platform::Node::create();
    world.bindNode(root.get());
    root->addChild(layer_);
    auto bullet = fired(kPi / 3);
    EXPECT_EQ(bullet->_physicsBody->getWorld(), nullptr) << "a flying bullet is computed, not simulated";
    bullet->drop({400, 0});
    // The body joins the world only once drop enables it; until then it has none, although its
    // view already hangs below the bound root.
    EXPECT_EQ(bullet->_physicsBody->getWorld(), &world);
    const float x = bullet->_view->getPositionX();
    for (int i = 0; i < 10; ++i) {
        world.step(kFrame);
    }
    EXPECT_GT(bullet->_view->getPositionX(), x);
    // layer_ belongs to the fixture and outlives the local world, so it is taken out of the tree
    // while the world still exists.
    root->removeAllChildren();
}

TEST_F(BulletTest, UpdataServerPropRefreshesTheBulletsSlot) {
    stockOf(146).propSum = 4;
    stockOf(146).localGivNum = 2;
    BulletFactory::createById(146)->updataServerProp();
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0], 146);
    // The recorder keeps the first event, so a size that stays at 1 shows that this call sent
    // none.
    BulletFactory::createById(101)->updataServerProp();
    EXPECT_EQ(refreshed.size(), 1u) << "no stock record for a normal bullet";
}

}  // namespace
