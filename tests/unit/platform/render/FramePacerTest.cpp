// The window's frame pacing: 60 frames a second on average however the waits round and wake, input taking
// its frame at once, and no burst of frames after a stall.
#include "platform/render/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::render {
namespace {

// Runs frames as the window does: each frame's work, then a wait of whole milliseconds rounded up that
// wakes `late` microseconds after it should. Returns the frames taken in `seconds`.
int framesIn(FramePacer& pacer, std::uint64_t& now, double seconds, std::uint64_t work, std::uint64_t late) {
    const std::uint64_t end = now + static_cast<std::uint64_t>(seconds * 1e6);
    int frames = 0;
    while (now < end) {
        now += work;
        const std::uint64_t wait = pacer.waitFrom(now);
        if (wait > 0) {
            now += (wait + 999) / 1000 * 1000 + late;
        }
        pacer.ticked(now);
        ++frames;
    }
    return frames;
}

TEST(FramePacerTest, FramesComeSixtyTimesASecondHoweverTheWaitsRoundAndWake) {
    struct Case {
        const char* what;
        std::uint64_t work, late;  // microseconds
    };
    const Case cases[] = {
        {"no work, waits on time", 0, 0},
        {"some work", 900, 0},
        {"waits waking late", 900, 700},
        {"work near a whole frame", 15'000, 400},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        std::uint64_t now = 5'000'000;
        const int frames = framesIn(pacer, now, 10, c.work, c.late);
        EXPECT_NEAR(frames, 600, 2) << c.what;
    }
}

TEST(FramePacerTest, InputTakesItsFrameAtOnceAndTheNextIsDueAFrameAfterIt) {
    FramePacer pacer;
    EXPECT_EQ(pacer.waitFrom(1'000), 0u) << "no tick taken yet";
    pacer.ticked(1'000);
    EXPECT_EQ(pacer.waitFrom(1'000), 16'666u);
    // Input wakes the wait 5 ms in: that frame runs at once, and the next one is counted from it.
    pacer.restart(6'000);
    EXPECT_EQ(pacer.waitFrom(6'000), 16'666u);
    pacer.ticked(22'666);
    EXPECT_EQ(pacer.waitFrom(22'666), 16'667u) << "the second due time is worked out from the first";
}

TEST(FramePacerTest, AFrameLateByAWholeFrameStartsTheCountAgain) {
    FramePacer pacer;
    std::uint64_t now = 0;
    pacer.ticked(now);
    // A frame a little late is caught up: the next one is due when it would have been.
    now = 20'000;
    pacer.ticked(now);
    EXPECT_EQ(pacer.waitFrom(now), 33'333u - 20'000);
    // A stall of half a second: no frames are owed for it.
    now = 520'000;
    pacer.ticked(now);
    EXPECT_EQ(pacer.waitFrom(now), 16'666u);
    pacer.reset();
    EXPECT_EQ(pacer.waitFrom(now), 0u);
}

}  // namespace
}  // namespace platform::render
