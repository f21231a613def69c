#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"

using namespace platform;

using DirectorTest = SceneFixture;

TEST_F(DirectorTest, ReplacingTheSceneEndsTheOldOneAtTheNextFrame) {
    std::vector<std::string> log;
    auto first = Scene::create();
    auto second = Scene::create();
    first->setNodeEventHandler([&](NodeEvent e) {
        if (e == NodeEvent::Exit) {
            log.push_back("first exit");
        } else if (e == NodeEvent::Cleanup) {
            log.push_back("first cleanup");
        }
    });
    second->setNodeEventHandler([&](NodeEvent e) {
        if (e == NodeEvent::Enter) {
            log.push_back("second enter");
        }
    });
    director().replaceScene(first);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), first.get());

    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first.get());  // not yet
    frames(1);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_EQ(log, (std::vector<std::string>{"first exit", "first cleanup", "second enter"}));
    EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, DesignResolutionFitModes) {
    struct Case {
        Size frame, design;
        ResolutionPolicy policy;
        Size visible;
        float scale;
    };
    const Case cases[] = {
        // A 9:16 window shows the 1080 x 1920 design whole at half scale.
        {{540, 960}, {1080, 1920}, ResolutionPolicy::ShowAll, {1080, 1920}, 0.5f},
        // A wider window keeps the design height and shows more width.
        {{1200, 1600}, {1440, 1920}, ResolutionPolicy::FixedHeight, {1440, 1920}, 1200.0f / 1440},
        {{1080, 1600}, {1440, 1920}, ResolutionPolicy::FixedHeight, {1296, 1920}, 1600.0f / 1920},
        // A taller window keeps the design width and shows more height.
        {{1080, 2340}, {1080, 1920}, ResolutionPolicy::FixedWidth, {1080, 2340}, 1.0f},
    };
    for (const auto& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(director().getVisibleSize().width, c.visible.width, 1) << static_cast<int>(c.policy);
        EXPECT_NEAR(director().getVisibleSize().height, c.visible.height, 1) << static_cast<int>(c.policy);
        EXPECT_NEAR(director().getScaleY(), c.scale, 1e-4);
    }
    // FixedHeight with a window wider than the design: the width follows the window.
    director().setFrameSize({1920, 1920});
    director().setDesignResolutionSize(1440, 1920, 3);
    EXPECT_NEAR(director().getVisibleSize().width, 1920, 1);

    // Frame pixels (y down) map to the scene (y up) through the letterbox.
    director().setFrameSize({1000, 960});
    director().setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
    Vec2 p = director().frameToScene({500, 0});
    EXPECT_NEAR(p.x, 540, 1e-3);
    EXPECT_NEAR(p.y, 1920, 1e-3);
    Vec2 back = director().sceneToFrame(p);
    EXPECT_NEAR(back.x, 500, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    director().setFrameSize({1080, 1920});
    director().setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
}

TEST_F(DirectorTest, FramesFollowTheClockAndEndStops) {
    director().setFrameClock(std::make_unique<FixedFrameClock>(0.5));
    std::vector<float> seen;
    director().addFrameHook(FramePhase::Animation, [&](float dt) {
        seen.push_back(dt);
        if (seen.size() == 3) {
            director().end();
        }
    });
    EXPECT_EQ(director().runFrames(10), 3u);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_DOUBLE_EQ(director().getTotalTime(), 1.5);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    director().setFrameClock(nullptr);
}

// A hook may remove itself (its captures stay alive until it returns), remove one later in the list, and
// add another, which runs from the next frame; an empty hook is no hook.
TEST_F(DirectorTest, HooksRemovedOrAddedWhileTheyRunTakeEffectAsTheyShould) {
    std::vector<std::string> log;
    auto held = std::make_shared<std::string>("self");
    std::uint64_t self = 0, later = 0;
    director().addFrameHook(FramePhase::Animation, std::function<void(float)>());
    self = director().addFrameHook(FramePhase::Animation, [&, held](float) {
        director().removeFrameHook(self);
        director().removeFrameHook(later);
        log.push_back(*held);  // still alive after its own removal
        director().addFrameHook(FramePhase::Animation, [&](float) { log.push_back("added"); });
    });
    later = director().addFrameHook(FramePhase::Animation, [&](float) { log.push_back("later"); });
    held.reset();
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "added", "added"}));
}
