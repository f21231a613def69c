/*
 * Checks the static physics frame around the playfield: where its bodies stand, which masks, tags
 * and materials they carry, and how a fallen ball scores in a pot. The fixture builds one frame in
 * the scene and world it inherits, and the same gameData serves the frame and the PotScoreLogic
 * that books its scores. Some tests read the finished bodies directly, others step the world with
 * a ball and record the contacts. Derived fixtures reuse this set-up and change the scene type or
 * add a contact listener.
 */
#include "world/system/game/rules/walls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsContact.h"
#include "unit/world/system/game/bubble/BubbleFixture.h"
#include "world/system/game/judge/PotScoreLogic.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Roof.h"

namespace {

class wallsTest : public BubbleFixture {
  protected:
    // The base set-up comes first because the frame is created from its scene and world.
    // PotScoreLogic has to exist before the frame, which takes it by reference.
    void SetUp() override {
        BubbleFixture::SetUp();
        potScore = std::make_unique<PotScoreLogic>(gameData);
        frame = walls::create(*scene, world, *potScore, gameData);
    }
    // Undoes the set-up backwards: the frame goes before the score logic it was given, and both go
    // before the base clears its own state.
    void TearDown() override {
        frame.reset();
        potScore.reset();
        BubbleFixture::TearDown();
    }

    // Every body of the frame.
    std::vector<platform::PhysicsBody*> bodies() const {
        // The roof and the bottom wall are null outside the release type, so all single bodies are
        // gathered first and the null ones erased at the end. Without those two the list holds 2
        // side walls + 1 ground + 10 pot walls = 13 bodies.
        std::vector<platform::PhysicsBody*> all = {frame->_wallLeft.get(), frame->_wallRight.get(),
                                                   frame->_ground.get(), frame->_wallTop.get(),
                                                   frame->_wallBottom.get()};
        for (const auto& pot : frame->_pots) {
            all.push_back(pot.get());
        }
        all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
        return all;
    }

    // The extent of a body's shape around its origin.
    static platform::Size extent(const platform::PhysicsBody& body) {
        // The bounds start inverted, so the first corner replaces all four. Only the first shape
        // is measured, and at(0) throws for a body that has none.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const platform::Vec2 p : body.getShapes().at(0)->getPoints()) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return {maxX - minX, maxY - minY};
    }

    GameData gameData;
    std::unique_ptr<PotScoreLogic> potScore;
    std::unique_ptr<walls> frame;
};

// One expected body. The size is not compared by expectBody; a test that needs it measures the
// shape with extent.
struct BodyCase {
    std::string name;
    platform::PhysicsBody* body;
    platform::Vec2 centre;
    platform::Size size;
    PhysicsBitmask masks;
    int tag;
    float restitution;
    float friction;
};

// Compares everything in the case but its size. A failed ASSERT leaves this helper alone and the
// calling test runs on; the trace puts the case's name into each failure message.
void expectBody(const BodyCase& c) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.body, nullptr);
    EXPECT_FALSE(c.body->isDynamic());
    EXPECT_NEAR(c.body->getPosition().x, c.centre.x, 1e-2);
    EXPECT_NEAR(c.body->getPosition().y, c.centre.y, 1e-2);
    EXPECT_EQ(c.body->getTag(), c.tag);
    EXPECT_EQ(c.body->getCategoryBitmask(), static_cast<std::uint32_t>(c.masks.cat));
    EXPECT_EQ(c.body->getCollisionBitmask(), static_cast<std::uint32_t>(c.masks.col));
    EXPECT_EQ(c.body->getContactTestBitmask(), static_cast<std::uint32_t>(c.masks.con));
    ASSERT_EQ(c.body->getShapes().size(), 1u);
    EXPECT_FLOAT_EQ(c.body->getShapes()[0]->getRestitution(), c.restitution);
    EXPECT_FLOAT_EQ(c.body->getShapes()[0]->getFriction(), c.friction);
}

TEST_F(wallsTest, SideWallsAndGroundStandAroundThePlayfield) {
    // The centres and sizes fix the inner faces: the left wall ends at -380 + 400 = 20, the right
    // one begins at 1460 - 400 = 1060, so the playfield is 1040 wide. The top of the ground is at
    // -300 + 400 = 100. The ground expects the friction of a default material, while the side
    // walls have none.
    const BodyCase cases[] = {
        {"left wall",
         frame->_wallLeft.get(),
         {-380, 24300},
         {800, 50000},
         g_bitmask_wall,
         g_physics_tag_wall,
         1,
         0},
        {"right wall",
         frame->_wallRight.get(),
         {1460, 24300},
         {800, 50000},
         g_bitmask_wall,
         g_physics_tag_wall,
         1,
         0},
        {"ground",
         frame->_ground.get(),
         {620, -300},
         {1240, 800},
         g_bitmask_recycler,
         g_physics_tag_recycler,
         0,
         platform::PhysicsMaterial{}.friction},
    };
    for (const BodyCase& c : cases) {
        expectBody(c);
        const platform::Size size = extent(*c.body);
        EXPECT_NEAR(size.width, c.size.width, 1e-2) << c.name;
        EXPECT_NEAR(size.height, c.size.height, 1e-2) << c.name;
        EXPECT_EQ(c.body->getWorld(), &world) << c.name;
        ASSERT_NE(c.body->getNode(), nullptr) << c.name;
        EXPECT_EQ(c.body->getNode()->getParent(), scene.get()) << c.name;
    }
}

TEST_F(wallsTest, FivePotsOfTwoSlopedWallsRegisterTheirRightEdges) {
    // Pot k keeps its left wall at index 2k of _pots and its right wall at 2k + 1, so the middle
    // pot (k = 2) owns entries 4 and 5. The triggers have one entry per pot and are indexed by k
    // itself.
    for (int k = 0; k < walls::kPotCount; ++k) {
        const walls::Pot& pot = walls::kPots[static_cast<std::size_t>(k)];
        const float t = pot.thickness;
        const float w = pot.width;
        // The pot's width is measured over its outer faces, so each wall's centre lies half a
        // thickness inside that edge. The size given here is not checked by this test.
        const BodyCase sides[] = {
            {"pot " + std::to_string(k + 1) + " left",
             frame->_pots[static_cast<std::size_t>(2 * k)].get(),
             {pot.centre.x - w / 2 + t / 2, pot.centre.y},
             {t, 240},
             g_bitmask_container,
             g_physics_tag_container,
             0.92f,
             0.2f},
            {"pot " + std::to_string(k + 1) + " right",
             frame->_pots[static_cast<std::size_t>(2 * k + 1)].get(),
             {pot.centre.x + w / 2 - t / 2, pot.centre.y},
             {t, 240},
             g_bitmask_container,
             g_physics_tag_container,
             0.92f,
             0.2f},
        };
        for (const BodyCase& c : sides) {
            expectBody(c);
        }
        // The top of each wall slopes down by 10 towards the inside of the pot.
        const auto highest = [](const platform::PhysicsBody& body) {
            // Starts below any real corner; the strict comparison keeps the first corner when two
            // are equally high. The highest corner must be the outer one: x = -t/2 on the left
            // wall and +t/2 on the right.
            platform::Vec2 top{0, -1e9f};
            for (const platform::Vec2 p : body.getShapes()[0]->getPoints()) {
                if (p.y > top.y) {
                    top = p;
                }
            }
            return top;
        };
        EXPECT_FLOAT_EQ(highest(*frame->_pots[static_cast<std::size_t>(2 * k)]).x, -t / 2);
        EXPECT_FLOAT_EQ(highest(*frame->_pots[static_cast<std::size_t>(2 * k + 1)]).x, t / 2);
        EXPECT_EQ(frame->_potsTrigger[static_cast<std::size_t>(k)]->getParent(), scene->_bulletView.get());
        EXPECT_FALSE(frame->_potsTrigger[static_cast<std::size_t>(k)]->isVisible());
        EXPECT_EQ(frame->_comboTrigger[static_cast<std::size_t>(k)]->getLocalZOrder(), walls::kAnimationZ);
    }
    // One limit per pot, in ascending order; a ball's x is matched against these to find its pot.
    EXPECT_EQ(potScore->limitPoint, (std::vector<double>{222, 437.5, 635, 858.5, 1073}));
}

TEST_F(wallsTest, PotWallCornersFollowThicknessHeightAndSlope) {
    const auto left = walls::leftPotWall(30, 240, 10);
    const auto right = walls::rightPotWall(30, 240, 10);
    // Corners 0 and 1 are the top left and top right. With thickness 30 and height 240 the outer
    // top corner is at (±15, 120), and the slope of 10 lowers the inner one to 110. Both walls
    // share the flat bottom corners 2 and 3.
    EXPECT_EQ(left[0], (platform::Vec2{-15, 120}));
    EXPECT_EQ(left[1], (platform::Vec2{15, 110}));
    EXPECT_EQ(right[0], (platform::Vec2{-15, 110}));
    EXPECT_EQ(right[1], (platform::Vec2{15, 120}));
    EXPECT_EQ(left[2], right[2]);
    EXPECT_EQ(left[3], right[3]);
}

TEST_F(wallsTest, OutsideTheReleaseTypeThereIsNoRoofOrBottomWall) {
    EXPECT_FALSE(frame->_wallTop);
    EXPECT_FALSE(frame->_wallBottom);
    EXPECT_EQ(bodies().size(), 13u);
}

TEST_F(wallsTest, SwitchingTheFrameSwitchesEveryBody) {
    EXPECT_TRUE(frame->getEnabled());
    frame->setEnabled(false);
    EXPECT_FALSE(frame->getEnabled());
    for (platform::PhysicsBody* body : bodies()) {
        EXPECT_FALSE(body->isEnabled());
    }
    frame->setEnabled(true);
    for (platform::PhysicsBody* body : bodies()) {
        EXPECT_TRUE(body->isEnabled());
    }
}

struct PotCase {
    double x;
    int combo;
    int pot;
    int score;
};

TEST_F(wallsTest, AFallenBallScoresInThePotBelowIt) {
    // A limit still belongs to the pot on its left: 222 scores in pot 1 and 222.5 in pot 2. An x
    // past the last limit, such as 1100, stays in pot 5. The pair at 540 brackets the doubling:
    // combo 5 books 1000, combo 6 books 2000.
    const PotCase cases[] = {
        {0, 0, 1, 100},    {222, 0, 1, 100},   {222.5, 0, 2, 500}, {540, 5, 3, 1000},
        {540, 6, 3, 2000}, {858.5, 0, 4, 500}, {1073, 0, 5, 100},  {1100, 0, 5, 100},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + ", combo " + std::to_string(c.combo));
        gameData.setCombol(c.combo);
        // The score adds up over the cases, so each one checks the difference it made. The
        // recorded events are cleared for the same reason: exactly one label may come from this
        // fall.
        const std::int64_t before = gameData.getScore();
        events.clear();
        const PotScoreLogic::PotScore booked = frame->playPotsTrigger(c.x);
        EXPECT_EQ(booked.pot, c.pot);
        EXPECT_EQ(booked.score, c.score);
        EXPECT_EQ(gameData.getScore() - before, c.score);

        const auto index = static_cast<std::size_t>(c.pot - 1);
        platform::Armature* leaf = frame->_potsTrigger[index].get();
        platform::Armature* combo = frame->_comboTrigger[index].get();
        // From combo 6 the combo armature plays in place of the leaf, and the other one must stay
        // hidden.
        platform::Armature* played = c.combo >= 6 ? combo : leaf;
        EXPECT_TRUE(played->isVisible());
        EXPECT_EQ(played->getAnimation()->getCurrentMovementID(),
                  c.combo >= 6 ? "Battle_ComboHit_Drop_Animation" : "02_QiuDiaoLuo_Animation");
        EXPECT_FALSE((c.combo >= 6 ? leaf : combo)->isVisible());

        const auto labels = eventsNamed(g_name_event_ui_addSceneEffect);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]["zOrder"].asInt(), walls::kScoreLabelZ);
        EXPECT_EQ(labels[0]["layerId"].asInt(), SceneLayerID.DISPLAY_LAYER);
        EXPECT_TRUE(labels[0]["node"].asHandle());
        // The wait also prepares the next case: pot 3 is hit twice in a row, and its leaf has to
        // be hidden again before the combo case checks that.
        wait(1.0);
        EXPECT_FALSE(played->isVisible()) << "hidden again when the movement completes";
    }
}

// A ball dropped over the middle pot, and the contacts the world reports, ordered by tag.
class wallsFallTest : public wallsTest {
  protected:
    void SetUp() override {
        wallsTest::SetUp();
        listener = platform::EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](platform::PhysicsContact& contact) {
            int a = contact.getBodyA()->getTag();
            int b = contact.getBodyB()->getTag();
            // The world may report the two bodies in either order, so the smaller tag is stored
            // first.
            contacts.emplace_back(std::min(a, b), std::max(a, b));
            return true;
        };
        world.addContactListener(listener);
    }
    void dropBall() {
        ball = Bubble::create(1, 1);
        // The world point (540, 420) is turned into map layer coordinates for born. Its x lies
        // between the limits 437.5 and 635, which is the middle pot.
        ball->born(*scene, scene->_mapView->convertToNodeSpace({540, 420}));
        ball->drop(platform::Vec2{0, 0});
        for (int i = 0; i < 240; ++i) {
            world.step(kDt);
        }
    }
    // Counts both orders of the pair, so a caller need not know which tag is smaller. As stored
    // pairs are sorted, just one of the two counts can be non-zero for different tags.
    int contactsWith(int tag) const {
        return static_cast<int>(
            std::count(contacts.begin(), contacts.end(), std::pair{tag, g_physics_tag_drop_bubble}) +
            std::count(contacts.begin(), contacts.end(), std::pair{g_physics_tag_drop_bubble, tag}));
    }

    platform::RefPtr<platform::EventListenerPhysicsContact> listener;
    std::vector<std::pair<int, int>> contacts;
    platform::RefPtr<Bubble> ball;
};

TEST_F(wallsFallTest, AFallingBallReachesTheGroundThroughThePots) {
    dropBall();
    EXPECT_GE(contactsWith(g_physics_tag_recycler), 1);
    EXPECT_LT(g_physics_tag_recycler, g_physics_tag_drop_bubble);
    EXPECT_LT(g_physics_tag_container, g_physics_tag_drop_bubble);
    EXPECT_GT(ball->_view->getPositionY(), scene->_mapView->convertToNodeSpace({0, 0}).y)
        << "the ground holds the ball";
}

TEST_F(wallsFallTest, BeforeTheOpeningMoveNothingOfTheFrameIsActive) {
    frame->setEnabled(false);
    dropBall();
    EXPECT_TRUE(contacts.empty());
    // The ground reaches from 100 down to -300 - 400 = -700, so a ball below -700 has passed
    // through its whole depth.
    EXPECT_LT(ball->_view->getPositionY(), scene->_mapView->convertToNodeSpace({0, -700}).y)
        << "the ball fell through the switched-off ground";
}

class wallsReleaseTest : public wallsTest {
  protected:
    // Read through the virtual call, so the inherited set-up builds the frame for the release
    // type.
    int sceneType() const override { return 2; }
};

TEST_F(wallsReleaseTest, TheReleaseTypeAddsARoofAndABottomWallSwitchedWithTheRest) {
    // The roof spans x from 540 - 520 = 20 to 1060, which closes the gap between the inner faces
    // of the side walls.
    expectBody(
        {"roof", frame->_wallTop.get(), {540, 1850}, {1040, 200}, g_bitmask_wall, g_physics_tag_wall, 1, 0});
    // The bottom wall keeps the wall's category and contact masks but has an empty collision mask:
    // contacts with it can be reported while it holds nothing back.
    const PhysicsBitmask bottomMasks{g_bitmask_wall.cat, 0, g_bitmask_wall.con};
    expectBody({"bottom",
                frame->_wallBottom.get(),
                {540, 600},
                {1040, 200},
                bottomMasks,
                g_physics_tag_wallbottom,
                1,
                0});
    // expectBody leaves the sizes out, so one dimension of each extra body is measured here. The
    // two bodies raise the total from 13 to 15.
    EXPECT_NEAR(extent(*frame->_wallTop).width, 1040, 1e-2);
    EXPECT_NEAR(extent(*frame->_wallBottom).height, 200, 1e-2);
    EXPECT_EQ(bodies().size(), 15u);
    frame->setEnabled(false);
    EXPECT_FALSE(frame->_wallTop->isEnabled());
    EXPECT_FALSE(frame->_wallBottom->isEnabled());
}

TEST(RoofTest, AStripAlongTheTopOfTheBoard) {
    const auto roof = Roof::create();
    EXPECT_EQ(roof->getName(), "roof");
    ASSERT_TRUE(roof->getView());
    EXPECT_EQ(roof->getView()->getContentSize(), (platform::Size{1040, 100}));
    ASSERT_EQ(roof->getView()->getChildrenCount(), 1u);
    const platform::Node* strip = roof->getView()->getChildren()[0].get();
    EXPECT_EQ(strip->getPosition(), (platform::Vec2{-6, -30}));
    EXPECT_EQ(strip->getAnchorPoint(), (platform::Vec2{0.5f, 0}));
}

}  // namespace
