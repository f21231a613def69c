// The notice board on an open map: the server notice the prompt queue opens, laid out by its markup or
// shown plain, its slider in step with the scroll view, and what closing it does in each mode (the
// server notice is emptied and the map's next prompt shows; a given text touches neither).
#include <gtest/gtest.h>

#include <string>

#include "config/constName.h"
#include "game.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/system/GongGao/GongGaoUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// Each test opens a bare map through the game fixture and looks the board up by its tag, so a test
// sees whichever board is attached at that moment.
class GongGaoUITest : public GameFixture {
  protected:
    // The cast gives null both when no child carries the tag and when the tagged child is of
    // another type, so one null check covers both.
    static GongGaoUI* boardOn(platform::Node* parent) {
        return dynamic_cast<GongGaoUI*>(parent->getChildByTag(g_UI_tag_GongGaoUI));
    }
};

TEST_F(GongGaoUITest, TheServerNoticeShowsFromTheQueueAndItsCloseEmptiesItAndShowsTheNextPrompt) {
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    // Two lines come out of this: the tags are stripped from the text, so the first line reads
    // just "News" although its size and alignment tags surround it.
    GAME_DATA_INFO.congGao_text.value = "<S=60><H=2>News<S=e><H=e>\n<C=4>Double stars<C=e> this week.";
    GAME_DATA_INFO.congGao_text.textId = 7;
    // The sign-in is added first and yet must wait, so the test fails if prompts are shown simply
    // in the order they were added.
    map->promptQueue().add(stagePrompt::signin);
    map->promptQueue().add(stagePrompt::gongGao);
    map->showPromptUI();
    GongGaoUI* board = boardOn(map->node());
    ASSERT_NE(board, nullptr) << "the notice comes before the sign-in";
    frames(30);
    EXPECT_TRUE(board->isServerNotice());
    ASSERT_EQ(board->layout().lines.size(), 2u);
    EXPECT_EQ(board->layout().lines[0].text, "News");
    EXPECT_TRUE(board->seekWidgetByName("00GG_BiaoTi01image")->isVisible());
    EXPECT_FALSE(board->seekWidgetByName("00GG_DengLong01image")->isVisible());
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageSigninUI), nullptr) << "the sign-in waits";

    board->stop();
    // The removal and the next prompt are checked only after these frames, so the close need not
    // finish inside stop().
    frames(60);
    EXPECT_EQ(boardOn(map->node()), nullptr);
    EXPECT_TRUE(GAME_DATA_INFO.congGao_text.value.empty());
    EXPECT_NE(map->node()->getChildByTag(g_UI_tag_StageSigninUI), nullptr) << "the next prompt shows";
}

TEST_F(GongGaoUITest, AnEmptiedNoticeOpensNothingAndTheQueueGoesOn) {
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    GAME_DATA_INFO.congGao_text.value.clear();
    map->promptQueue().add(stagePrompt::gongGao);
    map->promptQueue().add(stagePrompt::signin);
    // No frames run before the checks: this one call has to pass over the empty notice and open
    // the sign-in.
    map->showPromptUI();
    EXPECT_EQ(boardOn(map->node()), nullptr);
    EXPECT_NE(map->node()->getChildByTag(g_UI_tag_StageSigninUI), nullptr);
}

TEST_F(GongGaoUITest, AGivenTextHasTheFestivalLookAndItsCloseLeavesNoticeAndQueueAlone) {
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    GAME_DATA_INFO.congGao_text.value = "Server news";
    // The notice is non-empty and a prompt is waiting, so a close that cleared the one or advanced
    // the other would show in the last two checks.
    map->promptQueue().add(stagePrompt::signin);
    platform::Scene* scene = uiRunningScene();
    ASSERT_NE(scene, nullptr);
    NodePtr<GongGaoUI> board = GongGaoUI::create(GongGaoUI::kFestival, "A short description.");
    scene->addChild(board, 999, g_UI_tag_GongGaoUI);
    frames(2);
    EXPECT_FALSE(board->seekWidgetByName("00GG_BiaoTi01image")->isVisible());
    for (const char* shown : {"00GG_BiaoTi02image", "00GG_DengLong01image", "00GG_DengLong02image"}) {
        EXPECT_TRUE(board->seekWidgetByName(shown)->isVisible()) << shown;
    }
    EXPECT_TRUE(board->layout().lines.empty()) << "a text without markup is shown plain";
    EXPECT_EQ(board->seekWidgetByName<platform::ui::Text>("00GG_GongGaotext")->getString(),
              "A short description.");
    EXPECT_FALSE(board->seekWidgetByName("00GG_HuaDongTiaoslider")->isVisible()) << "it fits";

    pressBack(3);
    EXPECT_EQ(scene->getChildByTag(g_UI_tag_GongGaoUI), nullptr) << "the back key closes it";
    EXPECT_EQ(GAME_DATA_INFO.congGao_text.value, "Server news");
    EXPECT_FALSE(map->promptQueue().empty());
}

TEST_F(GongGaoUITest, TheSliderAndTheScrollViewFollowEachOther) {
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    std::string text;
    for (int i = 0; i < 60; ++i) {
        // Every piece ends in a newline, yet 60 lines are expected below: the last newline opens
        // no 61st line.
        text += "A line of the notice\n";
    }
    NodePtr<GongGaoUI> board = GongGaoUI::create(2, text);
    uiRunningScene()->addChild(board, 999);
    frames(2);
    auto* slider = board->seekWidgetByName<platform::ui::Slider>("00GG_HuaDongTiaoslider");
    auto* scroll = board->seekWidgetByName<platform::ui::ScrollView>("00GG_GongDongChengscroll");
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(board->layout().lineCount, 60u);
    // The distance the content can travel: y runs from -m at the top of the text to 0 at its end.
    const float m = scroll->getInnerContainerSize().height - scroll->getContentSize().height;
    // With m at 0 all the expected positions below would coincide and the steps would prove
    // nothing.
    ASSERT_GT(m, 0);
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, -m) << "it opens at the top";

    // A matching pair, y = -m * (1 - percent / 100); 25 percent gives -0.75m.
    struct Step {
        float percent;
        float y;
    };
    // Starts at the far end because the board opens at -m, so each step has to move the content.
    for (const Step& s : {Step{100, 0}, Step{50, -m / 2}, Step{0, -m}}) {
        slider->setPercent(s.percent);
        board->sliderChanged();
        EXPECT_NEAR(scroll->getInnerContainerPosition().y, s.y, 0.01) << s.percent;
    }
    // The loop above left the slider at 0, so both steps must change it.
    for (const Step& s : {Step{100, 0}, Step{25, -0.75f * m}}) {
        scroll->setInnerContainerPosition({0, s.y});
        board->scrollChanged();
        EXPECT_NEAR(slider->getPercent(), s.percent, 0.01) << s.y;
    }
}

}  // namespace
