// The board-effect kinds' own bursts and falls: which achievement each books, that a silent replacement
// books none but still bursts, that falls book theirs whatever the flag, and that one-time bursts run once;
// and that every kind pauses and resumes with the bubble.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/world/system/game/bubble/BubbleFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/bubble/BubbleFactory.h"

namespace {

struct KindCase {
    int id;
    const char* className;
    // Achievement booked by a burst (0 none) and by a fall (0 none); whether the fall books it also when
    // the bubble is marked silent; whether the burst sends the eliminate event.
    int burst;
    int fall;
    bool fallAlways;
    bool event;
};

const KindCase kKinds[] = {
    {107, "FogBubble", 16, 16, true, true},
    {112, "ClearRowBubble", 10, 0, false, true},
    {113, "BlackBubble", 8, 8, true, true},
    {115, "ScreamBubble", 6, 0, false, true},
    {123, "InfectBubble", 11, 0, false, true},
    {124, "AddBubble", 0, 0, false, true},
    {159, "Gift", 0, 0, false, true},
    {116, "ThreeEyesBubble", 0, 14, false, true},
    {118, "BatBubble", 15, 0, false, true},
    {126, "ColorChangeBubble", 7, 0, false, true},
    {131, "RevolveBubble", 0, 13, true, true},
    {153, "ChangeVortexBubble", 0, 0, false, false},
    {162, "FireGragonBubble", 0, 0, false, false},
    // A black hole never falls: it bursts in its place.
    {114, "BlackHoleBubble", 9, 9, false, true},
};

constexpr int kAchievements[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

int booked() {
    int total = 0;
    for (const int id : kAchievements) {
        total += static_cast<int>(OneStageAchieveData::counter(id));
    }
    return total;
}

class BoardEffectKindsTest : public BubbleFixture {};

TEST_F(BoardEffectKindsTest, BurstsBookTheirAchievementUnlessSilentAndFallsBookTheirsAsTheTableSays) {
    for (const KindCase& c : kKinds) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.className) + (silent ? " silent" : ""));
            for (const bool falls : {false, true}) {
                OneStageAchieveData::init();
                events.clear();
                auto bubble = onBoard(BubbleFactory::createById(c.id));
                ASSERT_TRUE(bubble);
                EXPECT_EQ(bubble->className(), c.className);
                bubble->_isvortexeliminate = silent;
                const int expected = falls ? (c.fall != 0 && (c.fallAlways || !silent) ? 1 : 0)
                                           : (c.burst != 0 && !silent ? 1 : 0);
                if (falls) {
                    bubble->drop();
                } else {
                    bubble->_eliminate();
                }
                const int id = falls ? c.fall : c.burst;
                if (id != 0) {
                    EXPECT_EQ(OneStageAchieveData::counter(id), expected) << (falls ? "fall" : "burst");
                }
                EXPECT_EQ(booked(), expected) << "no other achievement";
                if (!falls) {
                    EXPECT_EQ(eventsNamed(g_name_event_scene_eliminate_bubble).size(), c.event ? 1u : 0u);
                }
            }
        }
    }
}

TEST_F(BoardEffectKindsTest, OneTimeBurstsRunOnceAndABurstViewGoesAfterItsMovement) {
    for (const int id : {107, 162, 114}) {
        SCOPED_TRACE(id);
        OneStageAchieveData::init();
        events.clear();
        auto bubble = onBoard(BubbleFactory::createById(id));
        bubble->_eliminate();
        bubble->_eliminate();
        EXPECT_LE(eventsNamed(g_name_event_scene_eliminate_bubble).size(), 1u);
        EXPECT_LE(booked(), 1);
        wait(1.5);
        EXPECT_EQ(bubble->_view->getParent(), nullptr) << "the view has gone";
    }
}

// Whether a kind's own armature (`_ani`) stands still as soon as the bubble pauses: the vortex, the colour
// change and the three-eyes bubble let theirs finish the loop it is in.
struct PauseCase {
    int id;
    const char* className;
    bool stopsAtOnce;
};

const PauseCase kPauseKinds[] = {
    {101, "NormalBubble", true},
    {107, "FogBubble", true},
    {112, "ClearRowBubble", true},
    {113, "BlackBubble", true},
    {114, "BlackHoleBubble", true},
    {115, "ScreamBubble", true},
    {116, "ThreeEyesBubble", false},
    {118, "BatBubble", true},
    {123, "InfectBubble", true},
    {124, "AddBubble", true},
    {126, "ColorChangeBubble", false},
    {153, "ChangeVortexBubble", false},
    {159, "Gift", true},
    {162, "FireGragonBubble", true},
};

TEST_F(BoardEffectKindsTest, EveryKindPausesAndResumesWithTheBubble) {
    for (const PauseCase& c : kPauseKinds) {
        SCOPED_TRACE(c.className);
        auto bubble = onBoard(BubbleFactory::createById(c.id));
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->className(), c.className);
        const bool playing = bubble->_ani && bubble->_ani->getAnimation()->isPlaying();
        bubble->pauseAni();
        EXPECT_TRUE(bubble->_ispauseani) << "the paused flag is what the reveal and the scroll resume by";
        if (playing && c.stopsAtOnce) {
            EXPECT_TRUE(bubble->_ani->getAnimation()->isPaused());
        }
        bubble->resumeAni();
        EXPECT_FALSE(bubble->_ispauseani);
        if (bubble->_ani) {
            EXPECT_FALSE(bubble->_ani->getAnimation()->isPaused());
        }
    }
}

}  // namespace
