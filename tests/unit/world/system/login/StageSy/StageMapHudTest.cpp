// The map's counters and countdowns on an open map: energy and its refill and unlimited countdowns,
// the newcomer task's countdown, stars against the star reward, mail, and a chapter countdown that ends
// while the map is shown.
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/loginPropmt.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Puts back the globals that these tests change, so that a test's game mode, server clock or
// energy maximum does not leak into the next one.
class StageMapHudTest : public GameFixture {
  protected:
    void SetUp() override {
        // The base fixture is set up first, so the values saved are the ones it leaves behind;
        // TearDown restores them before the base is torn down.
        GameFixture::SetUp();
        savedModel_ = g_GameModel_Type;
        savedTime_ = serverTimeCount;
    }
    void TearDown() override {
        g_GameModel_Type = savedModel_;
        serverTimeCount = savedTime_;
        // The energy maximum returns to its configured default, not to a saved value.
        max_spirit = gameConfigDefaults::max_spirit;
        GameFixture::TearDown();
    }
    // Reads what a text widget shows now. The result of the lookup is used unchecked, so the name
    // must belong to a text widget on the map.
    static std::string text(StageUI* map, std::string_view widget) {
        return map->seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    // Tells only the widget's own visible flag. A widget under a hidden parent can still count as
    // shown here.
    static bool shown(StageUI* map, std::string_view widget) {
        return map->seekWidgetByName(widget)->isVisible();
    }

    int savedModel_ = 0;
    std::int64_t savedTime_ = 0;
};

TEST_F(StageMapHudTest, AnnouncedEnergyIsShownStoredAndStopsTheRefillAtTheCap) {
    struct Case {
        const char* what;
        std::int64_t energy;
        const char* label;
        bool countdown;
        bool refillStopped;
    };
    const Case cases[] = {
        {"full", 5, "5/5", false, true},
        {"above the cap is shown and stored as the cap", 7, "5/5", false, true},
        {"short of the cap", 3, "3/5", true, false},
        {"empty", 0, "0/5", true, false},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        // A refill is made to look under way before each case, because a case at the cap sets both
        // values to 0. Without this the rows short of the cap would read the zeros left by the
        // rows above them and could not show that a running refill is kept.
        g_gi->_ud->setInteger_Value(data().restoreEnergy_Time_t, 1234);
        data().isRestoreEnergy_t.value = 1;
        map->updateEneryCValue(c.energy);
        EXPECT_EQ(text(map, "01JM_TiLiShulabel"), c.label) << c.what;
        EXPECT_EQ(shown(map, "01JM_DaoJiShi01text"), c.countdown) << c.what;
        EXPECT_EQ(shown(map, "01JM_DaoJiShi03text"), c.countdown) << c.what;
        // The stored energy is cut to the cap of 5 as well as the label: 7 is saved as 5, while 3
        // and 0 are saved as they are.
        EXPECT_EQ(g_gi->_ud->getInteger(data().curEnergy_t), std::min<std::int64_t>(c.energy, 5)) << c.what;
        EXPECT_EQ(g_gi->_ud->getInteger(data().restoreEnergy_Time_t), c.refillStopped ? 0 : 1234) << c.what;
        EXPECT_EQ(data().isRestoreEnergy_t.value, c.refillStopped ? 0 : 1) << c.what;
        if (c.refillStopped) {
            EXPECT_EQ(text(map, "01JM_DaoJiShi01text"), "00") << c.what;
        }
    }
    // The last case left the energy at 0, so only the maximum changes in the label. Another row at
    // the end of the table would change the expected text.
    map->updateEnerySValue(8);
    EXPECT_EQ(text(map, "01JM_TiLiShulabel"), "0/8") << "a new maximum";
}

TEST_F(StageMapHudTest, TheEnergyTimeShowsTheRefillOrTheUnlimitedTimeLeft) {
    struct Case {
        const char* what;
        std::int64_t unlimited;  // infiniteSpriteStatus
        std::int64_t unlimitedLeft;
        std::int64_t refillLeft;
        const char* first;
        const char* second;
        bool labels;
        bool energyButton;
    };
    // Refill time reads as minutes and seconds: 754 = 12 * 60 + 34. Unlimited time reads as hours
    // and minutes: 3725 s is 1 h 2 min, and the 5 s left over are dropped. With 45 s left both
    // figures are 00, so the labels hide and the normal energy button is back although the
    // unlimited status is still 1.
    const Case cases[] = {
        {"refill, 754 s to the next point", 0, 0, 754, "12", "34", true, true},
        {"unlimited, 3725 s left", 1, 3725, 0, "01", "02", true, false},
        {"unlimited, 45 s left", 1, 45, 0, "00", "00", false, true},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        // Energy stays below the cap of 5, since at the cap the refill countdown would be hidden.
        data().curEnergy_t.value = 3;
        data().infiniteSpriteStatus.value = c.unlimited;
        data().infiniteSpriteCountTime.value = c.unlimitedLeft;
        // The record carries only the refill time; the unlimited time is read from the data fields
        // set just above.
        map->showEneryTime(platform::Value::record({{"value", c.refillLeft}}));
        // The two countdowns have label pairs of their own, so the pair to read depends on the
        // status of the case.
        const char* first = c.unlimited == 1 ? "01JM_DaoJiShi11text" : "01JM_DaoJiShi01text";
        const char* second = c.unlimited == 1 ? "01JM_DaoJiShi13text" : "01JM_DaoJiShi03text";
        EXPECT_EQ(text(map, first), c.first) << c.what;
        EXPECT_EQ(text(map, second), c.second) << c.what;
        EXPECT_EQ(shown(map, first), c.labels) << c.what;
        EXPECT_EQ(shown(map, "01JM_TiLi00button"), c.energyButton) << c.what;
    }
}

TEST_F(StageMapHudTest, TheNewcomerCountdownShowsHoursAndMinutesOrMinutesAndSeconds) {
    struct Case {
        std::int64_t hour, minute, second;
        const char* first;
        // The underscore keeps this expected text apart from the number of seconds, which already
        // has the name without it.
        const char* second_;
    };
    // The hour picks the format. With 5:07:09 the seconds are dropped and 05 and 07 remain; with
    // hour 0 the same minute moves to the first label and the seconds fill the second.
    const Case cases[] = {{5, 7, 9, "05", "07"}, {0, 7, 9, "07", "09"}, {0, 0, 0, "00", "00"}};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        map->updateCountDown(
            platform::Value::record({{"hour", c.hour}, {"minute", c.minute}, {"second", c.second}}));
        EXPECT_EQ(text(map, "01JM_DaoJiShi04text"), c.first) << c.hour << ":" << c.minute;
        EXPECT_EQ(text(map, "01JM_DaoJiShi06text"), c.second_) << c.hour << ":" << c.minute;
    }
}

TEST_F(StageMapHudTest, StarsReadAgainstTheStarRewardLevel) {
    // Level 2 of the star-reward table needs 10 stars.
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // The star values are written straight into the data, so the label does not change until one
    // of the update calls below reads them.
    data().starLevel_t.value = 2;
    data().starSum_t.value = 8;
    map->updateStarCountSValue();
    EXPECT_EQ(text(map, "01JM_TiaoJianXianShilabel"), "8/10 ") << "after a level change: a trailing blank";
    EXPECT_FALSE(shown(map, "01JM_JiangLiDongHuapanel"));
    EXPECT_TRUE(shown(map, "01JM_XingJiangLibutton"));
    map->updateStarCountCValue();
    EXPECT_EQ(text(map, "01JM_TiaoJianXianShilabel"), "8/10") << "after a change of the sum";
    // Reaching the number exactly is enough: at 10 of 10 the animated panel takes the place of the
    // plain button.
    data().starSum_t.value = 10;
    map->updateStarCountSValue();
    EXPECT_TRUE(shown(map, "01JM_JiangLiDongHuapanel")) << "claimable at 10";
    EXPECT_FALSE(shown(map, "01JM_XingJiangLibutton"));
}

TEST_F(StageMapHudTest, MailShowsItsCountAndTheNewMailLook) {
    struct Case {
        std::int64_t count;
        bool fresh;
        bool plain, badge, animation;
    };
    // The count outweighs the new-mail state: with 0 mails the plain button stays even though the
    // state says new. With 3 mails the badge shows either way, and the state chooses between the
    // plain button and the animation.
    const Case cases[] = {
        {0, true, true, false, false}, {3, false, true, true, false}, {3, true, false, true, true}};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        // The state goes in before the count, so both values of the case are known once the second
        // call has run.
        map->newMailChangeStatus(platform::Value::record({{"state", c.fresh}}));
        map->mail_newNoti(platform::Value::record({{"value", c.count}}));
        EXPECT_EQ(text(map, "01JM_ShuZi01label"), std::to_string(c.count));
        EXPECT_EQ(shown(map, "01JM_YouJianbutton"), c.plain) << c.count << c.fresh;
        EXPECT_EQ(shown(map, "01JM_YouJianShuimage"), c.badge) << c.count << c.fresh;
        EXPECT_EQ(shown(map, "01JM_YouJianDongHuapanel"), c.animation) << c.count << c.fresh;
    }
}

TEST_F(StageMapHudTest, OfflineTheSignInButtonAndTheSystemMailIconStayHidden) {
    g_GameModel_Type = GameModelTypeTable::GameSingle_Model;
    data().mailsys_count_t.value = 2;
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    frames(2);
    EXPECT_FALSE(shown(map, "01JM_QianDaobutton"));
    EXPECT_FALSE(shown(map, "01JM_YouJian01panel")) << "system mails wait while the link is down";
    g_GameModel_Type = GameModelTypeTable::GameServer_Model;
    // One frame is enough, and the map is not opened again: the button follows the game mode while
    // the map is shown.
    frames(1);
    EXPECT_TRUE(shown(map, "01JM_QianDaobutton"));
}

TEST_F(StageMapHudTest, AChapterCountdownThatEndsUnlocksTheChapterOnTheNextFrameAndIsSaved) {
    GameDataInfo& d = data();
    d.curMaxStage_t.value = 31;
    d.unLockChapter.value = 3;
    d.lockStatus.value = 1;
    serverTimeCount = 100000;
    // The saved values agree with each other: 2 s were left when they were stored one second ago,
    // which leaves the 1 s in unLockTime.
    d.unLockSaveTime.value = 2;
    d.unLockSaveServerTime.value = serverTimeCount - 1;
    d.unLockTime.value = 1;
    FriendEntry helper;
    // Any value other than 0 would do; it lets the check below see that the end of the countdown
    // clears it.
    helper.unlock_time = 55;
    d.friendList_t.value = {helper};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // The list counts from 0, so index 2 is chapter 3.
    auto* chapter3 = dynamic_cast<StageMapItemUI*>(map->chapterItems()[2]);
    ASSERT_NE(chapter3, nullptr);
    EXPECT_FALSE(chapter3->seekWidgetByName("01ZJ_GuanKa01button")->isEnabled());

    // The game clock counts down to 0, and on its next second ends the countdown.
    for (int second = 0; second < 3 && d.switchLock_t.value == 0; ++second) {
        ++serverTimeCount;
        g_gi->updateUnLockTime();
    }
    ASSERT_EQ(d.switchLock_t.value, 1);
    // The clock only raises the flag. The map acts on it in its own frame update, so the button is
    // still locked until a frame has run.
    EXPECT_FALSE(chapter3->seekWidgetByName("01ZJ_GuanKa01button")->isEnabled()) << "not before the frame";
    frames(1);
    EXPECT_EQ(d.switchLock_t.value, 0);
    EXPECT_EQ(d.lockStatus.value, 0);
    // The stored values are read as well as the ones in memory, because a lock left in storage
    // would be back after a restart.
    EXPECT_EQ(g_gi->_ud->getInteger(d.lockStatus), 0);
    EXPECT_EQ(g_gi->_ud->getInteger(d.unLockTime), 0);
    EXPECT_EQ(g_gi->_ud->getInteger(d.unLockSaveServerTime), 0);
    EXPECT_EQ(d.unLockChapter.value, 3) << "the chapter just opened is still the newest reached";
    EXPECT_EQ(d.friendList_t.value.front().unlock_time, 0) << "the helpers may be asked again";
    EXPECT_TRUE(chapter3->seekWidgetByName("01ZJ_GuanKa01button")->isEnabled());
    // The highest stage is 31 and stage 30 still belongs to chapter 2, so only the first button of
    // chapter 3 opens.
    EXPECT_FALSE(chapter3->seekWidgetByName("01ZJ_GuanKa02button")->isEnabled());

    // A paid unlock finishes at once; the next frame finds nothing to do.
    d.lockStatus.value = 1;
    d.switchLock_t.value = 1;
    // Called directly, without a frame, it must clear both the flag and the lock by itself.
    map->updateUnLockStageStatus();
    EXPECT_EQ(d.switchLock_t.value, 0);
    EXPECT_EQ(d.lockStatus.value, 0);
    frames(1);
    EXPECT_EQ(d.lockStatus.value, 0);
}

TEST_F(StageMapHudTest, TheSquirrelCountdownReadsHoursOrMinutesAndAtZeroOpensTheResultOnAnUncoveredMap) {
    struct Case {
        std::int64_t left;
        const char* first;
        const char* second;
    };
    // From 3600 s on the figures are hours and minutes, below that minutes and seconds. So 3601
    // and 3600 both read 01 and 00, 3599 reads 59 and 59, and 61 reads 01 and 01.
    const Case cases[] = {
        {3601, "01", "00"}, {3600, "01", "00"}, {3599, "59", "59"}, {61, "01", "01"}, {0, "00", "00"}};
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        map->showTaskTime(platform::Value::record({{"value", c.left}}));
        EXPECT_EQ(text(map, "01JM_DaoJiShi07text"), c.first) << c.left;
        EXPECT_EQ(text(map, "01JM_DaoJiShi09text"), c.second) << c.left;
        EXPECT_EQ(map->getTaskCurTimeUpdate(), c.left);
    }

    // A running task whose time has run out: at 0 its prompt is taken at once, unless the mail box covers
    // the map.
    SquirrelTaskEntry task;
    // The task started 100 s ago and lasts 50 s, so it ran out 50 s before now.
    task.taskid = 4;
    task.activestatus = 1;
    task.activetime = serverTimeCount - 100;
    task.durationtime = 50;
    data().taskStatusList_t.value = {task};
    // An empty node with the mail screen's tag is enough to cover the map, which goes by the tag
    // of its child.
    auto mailBox = platform::Node::create();
    map->node()->addChild(mailBox, 0, g_UI_tag_MailUI);
    map->promptQueue().clear();
    map->showTaskTime(platform::Value::record({{"value", 0}}));
    EXPECT_TRUE(map->promptQueue().empty()) << "covered: not even looked at";
    mailBox->removeFromParent(true);
    map->showTaskTime(platform::Value::record({{"value", 0}}));
    // The queue is empty in the covered case too, so this status is what proves that the second
    // call dealt with the task.
    EXPECT_EQ(data().taskCurStatus_t.value, 3) << "run out";
    EXPECT_TRUE(map->promptQueue().empty()) << "the result prompt was taken";
}

TEST_F(StageMapHudTest, TheFigureFacesTheMiddleAndStaysBesideTheGateWhileAChapterWaits) {
    data().lockStatus.value = 0;
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    platform::Node* figure = map->scrollView()->getChildByTag(7401);
    ASSERT_NE(figure, nullptr);
    // The side changes at x = 100: 99 keeps a positive scale, and 100 already turns it negative.
    map->updateCurRolePos({99, 500});
    EXPECT_GT(figure->getScaleX(), 0) << "x 99: unmirrored";
    map->updateCurRolePos({100, 600});
    EXPECT_LT(figure->getScaleX(), 0) << "x 100: mirrored";
    EXPECT_EQ(figure->getPosition().y, 600);
    data().lockStatus.value = 1;
    map->updateCurRolePos({300, 900});
    // 600 is the height set by the call before the lock, so an unchanged value shows that the move
    // to 900 was ignored.
    EXPECT_EQ(figure->getPosition().y, 600) << "while a chapter waits the figure does not follow";
}

TEST_F(StageMapHudTest, TicketsSystemMailAndTheAvatarFollowTheirEvents) {
    data().mailsys_count_t.value = 0;
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    data().curTicket_t.value = 0;
    data().curTicket_freeNum_t.value = 0;
    map->ticketStatusCallBack();
    EXPECT_FALSE(shown(map, "01JM_MenPiaoimage"));
    // Free tickets count by themselves: with no others held, 2 free ones show the icon and read as
    // 2.
    data().curTicket_freeNum_t.value = 2;
    map->ticketStatusCallBack();
    EXPECT_TRUE(shown(map, "01JM_MenPiaoimage"));
    EXPECT_EQ(text(map, "01JM_ShuZi02label"), "2");

    // The icon needs both a waiting system mail and a live link. It is checked after a frame,
    // since the map looks at the link while it runs and not only when the mail arrives.
    g_connetNetStatus = true;
    map->sysmailCallBack(platform::Value::record({{"value", 2}}));
    frames(1);
    EXPECT_TRUE(shown(map, "01JM_YouJian01panel"));
    g_connetNetStatus = false;
    frames(1);
    EXPECT_FALSE(shown(map, "01JM_YouJian01panel")) << "hidden while the link is down";

    // The player's avatar is not drawn (no stage entry holds it): only the number is saved.
    data().headiconStageTag_t.value = 99999;
    map->changeIconCallback(4);
    EXPECT_EQ(g_gi->_ud->getInteger(data().headIcon_t), 4);
}

TEST_F(StageMapHudTest, TheLoginOutcomeToastsOnceAndGoesByItselfWithoutTakingTheBackKey) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // The toast and the reconnect dialog share this tag, and both hang on the running scene, not
    // on the map's node.
    const int tag = g_UI_tag_Alert_UI + g_UI_tag_Alert_UI;
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    data().loginPromptTag_t.value = 1;
    frames(1);
    // The request is set back to 0 when it is taken, so later frames do not raise a second toast.
    EXPECT_EQ(data().loginPromptTag_t.value, 0);
    auto* toast = dynamic_cast<loginPropmt*>(scene->getChildByTag(tag));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext")->getString(),
              "Connection lost. Play offline.");
    pressBack(2);
    EXPECT_NE(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr) << "the back key went to the map";
    EXPECT_NE(scene->getChildByTag(tag), nullptr) << "shown for 2.5 s";
    // At 60 frames a second, 120 frames are 2 s, still short of 2.5 s. The next 40 take the total
    // to more than 160 frames, past the 150 that make up 2.5 s.
    frames(60 * 2);
    EXPECT_NE(scene->getChildByTag(tag), nullptr) << "still fading";
    frames(40);
    EXPECT_EQ(scene->getChildByTag(tag), nullptr) << "gone 2.5 s after it came";

    // A reconnect's outcome is a dialog; tags 1 and 2 read the same.
    for (std::int64_t reconnect : {1, 2}) {
        data().reConLoginTag_t.value = reconnect;
        frames(1);
        auto* dialog = scene->getChildByTag(tag);
        ASSERT_NE(dialog, nullptr) << reconnect;
        EXPECT_EQ(data().reConLoginTag_t.value, 0);
        // Taken away by hand so that the second round cannot find the first dialog under the
        // shared tag.
        dialog->removeFromParent(true);
    }
}

TEST_F(StageMapHudTest, ALongToastTextIsFittedSmaller) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // Builds a toast on the map, reads the font size it settled on and closes it again. The size
    // is kept in a local because the toast is not to be used after dtor().
    auto fontOf = [map](const std::string& text) {
        auto toast = loginPropmt::create(text);
        map->node()->addChild(toast);
        const float size =
            toast->seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext")->getFontSize();
        toast->dtor();
        return size;
    };
    const float shortText = fontOf("Guest Login");
    const float longText = fontOf(std::string(400, 'W'));
    EXPECT_LT(longText, shortText);
}

}  // namespace

TEST_F(StageMapHudTest, TheEndlessGiftShowsAnimatedWhileARewardWaitsAndPlainOtherwiseAndOpensTheRewards) {
    // Endless mode must be reached before the map is opened for its gift to be there to look at.
    data().curMaxStage_t.value = unLockEndlessMode;
    StageUI* map = openBareMap();
    ASSERT_NE(map, nullptr);
    // Shown as a player sees it: the widget and every parent up to the scene visible.
    auto seen = [map](std::string_view widget) {
        for (platform::Node* n = map->seekWidgetByName(widget); n != nullptr; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return true;
    };
    struct Case {
        std::int64_t hasAvailable;
        bool animated;
        std::string_view tapped;
    };
    const Case cases[] = {{0, false, "01JM_WuJinLiBaobutton"}, {1, true, "01JM_WuJin01button"}};
    for (const Case& c : cases) {
        data().endlessRewardS_t.hasAvailable = c.hasAvailable;
        map->updateEndlessRewardS();
        // Both looks are checked in each case, so showing the two together or neither fails. The
        // cases share one map, which must therefore switch from plain to animated while open.
        EXPECT_EQ(seen("01JM_WuJinLiBaopanel"), c.animated) << "claimable " << c.hasAvailable;
        EXPECT_EQ(seen("01JM_WuJinLiBaobutton"), !c.animated) << "claimable " << c.hasAvailable;
        ASSERT_TRUE(seen(c.tapped));
        tapWidget(map->seekWidgetByName(c.tapped));
        frames(2);
        platform::Node* rewards = map->node()->getChildByTag(g_UI_tag_endlessRewardUI);
        ASSERT_NE(rewards, nullptr) << c.tapped << " opens the endless rewards";
        // The rewards screen is removed so that the next tap has to open one of its own.
        rewards->removeFromParent(true);
        frames(1);
    }
}

TEST_F(StageMapHudTest, TheMarkerShinesOnTheHighestStageAndWaitsBesideTheFigureWithoutItsShine) {
    struct Case {
        const char* what;
        std::int64_t lockStatus;
        std::int64_t unLockChapter;
        bool waiting;
    };
    // A lock status of 1 is not enough to make the marker wait. With unLockChapter at max_chapter
    // there is no further gate, so the marker stays on the stage button as if nothing were locked.
    const Case cases[] = {{"no chapter waits", 0, 3, false},
                          {"chapter 3 waits", 1, 3, true},
                          {"the last chapter reached", 1, max_chapter, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().curMaxStage_t.value = 30;
        data().curSelStage_t.value = 30;
        data().lockStatus.value = c.lockStatus;
        data().unLockChapter.value = c.unLockChapter;
        // The map is opened anew for each case, after the data is set, because the marker is
        // placed while the map is being built.
        StageUI* map = openMap();
        ASSERT_NE(map, nullptr);
        platform::Node* marker = map->scrollView()->getChildByTag(7777);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker, map->marker());
        EXPECT_EQ(marker->getLocalZOrder(), 10000);
        auto* shine = dynamic_cast<platform::Armature*>(marker->getChildByTag(0));
        ASSERT_NE(shine, nullptr);
        EXPECT_EQ(shine->getAnimation()->getCurrentMovementID(), "UI_Stage_Shine_Animation");
        auto* sparks = dynamic_cast<platform::ParticleSystem*>(marker->getChildByTag(1));
        ASSERT_NE(sparks, nullptr);
        EXPECT_EQ(sparks->getPositionType(), platform::ParticlePositionType::Relative);
        EXPECT_FLOAT_EQ(sparks->getScale(), 0.5f);
        EXPECT_TRUE(marker->isVisible());
        // Waiting hides the shine alone; the marker node itself stays visible in all three cases.
        EXPECT_EQ(shine->isVisible(), !c.waiting);
        platform::Node* chapter2 = map->scrollView()->getChildByTag(2);
        ASSERT_NE(chapter2, nullptr);
        if (!c.waiting) {
            // On stage 30's button, in map coordinates.
            auto* item = dynamic_cast<uiBase*>(chapter2);
            ASSERT_NE(item, nullptr);
            platform::ui::Widget* button =
                item->seekWidgetByName(std::string(g_mdata_c_stage->getById(30)->getMapbtn()));
            EXPECT_FLOAT_EQ(marker->getPositionX(), button->getPositionX());
            // The button's position is relative to its chapter, and the chapters are stacked
            // upwards, so the chapter's height is added to y while x is taken as it is.
            EXPECT_FLOAT_EQ(marker->getPositionY(), chapter2->getPositionY() + button->getPositionY());
            // The checks below need a figure placed at a gate, which these cases do not have.
            continue;
        }
        // The map's own gate put the marker beside the figure, whichever chapter drew last.
        ASSERT_TRUE(map->roleUnLockPos().has_value()) << "the waiting gate placed the figure";
        EXPECT_FLOAT_EQ(marker->getPositionX(), map->roleUnLockPos()->x + 55);
        EXPECT_FLOAT_EQ(marker->getPositionY(), map->roleUnLockPos()->y - 85);
        // Beside the gate that ends chapter 2: the figure left of the gate's middle by 0.3 of its width,
        // the marker 55 right of and 85 below the figure.
        map->saveCurStageTagAnimatePos(2, 500, 300, 200, 100);
        ASSERT_TRUE(map->roleUnLockPos().has_value());
        EXPECT_FLOAT_EQ(map->roleUnLockPos()->x, 440);
        EXPECT_FLOAT_EQ(map->roleUnLockPos()->y, chapter2->getPositionY() + 360);
        // The call above only works out and keeps the position; this one moves the figure and the
        // marker there. The marker ends at 440 + 55 = 495 and, above the chapter, at 360 - 85 =
        // 275.
        map->setCurStageTagAnimatePos();
        platform::Node* figure = map->scrollView()->getChildByTag(7401);
        ASSERT_NE(figure, nullptr);
        EXPECT_FLOAT_EQ(figure->getPositionX(), 440);
        EXPECT_FLOAT_EQ(marker->getPositionX(), 495);
        EXPECT_FLOAT_EQ(marker->getPositionY(), chapter2->getPositionY() + 275);
        EXPECT_FALSE(shine->isVisible());
    }
}
