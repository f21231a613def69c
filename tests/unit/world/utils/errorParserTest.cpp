/*
 * Feeds error codes to the parser that ScreenServicesFixture supplies and checks three results:
 * what is on screen, the shared flags, and the caller's callback. A test first sets the globals
 * that a code depends on, such as the running system, the platform or the prompt tag, and then
 * calls parse. It reads the outcome through alert(), toastText() and countTagged(), moving time on
 * with seconds() or frames() where an alert ends by itself. Alerts and flags carry over from one
 * parse to the next within a test, so the order of the calls is part of what is checked.
 */
#include "world/utils/errorParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/desText.h"
#include "tests/unit/framwork/LogCapture.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/system/alertPrompt/ErrorAlertTextUI.h"
#include "world/system/alertPrompt/bindAccountAlertUI.h"
#include "world/system/alertPrompt/conSerFailAlert.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

using Codes = ErrorServerCodeTable;

class errorParserTest : public ScreenServicesFixture {};

TEST_F(errorParserTest, ToastCodesShowTheirTextAndCallBackOnceTheToastHasGone) {
    struct Case {
        int code;
        std::string text;
    };
    // Codes may share a text, as the two timeouts do with 111. ERR_BIND_FAILD expects an empty
    // text, yet still a toast that stays its full time and then calls back.
    const Case cases[] = {
        {Codes::ERR_PLAYERNOTEXIST, errorText(102)},
        {Codes::ERR_TIMEOUT, errorText(111)},
        {Codes::ERR_LOGINTIMEOUT, errorText(111)},
        {Codes::ERR_PURCHASE_MONEY_NOT_ENOUGH, errorText(120)},
        {Codes::ERR_CHAPTER_LACK_MONEY, errorText(120)},
        {Codes::ERR_ENDLESS_WEEK_AWARD_ALREADY, errorText(204)},
        {Codes::ERR_AD_NO_MORE_VIDEO, errorText(219)},
        {Codes::ERR_CDKEY_HAD_USED, "邀请码已经使用！"},
        {Codes::ERR_GOOGLEPAY_FAILD, "Purchase failed!"},
        {Codes::ERR_BIND_FAILD, ""},
        // The game server's refusal of a new name reads like the client's own refusal.
        {10531, errorText(127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int calls = 0;
        parser().parse(c.code, [&] { ++calls; });
        ASSERT_NE(dynamic_cast<ErrorAlertTextUI*>(alert()), nullptr);
        EXPECT_EQ(toastText(), c.text);
        // Brackets the life of a toast: after 2.4 seconds it is still up and the caller has heard
        // nothing, after 2.6 it has gone and the callback has run.
        seconds(2.4);
        EXPECT_EQ(calls, 0);
        EXPECT_NE(alert(), nullptr);
        seconds(0.2);
        EXPECT_EQ(alert(), nullptr);
        EXPECT_EQ(calls, 1);
        // One more second shows that the callback is not repeated.
        seconds(1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(errorParserTest, ACodeWithoutAnEntryRemovesTheAlertAndShowsNothing) {
    for (int code :
         {0, static_cast<int>(Codes::ERR_SEACHIDEORRO), static_cast<int>(Codes::ERR_NET_TOKEN), 99999}) {
        SCOPED_TRACE(code);
        // Puts a toast up first, so that the null check after the second parse proves a removal
        // and not a screen that was empty all along.
        parser().parse(Codes::ERR_PACK);
        ASSERT_NE(alert(), nullptr);
        bool called = false;
        parser().parse(code, [&] { called = true; });
        EXPECT_EQ(alert(), nullptr);
        // Goes past the 2.6 seconds within which a toast would have called back.
        seconds(3);
        EXPECT_FALSE(called);
    }
}

TEST_F(errorParserTest, AReplacedToastStillCallsItsCallerBack) {
    int first = 0;
    parser().parse(Codes::ERR_TIMEOUT, [&] { ++first; });
    // At one second the first toast is far from its own end, so the next parse replaces a live
    // toast.
    seconds(1);
    parser().parse(Codes::ERR_PACK);
    EXPECT_EQ(countTagged(g_UI_tag_Alert_UI), 1);
    EXPECT_EQ(toastText(), errorText(117));
    // The callback of the replaced toast is looked for after a frame. The three seconds that
    // follow pass the toast's original end, where a second call would show.
    frames(1);
    EXPECT_EQ(first, 1);
    seconds(3);
    EXPECT_EQ(first, 1);
}

TEST_F(errorParserTest, LoginPromptTextFollowsThePromptTagAndThePlatform) {
    struct Case {
        std::int64_t tag;
        bool ios;
        bool android;
        std::string text;
    };
    // Tag 3 is the one whose text depends on the platform: 30 on Android, 31 on iOS and empty on
    // neither. Tag 0 gives an empty text as well.
    const Case cases[] = {
        {1, false, true, std::string(descriptionText.getTextById(29))},
        {2, false, true, std::string(descriptionText.getTextById(34))},
        {3, false, true, std::string(descriptionText.getTextById(30))},
        {3, true, false, std::string(descriptionText.getTextById(31))},
        {3, false, false, ""},
        {4, false, true, std::string(descriptionText.getTextById(32))},
        {0, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GAME_DATA_INFO.loginPromptTag_t.value = c.tag;
        PLATFORM_IOS = c.ios;
        PLATFORM_ANDROID = c.android;
        bool called = false;
        parser().parse(Codes::ERR_LOGIN_PROMPT, [&] { called = true; });
        EXPECT_EQ(toastText(), c.text);
        // Plain toasts have called back by now; the login prompt leaves its caller uncalled.
        seconds(3);
        EXPECT_FALSE(called);
    }
}

TEST_F(errorParserTest, NotNetClearsTheFlagsBroadcastsAndShowsItsDialogOnlyWhereTheSystemAllows) {
    struct Case {
        const char* what;
        int system;
        bool armed;
        std::initializer_list<int> windows;
        bool dialog;
    };
    // On the stage map the dialog needs the armed flag or an open window other than the start
    // panel: mail alone is enough, g_UI_tag_StageSelPropUI alone is not. The title screen and
    // battle show no dialog even when armed.
    const Case cases[] = {
        {"title screen, even armed", g_gameStatusSystem.StatusSystem_Login, true, {g_UI_tag_MailUI}, false},
        {"stage map, nothing open", g_gameStatusSystem.StatusSystem_Stage, false, {}, false},
        {"stage map, start panel only",
         g_gameStatusSystem.StatusSystem_Stage,
         false,
         {g_UI_tag_StageSelPropUI},
         false},
        {"stage map, armed", g_gameStatusSystem.StatusSystem_Stage, true, {}, true},
        {"stage map, mail open", g_gameStatusSystem.StatusSystem_Stage, false, {g_UI_tag_MailUI}, true},
        {"battle", g_gameStatusSystem.StatusSystem_Game, true, {}, false},
        {"before any system", 0, false, {g_UI_tag_MailUI}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GCStatusSystem = c.system;
        GAME_DATA_INFO.showNotNetPrompet_t.value = c.armed;
        // Battle runs without a stage map, so the pointer may be null and is tested before the
        // removal at the end of the loop.
        platform::Node* stage =
            c.system == g_gameStatusSystem.StatusSystem_Game ? nullptr : addStageMap(c.windows);
        // Both flags are raised and the broadcast record is emptied for each case, so the checks
        // after the parse see only what this case changed.
        g_connetNet_sendStatus = true;
        g_connetNet_logining = true;
        netStatus.clear();
        bool called = false;
        parser().parse(Codes::ERR_NOT_NET, [&] { called = true; });
        EXPECT_FALSE(g_connetNet_sendStatus);
        EXPECT_FALSE(g_connetNet_logining);
        EXPECT_EQ(netStatus, std::vector<bool>{false});
        EXPECT_EQ(dynamic_cast<conSerFailAlert*>(alert()) != nullptr, c.dialog);
        if (c.dialog) {
            EXPECT_EQ(alertText("100LJSB_WenZiTiShitext"), errorText(101));
        }
        // Reporting on an armed stage map uses the flag up. In the other cases its value
        // afterwards is left open.
        if (c.system == g_gameStatusSystem.StatusSystem_Stage && c.armed) {
            EXPECT_FALSE(GAME_DATA_INFO.showNotNetPrompet_t.value);
        }
        seconds(3);
        EXPECT_FALSE(called);
        // Takes the dialog and the map down, so that the next case does not count this one's
        // windows.
        parser().removeAlertUI();
        if (stage != nullptr) {
            stage->removeFromParent();
        }
    }
}

TEST_F(errorParserTest, AnArmedStageMapReportsOneFailureOnly) {
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
    addStageMap();
    // No window is open, so the flag alone lets the dialog appear. The first parse clears it; the
    // second finds the map unarmed, shows nothing and also removes the first dialog.
    GAME_DATA_INFO.showNotNetPrompet_t.value = true;
    parser().parse(Codes::ERR_NOT_NET);
    EXPECT_NE(alert(), nullptr);
    parser().parse(Codes::ERR_NOT_NET);
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(errorParserTest, NotNetTakesTheWaitingOverlayAwaySoNothingStaysBlocked) {
    uiUtil().addLoadingUI(0);
    ASSERT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 1);
    parser().parse(Codes::ERR_NOT_NET);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 0);
    EXPECT_FALSE(g_connetNet_sendStatus);
}

TEST_F(errorParserTest, KickOutPinsItsToastUntilATimedCloseClearsThePin) {
    parser().parse(Codes::ERR_HAD_KICKOUT);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameBreak_Model);
    EXPECT_EQ(netStatus, std::vector<bool>{false});
    EXPECT_TRUE(g_GameModelTypeAlert);
    EXPECT_EQ(toastText(), errorText(131));
    // The pinned toast is one second old here, so the next code adds its toast beside it and two
    // alerts carry the tag.
    seconds(1);
    parser().parse(Codes::ERR_PACK);
    EXPECT_EQ(countTagged(g_UI_tag_Alert_UI), 2);
    // Now 2.6 seconds after the kick-out its toast has closed by time, which clears the pin. The
    // ERR_PACK toast is only 1.6 seconds old and still up.
    seconds(1.6);
    EXPECT_FALSE(g_GameModelTypeAlert);
    // Without the pin, replacing works again: two parses in a row leave one alert, with the text
    // of the last.
    parser().parse(Codes::ERR_UNPACK);
    parser().parse(Codes::ERR_NETSEND);
    EXPECT_EQ(countTagged(g_UI_tag_Alert_UI), 1);
    EXPECT_EQ(toastText(), errorText(118));
}

TEST_F(errorParserTest, PlayModeCodesAndLoginOnlyCodesActByTheRunningSystem) {
    parser().parse(Codes::ERR_NERCONEROOR);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameServer_Model);
    parser().parse(Codes::ERR_LOGIN_Qv);
    EXPECT_EQ(toastText(), errorText(129));

    // On the stage map the parts change: the login code now shows nothing and takes away the toast
    // it showed before, while ERR_NERCONEROOR, silent until now, acts.
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
    parser().parse(Codes::ERR_LOGIN_Qv);
    EXPECT_EQ(alert(), nullptr);
    parser().parse(Codes::ERR_SDK_VERIFY_ERR);
    EXPECT_EQ(toastText(), errorText(132));
    EXPECT_FALSE(g_GameModelTypeAlert);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameBreak_Model);
    // ERR_SDK_VERIFY_ERR has already set GameBreak_Model. Setting the server mode again makes the
    // last check depend on ERR_NERCONEROOR itself.
    g_GameModel_Type = g_GameModelType_t.GameServer_Model;
    parser().parse(Codes::ERR_NERCONEROOR);
    EXPECT_EQ(toastText(), errorText(201));
    EXPECT_TRUE(g_GameModelTypeAlert);
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameBreak_Model);
}

TEST_F(errorParserTest, ConfirmCodesAskAndPassTheAnswerOn) {
    struct Case {
        int code;
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{Codes::ERR_ISLOGIN_Qv, "100BDTS_QuXiaobutton", true},
                          Case{Codes::ERR_IS_SINGLE_MODE, "100BDTS_GuanBibutton", false}}) {
        SCOPED_TRACE(c.code);
        // A list keeps the number of answers as well as their value, so a second call would be
        // noticed.
        std::vector<bool> answers;
        parser().parse(c.code, [&](bool yes) { answers.push_back(yes); });
        auto* dialog = dynamic_cast<bindAccountAlertUI*>(alert());
        ASSERT_NE(dialog, nullptr);
        seconds(1);
        auto* button = dialog->seekWidgetByName(c.button);
        const platform::Size size = button->getContentSize();
        // Touches are dispatched at a world position, so the middle of the button is converted
        // from its own space first.
        const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        input().dispatchTouchBegan(1, at);
        input().dispatchTouchEnded(1, at);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(alert(), nullptr);
        frames(2);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(errorParserTest, AlertsAreAddedAtTheAlertDepthUnderTheAlertTag) {
    parser().addAlertUi(errorParser::alert_Type.alertTypeConSer, "lost");
    platform::Node* dialog = alert();
    ASSERT_NE(dynamic_cast<conSerFailAlert*>(dialog), nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), g_gameUILayer.g_UI_tag_Alert);
    parser().removeAlertUI();
    EXPECT_EQ(alert(), nullptr);
    // Removing with no alert up is allowed.
    parser().removeAlertUI();
}

// A headless tool installs no presenter: each alert is logged with its text, the caller is released at
// once, and the code's other effects still happen.
TEST_F(errorParserTest, WithoutAPresenterAnAlertIsLoggedAndItsCallerGoesOn) {
    parser().setAlertPresenter(nullptr);
    LogCapture log;
    int toastDone = 0;
    parser().parse(Codes::ERR_PACK, [&] { ++toastDone; });
    std::vector<bool> answers;
    parser().parse(Codes::ERR_ISLOGIN_Qv, [&](bool yes) { answers.push_back(yes); });
    // An armed stage map is a state in which ERR_NOT_NET raises its dialog, so text 101 is due in
    // the log.
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
    GAME_DATA_INFO.showNotNetPrompet_t.value = true;
    parser().parse(Codes::ERR_NOT_NET);

    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(toastDone, 1);
    // With nobody to ask, a confirm code answers false.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(netStatus, std::vector<bool>{false});
    const std::string texts[] = {errorText(117), "先登录Quelvar账号，才能进行充值哦！", errorText(101)};
    for (const std::string& text : texts) {
        EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        })) << text;
    }
    seconds(3);
    EXPECT_EQ(toastDone, 1);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
