// The pre-game prop sequence: the order its openings run in, one at a time, and what it drops.
#include "world/system/game/logic/PropSeqLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// A sequence whose openings are recorded and end when the test says so (or at once).
struct Recorder {
    PropSeqLogic sequence;
    std::vector<int> started;
    std::set<int> inForce;
    bool endAtOnce = true;

    Recorder() {
        // Both callbacks capture this, so a Recorder must stay where it was built; a copy's
        // sequence would still call into the first one.
        sequence.init({[this](int id) { return inForce.count(id) > 0; },
                       [this](int id) {
                           started.push_back(id);
                           // The start callback calls back into the sequence, which then starts
                           // the next opening from inside the current one. A single outer
                           // showPropEffect() thus runs the queue to its end. With endAtOnce false
                           // the test makes each of these calls itself.
                           if (endAtOnce) {
                               sequence.showPropEffect();
                           }
                       }});
    }
};

}  // namespace

TEST(PropSeqLogic, OpeningsRunInTheirFixedOrderWhateverOrderThePropsCameIn) {
    struct Case {
        const char* name;
        std::vector<int> chosen;
        std::set<int> inForce;
        std::vector<int> expected;
    };
    // In the last two cases the first prop in the fixed order that is not in force stops the run,
    // even if later ones are in force. With {165, 166} in force, 164 comes up first and fails, so
    // nothing starts; with {164, 166}, 164 runs and 165 ends it.
    const std::vector<Case> cases{
        {"nothing chosen: nothing runs", {}, {}, {}},
        {"stage props and the free reward", {150, 149, -1, 161}, {}, {-1, 161, 149, 150}},
        {"the lava ball has no opening", {148, 149}, {}, {149}},
        {"a prop chosen twice runs twice", {149, 161, 149}, {}, {161, 149, 149}},
        {"endless props in force", {166, 164, 165}, {164, 165, 166}, {164, 165, 166}},
        {"a multiplier no longer in force ends the sequence", {164, 165, 166}, {165, 166}, {}},
        {"an impact not in force ends it after the multiplier", {166, 165, 164}, {164, 166}, {164}},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.inForce = c.inForce;
        for (const int id : c.chosen) {
            r.sequence.addProp(id);
        }
        r.sequence.showPropEffect();
        EXPECT_THAT(r.started, ElementsAreArray(c.expected)) << c.name;
    }
}

TEST(PropSeqLogic, TheNextOpeningWaitsUntilThePreviousOneHasFinished) {
    Recorder r;
    r.endAtOnce = false;
    r.sequence.addProp(149);
    r.sequence.addProp(161);
    r.sequence.showPropEffect();
    EXPECT_THAT(r.started, ElementsAre(161)) << "the long line's introduction first, alone";
    // The running opening has already left the queue, so only 149 is still waiting.
    EXPECT_THAT(r.sequence.waitingProps(), ElementsAre(149));
    r.sequence.showPropEffect();
    EXPECT_THAT(r.started, ElementsAre(161, 149));
    EXPECT_THAT(r.sequence.waitingProps(), IsEmpty());
    r.sequence.showPropEffect();
    EXPECT_THAT(r.started, ElementsAre(161, 149)) << "an empty queue ends the call";
}

TEST(PropSeqLogic, TheFreeRewardIsNoStockPropAndClearForgetsEverything) {
    Recorder r;
    r.endAtOnce = false;
    r.sequence.addProp(-1);
    r.sequence.addProp(150);
    // The reward -1 was added too, but waitingProps() leaves it out.
    EXPECT_THAT(r.sequence.waitingProps(), ElementsAre(150));
    r.sequence.clear();
    EXPECT_THAT(r.sequence.queue(), IsEmpty());
    r.sequence.addProp(149);
    // 149 is queued again after clear(), yet no opening starts: clearing also cuts the sequence
    // off from the callbacks given to init, not just from its queue.
    r.sequence.showPropEffect();
    EXPECT_THAT(r.started, IsEmpty()) << "a cleared sequence reaches no effect";
    EXPECT_EQ(PropSeqLogic::orderOf(148), std::nullopt);
    EXPECT_EQ(PropSeqLogic::orderOf(161), 11);
}
