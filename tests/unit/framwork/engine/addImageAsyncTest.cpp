// The image preloader: one image after another with the step and end callbacks, all at once, and the
// real texture cache completing on later frames.
#include "framwork/engine/addImageAsync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/TextureCache.h"
#include "platform/scene/Director.h"
#include "tests/unit/framwork/engine/ManualLoads.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the step and end callbacks of one preloader saw.
struct Recorder {
    std::vector<std::string> steps;
    int ends = 0;

    // The callbacks hold a pointer to this recorder, so it must stay alive until the loads it
    // watches are done. Attach it before starting, because the end callback can run inside the
    // start call.
    void attach(addImageAsync& loader) {
        loader.setStepCallBack([this](const std::string& path) { steps.push_back(path); });
        loader.setCallBack([this] { ++ends; });
    }
};

}  // namespace

// Drives three images by hand through the sequential mode, in which a completion is what triggers
// the next request.
TEST(addImageAsyncTest, LoadsOneAfterAnotherAndReportsAllButTheLastImage) {
    ManualLoads loads;
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    Recorder seen;
    seen.attach(*loader);
    for (const char* path : {"a.png", "b.png", "c.png"}) {
        loader->addImage(path);
    }
    // Adding paths starts nothing, so there is no current image before startLoad.
    EXPECT_EQ(loader->getCurLoadImageName(), std::nullopt);
    loader->startLoad();
    EXPECT_THAT(loads.requested, ElementsAre("a.png"));
    EXPECT_EQ(loader->getCurLoadImageName(), "a.png");

    // Completing a.png requests b.png, and completing that requests c.png. Two completions
    // therefore leave the third image under way, with two steps reported.
    loads.completeNext();
    loads.completeNext();
    EXPECT_THAT(seen.steps, ElementsAre("a.png", "b.png"));
    EXPECT_EQ(loader->getCurLoadImageName(), "c.png");
    // Nothing waits any more while the last image still loads.
    EXPECT_TRUE(loader->isEnd());
    EXPECT_EQ(seen.ends, 0);

    loader = nullptr;  // the load under way keeps the preloader alive
    loads.completeNext();
    // The last image is announced by the end callback alone, so c.png does not join the steps.
    EXPECT_THAT(seen.steps, ElementsAre("a.png", "b.png"));
    EXPECT_EQ(seen.ends, 1);
    EXPECT_EQ(loads.pending(), 0u);
}

// With an empty list the end callback runs synchronously, before startLoad returns, and the loader
// is not asked for anything.
TEST(addImageAsyncTest, NothingWaitingEndsInsideStartLoad) {
    ManualLoads loads;
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    Recorder seen;
    seen.attach(*loader);
    loader->startLoad();
    EXPECT_EQ(seen.ends, 1);
    EXPECT_THAT(loads.requested, IsEmpty());
}

// No callback is set at all, so both completions must also work without a step callback. The
// current name is not cleared when the list is finished.
TEST(addImageAsyncTest, WithoutAnEndCallbackTheLastPathStaysCurrent) {
    ManualLoads loads;
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    loader->addImage("a.png");
    loader->addImage("b.png");
    loader->startLoad();
    loads.completeNext();
    loads.completeNext();
    EXPECT_EQ(loader->getCurLoadImageName(), "b.png");
}

// In this mode all paths are requested at once and completions are counted. After one of two,
// isEnd is still false, whereas the sequential mode already reports true while its last image
// loads. The step callback is not used.
TEST(addImageAsyncTest, LoadDirectlyEndsOnceAfterEveryCompletion) {
    ManualLoads loads;
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    Recorder seen;
    seen.attach(*loader);
    loader->addImage("a.png");
    loader->addImage("b.png");
    loader->loadDirectly();
    EXPECT_THAT(loads.requested, ElementsAre("a.png", "b.png"));
    loads.completeNext();
    EXPECT_EQ(seen.ends, 0);
    EXPECT_FALSE(loader->isEnd());
    loads.completeNext();
    EXPECT_EQ(seen.ends, 1);
    EXPECT_TRUE(loader->isEnd());
    EXPECT_THAT(seen.steps, IsEmpty());

    std::shared_ptr<addImageAsync> empty = addImageAsync::create();
    Recorder emptySeen;
    emptySeen.attach(*empty);
    // An empty list has no completion to wait for, so the end comes inside the call.
    empty->loadDirectly();
    EXPECT_EQ(emptySeen.ends, 1);
}

TEST(addImageAsyncTest, AnEmptyPathStops) {
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    EXPECT_DEATH(loader->addImage(""), "addImage needs an image path");
}

TEST(addImageAsyncTest, TheTextureCacheCompletesOnLaterFrames) {
    platform::Director& director = platform::Director::instance();
    // The director is a shared singleton; it is reset here and again at the end so that no state
    // passes between tests.
    director.reset();
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    Recorder seen;
    seen.attach(*loader);
    // Neither file exists: a failed load has to count as completed, or the chain would stop at the
    // first image.
    loader->addImage("Test/no-such-image-1.png");
    loader->addImage("Test/no-such-image-2.png");
    loader->startLoad();
    EXPECT_EQ(seen.ends, 0) << "never completes inside the call";
    // Completions are delivered while frames are stepped, and the short sleep gives the loading
    // time to progress. The bound of 2000 frames makes a lost callback fail the test instead of
    // hanging it.
    for (int frame = 0; frame < 2000 && seen.ends == 0; ++frame) {
        director.stepFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen.ends, 1);
    EXPECT_THAT(seen.steps, ElementsAre("Test/no-such-image-1.png"));
    director.reset();
}
