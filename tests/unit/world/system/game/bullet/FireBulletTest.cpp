// The fire ball: its explosion points, what its path burns or drops, what stops it, the turn driver's
// close and the launcher's removal once each, and the prop it spends.
#include "world/system/game/bullet/FireBullet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/unit/world/system/game/trigger/SpecialShotFixture.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/utils/GAME_DATA_INFO.h"

using ::testing::ElementsAre;

namespace {

// Each test builds a small board with start(), puts one ball in the scene with flying(), and hands
// eliminateBubble() a path written by hand instead of letting the ball fly. The outcome is read in
// three places: the board cells through at(), the ball's own bomb fields, and the lists seen and
// drops. Listeners added in SetUp fill those two lists, so a test that acts twice has to empty
// them or count both acts. Only the test that waits for the bomb movement steps frames; the others
// check straight after the call.
constexpr double kPi = std::numbers::pi;

class FireBulletTest : public SpecialShotFixture {
  protected:
    void SetUp() override {
        SpecialShotFixture::SetUp();
        initGameDataInfo();
        std::ifstream in(boardSourceRoot() / "res/Battle/Animation/Item_FireBall_Animation.ExportJson");
        std::stringstream text;
        text << in.rdbuf();
        // The animation text is registered under its resource path before any test makes a ball.
        platform::ArmatureDataManager::instance().addArmatureFileText(
            "Battle/Animation/Item_FireBall_Animation.ExportJson", text.str());
        for (std::string_view name :
             {g_name_event_controller_fireBulletTrigger, g_name_event_bulletController_removeBullet,
              g_name_event_controller_bubbleDrop}) {
            // The name is captured by value because the loop variable is gone when the listener
            // runs. Names are added in the order of the events, which ElementsAre compares later.
            events_->addEventListener(name, [this, name](const platform::Value& e) {
                seen.emplace_back(name);
                if (name == g_name_event_controller_bubbleDrop) {
                    drops.push_back(RuleServices::bubblesOf(e.get("dropList")));
                }
            });
        }
    }
    void TearDown() override {
        // The prop test writes stock counts into GAME_DATA_INFO, which outlives the fixture, so
        // the data is set up again for whatever test follows.
        initGameDataInfo();
        SpecialShotFixture::TearDown();
    }
    // A fire ball in flight at the angle, shown in the scene's fire layer.
    platform::RefPtr<FireBullet> flying(double radian) {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(146);
        // This is an EXPECT because ASSERT can't be used in a function that returns a value. After
        // a failed cast the function still runs on and returns a null pointer.
        auto* fire = dynamic_cast<FireBullet*>(bullet.get());
        EXPECT_NE(fire, nullptr);
        bullet->born(scene_->atomDisplay(), {534, 621});
        bullet->setRadian(radian);
        return platform::RefPtr<FireBullet>(fire);
    }
    platform::Vec2 screenOf(const Bubble& bubble) const {
        // A view's position is relative to its parent. The ball and the bubbles have different
        // parents, so both are brought to world space before they are compared.
        return bubble._view->getParent()->convertToWorldSpace(bubble._view->getPosition());
    }
    std::vector<std::string> seen;
    std::vector<BubbleList> drops;
};

}  // namespace

TEST_F(FireBulletTest, TheBallExplodesAtTheFirstSideOrTopItsStraightPathReaches) {
    struct Case {
        double radian;
        platform::Vec2 point;
        bool side;
    };
    const platform::Vec2 launcher{534, 621};
    // At kPi / 3 the right limit is 1030 - 534 = 496 away, so the ball rises 496 * tan(60°) =
    // 859.10 to 1480.10, still under 1720. At 1.2 it reaches the top first: the rise of 1099 takes
    // 1099 / tan(1.2) = 427.27 sideways, to 961.27. At 2 * kPi / 3 the left limit is 484 away,
    // giving 621 + 838.31 = 1459.31.
    const std::vector<Case> cases = {
        {kPi / 3, {1030, 1480.10f}, true},
        {1.2, {961.27f, 1720}, false},
        {2 * kPi / 3, {50, 1459.31f}, true},
        {kPi / 2, {534, 1720}, false},
    };
    for (const Case& c : cases) {
        const platform::Vec2 p = c.side ? FireBullet::sideBombPosition(launcher, c.radian)
                                        : FireBullet::topBombPosition(launcher, c.radian);
        EXPECT_NEAR(p.x, c.point.x, 0.01) << c.radian;
        EXPECT_NEAR(p.y, c.point.y, 0.01) << c.radian;
    }
}

TEST_F(FireBulletTest, ASmallGhostStopsTheBallSixtyShortAndTheBubblesAfterItAreUntouched) {
    // A column hanging from row 1.
    std::vector<SpecialCell> cells;
    for (int row = 1; row <= 5; ++row) {
        cells.push_back({row, 4, special::kYellow});
    }
    cells.insert(
        cells.end(),
        {{6, 4, special::kGreen}, {7, 4, special::kGhost}, {8, 4, special::kBlue}, {9, 4, special::kRed}});
    start(cells);
    // Holding the bubbles here lets the later checks compare identity: the cell must contain this
    // very object, not a new bubble of the same kind.
    const platform::RefPtr<Bubble> ghost = at(7, 4);
    const platform::RefPtr<Bubble> after = at(6, 4);
    const platform::RefPtr<FireBullet> fire = flying(kPi / 2);
    // The path is listed in the order a rising ball meets it, from row 9 up to row 6, so the ghost
    // comes third and the green bubble lies behind it.
    fire->eliminateBubble({at(9, 4), at(8, 4), ghost, after}, driver_->ruleServices());

    EXPECT_FALSE(at(9, 4)) << "burnt";
    EXPECT_FALSE(at(8, 4)) << "burnt";
    EXPECT_EQ(at(7, 4), ghost) << "the ghost stays";
    EXPECT_EQ(at(6, 4), after) << "listed after the ghost: untouched";
    EXPECT_EQ(after->_state, Bubble::State::normal);
    ASSERT_TRUE(fire->_isBombed);
    const platform::Vec2 bomb = fire->_view->getParent()->convertToWorldSpace(fire->_bombPos);
    const platform::Vec2 centre = screenOf(*ghost);
    EXPECT_NEAR(bomb.x, centre.x, 0.01);
    // The ball comes from straight below, so stopping short means a lower y with the same x.
    EXPECT_NEAR(bomb.y, centre.y - 60, 0.01);
}

TEST_F(FireBulletTest, AnimalsFallWithTheirAirBubblesHeadLastAndASleepingBossStopsTheBall) {
    // A frog at (3, 8) hanging on row 2, its air bubbles at (4, 7) and (4, 8).
    start({{1, 7, special::kRed},
           {1, 8, special::kRed},
           {2, 7, special::kGreen},
           {2, 8, special::kYellow},
           {3, 8, special::kFrog},
           {4, 7, special::kAir},
           {4, 8, special::kAir}},
          3, special::kSaveStage);
    const platform::RefPtr<Bubble> frog = at(3, 8);
    ASSERT_EQ(frog->_sons.size(), 2u);
    const platform::RefPtr<FireBullet> fire = flying(kPi / 2);
    // Only one air bubble is on the path. The ball never touches the frog or the other air bubble,
    // yet all three must fall together.
    fire->eliminateBubble({at(4, 7)}, driver_->ruleServices());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].size(), 3u) << "the frog and both air bubbles";
    EXPECT_EQ(drops[0].back(), frog) << "the head falls last";
    EXPECT_FALSE(fire->_isBombed) << "an animal does not stop the ball";

    // A sleeping boss in its six fillers.
    driver_->clear();
    map_.clear();
    map_._total_col = 11;
    // The list still holds the frog's fall; without this the last check would see it and fail.
    drops.clear();
    start({{3, 6, special::kBoss},
           {2, 5, special::kBossFill},
           {2, 6, special::kBossFill},
           {3, 7, special::kBossFill},
           {4, 6, special::kBossFill},
           {4, 5, special::kBossFill},
           {3, 5, special::kBossFill}},
          4, special::kDefeatStage);
    const platform::RefPtr<Bubble> boss = at(3, 6);
    auto* morgana = dynamic_cast<Morgana*>(boss.get());
    ASSERT_NE(morgana, nullptr);
    // The stop is expected of a sleeping boss, so its state is confirmed before the ball is tried.
    ASSERT_TRUE(morgana->_issleep);
    const platform::RefPtr<FireBullet> second = flying(kPi / 2);
    // The path names two fillers and not the boss's own cell (3, 6), so the boss can only be found
    // through a filler.
    second->eliminateBubble({at(4, 6), at(2, 6)}, driver_->ruleServices());
    EXPECT_TRUE(second->_isBombed) << "a filler leads to its sleeping boss, which stops the ball";
    EXPECT_TRUE(drops.empty()) << "nothing of the boss's family falls";
}

TEST_F(FireBulletTest, ABurntVineBubbleLeavesAVineFillerInItsCell) {
    start({{9, 4, special::kRed}});
    // The cell table gives only a position and a kind, so the vine is set on the bubble
    // afterwards.
    at(9, 4)->_isvine = true;
    const platform::RefPtr<FireBullet> fire = flying(kPi / 2);
    fire->eliminateBubble({at(9, 4)}, driver_->ruleServices());
    ASSERT_TRUE(at(9, 4));
    EXPECT_EQ(at(9, 4)->_id, special::kVineFill);
}

TEST_F(FireBulletTest, TheCloseAndTheRemovalComeOnceEachTheRemovalAfterTheBombMovement) {
    start({{1, 4, special::kRed}});
    const platform::RefPtr<FireBullet> fire = flying(kPi / 3);
    // The ball has not really flown, so its wall contact is set by hand. With kPi / 3 this puts
    // the explosion at x = 1030.
    fire->_reverseTimes = 1;  // it has reached the right wall
    fire->eliminateBubble({}, driver_->ruleServices());
    fire->bulletBomb();
    fire->eliminateBubble({at(1, 4)}, driver_->ruleServices());
    // Three calls in a row gave one close event, and the removal is not there yet because no frame
    // has run.
    EXPECT_THAT(seen, ElementsAre(g_name_event_controller_fireBulletTrigger));
    EXPECT_TRUE(at(1, 4)) << "nothing burns once exploded";
    EXPECT_NEAR(fire->_bombPos.x, 1030, 0.01);
    frames(90);
    EXPECT_THAT(seen, ElementsAre(g_name_event_controller_fireBulletTrigger,
                                  g_name_event_bulletController_removeBullet));
}

TEST_F(FireBulletTest, AGuidedShotSpendsNoPropAndANormalOneExactlyOne) {
    start({});
    PropInfo* stock = nullptr;
    for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        if (info.propType == 146) {
            stock = &info;
        }
    }
    ASSERT_NE(stock, nullptr);
    stock->propSum = 3;
    // The guided shot goes first and must leave the stock at 3; the normal one then takes it to 2
    // and the use count to 1.
    for (const bool guided : {true, false}) {
        const platform::RefPtr<FireBullet> fire = flying(kPi / 2);
        fire->normalShoot(guided);
        EXPECT_NEAR(fire->_view->getRotation(), 0, 1e-4) << "straight up: not turned";
    }
    EXPECT_EQ(stock->propSum, 2);
    EXPECT_EQ(stock->useCount, 1);
}
