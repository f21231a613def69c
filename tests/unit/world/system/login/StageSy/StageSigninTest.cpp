// The daily sign-in board over the map: the day slots drawn from the sign-in state, one claim however
// often it is pressed, the reply that marks the day and closes the board, and the board as a queued
// prompt that the back key closes alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/login/StageSy/StageSigninUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Fixture for the sign-in board. SetUp puts a known sign-in state into GAME_DATA_INFO before a
// board is opened, and the static helpers open a board, find it on the map, read its widgets and
// build claim replies.
class StageSigninTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // ASSERT failures in the base SetUp only return from that function, so they are checked
        // here before the game state is touched.
        if (HasFatalFailure()) {
            return;
        }
        GameDataInfo& d = GAME_DATA_INFO;
        // Five {item id, count} rows, one per slot. Day 3 is today, and is_sign_in at 1 means it
        // can still be claimed.
        d.siginInfo_item_t.value = {{2001, 20}, {145, 1}, {2001, 50}, {146, 1}, {2001, 100}};
        d.siginInfo_num_t.value = 3;
        d.siginInfo_day_t.value = 2;
        d.is_sign_in.value = 1;
    }
    // Adds the board under the tag that boardOn searches for. The local handle ends with this
    // function, so the returned raw pointer is good only while the map's node keeps the board as a
    // child.
    static StageSigninUI* openBoard(StageUI* map) {
        auto board = StageSigninUI::create(map, false);
        map->node()->addChild(board, 0, g_UI_tag_StageSigninUI);
        frames(1);
        return board.get();
    }
    // Gives nullptr when no child carries the tag, which is how the tests see that the board has
    // closed.
    static StageSigninUI* boardOn(StageUI* map) {
        return dynamic_cast<StageSigninUI*>(map->node()->getChildByTag(g_UI_tag_StageSigninUI));
    }
    static bool shown(uiBase* ui, const std::string& widget) {
        return ui->seekWidgetByName(widget)->isVisible();
    }
    // The slot number k runs from 1 to 5 and is appended to a fixed 0, so slot 3 reads the panel
    // ending in 03.
    static std::string background(uiBase* ui, int k) {
        return ui->seekWidgetByName<platform::ui::Layout>("100QD_JiangLi0" + std::to_string(k) + "panel")
            ->getBackGroundImageFile();
    }
    static bool claimable(uiBase* ui) { return ui->seekWidgetByName("100QD_QianDaobutton")->isEnabled(); }
    // A refusal can come in two ways: through the frame's retcode or through the status inside the
    // message. They are separate arguments so that a test can vary one alone.
    static platform::Value reply(int retcode, std::uint32_t day, std::uint32_t status) {
        auto message = std::make_unique<gserrproto::GetSignAwardRsp>();
        message->set_sign_num(day);
        message->set_status(status);
        return replyFrame(retcode, std::move(message));
    }
};

TEST_F(StageSigninTest, TheSlotsShowTheDaysClaimedTodayAndTheDaysToCome) {
    struct Case {
        const char* what;
        std::int64_t today;
        std::int64_t open;  // is_sign_in
        std::vector<const char*> looks;
        std::vector<bool> checks;
        std::vector<bool> covers;
        bool claim;
    };
    const char* claimed = "CommonRes/Image/Common_pic_lingquhou_00.png";
    const char* now = "CommonRes/Image/Common_pic_lingquzhong_00.png";
    const char* coming = "CommonRes/Image/Common_pic_lingquqian_00.png";
    // With today at 3, slots 1 and 2 are claimed, 3 is current, 4 and 5 are coming. Claiming swaps
    // only slot 3's cover for a check mark and turns the button off. With today at 0 no slot is
    // current, so the button is off although is_sign_in is 1.
    const Case cases[] = {
        {"day 3 due",
         3,
         1,
         {claimed, claimed, now, coming, coming},
         {true, true, false, false, false},
         {false, false, true, true, true},
         true},
        {"day 3 claimed",
         3,
         0,
         {claimed, claimed, now, coming, coming},
         {true, true, true, false, false},
         {false, false, false, true, true},
         false},
        {"no day yet",
         0,
         1,
         {coming, coming, coming, coming, coming},
         {false, false, false, false, false},
         {true, true, true, true, true},
         false},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        // Both values are set before the board opens, because the expectations below read what it
        // drew from them.
        GAME_DATA_INFO.siginInfo_num_t.value = c.today;
        GAME_DATA_INFO.is_sign_in.value = c.open;
        StageSigninUI* board = openBoard(map);
        for (int k = 1; k <= 5; ++k) {
            // Widget names count from 1, the expectation vectors from 0.
            const auto i = static_cast<std::size_t>(k - 1);
            EXPECT_EQ(background(board, k), c.looks[i]) << c.what << ", slot " << k;
            EXPECT_EQ(shown(board, "100QD_DuiHao0" + std::to_string(k) + "image"), c.checks[i])
                << c.what << k;
            EXPECT_EQ(shown(board, "100QD_LingQuQian0" + std::to_string(k) + "image"), c.covers[i])
                << c.what << k;
        }
        EXPECT_EQ(claimable(board), c.claim) << c.what;
        // Takes this board down so that the next case does not open a second one under the same
        // tag.
        board->dtor();
    }
}

TEST_F(StageSigninTest, LeavesShowTheirCountAndPropsTheirPicture) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    StageSigninUI* board = openBoard(map);
    // Slot 3 is the row {2001, 50}, shown as "*50" with the coin picture, while slot 2 is the prop
    // row {145, 1}.
    EXPECT_EQ(board->seekWidgetByName<platform::ui::TextBase>("100QD_ShuLiang03label")->getString(), "*50");
    EXPECT_EQ(board->seekWidgetByName<platform::ui::Layout>("100QD_DaiJu03panel")->getBackGroundImageFile(),
              "CommonRes/Image/Common_icon_jinbi_00.png");
    EXPECT_FALSE(shown(board, "100QD_ShuLiang02label")) << "a prop shows no count";
    EXPECT_NE(board->seekWidgetByName<platform::ui::Layout>("100QD_DaiJu02panel")->getBackGroundImageFile(),
              "");
    // The day label follows siginInfo_day_t, which is 2, and not the current slot 3 of
    // siginInfo_num_t.
    EXPECT_EQ(board->seekWidgetByName<platform::ui::TextBase>("100QD_TianShulabel")->getString(), "2");
}

TEST_F(StageSigninTest, AClaimIsSentOnceAndOnlyTheFirstReplyMarksTheDay) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    StageSigninUI* board = openBoard(map);
    board->claim();
    EXPECT_TRUE(sent.empty()) << "offline the button does nothing";
    EXPECT_TRUE(claimable(board));
    g_connetNetStatus = true;
    board->claim();
    board->claim();
    EXPECT_EQ(sentKeys(), std::vector<std::string>{"gsErrGetSignAward"}) << "a double click sends one claim";
    EXPECT_FALSE(claimable(board));

    // The second reply carries status 1 to differ from the first: if it were taken over,
    // is_sign_in would read 1 instead of 0.
    board->onClaimReply(reply(0, 3, 0));
    board->onClaimReply(reply(0, 3, 1));
    EXPECT_EQ(GAME_DATA_INFO.is_sign_in.value, 0) << "a repeated reply changes nothing";
    // The board closes some frames after the reply, so the loop must run before the tag is looked
    // up.
    frames(120);
    EXPECT_EQ(boardOn(map), nullptr) << "the board closes after the check mark";

    // Opened again, today shows its check mark and the button stays off.
    board = openBoard(map);
    EXPECT_TRUE(shown(board, "100QD_DuiHao03image"));
    EXPECT_FALSE(shown(board, "100QD_LingQuQian03image"));
    EXPECT_FALSE(claimable(board));
}

TEST_F(StageSigninTest, ARefusedClaimLeavesTheBoardOpenWithTheButtonOff) {
    struct Case {
        const char* what;
        int retcode;
        std::uint32_t status;
        std::int64_t openAfter;
    };
    const Case cases[] = {
        {"an error code", 5, 0, 1}, {"a status other than 0", 0, 1, 1}, {"status 2", 0, 2, 2}};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    g_connetNetStatus = true;
    for (const Case& c : cases) {
        GAME_DATA_INFO.is_sign_in.value = 1;
        StageSigninUI* board = openBoard(map);
        board->claim();
        board->onClaimReply(reply(c.retcode, 3, c.status));
        frames(120);
        // Comparing with the same pointer shows that the board was neither closed nor replaced.
        // The assert also guards the uses of board below.
        ASSERT_EQ(boardOn(map), board) << c.what;
        EXPECT_FALSE(claimable(board)) << c.what;
        EXPECT_EQ(GAME_DATA_INFO.is_sign_in.value, c.openAfter) << c.what;
        board->dtor();
    }
}

TEST_F(StageSigninTest, AsAQueuedPromptTheBoardShowsAloneAndTheBackKeyClosesOnlyIt) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // Starts at 1 so that the 0 expected at the end can only come from closing the board.
    GAME_DATA_INFO.firstLogin_t.value = 1;
    // The queue takes the same prompt twice. Showing the first removes its entry, so 2 entries
    // become 1, and the second call of showPromptUI must leave that one waiting.
    map->promptQueue().add(stagePrompt::signin);
    map->promptQueue().add(stagePrompt::signin);
    map->showPromptUI();
    frames(30);
    StageSigninUI* first = boardOn(map);
    ASSERT_NE(first, nullptr);
    map->showPromptUI();
    EXPECT_EQ(map->promptQueue().entries().size(), 1u) << "the second waits while the first shows";

    pressBack(30);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr)
        << "the back key took the board only";
    // No showPromptUI call follows the back key, so a board found here was opened by the closing
    // of the first.
    StageSigninUI* second = boardOn(map);
    ASSERT_NE(second, nullptr) << "the close handed over to the next prompt";
    EXPECT_NE(second, first);
    EXPECT_TRUE(map->promptQueue().empty());
    EXPECT_EQ(GAME_DATA_INFO.firstLogin_t.value, 0) << "closing the board ends the day's first login";
}

}  // namespace
