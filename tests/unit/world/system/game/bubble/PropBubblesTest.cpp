/*
 * Checks what BubbleFactory builds for the prop types and for one vine cell. Bubbles are examined
 * straight after creation, without being put on a board: a prop's view holds either one scaled
 * picture or no child at all, and a vine cell starts without a father and untriggered.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Sprite.h"
#include "unit/world/system/game/bubble/BubbleFixture.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bubble/VineFillBubble.h"

namespace {

class PropBubblesTest : public BubbleFixture {};

TEST_F(PropBubblesTest, PropKindsShowTheirPictureOrNothing) {
    // type, shows a picture
    const std::pair<int, bool> kinds[] = {{22, false}, {23, false}, {24, true}, {25, false},
                                          {37, true},  {40, true},  {41, true}, {42, true},
                                          {43, true},  {44, true},  {45, true}, {39, false}};
    for (const auto& [type, picture] : kinds) {
        SCOPED_TRACE("type " + std::to_string(type));
        const auto bubble = BubbleFactory::createByTypeAndColor(type, 0);
        ASSERT_TRUE(bubble);
        if (picture) {
            ASSERT_TRUE(bubble->_image);
            EXPECT_EQ(bubble->_image->getParent(), bubble->_view.get());
            EXPECT_FLOAT_EQ(bubble->_image->getScale(), 0.35f);
            // A count of exactly 1 shows that the picture is the view's sole child, with no
            // armature beside it.
            EXPECT_EQ(bubble->_view->getChildrenCount(), 1u);
        } else {
            EXPECT_FALSE(bubble->_image);
            EXPECT_EQ(bubble->_view->getChildrenCount(), 0u);
        }
    }
}

TEST_F(PropBubblesTest, AVineCellHasNoFatherAndIsNotResolved) {
    const auto bubble = BubbleFactory::createById(163);
    ASSERT_TRUE(bubble);
    // The factory returns a base pointer; a null cast would mean that id 163 was built as another
    // class.
    const auto* cell = dynamic_cast<VineFillBubble*>(bubble.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->getFather());
    EXPECT_FALSE(cell->_istriggered);
}

}  // namespace
