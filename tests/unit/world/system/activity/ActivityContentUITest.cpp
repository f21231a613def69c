// The activity window over the map: its heading and three entries from the activity texts, which show
// button each entry offers, the description on a festival notice board that lives on its own, and the
// map's next prompt when the window (not the board) closes.
#include <gtest/gtest.h>

#include <string>

#include "config/constName.h"
#include "game.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/GongGao/GongGaoUI.h"
#include "world/system/activity/ActivityContentUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// Starts from a bare map and opens the activity window by tapping the map's own button, so the
// tests also cover the way in.
class ActivityContentUITest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        map_ = openBareMap();
        ASSERT_NE(map_, nullptr);
    }
    ActivityContentUI* openWindow() {
        tapWidget(map_->seekWidgetByName("01JM_XinChunbutton"));
        frames(30);
        // Gives null when no window with the tag is on the map, so callers assert the result
        // before using it.
        return dynamic_cast<ActivityContentUI*>(map_->node()->getChildByTag(g_UI_tag_ActivityContentUI));
    }
    static std::string text(int id) { return activityText::row(id).value_or("(missing)"); }

    StageUI* map_ = nullptr;
};

TEST_F(ActivityContentUITest, TheWindowShowsTheHeadingAndThreeEntriesWithTheirShowButtons) {
    ActivityContentUI* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->seekWidgetByName<platform::ui::Text>("03XCHD_WenZitext")->getString(), text(1));
    auto* list = window->seekWidgetByName<platform::ui::ListView>("03XCHD_LieBiaoChenglist");
    ASSERT_EQ(list->getItems().size(), 3u);
    struct Case {
        int entry;
        bool firstButton;
    };
    // Odd entries show button 01 with image 02, and even entries show button 02 with image 01.
    // EXPECT_NE on the second pair demands the opposite state, so exactly one button and one image
    // are visible.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, true}}) {
        // Entries count from 1 and list items from 0.
        auto* item = dynamic_cast<ActivityContentItem*>(list->getItems()[c.entry - 1].get());
        ASSERT_NE(item, nullptr) << c.entry;
        EXPECT_EQ(item->entry(), c.entry);
        EXPECT_EQ(item->seekWidgetByName("03XCNR_XianShi01button")->isVisible(), c.firstButton) << c.entry;
        EXPECT_EQ(item->seekWidgetByName("03XCNR_BiaoQianDi02image")->isVisible(), c.firstButton) << c.entry;
        EXPECT_NE(item->seekWidgetByName("03XCNR_XianShi02button")->isVisible(), c.firstButton) << c.entry;
        EXPECT_NE(item->seekWidgetByName("03XCNR_BiaoQianDi01image")->isVisible(), c.firstButton) << c.entry;
        // The text ids are a hundred per label plus the entry: entry 2 shows rows 102, 202 and
        // 302, and its description is row 402.
        EXPECT_EQ(item->seekWidgetByName<platform::ui::Text>("03XCNR_WenZi01text")->getString(),
                  text(100 + c.entry));
        EXPECT_EQ(item->seekWidgetByName<platform::ui::Text>("03XCNR_WenZi04text")->getString(),
                  text(200 + c.entry));
        EXPECT_EQ(item->seekWidgetByName<platform::ui::Text>("03XCNR_WenZi03text")->getString(),
                  text(300 + c.entry));
    }
    // Taps the map's button again while the window is open. The children are counted one by one,
    // since getChildByTag() would return a single match even if there were two.
    tapWidget(map_->seekWidgetByName("01JM_XinChunbutton"));
    int windows = 0;
    for (const auto& child : map_->node()->getChildren()) {
        windows += child->getTag() == g_UI_tag_ActivityContentUI ? 1 : 0;
    }
    EXPECT_EQ(windows, 1) << "one window at a time";
}

TEST_F(ActivityContentUITest, ADescriptionOpensOnItsOwnBoardAndOnlyTheWindowsCloseMovesTheQueue) {
    ActivityContentUI* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Stands in for a notice the server has sent; the board opened below must show its own text
    // without overwriting this one.
    GAME_DATA_INFO.congGao_text.value = "Server news";
    // With a prompt waiting, the queue tells whether a close has moved it on: it stays filled
    // after the board closes and yields the sign-in window after the activity window closes.
    map_->promptQueue().add(stagePrompt::signin);
    auto* list = window->seekWidgetByName<platform::ui::ListView>("03XCHD_LieBiaoChenglist");
    auto* second = dynamic_cast<ActivityContentItem*>(list->getItems()[1].get());
    ASSERT_NE(second, nullptr);
    second->showDescription();
    frames(2);
    platform::Scene* scene = uiRunningScene();
    GongGaoUI* board = nullptr;
    // The board is a child of the running scene and not of the map or the window, so it is
    // searched for by type among the scene's children.
    for (const auto& child : scene->getChildren()) {
        if (auto* b = dynamic_cast<GongGaoUI*>(child.get())) {
            board = b;
            EXPECT_EQ(child->getLocalZOrder(), 999);
        }
    }
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isServerNotice());
    EXPECT_TRUE(board->seekWidgetByName("00GG_DengLong02image")->isVisible());
    EXPECT_EQ(board->seekWidgetByName<platform::ui::Text>("00GG_GongGaotext")->getString(), text(402));

    // The board closes first while the window stays open, which separates the effects of the two
    // closes.
    board->stop();
    frames(30);
    EXPECT_EQ(GAME_DATA_INFO.congGao_text.value, "Server news");
    EXPECT_FALSE(map_->promptQueue().empty()) << "the board's close leaves the queue";
    ASSERT_NE(map_->node()->getChildByTag(g_UI_tag_ActivityContentUI), nullptr) << "the window stays";

    window->stop();
    frames(30);
    EXPECT_EQ(map_->node()->getChildByTag(g_UI_tag_ActivityContentUI), nullptr);
    EXPECT_NE(map_->node()->getChildByTag(g_UI_tag_StageSigninUI), nullptr)
        << "the window's close shows the next";
}

TEST_F(ActivityContentUITest, AnEntryWhoseRowsAreMissingKeepsItsLayoutAndShowsNothing) {
    // The table has rows for entries 1 to 3 only.
    ASSERT_FALSE(activityText::row(404).has_value());
    NodePtr<ActivityContentItem> item = ActivityContentItem::create(4);
    // A missing row empties this label, while the next one keeps the text it has in the layout.
    EXPECT_EQ(item->seekWidgetByName<platform::ui::Text>("03XCNR_WenZi01text")->getString(), "");
    EXPECT_EQ(item->seekWidgetByName<platform::ui::Text>("03XCNR_WenZi02text")->getString(), "Festival");
    EXPECT_TRUE(item->seekWidgetByName("03XCNR_XianShi02button")->isVisible()) << "an even entry";
    // A board would add a child to the scene, so an unchanged count shows that none was opened.
    const std::size_t before = uiRunningScene()->getChildren().size();
    item->showDescription();
    frames(2);
    EXPECT_EQ(uiRunningScene()->getChildren().size(), before) << "no description, no board";
}

}  // namespace
