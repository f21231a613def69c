/*
 * Checks plain coloured bubbles over their whole life: the animations they start with, freezing,
 * recolouring, the aim hint, pausing and bursting. Cases take bubbles from normal(), which hands a
 * new one to the fixture's onBoard, then call the bubble's methods and read its fields directly.
 * Timed behaviour is observed by letting time pass with wait or frames between two checks. Bursts
 * are followed through the recorded scene events and the delACore hook.
 */
#include "world/system/game/bubble/NormalBubble.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/world/system/game/bubble/BubbleFixture.h"
#include "world/system/game/bubble/BubbleFactory.h"

namespace {

class NormalBubbleTest : public BubbleFixture {
  protected:
    // Colour 1 is red, so a case that does not care about the colour gets a red bubble.
    platform::RefPtr<NormalBubble> normal(int color = 1) { return onBoard(NormalBubble::create(1, color)); }
};

TEST_F(NormalBubbleTest, InitPlaysTheIdleOfItsColourWithASheenAndAGlow) {
    const std::string idles[] = {"Ball_Idle_Red_Animation", "Ball_Idle_Yellow_Animation",
                                 "Ball_Idle_Blue_Animation", "Ball_Idle_Green_Animation",
                                 "Ball_Idle_Purple_Animation"};
    // Colours count from 1 and the array from 0: colour 3 is compared with idles[2], the blue
    // idle.
    for (int color = 1; color <= 5; ++color) {
        const auto bubble = normal(color);
        ASSERT_TRUE(bubble->_defaultAni);
        EXPECT_EQ(bubble->_defaultAni->getParent(), bubble->_view.get());
        EXPECT_EQ(bubble->_defaultAni->getAnimation()->getCurrentMovementID(), idles[color - 1]);
        EXPECT_EQ(bubble->_view->getChildByTag(g_tag_light), bubble->_light.get());
        EXPECT_EQ(bubble->_light->getLocalZOrder(), Bubble::kLightZ);
        ASSERT_TRUE(bubble->_initAnimate);
        EXPECT_EQ(bubble->_initAnimate->getAnimation()->getCurrentMovementID(),
                  "02_PuTongQiuChangTai_Animation");
    }
}

TEST_F(NormalBubbleTest, TheSheenDimsAfterItsFirstPassAndStaysSo) {
    const auto bubble = normal();
    EXPECT_EQ(bubble->_initAnimate->getOpacity(), 255);
    // The first wait goes past the sheen's first pass; the second lets it run on, so a dimming
    // that was undone on a later pass would show.
    wait(0.3);
    EXPECT_EQ(bubble->_initAnimate->getOpacity(), NormalBubble::kSheenOpacity);
    wait(0.5);
    EXPECT_EQ(bubble->_initAnimate->getOpacity(), NormalBubble::kSheenOpacity);
}

TEST_F(NormalBubbleTest, AFrozenBubbleThawsFirstWhenItFallsOrBursts) {
    for (const bool falls : {true, false}) {
        SCOPED_TRACE(falls ? "falls" : "bursts");
        const auto bubble = normal(2);
        // The ice pauses the idle armature. Falling and bursting both need that armature or its
        // removal, so the thaw has to come before either goes on.
        bubble->initWithIce();
        EXPECT_TRUE(bubble->_defaultAni->getAnimation()->isPaused());
        if (falls) {
            bubble->drop();
            EXPECT_EQ(bubble->_defaultAni->getAnimation()->getCurrentMovementID(),
                      "Ball_Drop_Yellow_Animation");
        } else {
            bubble->eliminate();
        }
        // A thaw has three traces to clear: the freeze flag, the ice armature and the pause flag.
        EXPECT_FALSE(bubble->_isfreeze);
        EXPECT_FALSE(bubble->_iceAni);
        EXPECT_FALSE(bubble->_ispauseani);
    }
}

TEST_F(NormalBubbleTest, ChangeColorTakesTheValuesOfTheNewRow) {
    const auto bubble = normal(1);
    bubble->changeColor(3);
    // The expected values are read from the table row of type 1 and colour 3, so the case holds
    // when the data is edited, as long as every field is copied.
    const auto blue = g_mdata_Bubble->getByTypeAndColor(1, 3);
    EXPECT_EQ(bubble->_color, 3);
    EXPECT_EQ(bubble->_id, blue->getId());
    EXPECT_EQ(bubble->_trigger, blue->getTrigger());
    EXPECT_EQ(bubble->_clear, blue->getClear());
    EXPECT_EQ(bubble->_drop, blue->getDrop());
    EXPECT_EQ(bubble->_isroot, blue->getIsroot());
    EXPECT_EQ(bubble->_picpath, blue->getPicpath());
    EXPECT_EQ(bubble->_defaultAni->getAnimation()->getCurrentMovementID(), "Ball_Idle_Blue_Animation");
    EXPECT_EQ(bubble->_state, Bubble::State::normal);
}

TEST_F(NormalBubbleTest, ABurstReportsOnceAndDropsTheIdleSoon) {
    const auto bubble = normal();
    bubble->_eliminate();
    ASSERT_EQ(eventsNamed(g_name_event_scene_eliminate_bubble).size(), 1u);
    EXPECT_EQ(eventsNamed(g_name_event_scene_eliminate_bubble)[0]["bubble"].asHandle().get(), bubble.get());
    ASSERT_TRUE(bubble->_defaultAni);
    // One frame is too early for the removal and four in all are enough, so the two checks enclose
    // the moment the idle goes.
    frames(1);
    EXPECT_TRUE(bubble->_defaultAni);
    frames(3);
    EXPECT_FALSE(bubble->_defaultAni) << "gone 0.03 s into the burst";
    bubble->_eliminate();
    EXPECT_EQ(eventsNamed(g_name_event_scene_eliminate_bubble).size(), 1u) << "a burst bubble bursts no more";
    // The local pointer still holds the bubble after the burst, which is why its view can be asked
    // for its parent here.
    wait(0.4);
    EXPECT_EQ(bubble->_view->getParent(), nullptr);
}

TEST_F(NormalBubbleTest, AVineCoreTellsTheVineSystemUnlessReplacedInPlace) {
    int cores = 0;
    bubbleHooks->delACore = [&cores](Bubble&) { ++cores; };
    // The first round bursts a core normally and raises the count to 1; the second sets the
    // in-place flag before the burst and must leave it there.
    for (const bool inPlace : {false, true}) {
        const auto bubble = normal();
        bubble->turnToCore();
        bubble->_isvortexeliminate = inPlace;
        bubble->_eliminate();
    }
    EXPECT_EQ(cores, 1);
}

TEST_F(NormalBubbleTest, ACoreWhoseReportBurstsItAgainBurstsOnce) {
    const auto bubble = normal();
    bubble->turnToCore();
    int cores = 0;
    // The hook bursts the same bubble again while the outer burst is still running. The count
    // stays at 1 only if the bubble is marked as burst before it reports; otherwise the calls
    // would nest without end.
    bubbleHooks->delACore = [&cores](Bubble& core) {
        ++cores;
        core._eliminate();
    };
    bubble->_eliminate();
    EXPECT_EQ(cores, 1);
    EXPECT_EQ(eventsNamed(g_name_event_scene_eliminate_bubble).size(), 1u);
}

TEST_F(NormalBubbleTest, TheAimHintBlinksTheIdleAndResetRestoresIt) {
    const auto bubble = normal();
    bubble->playAssitant();
    EXPECT_NE(bubble->_defaultAni->getActionByTag(Bubble::kAssistantTag), nullptr);
    wait(0.3);
    // The exact opacity depends on where the blink stands, so only a drop below 255 is required.
    EXPECT_LT(bubble->_defaultAni->getOpacity(), 255);
    // Ending the action alone would leave the idle at whatever opacity the blink had reached, so
    // the reset has to restore 255 as well.
    bubble->resetAssistant();
    EXPECT_EQ(bubble->_defaultAni->getActionByTag(Bubble::kAssistantTag), nullptr);
    EXPECT_EQ(bubble->_defaultAni->getOpacity(), 255);
}

TEST_F(NormalBubbleTest, PauseAndResumeHoldBothArmatures) {
    const auto bubble = normal();
    bubble->pauseAni();
    EXPECT_TRUE(bubble->_ispauseani);
    EXPECT_TRUE(bubble->_defaultAni->getAnimation()->isPaused());
    EXPECT_TRUE(bubble->_initAnimate->getAnimation()->isPaused());
    bubble->resumeAni();
    EXPECT_FALSE(bubble->_ispauseani);
    EXPECT_TRUE(bubble->_defaultAni->getAnimation()->isPlaying());
}

}  // namespace
