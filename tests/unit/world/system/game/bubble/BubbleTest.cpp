/*
 * Runs the base bubble through its life in a headless battle: being shown, falling, bursting,
 * scoring, freezing, joining a vine and moving freely. Most cases put a bubble on the board, call
 * one operation and read back its fields, its view's children or the recorded events. Delays and
 * movements advance only when the test steps frames, so the waits are chosen to land just before
 * and just after a change. A bubble has to be born in a scene before it can find the battle's
 * hooks, and its view needs a parent before a fall can join the physics world.
 */
#include "world/system/game/logic/Bubble.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Actions.h"
#include "unit/world/system/game/bubble/BubbleFixture.h"

namespace {

// Works with the base class directly, so that what is tested is the shared behaviour and not that
// of a kind the factory would build.
class BubbleTest : public BubbleFixture {
  protected:
    // A plain bubble of line-clear type on the board.
    platform::RefPtr<Bubble> shown(int type = 3, int color = 0) {
        // The bubble lands at row 3, column 4 and position (200, -100), the defaults of onBoard();
        // several tests below count on these numbers.
        return onBoard(Bubble::create(type, color));
    }
};

TEST_F(BubbleTest, ConstructionReadsTheRowAndOrdersTheViewByType) {
    const auto bubble = Bubble::create(1, 2);
    // Expected values are read from the table by the same type and colour, so edits to the data do
    // not break the test.
    const auto row = g_mdata_Bubble->getByTypeAndColor(1, 2);
    EXPECT_EQ(bubble->_id, row->getId());
    EXPECT_EQ(bubble->_trigger, row->getTrigger());
    EXPECT_EQ(bubble->_picpath, row->getPicpath());
    EXPECT_EQ(bubble->_assistantTag, Bubble::kAssistantTag);
    EXPECT_EQ(bubble->_state, Bubble::State::normal);
    EXPECT_FALSE(bubble->_isfreeze || bubble->_iscore || bubble->_isvine || bubble->_ispauseani);
    // Type 1 has order 3, the same figure the map below lists for it.
    EXPECT_EQ(bubble->_view->getLocalZOrder(), 3);

    // Maps type to draw order. A higher order is drawn on top, so type 5 with order 1 lies beneath
    // type 25 with order 16. Several types may share an order, as 6, 27 and 35 share 9.
    const std::map<int, int> orders = {{5, 1},   {12, 2},  {13, 2},  {1, 3},   {2, 4},   {4, 5},
                                       {8, 6},   {11, 7},  {9, 8},   {6, 9},   {27, 9},  {35, 9},
                                       {10, 10}, {3, 12},  {38, 12}, {16, 13}, {20, 13}, {39, 13},
                                       {15, 14}, {14, 15}, {21, 16}, {25, 16}, {37, 16}, {45, 16}};
    for (const auto& [type, order] : orders) {
        EXPECT_EQ(Bubble::orderOf(type), order) << "type " << type;
    }
}

TEST_F(BubbleTest, BornShowsTheViewOnTheBoardLayer) {
    const auto bubble = shown();
    EXPECT_EQ(bubble->_view->getParent(), scene->_mapView.get());
    EXPECT_EQ(bubble->_view->getPosition(), (platform::Vec2{200, -100}));
    // The bubble remembers its scene; later steps such as delayed bursts and score labels depend
    // on it.
    EXPECT_EQ(bubble->_scene.get(), scene.get());
}

// Whatever a bubble does by itself, its state and its cell stay as the rules left them.
TEST_F(BubbleTest, OwnOperationsNeverChangeStateOrCell) {
    // Each entry groups calls that belong together, so a failure names the feature at fault
    // through the trace below.
    const std::vector<std::pair<std::string, std::function<void(Bubble&)>>> operations = {
        {"drop",
         [](Bubble& b) {
             b.drop(platform::Vec2{10, 10});
         }},
        {"eliminate", [](Bubble& b) { b.eliminate(); }},
        {"delayed eliminate", [](Bubble& b) { b.eliminate(0.2); }},
        {"pass and trigger",
         [](Bubble& b) {
             b.pass();
             b.trigger();
         }},
        {"ice",
         [](Bubble& b) {
             b.initWithIce();
             b.playIceAni();
             b.breakIce();
             b.turnToIce();
         }},
        {"vine",
         [](Bubble& b) {
             b.turnToCore();
             b.turnToVine();
             b.addPithPic(3, {6}, 1);
             b.turnToNormal();
         }},
        {"pictures",
         [this](Bubble& b) {
             b.showScore(100, 0.1, scene->_mapView.get());
             b.playHitAnimation();
             b.playAssitant();
             b.resetAssistant();
             b.pauseAni();
             b.resumeAni();
         }},
    };
    for (const auto& [name, operation] : operations) {
        // These two states are set by the rules before the bubble acts. An operation that put the
        // bubble back to normal, or moved it on to another state, would show up here.
        for (const char* state : {Bubble::State::disappear, Bubble::State::fall}) {
            SCOPED_TRACE(name + " in state " + state);
            const auto bubble = shown();
            bubble->changeState(state);
            operation(*bubble);
            // Long enough for the slowest entry: the burst delayed by 0.2 s needs about 0.33 s
            // more until its view goes, 0.53 s in total.
            wait(0.6);
            EXPECT_EQ(bubble->_state, state);
            EXPECT_EQ(bubble->_row, 3);
            EXPECT_EQ(bubble->_col, 4);
        }
    }
}

TEST_F(BubbleTest, DropGivesAFallingBodyInTheScenesWorldAndTellsTheScene) {
    const auto bubble = shown();
    bubble->drop();
    const auto& body = bubble->_physicsBody;
    ASSERT_TRUE(body);
    // The body must join the world bound to the scene, which here is the fixture's own.
    EXPECT_EQ(body->getWorld(), &world);
    EXPECT_EQ(body->getNode(), bubble->_view.get());
    EXPECT_EQ(body->getTag(), g_physics_tag_drop_bubble);
    EXPECT_EQ(body->getCategoryBitmask(), static_cast<std::uint32_t>(g_bitmask_drop_bubble.cat));
    EXPECT_EQ(body->getCollisionBitmask(), static_cast<std::uint32_t>(g_bitmask_drop_bubble.col));
    EXPECT_EQ(body->getContactTestBitmask(), static_cast<std::uint32_t>(g_bitmask_drop_bubble.con));
    ASSERT_EQ(body->getShapes().size(), 1u);
    EXPECT_EQ(body->getShapes()[0]->getType(), platform::PhysicsShapeType::Circle);
    // The fixture's armature has a circle of radius 45, so 30 shows that the falling body uses its
    // own, smaller size.
    EXPECT_FLOAT_EQ(body->getShapes()[0]->getRadius(), 30);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isGravityEnabled());

    const auto drops = eventsNamed(g_name_event_scene_drop_bubble);
    ASSERT_EQ(drops.size(), 1u);
    // The event carries the bubble itself, so a listener can act on the very object that falls.
    EXPECT_EQ(drops[0]["bubble"].asHandle().get(), bubble.get());
    EXPECT_TRUE(drops[0]["isBubble"].asBool());
    EXPECT_FALSE(drops[0]["isClone"].asBool());

    const float startY = bubble->_view->getPositionY();
    // Thirty steps make 0.5 s. Gravity of 1800 alone gives about 0.5 * 1800 * 0.25 = 225 units of
    // fall, well beyond the 100 asked for below.
    for (int i = 0; i < 30; ++i) {
        world.step(kDt);
    }
    EXPECT_LT(bubble->_view->getPositionY(), startY - 100) << "the view follows its falling body";
    EXPECT_EQ(bubble->_view->getParent(), scene->_mapView.get());
}

TEST_F(BubbleTest, TheRandomPushIsSidewaysTenTimesMoreThanDown) {
    // The push is random, so one draw would prove little. The fixture seeds the generator, which
    // keeps the twenty draws the same from run to run.
    for (int i = 0; i < 20; ++i) {
        const auto bubble = shown();
        // A zero impulse adds nothing, so the velocity comes from the random push alone.
        bubble->drop(platform::Vec2{0, 0});
        const platform::Vec2 v = bubble->_physicsBody->getVelocity();
        const float mass = bubble->_physicsBody->getMass();
        // An impulse changes velocity by impulse / mass. Multiplying back by the mass and dividing
        // by the unit impulse recovers the number drawn, which must be whole: -4 to 4 sideways, -3
        // to -1 vertically, so never upwards.
        const float kx = v.x * mass / Bubble::kDropImpulseX;
        const float ky = v.y * mass / Bubble::kDropImpulseY;
        EXPECT_NEAR(kx, std::round(kx), 1e-3);
        EXPECT_NEAR(ky, std::round(ky), 1e-3);
        // The limits are widened by 0.001 because the recovered numbers carry rounding errors.
        EXPECT_GE(kx, -4.001f);
        EXPECT_LE(kx, 4.001f);
        EXPECT_GE(ky, -3.001f);
        EXPECT_LE(ky, -0.999f);
    }
}

TEST_F(BubbleTest, DropAddsTheGivenImpulse) {
    // Both bubbles start from the same seed and so get the same random push. It cancels out in the
    // difference below, leaving just the given impulse.
    platform::Random::shared().setSeed(11);
    const auto plain = shown();
    plain->drop();
    platform::Random::shared().setSeed(11);
    const auto pushed = shown();
    pushed->drop(platform::Vec2{0, 800000});
    const float mass = pushed->_physicsBody->getMass();
    // The extra upward speed is impulse / mass, here 800000 / mass.
    EXPECT_NEAR(pushed->_physicsBody->getVelocity().y - plain->_physicsBody->getVelocity().y, 800000 / mass,
                1e-2);
}

TEST_F(BubbleTest, FallingAgainReplacesTheBody) {
    const auto bubble = shown();
    bubble->drop();
    // Keeps the first body alive after the bubble lets go of it, so that its links can still be
    // inspected.
    const platform::RefPtr<platform::PhysicsBody> first = bubble->_physicsBody;
    bubble->drop();
    EXPECT_EQ(first->getWorld(), nullptr);
    EXPECT_EQ(first->getNode(), nullptr);
    // A first body left behind in the world would make this 2.
    EXPECT_EQ(world.getBodyCount(), 1u);
    EXPECT_EQ(world.getBodyOf(bubble->_view.get()), bubble->_physicsBody.get());
}

TEST_F(BubbleTest, ALeafBumperCopyFallsAsAClone) {
    // Placed at row 0, column 0, unlike the bubble from shown() at row 3, column 4, whose drop
    // event has isClone false.
    const auto copy = onBoard(Bubble::create(1, 1), 0, 0);
    copy->drop();
    const auto drops = eventsNamed(g_name_event_scene_drop_bubble);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0]["isClone"].asBool());
}

TEST_F(BubbleTest, AViewWithoutParentGetsABodyButNoWorld) {
    // Never born, so the view has no parent through which a world could be found. The fall must
    // still make a body and simply leave it unattached.
    const auto bubble = Bubble::create(3, 0);
    bubble->drop();
    ASSERT_TRUE(bubble->_physicsBody);
    EXPECT_EQ(bubble->_physicsBody->getWorld(), nullptr);
    EXPECT_EQ(world.getBodyCount(), 0u);
}

TEST_F(BubbleTest, AVineBranchLosesItsLeafAndStemWhenItFallsWithTheFlagSet) {
    for (const bool flagSet : {true, false}) {
        SCOPED_TRACE(flagSet ? "flag set" : "flag cleared");
        const auto bubble = shown();
        // One call to turnToVine() may leave the bubble without an attached leaf, so it is
        // repeated until there is one. The limit of 20 keeps the loop finite.
        for (int i = 0; i < 20 && !(bubble->_vineani && bubble->_vineani->getParent()); ++i) {
            bubble->turnToVine();
        }
        ASSERT_NE(bubble->_vineani->getParent(), nullptr);
        bubble->addPithPic(0, {}, 0);
        // Own references to leaf and stem, because the fall may clear the bubble's fields while
        // the test still has to look at the nodes.
        const platform::RefPtr<platform::Node> leaf = bubble->_vineani;
        const platform::RefPtr<platform::Node> stem = bubble->_pithview;
        // Set by hand after the vine is complete, so the two runs differ in the flag alone.
        bubble->_isvine = flagSet;
        bubble->drop();
        // With the flag set the leaf must have left the view; with it cleared the leaf must still
        // hang there. The stem follows the same rule.
        EXPECT_EQ(leaf->getParent() == bubble->_view.get(), !flagSet);
        EXPECT_EQ(stem->getParent() == bubble->_view.get(), !flagSet);
    }
}

TEST_F(BubbleTest, EliminateWithoutAPositiveDelayBurstsAtOnce) {
    // No delay, zero and a negative delay must all take the immediate path.
    for (const std::optional<double> delay :
         {std::optional<double>{}, std::optional<double>{0.0}, std::optional<double>{-1.0}}) {
        const auto bubble = shown();
        bubble->eliminate(delay);
        // No frame has been stepped yet, so the burst armature must exist as soon as the call
        // returns. It starts hidden and is shown a moment later.
        ASSERT_TRUE(bubble->_initAnimate);
        EXPECT_FALSE(bubble->_initAnimate->isVisible());
    }
}

TEST_F(BubbleTest, ADelayedBurstRunsOnTheSceneEvenWhenTheViewsActionsStop) {
    const auto bubble = shown();
    bubble->eliminate(0.5);
    wait(0.25);
    // Stops whatever runs on the view in the middle of the delay. A timer kept on the view would
    // be lost here and the burst would never come.
    bubble->_view->stopAllActions();
    wait(0.2);
    // 0.25 + 0.2 = 0.45 s, still short of the 0.5 s delay; the next wait takes it to 0.55 s.
    EXPECT_FALSE(bubble->_initAnimate) << "not yet";
    wait(0.1);
    ASSERT_TRUE(bubble->_initAnimate);
    EXPECT_EQ(bubble->_initAnimate->getParent(), bubble->_view.get());
}

TEST_F(BubbleTest, TheBurstShowsAfterEightHundredthsAndTheViewGoesAfterTheMovement) {
    const auto bubble = shown();
    // An endless action that would otherwise keep running. If the burst did not stop it, the count
    // below would be 2.
    auto blink = platform::RepeatForever::create(platform::RotateBy::create(1, 90));
    bubble->_view->runAction(blink);
    bubble->_eliminate();
    EXPECT_EQ(bubble->_view->getNumberOfRunningActions(), 1u) << "only the burst's own timer runs";
    frames(4);  // 0.067 s
    EXPECT_FALSE(bubble->_initAnimate->isVisible());
    frames(2);  // 0.1 s
    EXPECT_TRUE(bubble->_initAnimate->isVisible());
    EXPECT_EQ(bubble->_initAnimate->getAnimation()->getCurrentMovementID(), "02_PuTongQiuXiaoChu_Animation");
    // The movement is 0.2 s long; the view goes 0.05 s after it ends, about 0.33 s after the start.
    wait(0.2);
    // 0.3 s after the start, so the view is still on the board. The next 0.1 s passes the point
    // where it goes.
    EXPECT_EQ(bubble->_view->getParent(), scene->_mapView.get());
    wait(0.1);
    EXPECT_EQ(bubble->_view->getParent(), nullptr);
    EXPECT_EQ(bubble->_state, Bubble::State::normal) << "the burst changes no state";
}

TEST_F(BubbleTest, ABurstTakesAFallingBodyOutOfTheWorld) {
    const auto bubble = shown();
    bubble->drop();
    ASSERT_EQ(bubble->_physicsBody->getWorld(), &world);
    bubble->eliminate();
    // The body leaves the world at once, before any frame is stepped, so the burst does not go on
    // falling.
    EXPECT_EQ(bubble->_physicsBody->getWorld(), nullptr);
}

TEST_F(BubbleTest, ABurstThatNobodyHoldsStillFinishes) {
    auto bubble = shown();
    // Holds the view alone, to see whether it is taken off the board once the bubble's handle is
    // gone.
    platform::RefPtr<platform::Node> view = bubble->_view;
    bubble->eliminate(0.1);
    // Gives up the test's handle during the delay. The pending burst must keep what it needs until
    // it ends, about 0.1 + 0.33 = 0.43 s after the call.
    bubble.reset();
    wait(0.6);
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(BubbleTest, ScoreLabelsAppearAtOnceOrAfterTheDelayAndAFewHundredths) {
    const auto bubble = shown();
    // A different layer from the one the bubble sits on, so the label's position has to be
    // converted between the two.
    platform::Node* layer = scene->_displayView.get();
    const std::size_t before = layer->getChildrenCount();
    bubble->showScore(300, 0, layer);
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    const platform::Node* label = layer->getChildren().back().get();
    EXPECT_EQ(label->getLocalZOrder(), Bubble::kScoreZ);
    // Goes from the map layer to world space and then into the label's layer. Copying (200, -100)
    // directly would be right only if both layers shared an origin and scale.
    const platform::Vec2 expected =
        layer->convertToNodeSpace(scene->_mapView->convertToWorldSpace({200, -100}));
    EXPECT_NEAR(label->getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(label->getPositionY(), expected.y, 1e-3);

    bubble->showScore(300, 0.3, layer);
    // At 0.32 s the 0.3 s delay is over but the label is not there yet; it must have come by 0.37
    // s.
    wait(0.32);
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    wait(0.05);
    EXPECT_EQ(layer->getChildrenCount(), before + 2);
}

TEST_F(BubbleTest, TheScoreLabelHookMakesTheLabel) {
    int asked = 0;
    // The scene was given this shared object in the set-up, so filling in a hook now still reaches
    // bubbles born later.
    bubbleHooks->createBubbleScore = [&asked](int score, float scale) {
        ++asked;
        EXPECT_EQ(score, 50);
        EXPECT_FLOAT_EQ(scale, 1.1f);
        return platform::Node::create();
    };
    // An empty delay asks for the label at once, so the hook has run by the time the call returns.
    shown()->showScore(50, {}, scene->_displayView.get());
    EXPECT_EQ(asked, 1);
}

TEST_F(BubbleTest, ABubbleCallsTheHooksOfTheBattleItWasBornIn) {
    int here = 0;
    int there = 0;
    bubbleHooks->createBubbleScore = [&here](int, float) {
        ++here;
        return platform::Node::create();
    };
    auto otherHooks = std::make_shared<Bubble::Hooks>();
    otherHooks->createBubbleScore = [&there](int, float) {
        ++there;
        return platform::Node::create();
    };
    // A second battle that is never run by the director: being born in its scene is enough to
    // receive its hooks.
    const auto otherScene = BattleScene::create(1, 2, nullptr);
    otherScene->setBubbleHooks(otherHooks);

    shown()->showScore(10, {}, scene->_displayView.get());
    const auto elsewhere = Bubble::create(3, 0);
    elsewhere->born(*otherScene, {0, 0});
    elsewhere->showScore(10, {}, otherScene->_displayView.get());
    // This bubble was never born and has no battle, so it calls neither hook, even though the
    // layer belongs to the first scene.
    Bubble::create(3, 0)->showScore(10, {}, scene->_displayView.get());
    EXPECT_EQ(here, 1) << "only the bubble born in this battle's scene";
    EXPECT_EQ(there, 1) << "the other battle's bubble calls its own battle's hooks";

    // Releases the last owner. Scene and bubble must not keep the hooks alive, so the next call
    // finds none and the count stays at 1.
    otherHooks.reset();
    elsewhere->showScore(10, {}, otherScene->_displayView.get());
    EXPECT_EQ(there, 1) << "hooks of a battle that is gone are not called";
}

TEST_F(BubbleTest, TheHitFlashPlaysBesideTheBubbleAndRemovesItself) {
    const auto bubble = shown();
    platform::Node* layer = scene->_mapView.get();
    const std::size_t before = layer->getChildrenCount();
    bubble->playHitAnimation();
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    platform::RefPtr<platform::Node> flash;
    for (const auto& child : layer->getChildren()) {
        // The bubble's view is the only other child expected on this layer, so whatever else is
        // found is the flash.
        if (child != bubble->_view) {
            flash = child;
        }
    }
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->getPosition(), bubble->_view->getPosition());
    EXPECT_EQ(static_cast<platform::Armature*>(flash.get())->getAnimation()->getCurrentMovementID(),
              "Ball_Sit_Animation");
    // The full length of the movement in the fixture's manifest; the flash must go as soon as it
    // ends.
    wait(0.2);
    EXPECT_EQ(flash->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(BubbleTest, IceFreezesAndThawsTheAnimations) {
    const auto bubble = shown();
    bubble->initWithIce();
    EXPECT_TRUE(bubble->_isfreeze);
    // Freezing also pauses the bubble's own animations, and breakIce() has to undo both flags.
    EXPECT_TRUE(bubble->_ispauseani);
    EXPECT_TRUE(bubble->isForcePauseAni());
    ASSERT_TRUE(bubble->_iceAni);
    EXPECT_EQ(bubble->_iceAni->getLocalZOrder(), Bubble::kIceZ);
    // A separate reference, since breakIce() clears the field while the node stays on the view to
    // play its dispel movement.
    const platform::RefPtr<platform::Node> ice = bubble->_iceAni;

    bubble->breakIce();
    EXPECT_FALSE(bubble->_isfreeze);
    EXPECT_FALSE(bubble->_ispauseani);
    EXPECT_FALSE(bubble->isForcePauseAni());
    EXPECT_FALSE(bubble->_iceAni);
    bubble->playIceAni();  // no overlay left: nothing
    EXPECT_EQ(ice->getParent(), bubble->_view.get()) << "the dispel plays first";
    // The dispel movement lasts 0.2 s, so 0.35 s leaves room for the node to be removed
    // afterwards.
    wait(0.35);
    EXPECT_EQ(ice->getParent(), nullptr);
}

TEST_F(BubbleTest, FreezingDuringPlayShowsAOneShotFreezeOverTheHeldIce) {
    const auto bubble = shown();
    bubble->turnToIce();
    EXPECT_TRUE(bubble->_isfreeze);
    EXPECT_TRUE(bubble->_ispauseani);
    int freezing = 0;
    for (const auto& child : bubble->_view->getChildren()) {
        // The one-shot freeze is kept in no field the test reads; its z order tells it from the
        // held ice.
        freezing += child->getLocalZOrder() == Bubble::kIceNewZ ? 1 : 0;
    }
    EXPECT_EQ(freezing, 1);
    EXPECT_FALSE(bubble->_iceAni->getAnimation()->isPlaying()) << "the held ice stands still";
    wait(0.35);
    for (const auto& child : bubble->_view->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), Bubble::kIceNewZ) << "the one-shot freeze removed itself";
    }
    // Only the one-shot part goes; the held ice stays until it is broken.
    EXPECT_EQ(bubble->_iceAni->getParent(), bubble->_view.get());
}

// Input of addPithPic() and the pieces expected from it. A beforepos of 0 means that no cell comes
// before, and afterpos lists the directions of the cells that follow. Each direction gives one
// stem, and a missing side gives an end cap: beforepos 1 with {4, 5} makes three stems and no cap.
struct PithCase {
    int beforepos;
    std::vector<int> afterpos;
    int isnearcore;
    int stems;
    int caps;
    int covers;
};

TEST_F(BubbleTest, StemPiecesFollowTheDirectionsAndTheJointCover) {
    // Directions three apart, such as 3 and 6, lie opposite each other and run straight. A bend, a
    // fork or a core nearby adds the joint cover.
    const PithCase cases[] = {
        {0, {}, 0, 0, 2, 0},      // a lone cell: two end caps
        {3, {6}, 0, 2, 0, 0},     // straight through, no core near: no cover
        {3, {6}, 1, 2, 0, 1},     // straight through next to a core: cover
        {3, {5}, 0, 2, 0, 1},     // bent: cover
        {1, {4, 5}, 0, 3, 0, 1},  // two successors: cover
        {0, {2}, 0, 1, 1, 0},     // first cell of a vine
        {4, {}, 0, 1, 1, 0},      // last cell of a vine
    };
    for (const PithCase& c : cases) {
        SCOPED_TRACE("beforepos " + std::to_string(c.beforepos) + ", isnearcore " +
                     std::to_string(c.isnearcore));
        const auto bubble = shown();
        bubble->addPithPic(c.beforepos, c.afterpos, c.isnearcore);
        ASSERT_TRUE(bubble->_pithview);
        EXPECT_EQ(bubble->_pithview->getLocalZOrder(), Bubble::kPithZ);
        int stems = 0;
        int caps = 0;
        int covers = 0;
        for (const auto& piece : bubble->_pithview->getChildren()) {
            // Pieces are told apart by z order: 500 for stems, 501 for caps and 502 for the cover,
            // which therefore hides the joint beneath it.
            stems += piece->getLocalZOrder() == 500 ? 1 : 0;
            caps += piece->getLocalZOrder() == 501 ? 1 : 0;
            covers += piece->getLocalZOrder() == 502 ? 1 : 0;
        }
        EXPECT_EQ(stems, c.stems);
        EXPECT_EQ(caps, c.caps);
        EXPECT_EQ(covers, c.covers);
    }
}

TEST_F(BubbleTest, StemsTurnByTheirDirection) {
    const auto bubble = shown();
    // Directions 2 and 3 are not opposite, so there are three pieces: two stems and a cover.
    bubble->addPithPic(2, {3}, 0);
    std::vector<float> turns;
    for (const auto& piece : bubble->_pithview->getChildren()) {
        turns.push_back(piece->getRotation());
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_FLOAT_EQ(turns[0], -60);
    EXPECT_FLOAT_EQ(turns[1], 180);
}

TEST_F(BubbleTest, SomeKindsShrinkAsVineBranchesAndGrowBack) {
    for (const int type : {3, 6, 9, 11, 38, 1, 4}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const auto bubble = onBoard(Bubble::create(type, type == 1 ? 1 : 0));
        // The plain bubble gets an armature by hand here, because the scaling acts on `_ani`.
        bubble->_ani = platform::ArmaturePool::instance().get("02_PuTongQiu_Animation");
        bubble->_view->addChild(bubble->_ani);
        // Types 3, 6, 9, 11 and 38 shrink to 0.9; types 1 and 4 are the counterexamples that keep
        // their size.
        const bool shrinks = type != 1 && type != 4;
        bubble->turnToVine();
        EXPECT_TRUE(bubble->_isvine);
        EXPECT_FLOAT_EQ(bubble->_ani->getScale(), shrinks ? 0.9f : 1.0f);
        // Adds the core and the stem as well, so that turnToNormal() has each of the vine's
        // overlays to remove.
        bubble->turnToCore();
        bubble->addPithPic(1, {4}, 0);
        bubble->turnToNormal();
        EXPECT_FLOAT_EQ(bubble->_ani->getScale(), 1.0f);
        EXPECT_FALSE(bubble->_isvine);
        EXPECT_FALSE(bubble->_iscore);
        EXPECT_FALSE(bubble->_coreani);
        EXPECT_FALSE(bubble->_pithview);
        EXPECT_FALSE(bubble->_vineani);
    }
}

TEST_F(BubbleTest, TheAimHintBlinkIsTaggedAndDoesNothingWithoutANode) {
    const auto node = platform::Node::create();
    scene->addChild(node);
    Bubble::playAssistantAnimate(node.get());
    EXPECT_NE(node->getActionByTag(Bubble::kAssistantTag), nullptr);
    // The blink is near its dimmest at 0.4 s. The tolerance of 5 allows for time advancing in
    // whole frames; at 1.05 s the node is opaque again.
    wait(0.4);
    EXPECT_NEAR(node->getOpacity(), 180, 5);
    wait(0.65);
    EXPECT_EQ(node->getOpacity(), 255);
    // A missing node must be ignored; the test passes if the call simply returns.
    Bubble::playAssistantAnimate(nullptr);
}

TEST_F(BubbleTest, FreeMovementStepsBySpeedAndBouncesOffTheArea) {
    const auto bubble = shown();
    bubble->_view->setPosition(100, 100);
    bubble->setSpeed(10);
    // The step is shared out by |x| + |y|, not by the vector's length: 10 * 3/4 = 7.5 to the right
    // and 10 * 1/4 = 2.5 down. From (100, 100) that gives (107.5, 97.5).
    bubble->setDirector({3, -1});
    // getMovePos() only computes the next position; the view is still at 100, as the first move()
    // below shows.
    EXPECT_FLOAT_EQ(bubble->getMovePos().x, 107.5f);
    EXPECT_FLOAT_EQ(bubble->getMovePos().y, 97.5f);
    // The callback receives the bubble's box and says which axes bounce. The second flag stays
    // false, so y keeps its direction throughout.
    bubble->setRect([](const platform::Rect& box) { return Bubble::Bounce{box.maxX() > 150, false}; });
    bubble->move();
    EXPECT_FLOAT_EQ(bubble->_view->getPositionX(), 107.5f);
    bubble->move();
    EXPECT_FLOAT_EQ(bubble->_view->getPositionX(), 115.0f);
    // Going on would put the centre at 122.5. The turn takes effect within the same step, so x
    // becomes 115 - 7.5 = 107.5, while y has gone down three times: 100 - 3 * 2.5 = 92.5.
    bubble->move();  // the box would reach past 150: x turns back
    EXPECT_FLOAT_EQ(bubble->_view->getPositionX(), 107.5f);
    EXPECT_FLOAT_EQ(bubble->_view->getPositionY(), 92.5f);
}

}  // namespace
