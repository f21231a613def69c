// The achievements window over the map: the list order, hidden achievements, the completed count, the
// first-time guide that holds the close button and the back key, the rows' progress, and a star claimed
// once however often its icon is tapped or its reply comes.
#include <gtest/gtest.h>

#include "config/gameConfig.h"
#include "gs.pb.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/reward/GoalWindowFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/achievement/LieBiaoUI.h"
#include "world/system/share/ShareDataManager.h"
#include "world/system/share/ShareUI.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr int kRows = 24;  // c_achievement; 24 is hidden

// Opens the achievements window over a map with progress written straight into the game data, then
// plays the server's part by handing replies to the controller.
class AchievementUITest : public GoalWindowFixture {
  protected:
    // Every achievement in progress with nothing reached, but those given {id, stars claimed, level, num}.
    static void progress(std::initializer_list<AchieveInfo> given) {
        std::vector<AchieveInfo> infos;
        // All ids get a row first, because rows are looked up by id - 1; a gap would shift the
        // later achievements.
        for (int id = 1; id <= kRows; ++id) {
            infos.push_back({id, 0, 0, 0});
        }
        for (const AchieveInfo& g : given) {
            // The index is not checked, so ids given here must lie between 1 and kRows.
            infos[static_cast<std::size_t>(g.id - 1)] = g;
        }
        // The whole table is replaced, so a second call keeps nothing of the first. Tests call
        // this before open(), so that the window starts from these numbers.
        GAME_DATA_INFO.achieveInfos_t.value = infos;
    }
    static AchievementUI* open(StageUI* map) {
        AchievementUI* window = AchievementUI::shared();
        // The tag is what onMap() looks for later, so the window has to be added under it.
        map->node()->addChild(platform::RefPtr<platform::Node>(window->node()), 0, g_UI_tag_AchievementUI);
        frames(1);
        return window;
    }
    static bool onMap(StageUI* map) { return map->node()->getChildByTag(g_UI_tag_AchievementUI) != nullptr; }
    static std::vector<int> listed(AchievementUI* window) {
        std::vector<int> ids;
        for (LieBiaoUI* row : window->controller().listedRows()) {
            ids.push_back(row->id());
        }
        return ids;
    }
    static std::string textOf(uiBase* ui, std::string_view widget) {
        return ui->seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    // A successful reply names the achievement but not the star, so the window must know by itself
    // whether a claim is still waiting for it.
    static platform::Value paid(std::uint32_t id) {
        auto message = std::make_unique<gsproto::AchieveAwardItemsRsp>();
        message->set_id(id);
        return replyFrame(0, std::move(message));
    }
    static std::int64_t starsOf(int id) {
        return GAME_DATA_INFO.achieveInfos_t.value[static_cast<std::size_t>(id - 1)].starCount;
    }
};

TEST_F(AchievementUITest, TheOrderPutsClaimableFirstThenThoseInProgressThenTheCompleted) {
    struct Case {
        const char* what;
        std::vector<AchieveInfo> infos;
        std::vector<int> order;
    };
    // A star is claimable while the level is above the stars claimed: 0 of 1 is claimable, 1 of 1
    // is in progress again, and 3 of 3 is completed. The ids are all 0, so the expected numbers
    // come from the positions in the list, counted from 1.
    const AchieveInfo running{0, 0, 0, 0}, claimable{0, 0, 1, 0}, done{0, 3, 3, 0}, partly{0, 1, 1, 0};
    // Inside a group the ids keep their order. In the first case the claimable 3 and 7 lead, then
    // 2, 4, 6 and 8 follow, and the completed 1 and 5 end the list.
    const Case cases[] = {
        {"3 and 7 claimable, 1 and 5 completed",
         {done, running, claimable, running, done, running, claimable, running},
         {3, 7, 2, 4, 6, 8, 1, 5}},
        {"all in progress keeps the ids", {running, running, running}, {1, 2, 3}},
        {"a claimed star with the next not reached counts as in progress",
         {partly, claimable, done, running},
         {2, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AchievementController::order(c.infos), c.order) << c.what;
    }
}

TEST_F(AchievementUITest, HiddenAchievementsGetNoRowYetCountAsCompletedAndAsClaimed) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // The first listed row (3) can be claimed, but a star of the hidden 24 was claimed once: no guide.
    progress({{3, 0, 1, 5}, {24, 3, 3, 3}});
    AchievementUI* window = open(map);
    const std::vector<int> ids = listed(window);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRows - 1));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 24), 0);
    EXPECT_EQ(ids.front(), 3);
    // Achievement 24 has its three stars, so it counts as completed here and in the label,
    // although none of the 23 rows shows it.
    EXPECT_EQ(window->controller().forward(), 1);
    EXPECT_EQ(textOf(window, "05CJ_ShuLianglabel"), "1");
    EXPECT_FALSE(window->controller().isGuide());
    // The list widget must hold as many items as the controller reports rows.
    EXPECT_EQ(window->seekWidgetByName<platform::ui::ListView>("05CJ_LieBiaoChenglist")->getItems().size(),
              static_cast<std::size_t>(kRows - 1));
}

TEST_F(AchievementUITest, ANewPlayersGuideHoldsTheWindowUntilTheGuidedIconIsTapped) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // One claimable star and no star claimed anywhere are what start the guide; a claimed star
    // elsewhere would keep it off.
    progress({{7, 0, 1, 10}});
    AchievementUI* window = open(map);
    ASSERT_TRUE(window->controller().isGuide());
    EXPECT_FALSE(window->seekWidgetByName("05CJ_GuanBibutton")->isTouchEnabled());
    std::vector<LieBiaoUI*> rows = window->controller().listedRows();
    ASSERT_EQ(rows.front()->id(), 7);
    EXPECT_TRUE(rows.front()->guided());
    EXPECT_FALSE(rows.front()->frozen());
    // The other rows are frozen and their icons take no touches, so the guided icon is the one to
    // tap.
    EXPECT_TRUE(rows[1]->frozen());
    EXPECT_FALSE(rows[1]->seekWidgetByName("05LB_ZhuanTaiXianShipanel")->isTouchEnabled());
    pressBack(2);
    ASSERT_TRUE(onMap(map)) << "the back key does nothing during the guide";
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr) << "nor does it reach the map";

    // Claiming from the guided row does two things in one call: it ends the guide, which frees the
    // close button and the other rows, and it sends the claim. The request needs the connection
    // flag set above.
    rows.front()->claim();
    EXPECT_FALSE(window->controller().isGuide());
    EXPECT_TRUE(window->seekWidgetByName("05CJ_GuanBibutton")->isTouchEnabled());
    EXPECT_FALSE(rows[1]->frozen());
    EXPECT_FALSE(rows.front()->guided());
    const std::vector<SentRequest> claims = sentOf("gsAchieveAwardItemsReq");
    ASSERT_EQ(claims.size(), 1u) << "the claim goes on after the guide";
    EXPECT_EQ(claims[0].fields.get("id").asInt(), 7);
    // The level in the request is the star being claimed, one above the stars already claimed: 0 +
    // 1.
    EXPECT_EQ(claims[0].fields.get("achievelevel").asInt(), 1);
}

TEST_F(AchievementUITest, NoGuideWhenTheFirstRowHasNothingToClaim) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    progress({});
    AchievementUI* window = open(map);
    EXPECT_FALSE(window->controller().isGuide());
    // Without a guide the back key closes the window, in contrast to the test before.
    pressBack(2);
    EXPECT_FALSE(onMap(map));
}

TEST_F(AchievementUITest, AStarIsClaimedOnceAndARepeatedReplyPaysNoSecondStar) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // The star already claimed on achievement 1 keeps the guide away. Achievement 3 has reached
    // level 2 with no star claimed, so it has two stars to claim one after the other.
    progress({{1, 1, 1, 1}, {3, 0, 2, 12}});
    AchievementUI* window = open(map);
    LieBiaoUI* row = window->controller().row(3);
    ASSERT_NE(row, nullptr);
    row->claim();
    // The first claim is still waiting for its reply, so this one must not send anything.
    row->claim();
    ASSERT_EQ(sentOf("gsAchieveAwardItemsReq").size(), 1u) << "a double click sends one claim";
    window->controller().achieveOK(paid(3));
    // The first reply settled the claim. The repeat finds none waiting and must leave the star
    // count alone, although another star could be claimed.
    window->controller().achieveOK(paid(3));
    EXPECT_EQ(starsOf(3), 1) << "the second reply pays nothing";
    // Column 2 of the saved row holds the stars claimed.
    EXPECT_EQ(g_gi->_ud->getRowField(GAME_DATA_INFO.achieveInfos_t.name, 3, 2, 0), 1) << "the star is saved";
    // Both replies have come by now, so a count of 1 shows that the repeat reported no second
    // reward either.
    EXPECT_EQ(logged("analytics: event achievement 成就ID=ID_3_Star_1"), 1);
    EXPECT_EQ(logged("analytics: onReward 10 获赠金币 来源:成就奖励 成就名:"), 1);

    // The next star was reached too: it is claimed as star 2, and a reply for a row not listed pays nothing.
    row->claim();
    EXPECT_EQ(sentOf("gsAchieveAwardItemsReq").back().fields.get("achievelevel").asInt(), 2);
    // Achievement 24 is hidden and has no row, so its reply must pass without effect and without
    // disturbing the claim waiting on achievement 3.
    window->controller().achieveOK(paid(24));
    window->controller().achieveOK(paid(3));
    EXPECT_EQ(starsOf(3), 2);
    EXPECT_EQ(starsOf(24), 0);
}

TEST_F(AchievementUITest, TheThirdStarCompletesTheRowAndRaisesTheCountAfterItsAnimation) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    // Two stars are claimed and level 3 is reached, so the next reply completes the row.
    progress({{4, 2, 3, 45}});
    AchievementUI* window = open(map);
    ASSERT_EQ(window->controller().forward(), 0);
    LieBiaoUI* row = window->controller().row(4);
    row->claim();
    window->controller().achieveOK(paid(4));
    // The reply lights the stars at once, before any frame has run.
    for (const char* star : {"05LB_Xing04image", "05LB_Xing05image", "05LB_Xing06image"}) {
        EXPECT_TRUE(row->seekWidgetByName(star)->isVisible()) << star;
    }
    EXPECT_FALSE(row->seekWidgetByName("05LB_ShuLianglabel")->isVisible()) << "no reward count is left";
    EXPECT_EQ(
        row->seekWidgetByName<platform::ui::Layout>("05LB_ZhuanTaiXianShipanel")->getBackGroundImageFile(),
        "Achievement/Image/Achievement_pic_yiwancheng_00.png");
    EXPECT_EQ(window->controller().forward(), 0) << "the count waits for the star's animation";
    // Runs long enough for the star's animation to end; the completed count and its label follow
    // only then.
    frames(180);
    EXPECT_EQ(window->controller().forward(), 1);
    EXPECT_EQ(textOf(window, "05CJ_ShuLianglabel"), "1");
    EXPECT_FLOAT_EQ(row->seekWidgetByName("05LB_ZhuanTaiXianShipanel")->getScale(), 1) << "no pulse";
}

// The third star claimed offers the share card over the running scene, with the achievement's title and
// caption and neither badge nor stage; an earlier star, or sharing switched off, offers none.
TEST_F(AchievementUITest, TheThirdStarClaimedOffersTheAchievementShareCard) {
    struct Case {
        const char* what;
        std::int64_t starsBefore;
        bool shareOn;
        bool card;
    };
    // The middle value is the stars held before the claim, so 2 makes this claim the third star.
    // The level is 3 in all cases, which leaves the star count and the sharing switch to decide.
    for (const Case& c : {Case{"second star", 1, true, false}, Case{"third star", 2, true, true},
                          Case{"third star, sharing off", 2, false, false}}) {
        SCOPED_TRACE(c.what);
        // Drops a card left from an earlier round, which would otherwise be taken for one offered
        // by this claim.
        ShareDataManager::reset();
        IsShareEnabled = c.shareOn;
        StageUI* map = openMap();
        ASSERT_NE(map, nullptr);
        g_connetNetStatus = true;
        progress({{4, c.starsBefore, 3, 45}});
        AchievementUI* window = open(map);
        LieBiaoUI* row = window->controller().row(4);
        ASSERT_NE(row, nullptr);
        // Read before the claim, while the star about to be claimed is still the one the record
        // describes; the card must show that title and caption.
        const platform::RefPtr<modelBase> shown = AchieveData::getAchieveData(4);
        row->claim();
        window->controller().achieveOK(paid(4));
        ASSERT_EQ(starsOf(4), c.starsBefore + 1);
        // A null card stays null through the cast, so the same line serves the cases in which none
        // is offered.
        auto* card = dynamic_cast<ShareUI*>(ShareDataManager::card());
        EXPECT_EQ(card != nullptr, c.card);
        if (card != nullptr) {
            EXPECT_EQ(card->node()->getParent(), platform::Director::instance().getRunningScene());
            EXPECT_EQ(card->data().shareType, ShareData::ACHIEVEMENT);
            EXPECT_EQ(card->data().title, shown->getValue("title").asText());
            EXPECT_EQ(card->data().message, shown->getValue("caption").asText());
            EXPECT_FALSE(card->data().highscore.has_value());
            EXPECT_FALSE(card->seekWidgetByName("100FX_LiShiZuiGaoimage")->isVisible());
            EXPECT_FALSE(card->seekWidgetByName("100FX_ShuZilabel")->isVisible());
            // The card hangs on the scene and not on the map, so removing the window below would
            // not take it away.
            card->onClose();
            frames(1);
        }
        window->node()->removeFromParent();
        frames(1);
    }
    // The switch is global and outlives this test, so it goes back to the configured default.
    IsShareEnabled = gameConfigDefaults::IsShareEnabled;
    ShareDataManager::reset();
}

TEST_F(AchievementUITest, TheProgressNumberIsCappedAtTheLastThresholdOnly) {
    struct Case {
        const char* what;
        AchieveInfo info;
        const char* shown;
        float percent;
    };
    // The number is cut only at the last threshold, so 50 against a first threshold of 10 still
    // reads 50/10. Achievement 3 ends at 20 and has no star claimed, so its 50 reads 20/5. The bar
    // stops at 100 percent, and 2 of 5 gives 40.
    const Case cases[] = {
        {"50 against a first threshold of 10", {6, 0, 1, 50}, "50/10", 100},
        {"beyond the last threshold of 20", {3, 0, 3, 50}, "20/5", 100},
        {"half way to the first threshold", {9, 0, 0, 2}, "2/5", 40},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        progress({c.info});
        AchievementUI* window = open(map);
        LieBiaoUI* row = window->controller().row(static_cast<int>(c.info.id));
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(textOf(row, "05LB_ShuLiangXianShitext"), c.shown) << c.what;
        EXPECT_FLOAT_EQ(row->seekWidgetByName<platform::ui::LoadingBar>("05LB_JinDuTiaobar")->getPercent(),
                        c.percent)
            << c.what;
        // Closes the window before the next case changes the progress, so that the next open()
        // starts anew.
        window->stop();
    }
}

TEST_F(AchievementUITest, TheBackKeyClosesTheWindowAtEveryOpening) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    progress({});
    // Repeated because the window must listen for the back key again at each opening; a listener
    // that lasted for the first one only would fail at the second.
    for (int opening = 1; opening <= 3; ++opening) {
        open(map);
        ASSERT_TRUE(onMap(map)) << opening;
        pressBack(2);
        EXPECT_FALSE(onMap(map)) << opening;
        // The same key press must not go on to the map and open its exit window.
        EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr) << opening;
    }
}

}  // namespace
