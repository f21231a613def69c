/*
 * Checks the rainbow bubble's two armatures and its burst, which replaces the base one. The burst
 * leaves the physics world at once, plays on the first armature, sends no eliminate event and
 * takes the view away after a short time.
 */
#include "world/system/game/bubble/RainbowBubble.h"

#include <gtest/gtest.h>

#include "platform/scene/Actions.h"
#include "unit/world/system/game/bubble/BubbleFixture.h"

namespace {

class RainbowBubbleTest : public BubbleFixture {};

TEST_F(RainbowBubbleTest, ItShowsAnIdleAndASparkle) {
    const auto bubble = onBoard(RainbowBubble::create(21, 0));
    EXPECT_EQ(bubble->_ani1->getAnimation()->getCurrentMovementID(), "02_CaiHongChangTai_Animation");
    EXPECT_EQ(bubble->_ani2->getAnimation()->getCurrentMovementID(), "02_QiuShanGuang_Animation");
    EXPECT_EQ(bubble->_ani1->getParent(), bubble->_view.get());
    EXPECT_EQ(bubble->_ani2->getParent(), bubble->_view.get());
}

TEST_F(RainbowBubbleTest, ItsBurstIsItsOwnAndReportsNothing) {
    const auto bubble = onBoard(RainbowBubble::create(21, 0));
    // Dropping first puts the physics body into the world, so that its absence after the burst
    // proves a removal.
    bubble->drop();
    ASSERT_EQ(bubble->_physicsBody->getWorld(), &world);
    // This endless action is a probe: a burst that stopped the view's actions would bring the
    // count below to 0.
    auto spin = platform::RepeatForever::create(platform::RotateBy::create(1, 90));
    bubble->_view->runAction(spin);

    bubble->eliminate();
    EXPECT_EQ(bubble->_physicsBody->getWorld(), nullptr);
    EXPECT_FALSE(bubble->_ani2->isVisible());
    EXPECT_EQ(bubble->_ani1->getAnimation()->getCurrentMovementID(), "02_CaiHongXiaoChu_Animation");
    EXPECT_FALSE(bubble->_initAnimate) << "no base burst";
    EXPECT_EQ(bubble->_view->getNumberOfRunningActions(), 1u) << "the view's own actions go on";
    EXPECT_TRUE(eventsNamed(g_name_event_scene_eliminate_bubble).empty());

    // Still there after 0.22 s and gone after 0.32 s: the two waits enclose the removal.
    wait(0.22);
    EXPECT_NE(bubble->_view->getParent(), nullptr);
    wait(0.1);
    EXPECT_EQ(bubble->_view->getParent(), nullptr);
}

}  // namespace
