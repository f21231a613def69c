/*
 * Runs particle systems inside a test scene, frame by frame, and checks what they emit, what they
 * hand to their draw node and when they leave their parent. A typical case builds a
 * ParticleConfig, often from still(), adds the system to the scene, steps it with frames() and
 * compares the particle count with the dots read back from the draw node. The two are checked
 * apart because a hidden or far-off system goes on emitting while its dots stay stale or empty.
 * Cases about redrawing install the counting renderer and zero it just before the frames that
 * matter.
 */
#include "platform/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/DrawNode.h"
#include "platform/scene/GridNode.h"
#include "unit/platform/anim/AnimFixture.h"

namespace platform {
namespace {

// The frame counts in these cases rest on a step of 1/60 s: a life of 0.5 is 30 frames, a duration
// of 0.25 is 15, and a speed of 60 is one unit a frame.
class ParticleSystemTest : public AnimFixture {
  protected:
    // Counts the frames the director draws, for the cases that set it.
    struct CountingRenderer : Renderer {
        int drawn = 0;
        void render(Scene*) override { ++drawn; }
    };

    // The director holds a plain pointer to a member of this fixture, so it is cleared while the
    // renderer still exists and before the base class takes its own state down.
    void TearDown() override {
        director().setRenderer(nullptr);
        AnimFixture::TearDown();
    }

    // A still emitter: particles stay where they are born, two per frame, for `life` seconds.
    static ParticleConfig still(float life) {
        ParticleConfig c;
        // High enough to stay out of the way unless a case lowers it: at two births a frame the
        // cap takes 500 frames to reach, and a life of 0.5 holds only about 60 particles at once.
        c.count = 1000;
        c.rate = 120;
        c.life = life;
        c.speed = 0;
        c.speedVariance = 0;
        c.angleVariance = 0;
        return c;
    }
    // Positions are in the emitter's own space, so systems under different parents can be compared
    // directly. The at(0) call throws on an item without points instead of reading past its end.
    static std::vector<Vec2> dots(const ParticleSystem& p) {
        std::vector<Vec2> out;
        for (const DrawItem& item : p.getDrawNode()->getItems()) {
            out.push_back(item.points.at(0));
        }
        return out;
    }

    CountingRenderer renderer;
};

// The content is JSON despite the plist name. Colours come in two forms, a hex string, which gets
// alpha 255, and a list of 0 to 255 channels that carries its own alpha.
TEST_F(ParticleSystemTest, ReadsOurParticleFile) {
    const std::string file = writeFile("Stars.plist", R"({
        "count": 12, "duration": 2, "life": 0.5, "lifeVariance": 0.1, "speed": 40, "speedVariance": 0,
        "angle": 270, "angleVariance": 15, "size": 6, "endSize": 1, "color": "#ffee00",
        "endColor": [255, 0, 0, 0], "gravity": [0, -98], "sourceVariance": [5, 0], "positionType": "relative"})");
    RefPtr<ParticleSystem> p = ParticleSystem::create(file);
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.count, 12);
    EXPECT_DOUBLE_EQ(c.duration, 2);
    EXPECT_FLOAT_EQ(c.life, 0.5f);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_EQ(c.color, Color4F(Color4B(255, 238, 0, 255)));
    ASSERT_TRUE(c.endColor.has_value());
    EXPECT_EQ(*c.endColor, Color4F(Color4B(255, 0, 0, 0)));
    EXPECT_EQ(c.gravity, Vec2(0, -98));
    EXPECT_EQ(p->getPositionType(), ParticlePositionType::Relative);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(countLog(LogLevel::Warning, file), 0);
}

// A file that cannot be used must still yield a system, not null, and each bad name must be warned
// about once.
TEST_F(ParticleSystemTest, AMissingOrBadFileGivesTheDefaults) {
    const std::string missing = (dir_ / "Nowhere.plist").string();
    const std::string bad = writeFile("Bad.plist", R"({"life": "long"})");
    for (const std::string& file : {missing, bad}) {
        SCOPED_TRACE(file);
        RefPtr<ParticleSystem> p = ParticleSystem::create(file);
        EXPECT_EQ(p->getConfig().count, ParticleConfig().count);
        EXPECT_FLOAT_EQ(p->getConfig().life, ParticleConfig().life);
        EXPECT_EQ(countLog(LogLevel::Warning, file), 1);
    }
    // The wrongly typed value is also reported as an error that names its key, on top of the
    // warning that names the file.
    EXPECT_EQ(countLog(LogLevel::Error, "\"life\""), 1);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsCount) {
    ParticleConfig c = still(10);
    c.count = 25;
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    // 60 frames at two births each would make 120 particles, and a life of 10 lets none die, so
    // only the cap can hold the number at 25.
    frames(60);
    EXPECT_EQ(p->getParticleCount(), 25u);
    EXPECT_EQ(p->getDrawNode()->getItems().size(), 25u);
}

// Two systems created from one file must repeat each other's random choices without being given a
// seed, and setting another seed must break the match.
TEST_F(ParticleSystemTest, TheSameNameRunsTheSameWay) {
    const std::string file = writeFile("Spark.plist", R"({"count": 40, "life": 0.8, "lifeVariance": 0.3})");
    // The seed is used only when reseed is true, so the 0 in run(0, false) has no effect.
    auto run = [&](std::uint64_t seed, bool reseed) {
        RefPtr<ParticleSystem> p = ParticleSystem::create(file);
        if (reseed) {
            p->setSeed(seed);
        }
        scene->addChild(p);
        // 45 frames are 0.75 s, inside the 0.5 to 1.1 s range of lives, so the comparison covers
        // deaths as well as births.
        frames(45);
        std::vector<Vec2> out = dots(*p);
        p->removeFromParent();
        return out;
    };
    const std::vector<Vec2> first = run(0, false);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(0, false), first);
    EXPECT_NE(run(99, true), first);
}

TEST_F(ParticleSystemTest, StoppedWithAutoRemoveItLeavesWhenTheLastParticleDies) {
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(still(0.5f));
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // Longer than the 30 frames of a life, so births and deaths already balance when the system is
    // stopped.
    frames(40);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // The particles born in the last frame live 30 more frames.
    frames(29);
    EXPECT_EQ(p->getParent(), scene.get());
    EXPECT_GT(p->getParticleCount(), 0u);
    frames(1);
    // The test's own reference keeps the system alive after the scene has let it go, so its state
    // can still be read.
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsItselfAndWithoutAutoRemoveItStays) {
    ParticleConfig c = still(0.5f);
    // 0.25 s is 15 frames of births, and the last of those particles need 30 more, so both systems
    // are empty after frame 45.
    c.duration = 0.25;
    RefPtr<ParticleSystem> kept = ParticleSystem::createWithConfig(c);
    RefPtr<ParticleSystem> removed = ParticleSystem::createWithConfig(c);
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed);
    frames(15);
    EXPECT_FALSE(kept->isActive());
    frames(30);
    EXPECT_EQ(kept->getParticleCount(), 0u);
    EXPECT_EQ(kept->getParent(), scene.get());
    EXPECT_EQ(removed->getParent(), nullptr);

    kept->resetSystem();
    EXPECT_TRUE(kept->isActive());
    frames(5);
    EXPECT_GT(kept->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, APausedParentFreezesIt) {
    RefPtr<Node> holder = Node::create();
    scene->addChild(holder);
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(still(0.5f));
    p->setAutoRemoveOnFinish(true);
    holder->addChild(p);
    frames(10);
    p->stopSystem();
    holder->pause();
    // Well past the 30 frames the youngest particles have left, so any that remain show that their
    // ages stood still.
    frames(100);
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), holder.get());
    holder->resume();
    // The pair born in frame 10 had its full life ahead at the pause, so exactly 30 frames finish
    // it.
    frames(30);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, HiddenItLivesOnUndrawnAndShowsWhereTheParticlesAreNow) {
    director().setRenderer(&renderer);
    RefPtr<Node> holder = Node::create();
    scene->addChild(holder);
    ParticleConfig c = still(10);
    // Moving particles make a stale dot list tell itself apart from a fresh one.
    c.speed = 60;
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(c);
    holder->addChild(p);
    frames(5);
    const std::vector<Vec2> before = dots(*p);
    ASSERT_EQ(before.size(), p->getParticleCount());

    holder->setVisible(false);
    // Hiding may itself cause a frame to be drawn, so one passes before the counter is zeroed.
    frames(1);
    const std::size_t hiddenWith = p->getParticleCount();
    renderer.drawn = 0;
    frames(30);
    EXPECT_EQ(renderer.drawn, 0) << "nothing it does shows";
    EXPECT_EQ(p->getParticleCount(), hiddenWith + 60) << "it goes on emitting";
    // The draw list is not rebuilt while hidden: it still holds the 10 dots of the fifth frame.
    EXPECT_EQ(dots(*p), before);

    holder->setVisible(true);
    frames(1);
    EXPECT_EQ(renderer.drawn, 1);
    EXPECT_EQ(dots(*p).size(), p->getParticleCount());
}

TEST_F(ParticleSystemTest, AnEmptyStoppedSystemDrawsNoFrames) {
    director().setRenderer(&renderer);
    ParticleConfig c = still(0.1f);
    // Three frames of births and six frames of life leave the system empty by about frame 9, well
    // inside the 20 run below.
    c.duration = 0.05;
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    frames(20);
    ASSERT_EQ(p->getParticleCount(), 0u);
    EXPECT_TRUE(p->getDrawNode()->getItems().empty());
    renderer.drawn = 0;
    frames(10);
    EXPECT_EQ(renderer.drawn, 0);
}

// A frame is drawn for a step only when a dot changed: moving, fading or shrinking particles mark every
// step; a full system of particles that neither move nor change leaves the frames alone.
TEST_F(ParticleSystemTest, AStepMarksTheFrameOnlyWhenADotChanged) {
    struct Case {
        std::string name;
        float speed, endSize;
        bool fades;
        int drawn;  // of 10 frames
    };
    // An endSize of -1 keeps the starting size, which the last row relies on to draw nothing.
    const Case cases[] = {{"moving", 60, -1, false, 10},
                          {"fading", 0, -1, true, 10},
                          {"shrinking", 0, 2, false, 10},
                          {"standing the same", 0, -1, false, 0}};
    director().setRenderer(&renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleConfig config = still(100);
        // Full after two frames, so by the time counting starts no birth can mark a frame, only a
        // change to an existing dot.
        config.count = 4;
        config.speed = c.speed;
        config.endSize = c.endSize;
        if (!c.fades) {
            // With no endColor set the particles fade, so a steady colour has to be asked for by
            // ending on the starting one.
            config.endColor = config.color;
        }
        RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(config);
        scene->addChild(p);
        frames(5);
        ASSERT_EQ(p->getParticleCount(), 4u);
        renderer.drawn = 0;
        frames(10);
        EXPECT_EQ(renderer.drawn, c.drawn);
        EXPECT_EQ(dots(*p).size(), 4u);
        p->removeFromParent();
        frames(1);
    }
}

// Wholly outside what the window shows (a chapter of the map scrolled away), a system draws nothing and
// marks no frame, but its particles live on: brought back, it draws them where they are by then, as a
// system that never left would. A system half on the screen is drawn.
TEST_F(ParticleSystemTest, FarOffTheScreenItDrawsNothingAndComesBackWhereItsParticlesAreNow) {
    director().setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
    // The same 9:16 shape as the design size, so ShowAll adds no borders and the visible area is
    // exactly 1080 by 1920 units.
    director().setFrameSize({540, 960});
    director().setRenderer(&renderer);
    ParticleConfig c = still(10);
    c.count = 20;
    c.speed = 60;
    c.positionType = ParticlePositionType::Relative;
    RefPtr<Node> away = Node::create();
    RefPtr<Node> stays = Node::create();
    scene->addChild(away);
    scene->addChild(stays);
    away->setPosition(540, 960);
    stays->setPosition(540, 960);
    // Same config and same seed, so the second system shows what the first should hold at any
    // frame.
    RefPtr<ParticleSystem> gone = ParticleSystem::createWithConfig(c, 7);
    RefPtr<ParticleSystem> kept = ParticleSystem::createWithConfig(c, 7);
    away->addChild(gone);
    stays->addChild(kept);
    kept->setVisible(false);  // draws nothing, so the frames counted are the far system's
    frames(3);
    ASSERT_FALSE(dots(*gone).empty());

    away->setPosition(540, -3000);
    // The draw list is emptied in the step after the move, so this frame is left out of the count.
    frames(1);
    EXPECT_TRUE(dots(*gone).empty());
    renderer.drawn = 0;
    frames(30);
    EXPECT_EQ(renderer.drawn, 0) << "nothing it does shows";
    EXPECT_TRUE(dots(*gone).empty());
    // The far system held 8 particles after its fourth frame, so it matches the other at the cap
    // of 20 only if births went on out of sight.
    EXPECT_EQ(gone->getParticleCount(), kept->getParticleCount()) << "it goes on emitting";

    // Its lowest particles (about 25 units above it by now) reach into the top of the screen: drawn.
    away->setPosition(540, 1920 - 40);
    // This makes frame 35. The cap was filled by frame 10, so the youngest particles are 25 frames
    // old: 1880 + 25 = 1905, under the top edge at 1920.
    kept->setVisible(true);
    frames(1);
    EXPECT_EQ(dots(*gone), dots(*kept));
    EXPECT_EQ(dots(*gone).size(), gone->getParticleCount());

    away->setPosition(540, 960);
    frames(1);
    EXPECT_EQ(dots(*gone), dots(*kept));
}

// A grid may draw its subtree anywhere, so far off the screen a system under one is drawn all the same,
// whichever parents it had before: moved between a grid and a plain node while the scene runs, it follows
// the parents it has now.
TEST_F(ParticleSystemTest, FarOffTheScreenUnderAGridItIsStillDrawn) {
    director().setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
    director().setFrameSize({540, 960});
    struct Case {
        bool startsUnderGrid;
        bool movesUnderGrid;
    };
    // Each start is paired with each end, so an answer remembered from the first parent would fail
    // the mixed rows.
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        ParticleConfig config = still(10);
        config.count = 20;
        config.positionType = ParticlePositionType::Relative;
        RefPtr<Node> plain = Node::create();
        RefPtr<Node> grid = GridNode::create();
        // Both parents sit equally far below the visible area, which leaves the grid as the only
        // difference between them.
        for (Node* parent : {plain.get(), grid.get()}) {
            scene->addChild(RefPtr<Node>(parent));
            parent->setPosition(540, -3000);
        }
        RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(config, 7);
        (c.startsUnderGrid ? grid : plain)->addChild(p);
        frames(3);
        EXPECT_EQ(dots(*p).empty(), !c.startsUnderGrid) << c.startsUnderGrid;
        // The system has to carry on across the move: three frames before it and one after give
        // the 8 particles checked below.
        p->removeFromParent(false);
        (c.movesUnderGrid ? grid : plain)->addChild(p);
        frames(1);
        EXPECT_EQ(dots(*p).empty(), !c.movesUnderGrid) << c.startsUnderGrid << " -> " << c.movesUnderGrid;
        EXPECT_EQ(p->getParticleCount(), 8u);
        plain->removeFromParent();
        grid->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMovesRelativeOnesGoAlong) {
    struct Case {
        ParticlePositionType type;
        Vec2 drawnAt;
    };
    // In the emitter's space a free particle born at x 200 shows at 200 - 300 = -100 once the
    // emitter stands at 300, while the other two types keep their offset of 0.
    const Case cases[] = {{ParticlePositionType::Free, {-100, 0}},
                          {ParticlePositionType::Relative, {0, 0}},
                          {ParticlePositionType::Grouped, {0, 0}}};
    for (const Case& c : cases) {
        ParticleConfig config = still(10);
        // A single long-lived particle fills the system, so no birth after the move can supply the
        // dot that is checked.
        config.count = 1;
        RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(config);
        p->setPositionType(c.type);
        p->setPosition(200, 300);
        scene->addChild(p);
        frames(2);
        ASSERT_EQ(p->getParticleCount(), 1u);
        p->setPosition(300, 300);
        frames(1);
        ASSERT_EQ(dots(*p).size(), 1u);
        EXPECT_NEAR(dots(*p)[0].x, c.drawnAt.x, 1e-3);
        EXPECT_NEAR(dots(*p)[0].y, c.drawnAt.y, 1e-3);
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesFallWithGravityAndFade) {
    ParticleConfig c = still(1);
    c.count = 1;
    c.gravity = {0, -120};
    c.color = Color4F(1, 1, 1, 1);
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(c);
    p->setPositionType(ParticlePositionType::Relative);
    scene->addChild(p);
    frames(1);
    // The first frame made the particle; these 30 are half its life. A fall from rest covers 0.5 *
    // 120 * 0.5 * 0.5 = 15 units, so the bound of -10 leaves slack for the way steps are summed.
    frames(30);
    ASSERT_EQ(p->getDrawNode()->getItems().size(), 1u);
    const DrawItem& dot = p->getDrawNode()->getItems()[0];
    EXPECT_LT(dot.points[0].y, -10);
    // Alpha runs from 1 towards 0 over the life, and the tolerance is a little more than one
    // frame's change of 1/60.
    EXPECT_NEAR(dot.color.a, 0.5f, 0.02f);
}

}  // namespace
}  // namespace platform
