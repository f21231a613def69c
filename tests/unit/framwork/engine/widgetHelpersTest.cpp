// The widget helpers over real touches: exclusive options, a tab strip that rebuilds its screen, and a
// slide-in list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framwork/engine/CheckboxTabs.h"
#include "framwork/engine/radioButton.h"
#include "framwork/engine/scrollView.h"
#include "framwork/mvc/uiBase.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ScrollView.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"

namespace {

using platform::ui::CheckBox;
using ::testing::ElementsAre;

constexpr const char* kLayoutPath = "Test/09_XuanXiang.json";
// The widget names are what the tests look up, and the position and size values decide where a tap
// lands, so the boxes must not overlap.
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"name": "09XX_Genroot", "kind": "Layout", "size": [1080, 1920], "children": [
    {"name": "09XX_Yibox", "kind": "CheckBox", "position": [100, 100], "size": [60, 60]},
    {"name": "09XX_Erbox", "kind": "CheckBox", "position": [300, 100], "size": [60, 60]},
    {"name": "09XX_Sanbox", "kind": "CheckBox", "position": [500, 100], "size": [60, 60]},
    {"name": "09XX_NeiRongpanel", "kind": "Layout", "position": [0, 400], "size": [1080, 800]},
    {"name": "09XX_LieBiaoscroll", "kind": "ScrollView", "position": [0, 1300], "size": [600, 400],
     "innerSize": [600, 400]}
  ]}
})";

class widgetHelpersTest : public ScreenFixture {
  protected:
    // The order matters: the base fixture comes first, the layout file must be written before
    // uiBase loads it, and the screen has to be in the shown scene for taps to reach its boxes.
    void SetUp() override {
        ScreenFixture::SetUp();
        writeFile(kLayoutPath, kLayout);
        scene = showScene();
        ui = uiBase::create(kLayoutPath);
        scene->addChild(ui);
    }
    CheckBox* box(const char* name) { return ui->seekWidgetByName<CheckBox>(name); }

    NodePtr<sceneBase> scene;
    NodePtr<uiBase> ui;
};

}  // namespace

TEST_F(widgetHelpersTest, ARadioOptionCannotBeTurnedOffAndAnotherTakesOver) {
    // The screen is passed in so that options can be added by widget name; the orphan group at the
    // end lacks it and stops on such a call.
    radioButton group(ui.get());
    std::vector<std::string> chosen;
    auto note = [&](CheckBox* b) { chosen.push_back(b->getName()); };
    group.addChild("09XX_Yibox", "", note);
    group.addChild(box("09XX_Erbox"), "two", note);

    tap(box("09XX_Yibox"));
    EXPECT_TRUE(box("09XX_Yibox")->isSelected());
    // A checkbox on its own would switch off at the second tap. The group keeps it on and does not
    // call the callback again, so chosen still has one entry.
    tap(box("09XX_Yibox"));
    EXPECT_TRUE(box("09XX_Yibox")->isSelected()) << "touching the chosen option leaves it chosen";
    EXPECT_THAT(chosen, ElementsAre("09XX_Yibox"));

    tap(box("09XX_Erbox"));
    EXPECT_THAT(chosen, ElementsAre("09XX_Yibox", "09XX_Erbox"));
    EXPECT_FALSE(box("09XX_Yibox")->isSelected());
    EXPECT_EQ(group.getSelect(), box("09XX_Erbox"));

    // Setting the selection from code moves the mark but runs no callback, which is why chosen
    // still holds two entries at the end.
    group.setDefaultSelect("09XX_Yibox");
    EXPECT_TRUE(box("09XX_Yibox")->isSelected());
    EXPECT_FALSE(box("09XX_Erbox")->isSelected());
    // An unknown name leaves the present selection as it was.
    group.setDefaultSelect("nobody");
    EXPECT_EQ(group.getSelect(), box("09XX_Yibox"));
    EXPECT_THAT(chosen, ElementsAre("09XX_Yibox", "09XX_Erbox"));

    radioButton orphan;
    EXPECT_DEATH(orphan.addChild("09XX_Sanbox"), "needs the parent screen");
}

TEST_F(widgetHelpersTest, SelectingATabShowsANewInstanceOfItsScreen) {
    int made = 0;
    // The node's name records which instance it is and the argument it got, so "first 2 shop"
    // proves a second build with the same argument.
    CheckboxTabs::registerScreen("test.tabs.first", [&](const platform::Value& args) {
        ++made;
        auto node = platform::Node::create();
        node->setName("first " + std::to_string(made) + " " + args.asText());
        return node;
    });
    CheckboxTabs::registerScreen("test.tabs.second", [](const platform::Value&) {
        auto node = platform::Node::create();
        node->setName("second");
        return node;
    });
    platform::ui::Widget* panel = ui->seekWidgetByName("09XX_NeiRongpanel");
    // The prefix and a tab's short name are joined with a dot to form the registered key, as in
    // "test.tabs.first"; "shop" is handed to the screen factories.
    CheckboxTabs tabs(panel, "test.tabs", "shop");
    std::vector<int> called;
    tabs.addTab(box("09XX_Yibox"), "first",
                [&](int position, platform::Node*) { called.push_back(position); });
    tabs.addTab(box("09XX_Erbox"), "second",
                [&](int position, platform::Node*) { called.push_back(position); });

    // Positions count from 1. Unlike the radio group, a default selection here does run the tab's
    // callback, so called starts with 1.
    tabs.setDefaultSelect(1);
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(tabs.getCurChild()->getName(), "first 1 shop");
    // The selected tab stops taking touches, so a tap cannot switch it off; it becomes touchable
    // again once another tab is chosen.
    EXPECT_FALSE(box("09XX_Yibox")->isTouchEnabled());

    tap(box("09XX_Erbox"));
    EXPECT_EQ(tabs.getCurChild()->getName(), "second");
    EXPECT_FALSE(box("09XX_Yibox")->isSelected());
    EXPECT_TRUE(box("09XX_Yibox")->isTouchEnabled());

    tap(box("09XX_Yibox"));
    // The earlier screens were removed from the panel, and going back to the first tab built a new
    // one instead of reusing the old.
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(tabs.getCurChild()->getName(), "first 2 shop");
    EXPECT_THAT(called, ElementsAre(1, 2, 1));
}

TEST_F(widgetHelpersTest, ListChildrenSlideInFromTheLeftTogether) {
    auto* view = ui->seekWidgetByName<platform::ui::ScrollView>("09XX_LieBiaoscroll");
    scrollView list(view);
    std::vector<platform::RefPtr<platform::Node>> rows;
    for (int i = 0; i < 2; ++i) {
        auto row = platform::Node::create();
        row->setContentSize({100, 50});
        // The rows rest at x 300, with y 300 and 240.
        row->setPosition(300, 300 - 60.0f * i);
        list.addChild(row);
        rows.push_back(row);
    }
    // Children go into the inner container, the part that scrolls, and not onto the view itself.
    EXPECT_EQ(rows[0]->getParent(), view->getInnerContainer());
    list.runAction();
    // Row i starts its own width times (i + 2) to the left of its resting place: 300 - 200 = 100
    // for the first and 300 - 300 = 0 for the second.
    EXPECT_FLOAT_EQ(rows[0]->getPositionX(), 300 - 100 * 2);
    EXPECT_FLOAT_EQ(rows[1]->getPositionX(), 300 - 100 * 3);
    // The second row has further to travel, yet both are back in place after the same number of
    // frames; the slide changes x and leaves y at 240.
    frames(31);
    EXPECT_FLOAT_EQ(rows[0]->getPositionX(), 300);
    EXPECT_FLOAT_EQ(rows[1]->getPositionX(), 300);
    EXPECT_FLOAT_EQ(rows[1]->getPositionY(), 240);

    EXPECT_DEATH(scrollView(nullptr), "can't be nil");
}
