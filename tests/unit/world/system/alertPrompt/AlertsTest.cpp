/*
 * Checks the toast, the connection dialog and the confirm dialog that the error parser puts up,
 * and the answer each owes its caller. Alerts are opened by error code through parse() or by kind
 * through addAlertUi(), and are closed by a tap, the back key, elapsed time, another alert or a
 * change of scene. Some effects come a frame or more after their cause, so the tests step frames()
 * or seconds() before they look, and often run on past the closing time to show that a callback
 * does not come twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputDispatcher.h"
#include "resList.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/system/alertPrompt/ErrorAlertTextUI.h"
#include "world/system/alertPrompt/bindAccountAlertUI.h"
#include "world/system/alertPrompt/conSerFailAlert.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

class AlertsTest : public ScreenServicesFixture {
  protected:
    // Sends a touch to the middle of the widget through the input dispatcher, not to the widget
    // itself, so touch routing is part of the test. Both halves use the same point, which makes it
    // a click.
    void tap(uiBase* screen, const char* name) {
        platform::ui::Widget* button = screen->seekWidgetByName(name);
        const platform::Size size = button->getContentSize();
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(1, at);
        input().dispatchTouchEnded(1, at);
    }
    // A key listener on the scene itself, below every alert, counting the back releases it hears.
    int* listenBelow() {
        auto listener = platform::KeyListener::create();
        listener->onKeyReleased = [this](platform::KeyCode key, platform::KeyEvent&) {
            heardBelow_ += key == platform::KeyCode::Back ? 1 : 0;
        };
        // Bound to the scene node, so an alert above gets the key first and can keep it from
        // coming this far.
        input().addKeyListener(listener, scene());
        // The counter belongs to the fixture, so the pointer stays valid for the whole test.
        return &heardBelow_;
    }
    int countPlayed(std::string_view sound) const {
        int n = 0;
        for (const std::string& path : played) {
            // The played sounds are recorded as paths, so the file name is matched at the end.
            n += path.ends_with(sound) ? 1 : 0;
        }
        return n;
    }

  private:
    int heardBelow_ = 0;
};

TEST_F(AlertsTest, EveryAlertPlaysThePopUpSoundAndTakesTheWaitingOverlayAway) {
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        // The overlay is put up before the alert, so that its removal can be seen.
        uiUtil().addLoadingUI(0);
        played.clear();
        parser().addAlertUi(kind, "text");
        frames(3);
        EXPECT_EQ(countPlayed("ui_popup_open.wav"), 1);
        // Kind 3 leaves the overlay standing, while kinds 1 and 2 take it away. That is why the
        // loop removes the overlay itself before the next kind.
        EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), kind == 3 ? 1 : 0);
        parser().removeAlertUI();
        uiUtil().removeLoadingUI();
    }
}

TEST_F(AlertsTest, ABackKeyClosesTheToastAtOnceReleasesItsCallerAndClearsThePin) {
    int calls = 0;
    parser().parse(ErrorServerCodeTable::ERR_HAD_KICKOUT);
    // Opens a second toast on top of the pinned one. Only this upper toast has a callback, so
    // `calls` tells which of the two was closed.
    parser().addAlertUi(errorParser::alert_Type.alertTypeErr, "above", {[&] { ++calls; }, {}});
    ASSERT_EQ(countTagged(g_UI_tag_Alert_UI), 2);
    // One press closes one alert: the upper toast goes, the pin is cleared, and the lower toast
    // waits for the next press.
    pressBack();
    EXPECT_EQ(countTagged(g_UI_tag_Alert_UI), 1);
    EXPECT_FALSE(g_GameModelTypeAlert);
    frames(1);
    EXPECT_EQ(calls, 1);
    pressBack();
    EXPECT_EQ(alert(), nullptr);
    // Runs past the time at which the toasts would have closed by themselves; a timer left over
    // must not release the caller again.
    seconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AlertsTest, AToastClosingByTimeInTheBrokenModeClosesTheStageMapWindows) {
    for (int mode : {g_GameModelType_t.GameBreak_Model, g_GameModelType_t.GameServer_Model,
                     g_GameModelType_t.GameSingle_Model}) {
        SCOPED_TRACE(mode);
        platform::Node* stage = addStageMap({g_UI_tag_GlodCoinUI, g_UI_tag_FriendUI,
                                             g_UI_tag_StageFriendSendSpriteUI, g_UI_tag_StageSelPropUI});
        parser().parse(ErrorServerCodeTable::ERR_PACK);
        // Set after the toast is open, because the mode at the moment of closing decides what
        // happens to the map's windows.
        g_GameModel_Type = mode;
        seconds(2.6);
        const bool broken = mode == g_GameModelType_t.GameBreak_Model;
        EXPECT_EQ(stage->getChildByTag(g_UI_tag_GlodCoinUI) == nullptr, broken);
        EXPECT_EQ(stage->getChildByTag(g_UI_tag_FriendUI) == nullptr, broken);
        EXPECT_EQ(stage->getChildByTag(g_UI_tag_StageFriendSendSpriteUI) == nullptr, broken);
        // This window stays in all three modes, so closing in the broken mode removes chosen
        // windows and not everything on the map.
        EXPECT_NE(stage->getChildByTag(g_UI_tag_StageSelPropUI), nullptr);
        stage->removeFromParent();
    }
}

TEST_F(AlertsTest, TheConnectionDialogTakesTheOverlayAwayWithinItsDelayEvenWhenClosedFirst) {
    uiUtil().addLoadingUI(0);
    parser().addAlertUi(errorParser::alert_Type.alertTypeConSer, "lost");
    // The overlay is still there right after opening, since its removal is delayed. The dialog is
    // then closed before that delay ends, and the removal must happen all the same.
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 1);
    parser().removeAlertUI();
    frames(3);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 0);
}

TEST_F(AlertsTest, TheConnectionDialogsButtonsCloseTheMapPopUpsTheBackKeyDoesNot) {
    struct Case {
        const char* how;
        bool closesPopUps;
    };
    for (const Case& c :
         {Case{"100LJSB_QueRenbutton", true}, Case{"100LJSB_GuanBibutton", true}, Case{"back", false}}) {
        SCOPED_TRACE(c.how);
        platform::Node* stage = addStageMap({g_UI_tag_SYSMAILUI});
        platform::RefPtr<platform::Node> task = platform::Node::create();
        stage->addChild(task, 0, g_UI_tag_FreshManTaskUI);
        // The reward window is a child of the task window and not of the map, so closing it takes
        // a search one level deeper.
        task->addChild(platform::Node::create(), 0, g_UI_tag_FreshmanTaskRewardUI);
        int heard = 0;
        game* g = g_gi;
        const std::string handle = g->eventCenter->addEventListener(
            g_name_event_ui_loginBtn,
            [&](const platform::Value& e) { heard += e.get("state").asBool() ? 1 : 0; });
        parser().addAlertUi(errorParser::alert_Type.alertTypeConSer, "lost");
        // The dialog sends this event with a true state as it opens, before any button is touched.
        EXPECT_EQ(heard, 1);
        auto* dialog = dynamic_cast<conSerFailAlert*>(alert());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->seekWidgetByName<platform::ui::TextBase>("100LJSB_QueRentext")->getString(),
                  g_mdata_c_uitext->getById(123)->getText());
        if (std::string(c.how) == "back") {
            pressBack();
        } else {
            tap(dialog, c.how);
        }
        EXPECT_EQ(alert(), nullptr);
        EXPECT_EQ(stage->getChildByTag(g_UI_tag_SYSMAILUI) == nullptr, c.closesPopUps);
        EXPECT_EQ(task->getChildByTag(g_UI_tag_FreshmanTaskRewardUI) == nullptr, c.closesPopUps);
        // The listener refers to `heard`, which ends with this round of the loop, so it must be
        // removed first.
        g->eventCenter->removeEventListener(handle);
        stage->removeFromParent();
    }
}

TEST_F(AlertsTest, TheConfirmDialogIgnoresTheBackKeyAndAnswersBeforeItCloses) {
    int* heardBelow = listenBelow();
    std::vector<bool> answers;
    bool openWhileAnswering = false;
    // The second callback of the pair takes the yes or no. It also notes whether the dialog is
    // still up while it runs, because the answer has to come before the close.
    parser().addAlertUi(errorParser::alert_Type.alertTypeBinding, "bind?", {{}, [&](bool yes) {
                                                                                answers.push_back(yes);
                                                                                openWhileAnswering =
                                                                                    alert() != nullptr;
                                                                            }});
    frames(2);
    pressBack();
    // The dialog neither closes nor lets the key through to the listener below.
    EXPECT_EQ(*heardBelow, 0);
    ASSERT_NE(alert(), nullptr);
    auto* dialog = dynamic_cast<bindAccountAlertUI*>(alert());
    EXPECT_EQ(dialog->seekWidgetByName<platform::ui::TextBase>("100BDTS_WenZitext")->getString(), "bind?");
    EXPECT_FLOAT_EQ(dialog->seekWidgetByName<platform::ui::TextBase>("100BDTS_WenZitext")->getFontSize(), 60);
    seconds(1);
    // Forgets the sounds of the opening, so that the click counted next belongs to the tap.
    played.clear();
    tap(dialog, "100BDTS_GuanBibutton");
    EXPECT_EQ(countPlayed("ui_click.wav"), 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(openWhileAnswering);
    EXPECT_EQ(alert(), nullptr);
    pressBack();
    // With the dialog gone the same key reaches the listener, which proves that the earlier 0 came
    // from the dialog holding the key back.
    EXPECT_EQ(*heardBelow, 1);
}

TEST_F(AlertsTest, AConfirmDialogRemovedWithoutAnAnswerAnswersFalse) {
    std::vector<bool> answers;
    parser().parse(ErrorServerCodeTable::ERR_ISLOGIN_Qv, [&](bool yes) { answers.push_back(yes); });
    // A new alert takes the place of the unanswered dialog. Its caller gets false, not inside this
    // call but by the next frame, and just once.
    parser().parse(ErrorServerCodeTable::ERR_PACK);
    EXPECT_TRUE(answers.empty());
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    seconds(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AlertsTest, AToastWhoseSceneGoesStillReleasesItsCaller) {
    int calls = 0;
    parser().parse(ErrorServerCodeTable::ERR_PACK, [&] { ++calls; });
    // Replaces the scene and the toast with it, long before the toast's time is up; the caller
    // must still be released, and the later wait shows that it happens once.
    fw.sceneManager->display(sceneBase::create());
    frames(2);
    EXPECT_EQ(calls, 1);
    seconds(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
