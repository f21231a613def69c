// The shop's pop-ups hand the stage map back when they close: the recharge screen, the energy pop-up and
// the chapter unlock pop-up, opened from the map and closed, have the map look at the squirrel task again
// (a task that succeeded meanwhile shows on the map) and then show its next prompt (that task's window).
#include <gtest/gtest.h>

#include <functional>

#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/system/login/StageSy/StagePromptQueue.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

class MapHandBackTest : public ShopRoadTest {
  protected:
    // A squirrel task under way whose target was reached while the pop-up stood, as the task push leaves it.
    static void taskSucceeded() {
        SquirrelTaskEntry task;
        task.taskid = 1;
        task.tasktype = 1;
        task.activetime = serverTimeCount;
        task.durationtime = 24 * 3600;
        task.curschedule = 150;
        task.totalschedule = 150;
        task.activestatus = 1;
        task.succstatus = 1;
        GAME_DATA_INFO.taskStatusList_t.value = {task};
        GAME_DATA_INFO.taskCurStatus_t.value = -1;
    }
    void lockChapter2() {
        GameDataInfo& d = GAME_DATA_INFO;
        d.curMaxStage_t.value = 16;
        d.unLockChapter.value = 2;
        d.lockStatus.value = 1;
        d.switchLock_t.value = 0;
        d.unLockTime.value = 3725;
        d.unLockSaveTime.value = 3725;
        d.unLockSaveServerTime.value = serverTimeCount;
        d.unLockMoney_t.value = 60;
        game->run(10);
    }
};

TEST_F(MapHandBackTest, AClosedShopPopUpLooksAtTheSquirrelTaskThenShowsTheNextPrompt) {
    struct Case {
        const char* name;
        std::function<void()> open;
        int tag;
        const char* close;
    };
    const Case cases[] = {
        {"recharge screen", [&] { tap(map()->seekWidgetByName("01JM_JinBibutton")); }, g_UI_tag_GlodCoinUI,
         "04CZ_GuanBibutton"},
        {"energy pop-up", [&] { tap(map()->seekWidgetByName("01JM_TiLi00button")); }, g_UI_tag_StrengthUI,
         "04GMTL_GuanBibutton"},
        {"chapter unlock pop-up",
         [&] {
             lockChapter2();
             map()->openUnlockOffer(15);
         },
         g_UI_tag_ShopUnlockStageUI, "04GKJS_GuanBibutton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        game->run(60);
        platform::Node* popup = map()->node()->getChildByTag(c.tag);
        ASSERT_NE(popup, nullptr);
        taskSucceeded();
        game->run(200);  // a purchase notice toast fades
        auto* screen = dynamic_cast<uiBase*>(popup);
        ASSERT_NE(screen, nullptr);
        tap(screen->seekWidgetByName(c.close));
        ASSERT_TRUE(game->pump([&] { return map()->node()->getChildByTag(c.tag) == nullptr; }, 120))
            << "the pop-up stays after its Close";
        game->run(5);
        EXPECT_EQ(GAME_DATA_INFO.taskCurStatus_t.value, stagePrompt::taskSucc) << "the task was looked at";
        EXPECT_TRUE(map()->seekWidgetByName("01JM_SongSupanel")->isVisible()) << "the map shows it";
        platform::Node* window = map()->node()->getChildByTag(g_UI_tag_SquirrelTaskUI);
        EXPECT_NE(window, nullptr) << "the queued task window shows next";
        GAME_DATA_INFO.taskStatusList_t.value.clear();
        if (window != nullptr) {
            window->removeFromParent();
        }
        game->run(5);
    }
}

}  // namespace
