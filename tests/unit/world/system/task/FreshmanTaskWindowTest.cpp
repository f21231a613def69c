// The newcomer task window over the map: the seven rows by the day's state with their texts and
// countdowns, a claim and a restart sent once however often they are pressed and counted once however
// often the reply comes, the flower slots, the bar and the gift box, the final gift's two awards, the
// award step-through, and the intro that opens the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "rank.pb.h"
#include "tests/unit/support/GameFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshManTaskItemUI.h"
#include "world/system/task/freshmanTask/FreshmanGuideUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskChangeUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskController.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/system/task/freshmanTask/FreshmanTaskRewardUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using L = freshManTaskLogic;
using Show = FreshManTaskItemUI::ShowState;

// 14 November 2023, 16:00:00 UTC: midnight of 15 November at UTC+8, the start of day 1.
constexpr std::int64_t kMidnight = 1'699'977'600;
constexpr std::int64_t kDay = 86400;

// Runs the window over a real map. Clicks go through the input dispatcher, while server replies
// are passed straight to the controller, which finds the open window's rows by day number.
class FreshmanTaskWindowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in the base `SetUp` only leaves that function, so it has to be checked
        // here before the half-built game is used.
        if (HasFatalFailure()) {
            return;
        }
        // The task data listens for the whole run once the login's listeners are set up.
        FreshmanTaskData::addListener();
        map_ = openMap();
        // When this fails, gtest skips the test body, so the tests can use `map_` without checking
        // it.
        ASSERT_NE(map_, nullptr);
        g_connetNetStatus = true;
    }
    // Counts 60 frames to the second and adds one so that an animation of exactly that length has
    // ended: 3 seconds are 181 frames.
    static void seconds(float s) { frames(static_cast<int>(s * 60) + 1); }
    static userDefaultData& save() { return *g_gi->_ud; }
    static FreshManTaskFlags& flags() { return GAME_DATA_INFO.freshManTasksList_t.value; }

    // The task started on day 1 with `stages` cleared, the clock on day `today` at `hour` (UTC+8),
    // the days' records as given (index 0 is day 1).
    void runningOn(int today, int hour, int stages, const std::vector<FreshManTaskDay>& days) {
        for (int s = 1; s <= stages; ++s) {
            GAME_DATA_INFO.stageScoresInfo_t.value.put({s, 1000, 3});
        }
        // The start lies an hour into day 1, yet the days still change at midnight and not 24
        // hours after the start.
        save().setFreshManTaskStartTime(kMidnight + 3600);
        // Days beyond the end of `days` are not written. They keep what the save holds, which
        // matters when one test calls this several times.
        for (std::size_t i = 0; i < days.size(); ++i) {
            save().setFreshManTaskItem(static_cast<int>(i) + 1, days[i]);
        }
        // Day 3 at 17:00, for example, is `kMidnight` + 2 * 86400 + 17 * 3600 = `kMidnight` +
        // 234000.
        serverTimeCount = kMidnight + (today - 1) * kDay + hour * 3600;
        // Comes last, since it derives the flags and the running days from the stages, records and
        // clock set above.
        FreshmanTaskData::initAllFTData();
    }
    // The fields are task id, opening time, progress and claims. Day 3 gives task 103, opened one
    // minute after its midnight, progress 0, claimed once.
    static FreshManTaskDay claimedOn(int day) { return {100 + day, kMidnight + (day - 1) * kDay + 60, 0, 1}; }
    static FreshManTaskDay openOn(int day, std::int64_t progress) {
        return {100 + day, kMidnight + (day - 1) * kDay + 60, progress, 0};
    }
    FreshmanTaskUI* openWindow() {
        NodePtr<FreshmanTaskUI> window = FreshmanTaskUI::create();
        // Added under the tag by which `windowOnMap` looks for it. The map's node keeps the window
        // alive after the local pointer is gone, so the returned pointer is good only until the
        // window is closed.
        map_->node()->addChild(window, 0, g_UI_tag_FreshManTaskUI);
        frames(1);
        // Whatever opening the window sent is dropped, so the counts in a test cover only its own
        // clicks.
        sent.clear();
        return window.get();
    }
    FreshmanTaskUI* windowOnMap() const {
        // Null when no child has the tag, which is how the tests tell that the window has closed.
        return dynamic_cast<FreshmanTaskUI*>(map_->node()->getChildByTag(g_UI_tag_FreshManTaskUI));
    }
    static std::string text(uiBase* ui, const char* name) {
        // The lookup is used without a check, so the name has to belong to a text widget of this
        // screen.
        return ui->seekWidgetByName<platform::ui::TextBase>(name)->getString();
    }
    // Touches the middle of the widget, converted from its own coordinates to the world's. Going
    // through the dispatcher tests the real touch path, so a widget that takes no touches gets no
    // click.
    static void tap(uiBase* ui, const char* name) {
        platform::ui::Widget* w = ui->seekWidgetByName(name);
        const platform::Size size = w->getContentSize();
        const platform::Vec2 at = w->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& input = platform::Director::instance().input();
        input.dispatchTouchBegan(0, at);
        input.dispatchTouchEnded(0, at);
        frames(1);
    }
    int sentCount(std::string_view key) const { return static_cast<int>(sentOf(key).size()); }
    // Builds the frame a server reply arrives in. A `retcode` of 0 is the accepted case, the one
    // used throughout these tests.
    static platform::Value awardReply(std::uint32_t taskid, int retcode = 0) {
        auto m = std::make_unique<rankproto::TaskAwardRsp>();
        m->set_taskid(taskid);
        return replyFrame(retcode, std::move(m));
    }
    static platform::Value restartReply(std::uint32_t taskid, std::uint64_t activetime) {
        auto m = std::make_unique<rankproto::BuyTaskRestartRsp>();
        m->set_taskid(taskid);
        m->set_activetime(activetime);
        return replyFrame(0, std::move(m));
    }

    // Not owned: it points to the map opened in `SetUp`.
    StageUI* map_ = nullptr;
};

TEST_F(FreshmanTaskWindowTest, TheRowsShowEachDaysStateWithItsTexts) {
    struct Case {
        const char* what;
        int today;
        std::vector<FreshManTaskDay> days;
        std::vector<Show> shown;
    };
    // An open day is followed by `WeiKaiQi`; only once today's task is claimed does the next row
    // change to `NextKaiQi`. Past days left unclaimed become `ChongQi`.
    const std::vector<Case> cases = {
        {"day 3 claimed: day 4 announced",
         3,
         {claimedOn(1), claimedOn(2), claimedOn(3)},
         {Show::WanCheng, Show::WanCheng, Show::WanCheng, Show::NextKaiQi, Show::WeiKaiQi, Show::WeiKaiQi,
          Show::WeiKaiQi}},
        {"day 3 in progress: day 4 not open",
         3,
         {claimedOn(1), claimedOn(2), openOn(3, 2)},
         {Show::WanCheng, Show::WanCheng, Show::KaiQi2, Show::WeiKaiQi, Show::WeiKaiQi, Show::WeiKaiQi,
          Show::WeiKaiQi}},
        {"day 7 after six days never opened: all judged, the past ones restartable",
         7,
         {},
         {Show::ChongQi, Show::ChongQi, Show::ChongQi, Show::ChongQi, Show::ChongQi, Show::ChongQi,
          Show::KaiQi2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 17:00 at UTC+8: seven hours to the next midnight.
        runningOn(c.today, 17, 1, c.days);
        FreshmanTaskUI* window = openWindow();
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(FreshmanTaskController::item(day)->shown(), c.shown[static_cast<std::size_t>(day - 1)])
                << "day " << day;
            // The panel of the row's state shows, the open day's panel only on an open day.
            const Show shown = c.shown[static_cast<std::size_t>(day - 1)];
            // The last branch serves both `KaiQi1` and `KaiQi2`: claimable and in progress share
            // one panel.
            const char* panel = shown == Show::WeiKaiQi    ? "05RWT_WeiKaiQipanel"
                                : shown == Show::WanCheng  ? "05RWT_YiWanChengpanel"
                                : shown == Show::ChongQi   ? "05RWT_ChongQipanel"
                                : shown == Show::NextKaiQi ? "05RWT_KaiQiNextpanel"
                                                           : "05RWT_KaiQipanel";
            auto* row = FreshmanTaskController::item(day);
            EXPECT_TRUE(row->seekWidgetByName(panel)->isVisible()) << "day " << day;
            // Checked for every row, as a panel left visible from another state would lie over or
            // under the right one.
            EXPECT_EQ(row->seekWidgetByName("05RWT_KaiQipanel")->isVisible(),
                      shown == Show::KaiQi1 || shown == Show::KaiQi2)
                << "day " << day;
        }
        // `today` is tested first because the last case has no records, and `days[2]` would then
        // read past the end.
        if (c.today == 3 && c.days[2].isawarded == 1) {
            EXPECT_EQ(text(FreshmanTaskController::item(4), "05RWT_DaoJiShitext"), "Open after 07:00:00");
            EXPECT_EQ(text(FreshmanTaskController::item(5), "05RWT_WeiKaiQi01text"), "Not Open");
            EXPECT_EQ(text(FreshmanTaskController::item(2), "05RWT_WeiKaiQi02text"), "Completed");
        } else if (c.today == 3) {
            // Day 3 collects five animals; two are in.
            EXPECT_EQ(text(FreshmanTaskController::item(3), "05RWT_WenZitext"), "Rescue 3 more animals");
            // The countdown runs to the day's end at midnight: 24 - 17 = 7 hours.
            EXPECT_EQ(text(FreshmanTaskController::item(3), "05RWT_JiShi01text"), "End in 07:00:00");
        } else {
            auto* row = FreshmanTaskController::item(1);
            EXPECT_EQ(text(row, "05RWT_WeiKaiQi03text"), "Restart");
            EXPECT_EQ(text(row, "05RWT_JiaGetext"), "10");
            EXPECT_EQ(
                row->seekWidgetByName<platform::ui::Layout>("05RWT_DaoJu05panel")->getBackGroundImageFile(),
                "Achievement/Image/Achievement_pic_jinbi_01.png");
        }
        // The window is taken off the map, with a frame for that to happen, before the next case
        // adds another under the same tag.
        window->stop();
        frames(1);
        // Clears the seven days and the gift stored as day 8. The last case passes no records and
        // would otherwise keep the claims of the case before it.
        for (int day = 1; day <= 8; ++day) {
            save().setFreshManTaskItem(day, {});
        }
    }
}

TEST_F(FreshmanTaskWindowTest, TheCountdownFollowsTheClockEvent) {
    runningOn(3, 17, 1, {claimedOn(1), claimedOn(2), openOn(3, 0)});
    openWindow();
    // The clock stands at seven hours to midnight, so 01:02:03 can only come from the event's own
    // fields. Each part is padded to two digits.
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_freshmanTask_UpdateCountDown)},
                                 {"hour", 1},
                                 {"minute", 2},
                                 {"second", 3}}));
    EXPECT_EQ(text(FreshmanTaskController::item(3), "05RWT_JiShi01text"), "End in 01:02:03");
    // A row that shows no countdown ignores it.
    EXPECT_EQ(text(FreshmanTaskController::item(1), "05RWT_WeiKaiQi02text"), "Completed");
}

TEST_F(FreshmanTaskWindowTest, ADayIsClaimedOnceOnADoubleClickAndARepeatedReply) {
    // Day 1 asks for five cleared stages: claimable.
    runningOn(1, 10, 5, {});
    FreshmanTaskUI* window = openWindow();
    // Five cleared stages meet the target of five, so the row is claimable; the clicks below would
    // send nothing otherwise.
    ASSERT_EQ(FreshmanTaskController::item(1)->shown(), Show::KaiQi1);
    tap(FreshmanTaskController::item(1), "05RWT_DaoJu01panel");
    // No reply has come yet, so the first request is still open and this second click must not
    // send another.
    tap(FreshmanTaskController::item(1), "05RWT_DaoJu01panel");
    EXPECT_EQ(sentCount("gsTaskAward"), 1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().fields.get("taskid").asInt(), 101);

    // A reply for another task changes nothing; the right one is counted and the flower flies.
    FreshmanTaskController::achieveOK(awardReply(102));
    // Replies are matched by task id, so one for 102 does not complete the claim of 101.
    EXPECT_EQ(save().getFreshManTaskItem(1).isawarded, 0);
    FreshmanTaskController::achieveOK(awardReply(101));
    EXPECT_EQ(save().getFreshManTaskItem(1).isawarded, 1);
    EXPECT_TRUE(window->flowerFlying());
    // Repeated while the flower is still flying, when a second count or a second flight would be
    // easiest to set off.
    FreshmanTaskController::achieveOK(awardReply(101));
    // Long enough for the flight to end; the row and the slot are compared in their final state.
    seconds(3);
    EXPECT_FALSE(window->flowerFlying());
    EXPECT_EQ(flags().ReceivedNum, 1);
    EXPECT_EQ(FreshmanTaskController::item(1)->shown(), Show::WanCheng);
    // A slot has two pictures whose numbers differ by six: 01 while day 1 is open and 07 once it
    // is claimed. Exactly one of them shows.
    EXPECT_TRUE(window->seekWidgetByName("05HDRW_Hua07image")->isVisible());
    EXPECT_FALSE(window->seekWidgetByName("05HDRW_Hua01image")->isVisible());
    // Claimed, the picture sends nothing more.
    sent.clear();
    // The controller itself refuses a claimed day, so the guard does not depend on the row's
    // picture being disabled.
    EXPECT_FALSE(FreshmanTaskController::claim(1));
    EXPECT_EQ(sentCount("gsTaskAward"), 0);
}

TEST_F(FreshmanTaskWindowTest, ADayInProgressSendsNoClaim) {
    runningOn(1, 10, 2, {});
    openWindow();
    ASSERT_EQ(FreshmanTaskController::item(1)->shown(), Show::KaiQi2);
    // The stage text names the whole target, 5, even though two are done; the animal text of day 3
    // names what is left.
    EXPECT_EQ(text(FreshmanTaskController::item(1), "05RWT_WenZitext"), "Clear 5 stages");
    tap(FreshmanTaskController::item(1), "05RWT_DaoJu01panel");
    EXPECT_EQ(sentCount("gsTaskAward"), 0);
}

TEST_F(FreshmanTaskWindowTest, AReplyAfterTheWindowClosedIsLeftAlone) {
    runningOn(1, 10, 5, {});
    FreshmanTaskUI* window = openWindow();
    EXPECT_TRUE(FreshmanTaskController::claim(1));
    // Closed between the request and its reply. The frame after it lets the removal finish, so the
    // reply finds no window.
    window->stop();
    frames(1);
    FreshmanTaskController::achieveOK(awardReply(101));
    // The claim is not recorded locally either, since the reply is handled only while the window
    // is open.
    EXPECT_EQ(save().getFreshManTaskItem(1).isawarded, 0);
}

TEST_F(FreshmanTaskWindowTest, ARestartIsBoughtOnceWithTheLeavesItCosts) {
    // Day 3: day 1 ran out unclaimed; its restart costs 10 leaves.
    struct Case {
        std::int64_t leaves;
        int requests;
        bool shop;
    };
    // One leaf short and exactly enough: 9 opens the shop without a request, 10 buys the restart.
    for (const Case& c : {Case{9, 0, true}, Case{10, 1, false}}) {
        SCOPED_TRACE(c.leaves);
        // 23:00 leaves one hour of the day, which gives the duration of 3600 checked below. Day 3
        // is open as well, so the restarted day runs beside today's.
        runningOn(3, 23, 1, {openOn(1, 0), claimedOn(2), openOn(3, 0)});
        GAME_DATA_INFO.money_t.value = c.leaves;
        FreshmanTaskUI* window = openWindow();
        ASSERT_EQ(FreshmanTaskController::item(1)->shown(), Show::ChongQi);
        tap(FreshmanTaskController::item(1), "05RWT_GouMaibutton");
        tap(FreshmanTaskController::item(1), "05RWT_GouMaibutton");
        EXPECT_EQ(sentCount("gsBuyTaskRestart"), c.requests);
        // The shop is added to the window's own node and not to the map's.
        EXPECT_EQ(window->node()->getChildByTag(g_UI_tag_GlodCoinUI) != nullptr, c.shop);
        // The request is read only in the case that sends one; in the other, `sent` may be empty.
        if (c.requests == 1) {
            const platform::Value& task = sent.back().fields.get("task");
            EXPECT_EQ(task.get("taskid").asInt(), 101);
            EXPECT_EQ(task.get("activetime").asInt(), serverTimeCount);
            EXPECT_EQ(task.get("curschedule").asInt(), 0);
            // The restarted day runs to the coming midnight: one hour.
            EXPECT_EQ(task.get("durationtime").asInt(), 3600);
            FreshmanTaskController::buyRestartTaskOK(
                restartReply(101, static_cast<std::uint64_t>(serverTimeCount)));
            // Carries a time five seconds later, so a second handling would show as a moved
            // `activetime`.
            FreshmanTaskController::buyRestartTaskOK(
                restartReply(101, static_cast<std::uint64_t>(serverTimeCount) + 5));
            EXPECT_EQ(save().getFreshManTaskItem(1).activetime, serverTimeCount);
            // The clock moves on by one second so that the countdown is seen to run: 3600 - 1
            // seconds are 0:59:59.
            ++serverTimeCount;
            EXPECT_EQ(FreshmanTaskController::item(1)->shown(), Show::KaiQi2);
            const FreshManCountDown left = L::getCountDown();
            EXPECT_EQ(left, (FreshManCountDown{0, 59, 59}));
        }
        window->stop();
        frames(1);
        sent.clear();
    }
}

TEST_F(FreshmanTaskWindowTest, TheBarTheSlotsAndTheGiftBoxFollowTheClaimedDays) {
    struct Case {
        int received;
        float percent;
    };
    // The bar has six steps between seven days, so the first claim still shows 0. Six claims give
    // (6 - 1) * 100 / 6, about 83.3, and seven give 100.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{6, 500.0f / 6}, Case{7, 100}}) {
        EXPECT_NEAR(FreshmanTaskUI::progressPercent(c.received), c.percent, 0.01) << c.received;
    }
    std::vector<FreshManTaskDay> days;
    for (int d = 1; d <= 7; ++d) {
        days.push_back(claimedOn(d));
    }
    runningOn(7, 10, 1, days);
    FreshmanTaskUI* window = openWindow();
    EXPECT_TRUE(flags().rewardAvailable);
    EXPECT_TRUE(window->seekWidgetByName("05HDRW_LiHebutton")->isEnabled());
    EXPECT_FLOAT_EQ(window->seekWidgetByName<platform::ui::LoadingBar>("05HDRW_RenWuJinDubar")->getPercent(),
                    100);
    // These are the claimed pictures, six above the open ones numbered 01 to 06.
    for (int k = 7; k <= 12; ++k) {
        EXPECT_TRUE(window->seekWidgetByName(fmt::format("05HDRW_Hua{:02d}image", k))->isVisible()) << k;
    }
}

TEST_F(FreshmanTaskWindowTest, TheFinalGiftPaysTwoAwardsThenTheWindowCloses) {
    std::vector<FreshManTaskDay> days;
    for (int d = 1; d <= 7; ++d) {
        days.push_back(claimedOn(d));
    }
    runningOn(7, 10, 1, days);
    FreshmanTaskUI* window = openWindow();
    tap(window, "05HDRW_LiHebutton");
    FreshmanTaskRewardUI* gift = window->rewardUI();
    // A fatal check, as the rest of the test works on this pop-up.
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->awardItem(), beginner_awarditem1);
    EXPECT_EQ(text(gift, "05RWJL_DaoJuShuLianglabel"), fmt::format("*{}", beginner_awardcount1));
    tap(gift, "05RWJL_LingQubutton");
    // The second click falls before any reply and must not send a second request, which would use
    // up the next award too.
    tap(gift, "05RWJL_LingQubutton");
    EXPECT_EQ(sentCount("gsTaskAward"), 1);
    // The gift follows the numbering of the days: 100 + 8. Both of its awards are claimed under
    // this one id.
    EXPECT_EQ(sent.back().fields.get("taskid").asInt(), 108);
    FreshmanTaskController::achieveOK(awardReply(108));
    FreshmanTaskController::achieveOK(awardReply(108));
    // Two replies to one request count once. Counting both would reach 2 and end the task with the
    // second award never shown.
    EXPECT_EQ(save().getFreshManTaskItem(8).isawarded, 1);
    seconds(3);
    // The same pop-up goes on to the second award instead of a new one being opened, so `gift`
    // stays valid here.
    ASSERT_EQ(window->rewardUI(), gift);
    EXPECT_EQ(gift->awardItem(), beginner_awarditem2);
    // The button has to be usable again, or the second award could not be claimed.
    EXPECT_TRUE(gift->seekWidgetByName("05RWJL_LingQubutton")->isEnabled());
    tap(gift, "05RWJL_LingQubutton");
    FreshmanTaskController::achieveOK(awardReply(108));
    EXPECT_EQ(save().getFreshManTaskItem(8).isawarded, 2);
    seconds(3);
    EXPECT_FALSE(flags().taskIsRunning);
    // The second claim ends the task, and the window leaves the map by itself without a call to
    // `stop`.
    EXPECT_EQ(windowOnMap(), nullptr);
}

TEST_F(FreshmanTaskWindowTest, TheGiftPopUpShowsTheAwardStillDue) {
    struct Case {
        FreshManTaskDay gift;
        bool open;
        int item;
    };
    std::vector<FreshManTaskDay> days;
    for (int d = 1; d <= 7; ++d) {
        days.push_back(claimedOn(d));
    }
    // One claim made leaves the second award due. A gift record that was never opened has nothing
    // to show, so `create` gives an empty pointer.
    for (const Case& c :
         {Case{{108, kMidnight, 0, 1}, true, beginner_awarditem2}, Case{{0, 0, 0, 0}, false, 0}}) {
        runningOn(7, 10, 1, days);
        // Written after `runningOn`, so that the record of the case is the one in place when the
        // pop-up is created.
        save().setFreshManTaskItem(8, c.gift);
        NodePtr<FreshmanTaskRewardUI> gift = FreshmanTaskRewardUI::create();
        EXPECT_EQ(static_cast<bool>(gift), c.open);
        if (gift) {
            map_->node()->addChild(gift);
            frames(1);
            EXPECT_EQ(gift->awardItem(), c.item);
            gift->stop();
        }
        frames(1);
    }
}

TEST_F(FreshmanTaskWindowTest, TheStepThroughShowsEachAwardThenCloses) {
    struct Case {
        std::vector<FreshmanTaskChangeUI::AwardEntry> awards;
        int pressesToClose;
    };
    // One press for each award: the button goes on to the next entry, and the press on the last
    // one closes the pop-up.
    for (const Case& c : {Case{{{2001, 50}}, 1}, Case{{{2001, 50}, {2000, 2}, {145, 1}}, 3}}) {
        NodePtr<FreshmanTaskChangeUI> popup = FreshmanTaskChangeUI::create(c.awards);
        map_->node()->addChild(popup);
        frames(1);
        EXPECT_EQ(text(popup.get(), "05RWJL_WenZiTiShitext"), "Congratulations!");
        EXPECT_EQ(text(popup.get(), "05RWJL_LingQutext"), g_mdata_c_uitext->getById(115)->getText())
            << "the button says what it does";
        EXPECT_FLOAT_EQ(popup->seekWidgetByName("05RWJL_DaoJupanel")->getScaleX(), 2);
        // The parent is checked before each press, so a pop-up that closes too early fails at the
        // press where it happened.
        for (int press = 1; press <= c.pressesToClose; ++press) {
            EXPECT_NE(popup->node()->getParent(), nullptr) << press;
            // Reached only by the case with three awards; the second entry is {2000, 2}.
            if (press == 2) {
                // Energy shows its own picture at scale 1.
                EXPECT_FLOAT_EQ(popup->seekWidgetByName("05RWJL_DaoJupanel")->getScaleX(), 1);
                EXPECT_EQ(text(popup.get(), "05RWJL_DaoJuShuLianglabel"), "*2");
            }
            tap(popup.get(), "05RWJL_LingQubutton");
        }
        // `popup` still holds the object after it has left the map, so its node can be asked for
        // its parent.
        EXPECT_EQ(popup->node()->getParent(), nullptr);
    }
}

TEST_F(FreshmanTaskWindowTest, ATaskEndedByARefreshClosesTheWindowAndClearsTheGuide) {
    runningOn(2, 10, 1, {claimedOn(1)});
    FreshmanTaskUI* window = openWindow();
    (void)window;
    // 6 is the value the intro leaves once it has opened the window, so this stands for a guide
    // still in progress.
    flags().isGuide = 6;
    // The start of day 9, past the seven days the task lasts, so the refresh finds the task over.
    serverTimeCount = kMidnight + 8 * kDay;
    // Nothing calls the window here: the refresh of the data alone has to bring about the closing,
    // within one frame.
    FreshmanTaskData::refreshAllData();
    frames(1);
    EXPECT_EQ(windowOnMap(), nullptr);
    EXPECT_EQ(flags().isGuide, 0);
}

TEST_F(FreshmanTaskWindowTest, TheIntroWaitsForItsFlowerAndOpensTheWindow) {
    runningOn(1, 10, 2, {});
    NodePtr<FreshmanGuideUI> intro = FreshmanGuideUI::create(map_);
    // Drawn high above the map's other children, and it must be attached before its animations can
    // run.
    map_->node()->addChild(intro, 1000);
    EXPECT_EQ(flags().isGuide, 2);
    // A tap while the flower arrives does nothing.
    intro->tapped();
    EXPECT_EQ(flags().isGuide, 2);
    EXPECT_FALSE(intro->seekWidgetByName("05HDTS_WenZiTiShitext")->isVisible());
    seconds(2);
    // The arrival of the flower moves the guide from 2 to 3, and only then does the intro accept a
    // tap.
    EXPECT_EQ(flags().isGuide, 3);
    EXPECT_TRUE(intro->seekWidgetByName("05HDTS_SongShuimage")->isVisible());
    tap(intro.get(), "05HDTS_Genroot");
    EXPECT_EQ(flags().isGuide, 4);
    // A second tap while the intro is leaving changes nothing, so the window is not opened twice.
    intro->tapped();
    EXPECT_EQ(flags().isGuide, 4);
    seconds(2);
    EXPECT_EQ(intro->node()->getParent(), nullptr);
    // A fatal check, because the window is used through this lookup below.
    ASSERT_NE(windowOnMap(), nullptr);
    EXPECT_EQ(flags().isGuide, 6);
    windowOnMap()->stop();
    frames(1);
    // Closing the window ends the guide, so 6 lasts only as long as the window opened by the
    // intro.
    EXPECT_EQ(flags().isGuide, 0);
}

}  // namespace
