// The endless rewards window over the map: the national page's texts, the six boxes drawn from the
// reward state, claims sent once with the weekly level, the box a daily reply names, an empty reply that
// pays nothing, and the note about rewards given automatically cleared by the national page.
#include <gtest/gtest.h>

#include "gs_err.pb.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/reward/GoalWindowFixture.h"
#include "world/system/endlessReward/endRewLogic.h"
#include "world/system/endlessReward/endRewUI.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

class endRewUITest : public GoalWindowFixture {
  protected:
    void SetUp() override {
        GoalWindowFixture::SetUp();
        // The window judges the daily expiry by this clock, so it is fixed before the records are
        // filled.
        serverTimeCount = kNow;
        GameDataInfo& d = GAME_DATA_INFO;
        // Today's best endless stage 10 (boxes 1 to 3 reached), box 1 claimed, last week's level 3 to claim.
        d.endlessDayMaxStageS.value = {{1, 10}, {2, kNow + 3600}};
        d.endlessRewardS_t.value = {{0, 3}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
        d.endlessNativeRank.value = 7;
        d.endlessBeforeRewards.value = 0;
    }
    // The local NodePtr ends with this function, so the map's child list has to keep the window
    // alive. The returned pointer is good only until the window closes.
    endRewUI* open(StageUI* map) {
        NodePtr<endRewUI> window = endRewUI::create();
        map->node()->addChild(window, 999, g_UI_tag_endlessRewardUI);
        frames(2);
        return window.get();
    }
    static platform::ui::CheckBox* box(endRewUI* ui, int slot) {
        return ui->seekWidgetByName<platform::ui::CheckBox>(endRewUI::boxName(slot));
    }
    static std::string textOf(uiBase* ui, std::string_view widget) {
        return ui->seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    static std::int64_t slot(int k) { return GAME_DATA_INFO.endlessRewardS_t.value[k]; }
    // Builds a successful reply. The level names the box to pay, which need not be the one last
    // claimed, and an empty item list makes a reply without awards.
    static platform::Value daily(std::uint32_t level,
                                 std::vector<std::pair<std::uint32_t, std::uint32_t>> items) {
        auto message = std::make_unique<gserrproto::GetDailyElmAwardsRsp>();
        message->set_level(level);
        for (const auto& [id, num] : items) {
            auto* item = message->add_award();
            item->set_id(id);
            item->set_num(num);
        }
        return replyFrame(0, std::move(message));
    }
    static platform::Value weekly(std::vector<std::pair<std::uint32_t, std::uint32_t>> items) {
        auto message = std::make_unique<gserrproto::GetEndlessWeekAwardRsp>();
        for (const auto& [id, num] : items) {
            auto* item = message->add_awards();
            item->set_id(id);
            item->set_num(num);
        }
        return replyFrame(0, std::move(message));
    }
};

TEST_F(endRewUITest, TheNationalTextsFollowLastWeeksRankAndReward) {
    struct Case {
        const char* what;
        std::int64_t before, rank;
        bool completed;
        endRewUI::NationalTexts texts;
    };
    // The rows differ in one condition at a time. The first and last share rank 7 and an untaken
    // reward, so the automatic reward's mark must win over the rank; a missing rank is then told
    // apart before the reward state matters.
    const Case cases[] = {
        {"a reward was given automatically", 1, 7, false, {2005, 0}},
        {"no rank", 0, 0, false, {2008, 2007}},
        {"ranked, reward taken", 0, 7, true, {2003, 2007}},
        {"ranked, reward waiting", 0, 7, false, {2003, 2006}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(endRewUI::nationalTexts(c.before, c.rank, c.completed), c.texts) << c.what;
    }
}

TEST_F(endRewUITest, TheBoxesShowWhatIsReachedClaimableAndClaimed) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    endRewUI* ui = open(map);
    EXPECT_EQ(ui->page(), endRewUI::DAYREWARD);
    EXPECT_TRUE(ui->seekWidgetByName("02WJJL_JiangLipanel")->isVisible());
    EXPECT_FALSE(ui->seekWidgetByName("02WJJL_LingJiangpanel")->isVisible());
    struct Look {
        bool enabled, bright, selected;
    };
    // Bright alone does not mean claimable: a box not yet reached is bright too, and its selected
    // look sets it apart. A claimed box is the dimmed one.
    const Look available{true, true, false}, claimed{false, false, false}, unreached{false, true, true};
    // In slot order: the weekly level 3 waits, box 1 is claimed, boxes 2 and 3 are reached by
    // stage 10, and boxes 4 and 5 need 15 and 20.
    const Look looks[] = {available, claimed, available, available, unreached, unreached};
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(box(ui, k)->isEnabled(), looks[k].enabled) << "box " << k;
        EXPECT_EQ(box(ui, k)->isBright(), looks[k].bright) << "box " << k;
        EXPECT_EQ(box(ui, k)->isSelected(), looks[k].selected) << "box " << k;
    }
    EXPECT_EQ(textOf(ui, "02WJJL_GuanShuZi01text"), "3");
    EXPECT_EQ(textOf(ui, "02WJJL_GuanShuZi05text"), "20");
    // The national texts are filled on opening, although that page is still hidden behind the
    // daily one.
    EXPECT_EQ(textOf(ui, "02WJJL_WenZi01text"), "Last week you ranked No. 7 nationwide.");
    EXPECT_EQ(textOf(ui, "02WJJL_WenZi02text"), "Open the chest to claim your weekly reward!");
}

TEST_F(endRewUITest, TheWeeklyClaimSendsItsLevelOnceAndOneReplyPaysIt) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    endRewUI* ui = open(map);
    ui->claim(0);
    // The second claim comes before any reply, while the first is still waiting.
    ui->claim(0);
    const std::vector<SentRequest> claims = sentOf("gsErrEndlessWeekAward");
    ASSERT_EQ(claims.size(), 1u) << "a double click sends one claim";
    EXPECT_EQ(claims[0].fields.get("level").asInt(), 3) << "the level stored in the slot, not the slot";
    ui->onWeekReply(weekly({{2001, 100}, {145, 2}}));
    // The same reply again must pay nothing more. The slot is already -1, and the analytics and
    // award lines below are each counted once over both replies.
    ui->onWeekReply(weekly({{2001, 100}, {145, 2}}));
    EXPECT_EQ(slot(0), -1);
    EXPECT_EQ(logged("analytics: onReward 100 获赠金币 来源:无尽模式全国奖励 任务id:0"), 1)
        << "leaves are reported once, the prop not at all";
    // Counts by the bare prefix, so an extra line for prop 145 would raise it to 2.
    EXPECT_EQ(logged("analytics: onReward"), 1);
    EXPECT_EQ(box(ui, 0)->getOpacity(), 0) << "the box is hidden while it opens";
    EXPECT_FALSE(box(ui, 0)->isEnabled());
    // Long enough for the opening animation to end; the box then shows again but stays disabled.
    frames(180);
    EXPECT_EQ(box(ui, 0)->getOpacity(), 255);
    EXPECT_FALSE(box(ui, 0)->isEnabled());
    EXPECT_FALSE(box(ui, 0)->isBright()) << "a paid box stays dimmed";
    // Dimming also darkens the colour, so the red channel drops below 255. Box 2, still claimable,
    // keeps the full 255 for comparison.
    EXPECT_LT(box(ui, 0)->getColor().r, 255);
    EXPECT_EQ(box(ui, 2)->getColor().r, 255) << "a claimable box is drawn bright";
    EXPECT_EQ(logged("endless rewards: award 145 x2"), 1);
    EXPECT_EQ(textOf(ui, "02WJJL_WenZi02text"),
              "Climb the endless ranking this week to win next week's reward!");
}

TEST_F(endRewUITest, ADailyReplyPaysTheBoxItNamesAndAnEmptyOnePaysNothing) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    endRewUI* ui = open(map);
    ui->claim(2);
    ASSERT_EQ(sentOf("gsErrDailyElmAwards").size(), 1u);
    EXPECT_EQ(sentOf("gsErrDailyElmAwards")[0].fields.get("level").asInt(), 2);
    // A successful reply without awards must also end the wait for this claim, or the next
    // claim(2) would be swallowed as a double click.
    ui->onDailyReply(daily(2, {}));
    EXPECT_EQ(slot(2), 0) << "no awards: the box stays claimable";
    EXPECT_TRUE(box(ui, 2)->isEnabled());

    ui->claim(2);
    // The request was for box 2 but the reply names box 3. Payment follows the reply, so slot 3
    // becomes 1 and slot 2 stays 0.
    ui->onDailyReply(daily(3, {{2001, 30}}));
    EXPECT_EQ(slot(3), 1) << "the box the reply names is paid";
    EXPECT_EQ(slot(2), 0);
    EXPECT_EQ(logged("analytics: onReward 30 获赠金币 来源:无尽模式每日奖励 任务id:3"), 1);

    ui->claim(4);
    // The two requests are the claims on box 2 before and after the empty reply; box 4 needs stage
    // 15 and today's best is 10.
    EXPECT_EQ(sentOf("gsErrDailyElmAwards").size(), 2u) << "a box not reached claims nothing";
}

TEST_F(endRewUITest, TheNationalPageClearsTheNoteOfAnAutomaticRewardForLaterOpenings) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // Set before the window opens, because the texts are chosen at opening.
    GAME_DATA_INFO.endlessBeforeRewards.value = 1;
    endRewUI* ui = open(map);
    const std::string note = textOf(ui, "02WJJL_WenZi01text");
    EXPECT_EQ(note, "Last week you ranked No. 7 nationwide. Your reward was sent to you.");
    // Showing the page clears the mark in memory and in the save, while the text already on screen
    // is left alone. The player can read the note this once, and the next opening no longer has
    // it.
    ui->showPage(endRewUI::NATIONALREWARD);
    EXPECT_EQ(GAME_DATA_INFO.endlessBeforeRewards.value, 0);
    EXPECT_EQ(g_gi->_ud->getInteger(GAME_DATA_INFO.endlessBeforeRewards), 0);
    EXPECT_EQ(textOf(ui, "02WJJL_WenZi01text"), note) << "the note stays on this opening";
    EXPECT_TRUE(ui->seekWidgetByName("02WJJL_LingJiangpanel")->isVisible());
    // Closes the window; the old pointer is replaced at once by the one for the new opening.
    ui->dtor();
    ui = open(map);
    EXPECT_EQ(textOf(ui, "02WJJL_WenZi01text"), "Last week you ranked No. 7 nationwide.");
}

}  // namespace
