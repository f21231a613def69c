/*
 * Routes an error code to an alert and to changes of the link and play state. Both parse overloads
 * pack their callback and go through parseWith, which first removes the standing alert, then runs
 * the code's own case or looks the code up in the toast table. addAlertUi is the common end of
 * these paths: it asks the presenter for the alert and hangs it on the running scene under a fixed
 * tag, by which removeAlertUI finds it again. The global pin g_GameModelTypeAlert makes that
 * removal do nothing while it is set.
 */
#include "world/utils/errorParser.h"

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "framwork/fw.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

using Codes = ErrorServerCodeTable;

// The game server's refusal of a new name it does not allow; shown like the client's own length refusal.
constexpr int kServerRefusedName = 10531;

// A toast code's text: a row of c_errortext or a text of its own.
struct ToastEntry {
    // Compared with the code given to parse.
    int code;
    std::variant<int, std::string_view> text;
};

// Several codes may share one row, as both timeouts share 111, but a code needs only one entry
// because the search stops at the first match. An entry for a code that has its own case in
// parseWith would never be reached.
constexpr ToastEntry kToasts[] = {
    {Codes::ERR_PLAYERNOTEXIST, 102},
    {Codes::ERR_MAIL_INVALID_SUBJECT, 103},
    {Codes::ERR_ADD_FRIEND_SELF_COUNT_LIMIT, 104},
    {Codes::ERR_ADD_FRIEND_PEER_COUNT_LIMIT, 105},
    {Codes::ERR_ADD_FRIEND_FAILED, 106},
    {Codes::ERR_ADD_FRIEND_ALREADY_IS, 107},
    {Codes::ERR_CHECK_MAIL_NOT_FIND_MAIL, 108},
    {Codes::ERR_CHECK_MAIL_BUT_LOCK_STAT, 109},
    {Codes::ERR_UNPACK, 110},
    {Codes::ERR_TIMEOUT, 111},
    {Codes::ERR_LOGINTIMEOUT, 111},
    {Codes::ERR_ALREADYLOGIN, 112},
    {Codes::ERR_GSNOTINIT, 113},
    {Codes::ERR_PLAYERLOCK, 115},
    {Codes::ERR_SERVERDISCONN, 116},
    {Codes::ERR_PACK, 117},
    {Codes::ERR_NETSEND, 118},
    {Codes::ERR_PURCHASE_ITEM_NOT_EXIST, 119},
    {Codes::ERR_PURCHASE_MONEY_NOT_ENOUGH, 120},
    {Codes::ERR_CHAPTER_LACK_MONEY, 120},
    {Codes::ERR_CHAPTER_NOT_EXIST, 121},
    {Codes::ERR_SPRITEFULL, 122},
    {Codes::ERR_HELPFRIENDUNLUCKFULL, 123},
    {Codes::ERR_CHECKEDSPRITEFULL, 124},
    {Codes::ERR_SERVERDATA, 125},
    {Codes::ERR_GET_ACHIEVEMENT_FULL, 126},
    {Codes::ERR_CHANGENAME_ILLEGAL, 127},
    {kServerRefusedName, 127},
    {Codes::ERR_BINDACCOUNTNUMBER, 128},
    {Codes::ERR_MODE_CLOSE, 130},
    {Codes::ERR_SHARE_INIT_FAILED, 133},
    {Codes::ERR_SHARE_NO_APPLICATION, 134},
    {Codes::ERR_SHARE_LOW_VERSION, 135},
    {Codes::ERR_SHARE_FILE_NOT_FOUND, 136},
    {Codes::ERR_INVITE_NO_APPLICATION, 137},
    {Codes::ERR_INVITE_FILE_NOT_FOUND, 138},
    {Codes::ERR_NOOPENENDLESS, 139},
    {Codes::ERR_TASK_NULL, 202},
    {Codes::ERR_NOTASK, 202},
    {Codes::ERR_NOT_BUY, 203},
    {Codes::ERR_GET_INVITE_AWARD, 204},
    {Codes::ERR_DAILYAWARDS_CANTNOT_GET, 204},
    {Codes::ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL, 204},
    {Codes::ERR_ENDLESS_WEEK_NO_AWARDLEVEL, 204},
    {Codes::ERR_ENDLESS_WEEK_AWARD_ALREADY, 204},
    {Codes::ERR_ENSURE_INVITER, 205},
    {Codes::ERR_PLAYERNOTEXIST_SER, 206},
    {Codes::ERR_ENSURE_INVITER_ALREADY, 207},
    {Codes::ERR_ENSURE_INVITER_IS_SELF, 208},
    {Codes::ERR_GET_INVITE_AWARD_ALREADY, 209},
    {Codes::ERR_GET_INVITE_AWARD_NOT_FINISH, 210},
    {Codes::ERR_TASKUNINITIALIZED, 211},
    {Codes::ERR_TASKAWARDALREADY, 212},
    {Codes::ERR_SENDSPRITEFULL, 213},
    {Codes::ERR_ADDSPRIRTFULL, 214},
    {Codes::ERR_NULL_ADDSPRIRTFULL, 215},
    {Codes::ERR_AD_ADD_LEFE_SUC, 216},
    {Codes::ERR_AD_ADD_LEAVES_SUC, 217},
    {Codes::ERR_AD_VIDEO_NOT_COMPLETED, 218},
    {Codes::ERR_AD_NO_MORE_VIDEO, 219},
    {Codes::ERR_CDKEY_HAD_USED, "邀请码已经使用！"},
    {Codes::ERR_CDKEY_HAD_OVER, "邀请码已经过期！"},
    {Codes::ERR_CDKEY_NOT_EXIST, "邀请码无效！"},
    {Codes::ERR_GETCDKEY_LIMITED, "本次活动已参加！"},
    {Codes::ERR_IOS_PAY_INCONSISTENT_DATA, "账户数据不一致，请重新登陆！"},
    {Codes::ERR_BIND_SUCCEED, "Quelvar绑定成功！"},
    {Codes::ERR_BIND_FAILD, ""},
    {Codes::ERR_Qv_AD_GVIDEO_CANOTGETREWARD, "今日奖励已达上限"},
    {Codes::ERR_GOOGLEPAY_FAILD, "Purchase failed!"},
    {Codes::ERR_GOOGLEPAY_NOTICE, "NOTICE: Don't close app while making purchase!"},
    {Codes::ERR_Qv_AD_ERROR, "Quelvar ad callback: error, the video cannot play"},
    {Codes::ERR_Qv_AD_ERROR_NETWORK, "Quelvar ad callback: the network was lost"},
    {Codes::ERR_Qv_AD_FINISH, "Quelvar ad callback: the video finished"},
    {Codes::ERR_Qv_AD_ERROR_NO, "Quelvar ad callback: no ad was obtained"},
    {Codes::ERR_Qv_AD_KEY_BACK, "Quelvar ad callback: closed with the back key"},
};

// Null means that the code has no toast; parseWith then returns without showing anything.
const ToastEntry* toastEntry(int code) {
    for (const ToastEntry& entry : kToasts) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// The fixed text of the login prompt chosen by loginPromptTag_t.
std::string loginPromptText() {
    // These ids belong to descriptionText, not to c_errortext, so they must not be passed to
    // idToStr.
    switch (GAME_DATA_INFO.loginPromptTag_t.value) {
        case 1:
            return std::string(descriptionText.getTextById(29));
        case 2:
            return std::string(descriptionText.getTextById(34));
        case 3:
            // Tag 3 is the one whose text depends on the platform: 30 on Android, 31 on iOS.
            if (PLATFORM_ANDROID) {
                return std::string(descriptionText.getTextById(30));
            }
            if (PLATFORM_IOS) {
                return std::string(descriptionText.getTextById(31));
            }
            return {};
        case 4:
            return std::string(descriptionText.getTextById(32));
        default:
            return {};
    }
}

}  // namespace

errorParser::errorParser(platform::RefPtr<EventProtocol> eventCenter) : eventCenter_(std::move(eventCenter)) {
    fw(this)->addComponent("com_event")->exportMethods();
}

// Tells listeners that the link is down by sending an event whose netStatus is false. Without an
// event center the call does nothing, so callers need no check of their own.
void errorParser::broadcastLinkDown() {
    if (eventCenter_) {
        eventCenter_->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", false}}));
    }
}

void errorParser::parse(int code, std::function<void()> callback) {
    // Fills only `done`. If the code leads to a confirm dialog, addAlertUi wraps it so that either
    // answer runs it.
    parseWith(code, AlertCallback{std::move(callback), {}});
}

void errorParser::parse(int code, std::function<void(bool)> answer) {
    // Fills only `answer`. A toast hands on `done` alone, so a toast code never calls this
    // callback.
    parseWith(code, AlertCallback{{}, std::move(answer)});
}

void errorParser::parseWith(int code, AlertCallback callback) {
    // Runs before the code is looked at, so even a code that shows nothing takes an unpinned alert
    // off the scene.
    removeAlertUI();
    const bool onLogin = g_GCStatusSystem == g_gameStatusSystem.StatusSystem_Login;
    switch (code) {
        case Codes::ERR_LOGIN_PROMPT:
            addAlertUi(alert_Type.alertTypeErr, loginPromptText());
            return;
        case Codes::ERR_NOT_NET:
            notNet();
            return;
        case Codes::ERR_ISLOGIN_Qv:
            addAlertUi(alert_Type.alertTypeBinding, "先登录Quelvar账号，才能进行充值哦！",
                       std::move(callback));
            return;
        case Codes::ERR_IS_SINGLE_MODE:
            addAlertUi(alert_Type.alertTypeBinding, "您需要先登录账号，才能进行充值哦！",
                       std::move(callback));
            return;
        case Codes::ERR_LOGIN_Qv:
            // Outside the login status this code stays silent.
            if (onLogin) {
                addAlertUi(alert_Type.alertTypeErr, idToStr(129));
            }
            return;
        case Codes::ERR_HAD_KICKOUT:
            // The previous alert was removed above, before the pin is set here. Setting the pin
            // earlier would make removeAlertUI leave the old alert standing.
            breakModel(true);
            addAlertUi(alert_Type.alertTypeErr, idToStr(131));
            return;
        case Codes::ERR_NERCONEROOR:
            // The reverse of ERR_LOGIN_Qv: on the login status neither the play mode nor the link
            // state changes and no alert appears.
            if (!onLogin) {
                breakModel(true);
                addAlertUi(alert_Type.alertTypeErr, idToStr(201));
            }
            return;
        case Codes::ERR_SDK_VERIFY_ERR:
            // No pin here, so the next code may replace this toast.
            breakModel(false);
            addAlertUi(alert_Type.alertTypeErr, idToStr(132));
            return;
        default:
            break;
    }
    const ToastEntry* entry = toastEntry(code);
    if (entry == nullptr) {
        return;
    }
    // An int is a row number to look up and a string_view is the text itself: ERR_TIMEOUT holds
    // 111 and goes through idToStr, while ERR_GOOGLEPAY_FAILD brings its own words.
    const std::string text = std::holds_alternative<int>(entry->text)
                                 ? idToStr(std::get<int>(entry->text))
                                 : std::string(std::get<std::string_view>(entry->text));
    addAlertUi(alert_Type.alertTypeErr, text, std::move(callback));
}

// Switches the play mode to GameBreak_Model and announces the lost link. With `pin` the alert
// shown next survives later calls of removeAlertUI until the flag is cleared.
void errorParser::breakModel(bool pin) {
    g_GameModel_Type = g_GameModelType_t.GameBreak_Model;
    broadcastLinkDown();
    if (pin) {
        g_GameModelTypeAlert = true;
    }
}

// Resets the connection state first and decides about the dialog afterwards, so flags, broadcast
// and overlays are dealt with even when no dialog is shown.
void errorParser::notNet() {
    const std::string text = idToStr(101);
    // Neither a send nor a login can still be under way once the link is gone.
    g_connetNet_sendStatus = false;
    g_connetNet_logining = false;
    broadcastLinkDown();
    // The lost link ends every request: no waiting overlay may stay and block touches.
    removeWaitingOverlays();
    bool show = false;
    if (g_GCStatusSystem == g_gameStatusSystem.StatusSystem_Stage) {
        // A one-time request to show the dialog: it is used up here, and from the next lost link
        // on UIUtil decides. In a game UIUtil is always asked, and in any status other than these
        // two `show` stays false.
        if (GAME_DATA_INFO.showNotNetPrompet_t.value) {
            GAME_DATA_INFO.showNotNetPrompet_t.value = false;
            show = true;
        } else {
            show = UIUtil::stageOpenWindowFrame();
        }
    } else if (g_GCStatusSystem == g_gameStatusSystem.StatusSystem_Game) {
        show = UIUtil::gameingOpenWindowFrame();
    }
    if (show) {
        addAlertUi(alert_Type.alertTypeConSer, text);
    }
}

void errorParser::addAlertUi(int alertType, const std::string& mesStr, AlertCallback callBack) {
    // The alert becomes a child of this scene, so without one there is no point in creating it.
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        platform::logf(platform::LogLevel::Warning, "errorParser: no running scene for the alert \"{}\"",
                       mesStr);
        return;
    }
    std::function<void(bool)> answer = std::move(callBack.answer);
    // Adapts a confirm dialog that was given only `done`; the answer itself is dropped. Moving
    // `done` out is fine because the toast branches below, which still need it, belong to another
    // alert kind.
    if (alertType == alert_Type.alertTypeBinding && !answer && callBack.done) {
        answer = [done = std::move(callBack.done)](bool) { done(); };
    }
    if (!presenter_) {
        platform::logf(platform::LogLevel::Info, "errorParser: no alert presenter; alert {}: \"{}\"",
                       alertType, mesStr);
        // Nobody can close an alert that is not shown, so the waiting caller is released right
        // away. A confirm dialog counts as closed, which also runs a wrapped `done`.
        if (alertType == alert_Type.alertTypeErr && callBack.done) {
            callBack.done();
        } else if (alertType == alert_Type.alertTypeBinding && answer) {
            answer(false);
        }
        return;
    }
    platform::RefPtr<platform::Node> alert;
    if (alertType == alert_Type.alertTypeErr) {
        alert = presenter_->errorToast(mesStr, std::move(callBack.done));
    } else if (alertType == alert_Type.alertTypeConSer) {
        alert = presenter_->connectionFailed(mesStr);
    } else if (alertType == alert_Type.alertTypeBinding) {
        alert = presenter_->confirm(mesStr, std::move(answer));
    }
    // Covers a presenter that returned nothing as well as an alertType that matches none of the
    // three kinds.
    if (!alert) {
        return;
    }
    // The tag has to be the one removeAlertUI searches for; otherwise the alert could not be
    // replaced by the next code.
    scene->addChild(alert, g_gameUILayer.g_UI_tag_Alert, g_UI_tag_Alert_UI);
}

// Does nothing while the pin is set, without a running scene, or when no child carries the alert
// tag, so it can be called at any time.
void errorParser::removeAlertUI() {
    if (g_GameModelTypeAlert) {
        return;
    }
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        return;
    }
    if (platform::Node* alert = scene->getChildByTag(g_UI_tag_Alert_UI)) {
        alert->removeFromParent(true);
    }
}

std::string errorParser::idToStr(int index) const {
    if (g_mdata_c_errortext != nullptr) {
        if (auto row = g_mdata_c_errortext->getById(index)) {
            return row->getText();
        }
    }
    // Reached both when the table is not loaded and when it lacks the row; the caller gets an
    // empty text in either case and goes on.
    platform::logf(platform::LogLevel::Warning, "errorParser: c_errortext has no row {}", index);
    return {};
}
