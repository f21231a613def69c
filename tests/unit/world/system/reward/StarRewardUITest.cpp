// The star-total reward pop-up over the map: the level's reward and whether the star total reaches it,
// the first-level guide that holds the close button and the back key, one claim however often it is
// pressed, and one level gained however often the reply comes.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/reward/GoalWindowFixture.h"
#include "world/system/reward/StarRewardUI.h"
#include "world/utils/userDefaultData.h"

namespace {

// Opens the pop-up over a real stage map and reads its state from the widgets a player would see.
// The level and the star total live in the shared game data, so each test sets them through open()
// and finds the new level there after a reply. Claims are checked as caught requests, while
// replies are handed straight to the pop-up's handler.
class StarRewardUITest : public GoalWindowFixture {
  protected:
    StarRewardUI* open(StageUI* map, std::int64_t level, std::int64_t stars) {
        // Both values are set before create(), which takes no arguments and leaves the pop-up to
        // find them in the shared data.
        GAME_DATA_INFO.starLevel_t.value = level;
        GAME_DATA_INFO.starSum_t.value = stars;
        NodePtr<StarRewardUI> popup = StarRewardUI::create();
        map->node()->addChild(popup, 0, g_UI_tag_StarRewardUI);
        frames(1);
        return popup.get();
    }
    // Looks the pop-up up by its tag instead of through a pointer, so it can still be asked after
    // the pop-up has closed itself.
    static bool onMap(StageUI* map) { return map->node()->getChildByTag(g_UI_tag_StarRewardUI) != nullptr; }
    static bool claimable(StarRewardUI* popup) {
        auto* button = popup->seekWidgetByName<platform::ui::Button>("05JLLQ_LingQubutton");
        // The button must both take touches and look active; a grey button that still reacts, or a
        // bright one that does not, fails.
        return button->isEnabled() && button->isBright();
    }
    static std::string description(StarRewardUI* popup) {
        return popup->seekWidgetByName<platform::ui::TextBase>("05JLLQ_WenZiTiShitext")->getString();
    }
    // The key under which sentOf() finds the claim requests.
    static std::string starReply() { return "gsStarAwardItemsReq"; }
};

// The cases sit on both sides of a threshold: 10 and 9 stars for level 2, 5 and 4 for level 1. The
// guide needs level 1 and enough stars together, so level 1 with 4 stars shows none.
TEST_F(StarRewardUITest, TheLevelsRewardIsClaimableFromItsThresholdOnAndTheFirstLevelGuides) {
    struct Case {
        const char* what;
        std::int64_t level;
        std::int64_t stars;
        bool claimable;
        bool guide;
        const char* text;
        const char* picture;
        float scale;
    };
    const char* leaves = "Achievement/Image/Achievement_pic_jinbi_00.png";
    const Case cases[] = {
        {"level 2 at exactly its 10 stars", 2, 10, true, false, "Claim 1 lava balls!",
         "Battle/Image/Prop_lavaball.png", 1},
        {"level 2 one star short", 2, 9, false, false, "Collect more stars to claim this reward.",
         "Battle/Image/Prop_lavaball.png", 1},
        {"level 1 with too few stars", 1, 4, false, false, "Collect more stars to claim this reward.", leaves,
         2},
        {"level 1 with enough stars", 1, 5, true, true, "Claim 10 leaves!", leaves, 2},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        StarRewardUI* popup = open(map, c.level, c.stars);
        EXPECT_EQ(claimable(popup), c.claimable) << c.what;
        EXPECT_EQ(popup->guideShowing(), c.guide) << c.what;
        // The close button is the exact opposite of the guide: it is locked while the guide shows
        // and open otherwise.
        EXPECT_EQ(popup->seekWidgetByName("05JLLQ_GuanBibutton")->isTouchEnabled(), !c.guide) << c.what;
        EXPECT_EQ(description(popup), c.text) << c.what;
        auto* picture = popup->seekWidgetByName<platform::ui::Layout>("05JLLQ_DaoJupanel");
        EXPECT_EQ(picture->getBackGroundImageFile(), c.picture) << c.what;
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale) << c.what;
        // Takes the pop-up down before the next case opens its own on the same map under the same
        // tag.
        popup->dtor();
    }
}

// Each sign is replaced on its own, so two adjacent signs with a count of 10 give "1010". A text
// without a sign, or an empty one, comes back unchanged.
TEST_F(StarRewardUITest, EveryAtSignOfADescriptionTakesTheCount) {
    const std::pair<const char*, const char*> cases[] = {{"Claim @ leaves!", "Claim 10 leaves!"},
                                                         {"@ now, @ later", "10 now, 10 later"},
                                                         {"@@", "1010"},
                                                         {"No count here", "No count here"},
                                                         {"", ""}};
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(StarRewardUI::describe(text, 10), shown) << text;
    }
}

TEST_F(StarRewardUITest, TheGuideSwallowsTheBackKeyUntilTheClaimIsPressed) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // Level 1 with 5 stars is the combination that brings up the guide.
    StarRewardUI* popup = open(map, 1, 5);
    ASSERT_TRUE(popup->guideShowing());
    pressBack(2);
    pressBack(2);
    ASSERT_TRUE(onMap(map)) << "the back key does nothing while the guide shows";
    // A key press that slipped past the pop-up would open the map's exit window, so its absence
    // shows that the press was swallowed.
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr) << "nor does it reach the map";
    // One press does both things: it ends the guide, which frees the close button, and it sends
    // the claim.
    popup->claim();
    EXPECT_FALSE(popup->guideShowing());
    EXPECT_TRUE(popup->seekWidgetByName("05JLLQ_GuanBibutton")->isTouchEnabled());
    EXPECT_EQ(sentOf(starReply()).size(), 1u) << "the claim goes on after the guide";
    pressBack(2);
    EXPECT_FALSE(onMap(map)) << "without the guide the back key closes the pop-up";
}

TEST_F(StarRewardUITest, AClaimIsSentOnceAndARepeatedReplyGainsNoSecondLevel) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // Counts how often the pop-up announces a star change to the rest of the game.
    int counts = 0;
    const std::string handle = g_gi->eventCenter->addEventListener(
        std::string(g_name_event_data_starcounts), [&counts](const platform::Value&) { ++counts; });
    StarRewardUI* popup = open(map, 3, 15);
    popup->claim();
    popup->claim();
    const std::vector<SentRequest> claims = sentOf(starReply());
    ASSERT_EQ(claims.size(), 1u) << "a double click sends one claim";
    // The request names the level being claimed, 3, not the one it leads to.
    EXPECT_EQ(claims[0].fields.get("starawardid").asInt(), 3);
    EXPECT_FALSE(claimable(popup));

    // The first reply raises the level from 3 to 4. The second finds no claim waiting and must
    // leave the level, the stored value and the event count as they are.
    popup->onClaimReply(replyFrame(0));
    popup->onClaimReply(replyFrame(0));
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 4) << "the second reply pays nothing";
    EXPECT_EQ(g_gi->_ud->getInteger(GAME_DATA_INFO.starLevel_t), 4) << "the new level is stored";
    EXPECT_EQ(counts, 1) << "the map hears of the new level once";
    // The reward is reported once, with the claimed level 3, although the shared level is already
    // 4 by then.
    EXPECT_EQ(logged("analytics: onReward 15 获赠金币 来源:星星奖励 星星等级:3"), 1);
    // Level 4 needs 20 stars: shown, but not claimable yet.
    EXPECT_FALSE(claimable(popup));
    EXPECT_EQ(description(popup), "Collect more stars to claim this reward.");
    // The listener holds a reference to the local counter, which ends with this test.
    g_gi->eventCenter->removeEventListener(handle);
}

TEST_F(StarRewardUITest, APropRewardReportsNoLeavesAndTheLastLevelClosesThePopup) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // Level 2 pays lava balls, a prop, so its reply raises the level without an analytics line.
    StarRewardUI* popup = open(map, 2, 10);
    popup->claim();
    popup->onClaimReply(replyFrame(0));
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 3);
    EXPECT_EQ(logged("analytics: onReward"), 0);
    popup->dtor();

    // Level 23 is the last one with a reward: its reply still stores level 24 and then closes the
    // pop-up. The check afterwards asks the map, not the pop-up's pointer.
    popup = open(map, 23, 300);
    popup->claim();
    popup->onClaimReply(replyFrame(0));
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 24);
    EXPECT_EQ(g_gi->_ud->getInteger(GAME_DATA_INFO.starLevel_t), 24);
    EXPECT_FALSE(onMap(map)) << "nothing is left to claim";
}

TEST_F(StarRewardUITest, AClaimWithoutAReplyCanBeMadeAgainOnceTheWaitIsOver) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    StarRewardUI* popup = open(map, 2, 10);
    popup->claim();
    // A refused claim: the error parser takes the waiting overlay down.
    g_gi->uiUtil->removeLoadingUI();
    frames(1);
    // The button comes back once the waiting overlay is gone, with no reply involved.
    EXPECT_TRUE(claimable(popup));
    popup->claim();
    EXPECT_EQ(sentOf(starReply()).size(), 2u);
    // Two requests went out but only one reply came, so the level rises by one, from 2 to 3.
    popup->onClaimReply(replyFrame(0));
    EXPECT_EQ(GAME_DATA_INFO.starLevel_t.value, 3);
}

}  // namespace
