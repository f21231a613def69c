// The prompt queue on an open map: which prompts the map finds due from the player's records, the
// squirrel task's icon, and the one-at-a-time rule when pop-ups open and close over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "tests/unit/support/GameFixture.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/StageSy/PlotAnitmeUI.h"
#include "world/system/login/StageSy/SpiritBottleGuide.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Runs the prompt queue on a real map: tests write the player's records, let the map decide what
// is due, and read the queue or the pop-up that opens. initPromptStatus, isSpiBotGuide and
// isHasStageTask fill the queue, and showPromptUI takes from it when nothing covers the map.
// Closing a pop-up hands control back to the queue, which may open the next prompt. The game model
// and login type are globals changed by some tests, so they are saved and restored around each
// one. Tests clear the queue before filling it, since opening the map may have queued prompts
// already.
class StagePromptTest : public GameFixture {
  protected:
    // Saves the two globals after the fixture's own set-up, so the values kept are the ones the
    // fixture starts a test with.
    void SetUp() override {
        GameFixture::SetUp();
        savedModel_ = g_GameModel_Type;
        savedLogin_ = g_LDType;
    }
    // Undoes SetUp in reverse: the globals are put back first, so the fixture tears down with the
    // values it had set up.
    void TearDown() override {
        g_GameModel_Type = savedModel_;
        g_LDType = savedLogin_;
        GameFixture::TearDown();
    }
    // Reads the keys without taking anything. The entries stand in the order they were added, not
    // the order they leave: `signin` is listed before `gongGao` here, although take returns
    // `gongGao` first.
    static std::vector<std::string> queued(StageUI* map) {
        std::vector<std::string> keys;
        for (const PromptEntry& e : map->promptQueue().entries()) {
            keys.push_back(e.key);
        }
        return keys;
    }

    int savedModel_ = 0;
    int savedLogin_ = 0;
};

// The player's records that decide the prompts; each case changes some of them.
struct Records {
    int model = GameModelTypeTable::GameServer_Model;
    int login = LoginDemoTypeTable::LOGIN_YK;
    bool created = false;
    // Not 0 means that the story has been seen on this device, so a new player is asked for a name
    // at once.
    std::int64_t worldSeen = 0;
    std::int64_t firstLogin = 0;
    // A view of a literal: GCC 12 at -O3 takes a string member left to its default in a designated
    // initialiser for uninitialised (-Wmaybe-uninitialized).
    std::string_view notice{};
    std::int64_t noticeId = 0;
    // Equal to noticeId when this notice was shown before.
    std::int64_t noticeShown = 0;
    std::size_t strangers = 0;
    std::size_t friends = 0;
    // Below 22, the first stage with a gift, so a case has to raise it to get an offer.
    std::int64_t selected = 5;
    // 1 is an offer that is due, 2 one already shown.
    std::int64_t offer = 0;
};

// One map serves all the cases: each rewrites the records and has the map judge them again.
TEST_F(StagePromptTest, TheMapQueuesThePromptsThePlayersRecordsMakeDue) {
    struct Case {
        const char* what;
        Records r;
        std::vector<std::string> queued;
        bool noticeCleared = false;
    };
    // A new player who has not seen the story gets only the story queued, as the name follows when
    // it closes. A notice shown before returns on the day's first login, while on a later one it
    // is dropped and its text cleared. Recommended players appear up to 99 friends, not at 100.
    const Case cases[] = {
        {"a new player online on the day's first login with a notice",
         {.created = true, .firstLogin = 1, .notice = "News", .noticeId = 4},
         {"plotAnitme", "signin", "gongGao"}},
        {"the same on a device that played before: the name at once",
         {.created = true, .worldSeen = 1, .firstLogin = 1, .notice = "News", .noticeId = 4},
         {"newName", "signin", "gongGao"}},
        {"offline without an account: no name, no sign-in",
         {.model = GameModelTypeTable::GameSingle_Model,
          .login = LoginDemoTypeTable::LOGIN_DJ,
          .created = true,
          .worldSeen = 1,
          .firstLogin = 1},
         {}},
        {"offline, a new player: the story only",
         {.model = GameModelTypeTable::GameSingle_Model,
          .login = LoginDemoTypeTable::LOGIN_DJ,
          .created = true},
         {"plotAnitme"}},
        {"a notice already shown, a later login of the day",
         {.notice = "News", .noticeId = 4, .noticeShown = 4},
         {},
         true},
        {"a notice already shown, the next day's first login",
         {.firstLogin = 1, .notice = "News", .noticeId = 4, .noticeShown = 4},
         {"signin", "gongGao"}},
        {"recommended players and 99 friends", {.strangers = 2, .friends = 99}, {"sendSpirit"}},
        {"recommended players and 100 friends", {.strangers = 2, .friends = 100}, {}},
        {"the gift offer due at stage 22", {.selected = 22, .offer = 1}, {"showPropBuy"}},
        {"the gift offer due at stage 21", {.selected = 21, .offer = 1}, {}},
        {"the gift offer shown already", {.selected = 40, .offer = 2}, {}},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        // Every record of the case is written, defaults included, so nothing carries over from the
        // case before.
        GameDataInfo& d = data();
        g_GameModel_Type = c.r.model;
        g_LDType = c.r.login;
        d.fristCreatPlayer_t.value = c.r.created;
        d.showWorldAnimate_t.value = c.r.worldSeen;
        d.firstLogin_t.value = c.r.firstLogin;
        d.congGao_text.value = c.r.notice;
        d.congGao_text.textId = c.r.noticeId;
        // The id of the last notice shown is kept in the stored user data under its own key, not
        // beside the notice, so it is written there through a record with that key.
        IntRecord shown{d.congGao_text.textIdN, 0};
        g_gi->_ud->setInteger_Value(shown, c.r.noticeShown);
        // Only the number of entries matters here, so blank ones do for players and friends alike.
        d.getStranger_t.value.assign(c.r.strangers, StrangerEntry{});
        d.friendList_t.value.assign(c.r.friends, FriendEntry{});
        d.curSelStage_t.value = c.r.selected;
        d.showPropBuyStatus_t.value = c.r.offer;
        // An open squirrel task would add `stageTask` to the lists compared below.
        d.taskStatusList_t.value.clear();
        map->promptQueue().clear();
        map->initPromptStatus();
        EXPECT_EQ(queued(map), c.queued) << c.what;
        // The new-player mark is used up by the check, so a second one would not queue the story
        // or the name again.
        EXPECT_FALSE(d.fristCreatPlayer_t.value) << c.what;
        // The text must be gone when the case expects it cleared, or when there was none to begin
        // with; otherwise it stays for the prompt to show.
        EXPECT_EQ(d.congGao_text.value.empty(), c.noticeCleared || c.r.notice.empty()) << c.what;
    }
}

// The first check stores id 9 as shown while queuing the notice. The second finds the same id on a
// login that is not the day's first, so it queues nothing and clears the text.
TEST_F(StagePromptTest, ANewNoticeIsRememberedSoItShowsOncePerDay) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    data().congGao_text.value = "News";
    data().congGao_text.textId = 9;
    data().firstLogin_t.value = 0;
    map->promptQueue().clear();
    map->initPromptStatus();
    EXPECT_EQ(queued(map), std::vector<std::string>{"gongGao"});
    // Emptied so that the second check is judged alone and not by the entry the first one left.
    map->promptQueue().clear();
    map->initPromptStatus();
    EXPECT_TRUE(queued(map).empty()) << "the same notice on a later login of the day";
    EXPECT_TRUE(data().congGao_text.value.empty());
}

TEST_F(StagePromptTest, TheEnergyBottleGuideIsQueuedOnceWhileBottlesWaitAndEnergyIsShort) {
    struct Case {
        const char* what;
        std::int64_t energy;
        std::int64_t bottles;
        std::int64_t used;
        std::int64_t unlimited;
        bool queued;
    };
    // The first row meets all the conditions, and each later row breaks exactly one of them:
    // energy below 5, at least one bottle, a guide not used before and no unlimited energy.
    const Case cases[] = {
        {"two bottles, energy 3", 3, 2, 0, 0, true},
        {"energy full", 5, 2, 0, 0, false},
        {"no bottle", 3, 0, 0, 0, false},
        {"guide used before", 3, 2, 1, 0, false},
        {"unlimited energy running", 3, 2, 0, 1, false},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        GameDataInfo& d = data();
        d.curEnergy_t.value = c.energy;
        d.spiritBottle_guide.value = c.used;
        // This mark says that a guide is already queued. Left on from the first row, it would keep
        // the later rows empty for the wrong reason.
        d.spiritBottle_guide.guideIsRegister = false;
        d.infiniteSpriteStatus.value = c.unlimited;
        // Sets the count on the existing entry for the bottle, whose place in the list is not
        // fixed.
        for (PropInfo& p : d.propInfos_t.value) {
            if (p.propType == spirit_bottle_item_id) {
                p.propSum = c.bottles;
            }
        }
        map->promptQueue().clear();
        map->isSpiBotGuide();
        // Called twice on purpose: the mark set by the first call must keep the second from adding
        // another guide, so the queue holds 1 and not 2.
        map->isSpiBotGuide();
        EXPECT_EQ(queued(map).size(), c.queued ? 1u : 0u) << c.what;
        EXPECT_EQ(d.spiritBottle_guide.guideIsRegister, c.queued) << c.what;
    }
}

// The queued guide points at the energy button; its first touch ends it. Released on the button with energy
// short, it records the guide as used and opens the energy pop-up, which points on at its bottle; released
// elsewhere, or with energy full, it only goes. The back key does not pass it.
TEST_F(StagePromptTest, TheEnergyBottleGuideOpensTheEnergyPopUpOnlyFromATouchOnTheButton) {
    struct Case {
        const char* what;
        std::int64_t energy;
        bool onButton;
        bool opens;
    };
    const Case cases[] = {
        {"on the button, energy 3", 3, true, true},
        {"beside the button", 3, false, false},
        {"on the button with energy full", 5, true, false},
    };
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    GameDataInfo& d = data();
    for (PropInfo& p : d.propInfos_t.value) {
        if (p.propType == spirit_bottle_item_id) {
            p.propSum = 2;
        }
    }
    // Its size and centre are used for the touches, because the guide is hit by position in the
    // world and not through this widget.
    platform::ui::Widget* button = map->seekWidgetByName("01JM_TiLi00button");
    const platform::Size size = button->getContentSize();
    const platform::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& input = platform::Director::instance().input();
    // Looks through the children again on each call, as the guide removes itself and a kept
    // pointer would go stale.
    auto guideShown = [&] {
        for (const auto& child : map->node()->getChildren()) {
            if (dynamic_cast<SpiritBottleGuide*>(child.get()) != nullptr) {
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Energy starts at 3 in every row, or the guide would not be queued at all. The row's own
        // value is set once the guide is showing, which proves that energy is judged at the touch.
        d.curEnergy_t.value = 3;
        // A row that opens the pop-up leaves 2 in the stored record, so it is put back to 0
        // through the same store the guide reads.
        g_gi->_ud->setInteger_Value(d.spiritBottle_guide, 0);
        d.spiritBottle_guide.guideIsRegister = false;
        map->promptQueue().clear();
        map->isSpiBotGuide();
        map->showPromptUI();
        frames(2);
        ASSERT_TRUE(guideShown());
        EXPECT_FALSE(d.spiritBottle_guide.guideIsRegister) << "taken from the queue";
        pressBack(2);
        EXPECT_TRUE(guideShown()) << "the back key does not pass the guide";
        EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr) << "nor open the exit dialog";
        d.curEnergy_t.value = c.energy;
        // Beside: just outside 1.2 x half the button's larger side.
        const float reach = SpiritBottleGuide::kHitReach * std::max(size.width, size.height) / 2;
        const platform::Vec2 at = c.onButton ? centre : centre + platform::Vec2{reach + 2, 0};
        input.queueTouchBegan(1, at);
        frames(1);
        input.queueTouchEnded(1, at);
        frames(30);
        EXPECT_FALSE(guideShown());
        platform::Node* shop = map->node()->getChildByTag(g_UI_tag_StrengthUI);
        EXPECT_EQ(shop != nullptr, c.opens);
        // Two steps show in one number: the touch records the guide as used, and the pop-up it
        // opens moves the record on to 2. A guide that merely goes leaves 0.
        EXPECT_EQ(g_gi->_ud->getInteger(d.spiritBottle_guide), c.opens ? 2 : 0)
            << "the energy pop-up moves a used guide on to its bottle";
        // Left standing, it would cover the map and keep the next row's guide from opening.
        if (shop != nullptr) {
            shop->removeFromParent();
        }
    }
}

TEST_F(StagePromptTest, TheSquirrelTaskIconFollowsTheCurrentTask) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    SquirrelTaskEntry running;
    running.taskid = 3;
    running.activestatus = 1;
    // Starting at the current server time leaves the full 120 seconds, so the task counts as
    // running.
    running.activetime = serverTimeCount;
    running.durationtime = 120;
    SquirrelTaskEntry done = running;
    done.taskid = 7;
    done.finishstatus = 1;
    // Given out of order, with the finished task first: the map must pass over 7 and settle on 3.
    data().taskStatusList_t.value = {done, running};
    map->promptQueue().clear();
    map->isHasStageTask();
    EXPECT_EQ(data().taskCurStatus_t.value, 1);
    ASSERT_TRUE(data().taskCurItem_t.value.has_value());
    EXPECT_EQ(data().taskCurItem_t.value->taskid, 3);
    EXPECT_TRUE(map->seekWidgetByName("01JM_SongShuShiJianpanel")->isVisible());
    EXPECT_TRUE(map->seekWidgetByName("01JM_SongSuRenWubutton")->isVisible());
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongSupanel")->isVisible());
    EXPECT_TRUE(queued(map).empty()) << "a running task is never queued";

    // The list is kept sorted by id: task 3 comes first now.
    data().taskStatusList_t.value[0].succstatus = 1;
    // The same task has now succeeded, so the timer button gives way to the reward panel and,
    // unlike the running task, it is queued as a prompt.
    map->isHasStageTask();
    EXPECT_TRUE(map->seekWidgetByName("01JM_SongSupanel")->isVisible());
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongSuRenWubutton")->isVisible());
    EXPECT_EQ(queued(map), std::vector<std::string>{"stageTask"});

    // Without any task the current one must be cleared too, or the icon would go on showing a task
    // that no longer exists.
    data().taskStatusList_t.value.clear();
    map->isHasStageTask();
    EXPECT_FALSE(data().taskCurItem_t.value.has_value());
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongShuShiJianpanel")->isVisible());
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongSuRenWubutton")->isVisible());
}

// The acorn picture under the squirrel button stands while a task is open and goes with the last one:
// a claimed task (closed as paid) leaves no acorn on the map, and a map without tasks shows none.
TEST_F(StagePromptTest, TheAcornPictureGoesOnceTheSquirrelTaskIsClaimed) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    platform::ui::Widget* acorn = map->seekWidgetByName("01JM_SongSu01image");
    ASSERT_NE(acorn, nullptr);
    EXPECT_FALSE(acorn->isVisible()) << "no task at all";
    SquirrelTaskEntry task;
    task.taskid = 4;
    task.activestatus = 1;
    // Time is left in this task, so the acorn stands for the success waiting to be claimed and not
    // for a task that ran out.
    task.activetime = serverTimeCount;
    task.durationtime = 600;
    task.succstatus = 1;
    data().taskStatusList_t.value = {task};
    map->isHasStageTask();
    EXPECT_TRUE(acorn->isVisible()) << "a succeeded task waits for its claim";
    // A claim changes three fields together: the task is no longer active, it is finished, and its
    // award is marked as given.
    data().taskStatusList_t.value[0].activestatus = 0;
    data().taskStatusList_t.value[0].finishstatus = 1;
    data().taskStatusList_t.value[0].isawarded = 1;
    map->isHasStageTask();
    EXPECT_FALSE(acorn->isVisible()) << "claimed";
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongSupanel")->isVisible());
    EXPECT_FALSE(map->seekWidgetByName("01JM_SongSuRenWubutton")->isVisible());
    data().taskStatusList_t.value.clear();
}

TEST_F(StagePromptTest, TheBattlesFollowUpOpensAfterThePromptsBeforeIt) {
    // A squirrel task is offered: its window first, the start panel once it has closed.
    SquirrelTaskEntry offered;
    offered.taskid = 2;
    offered.durationtime = 3600;
    // Written before the map opens, because the map looks for due prompts while it is opening.
    data().taskStatusList_t.value = {offered};
    data().lockStatus.value = 0;
    // The list makes the map open as if back from a battle, which queues the follow-up behind the
    // task window.
    StageUI* map = openMap(platform::Value::list({true, 40, 1}));
    ASSERT_NE(map, nullptr);
    auto* task = dynamic_cast<uiBase*>(map->node()->getChildByTag(g_UI_tag_SquirrelTaskUI));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageSelPropUI), nullptr) << "the follow-up waits";
    // Closing the window hands over to the queue at once: no frame runs before the start panel is
    // expected.
    task->dtor();
    EXPECT_NE(map->node()->getChildByTag(g_UI_tag_StageSelPropUI), nullptr);
    EXPECT_TRUE(map->promptQueue().empty());
}

TEST_F(StagePromptTest, APromptWaitsWhileAnotherPopUpCoversTheMap) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    auto cover = platform::Node::create();
    // A bare node is enough, since the map tells a covering pop-up by its tag and not by its type.
    map->node()->addChild(cover, 0, g_UI_tag_StageSetUI);
    map->promptQueue().add(stagePrompt::showPropBuy);
    map->showPromptUI();
    EXPECT_FALSE(map->promptQueue().empty()) << "the menu covers the map";
    EXPECT_FALSE(map->isShowStageTaskUI());
    // The pop-up that is closing can still be a child of the map at that moment. Passing it in
    // leaves it out of the check; otherwise it would block the prompt its own close should bring.
    EXPECT_TRUE(map->isShowStageTaskUI(cover.get())) << "a pop-up on its way out does not cover";
    map->popupClosed(cover.get());
    EXPECT_TRUE(map->promptQueue().empty()) << "its close hands over to the queue";
}

TEST_F(StagePromptTest, TheGiftOfferOpensThePackOfTheStageRangeOnceAndStoresItShown) {
    struct Case {
        std::int64_t selected;
        std::int64_t status;
        bool endless;
        std::int64_t gift;  // 0: no offer opens
    };
    // The ranges are checked at their edges. The last three rows each fail for one reason: a stage
    // too low, an offer not due, and a return from an endless run, although stage 40 with status 1
    // would otherwise get 2003.
    const Case cases[] = {{22, 1, false, 2003},  {89, 1, false, 2003},  {90, 1, false, 2004},
                          {179, 1, false, 2004}, {180, 1, false, 2005}, {21, 1, false, 0},
                          {40, 0, false, 0},     {40, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.selected << ", status " << c.status
                                        << (c.endless ? ", after an endless run" : ""));
        StageUI* map = c.endless ? openMap(platform::Value::list({true, 10001, 3})) : openBareMap();
        ASSERT_NE(map, nullptr);
        // Back from an endless run the map opens the endless panel; it is closed here.
        map->node()->removeChildByTag(g_UI_tag_StageSelPropUI);
        frames(1);
        // Written through the store, because the checks below read the status both from the record
        // and from the store.
        g_gi->_ud->setInteger_Value(data().showPropBuyStatus_t, c.status);
        data().curSelStage_t.value = c.selected;
        map->promptQueue().clear();
        map->promptQueue().add(stagePrompt::showPropBuy);
        map->showPromptUI();
        platform::Node* node = map->node()->getChildByTag(g_UI_tag_ShowPropBuy);
        EXPECT_TRUE(map->promptQueue().empty());
        // The prompt is used up even when no offer opens, so it cannot hold up those behind it.
        // The status stays as it was, and an offer still due is not lost.
        if (c.gift == 0) {
            EXPECT_EQ(node, nullptr);
            EXPECT_EQ(g_gi->_ud->getInteger(data().showPropBuyStatus_t), c.status);
            continue;
        }
        auto* offer = dynamic_cast<ShopAdvertisementUI*>(node);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->propType(), c.gift);
        EXPECT_EQ(node->getLocalZOrder(), g_UI_tag_ShowPropBuy);
        // Both the live value and the stored one must say 2, or the offer would come back after a
        // restart.
        EXPECT_EQ(data().showPropBuyStatus_t.value, 2);
        EXPECT_EQ(g_gi->_ud->getInteger(data().showPropBuyStatus_t), 2) << "stored as shown";
        node->removeFromParent(true);
        frames(1);
    }
}

// Each step starts a fade, and the picture changes when the fade ends. After the third picture the
// same step closes the story and brings the map back.
TEST_F(StagePromptTest, TheStoryStepsThroughItsPicturesAndHandsOverToTheName) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // A login type that has an account, so the close of the story has a name to ask for.
    g_LDType = LoginDemoTypeTable::LOGIN_YK;
    map->promptQueue().add(stagePrompt::plotAnitme);
    map->showPromptUI();
    auto* story = dynamic_cast<PlotAnitmeUI*>(map->node()->getChildByTag(g_UI_tag_PlotAnimateUI));
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(map->scrollView()->isVisible()) << "the chapters hide behind the story";
    EXPECT_FALSE(map->getRoot()->isVisible()) << "so do the counters over them";
    EXPECT_EQ(story->current(), 1);

    // Taps faster than the fade restart it: the picture changes once the fade has run to its end.
    story->step();
    frames(3);
    story->step();
    frames(3);
    EXPECT_EQ(story->current(), 1);
    frames(10);
    EXPECT_EQ(story->current(), 2);
    // The back key steps like a tap; it does not close the story.
    pressBack(15);
    EXPECT_EQ(story->current(), 3);
    ASSERT_NE(map->node()->getChildByTag(g_UI_tag_PlotAnimateUI), nullptr);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageExitUI), nullptr);
    // The story goes with this fade, so `story` is not used again and the checks look it up by
    // tag.
    story->step();
    frames(15);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_PlotAnimateUI), nullptr) << "the third fade closes it";
    EXPECT_TRUE(map->scrollView()->isVisible());
    EXPECT_TRUE(map->getRoot()->isVisible());
    EXPECT_TRUE(map->promptQueue().empty()) << "the name was queued and taken (its screen is not built)";
}

}  // namespace
