// The login road: channel entries, the login-server steps, the game-server login step, the fall-backs to
// offline play, and the entries into the map or the waiting callback when the sync gate closes.
#include "world/system/login/LoginMa/LoginDataManager.h"

#include <fmt/format.h>

#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "login.pb.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/parser/commonParser.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/login/LoginMa/LoginSyncHelpers.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr LoginDemoTypeTable T{};
// Inside the class the plain name `g_LoginChannel` means the member function that closes the gate,
// so the methods reach the global channel state as `::g_LoginChannel` and the channel values
// through this table.
constexpr LoginChannelTable C{};

void logStep(std::string_view text) {
    platform::logf(platform::LogLevel::Info, "login: {}", text);
}

// Counts the offline type LOGIN_DJ_Qv as well, so a player of that account keeps its name while
// playing offline.
bool isQvType(std::int64_t type) {
    return type == T.LOGIN_Qv || type == T.LOGIN_Qv_S || type == T.LOGIN_DJ_Qv;
}

}  // namespace

// File numbers start at zero: icon 1 gives "..._00.png" and icon 9 "..._08.png". An id of 0 or
// below is raised to 1 first. The leading 0 is fixed text, so icon 11 would give "..._010.png".
std::string headIconPath(std::int64_t iconid) {
    return fmt::format("CommonRes/Image/Common_pic_touxiang_0{}.png", (iconid < 1 ? 1 : iconid) - 1);
}

// Both sources are function objects read at each use, not values taken once here, so a test can
// replace them after construction.
LoginDataManager::LoginDataManager()
    : deviceId([] { return native.personalData.getUuid(); }),
      deviceClock([] { return platform::Clocks::wall().now().epochSeconds; }) {}

void LoginDataManager::send(std::string_view key, const platform::Value& fields) {
    if (g_gi == nullptr) {
        return;
    }
    // A set sink takes the request before the network and the registry are looked at, so the
    // road's requests can be observed with no network object at all.
    if (g_gi->requestSink) {
        g_gi->requestSink(key, fields);
        return;
    }
    if (g_gi->network == nullptr) {
        return;
    }
    const auto it = g_gi->protocol.find(key);
    if (it == g_gi->protocol.end()) {
        platform::logf(platform::LogLevel::Error, "login: no registry entry {}", key);
        return;
    }
    // A record that does not fit its message must not break the road's control flow; the caller
    // gets no result and goes on as if the request had left.
    try {
        g_gi->network->send(it->second, fields);
    } catch (const ProtocolEncodeError& e) {
        platform::logf(platform::LogLevel::Error, "login: {} not sent: {}", key, e.what());
    }
}

// The flag travels as an event instead of a direct call: the record names the start-game event and
// carries the flag number, and the gate's listener does the counting.
void LoginDataManager::setGateFlag(int flag) {
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_startGame)}, {"value", flag}}));
    }
}

// Gives 0 when there is no save. The value is the type of the last finished entry, written by
// enterSingGame, startEnterGame or resetStartEnterGame, while g_LDType is the type of the road now
// running.
std::int64_t LoginDataManager::savedLoginType() const {
    const std::int64_t saved = g_gi != nullptr && g_gi->_ud != nullptr
                                   ? g_gi->_ud->getInteger(GAME_DATA_INFO.recode_LoginType_t)
                                   : 0;
    return saved == T.LOGIN_Qv ? T.LOGIN_Qv_S : saved;
}

// Follows g_LDType, not the saved type, so g_LDType must be set before any request that carries
// the account.
std::string LoginDataManager::loginAccount() const {
    return isQvType(g_LDType) ? GAME_DATA_INFO.account_Qv_t.value : GAME_DATA_INFO.account_t.value;
}

// Takes one callback per call, in the order online, shop, offline. The slot is emptied before the
// caller runs the callback, so the same callback cannot run twice. The result is empty when no
// slot is filled, and callers test for that.
LoginDataManager::Callback LoginDataManager::takeWaitingCallback() {
    for (Callback* slot : {&gamingloginCB, &gamingloginShopCB, &gamingloginSingCB}) {
        if (*slot) {
            return std::exchange(*slot, Callback{});
        }
    }
    return {};
}

void LoginDataManager::runStageSystem() {
    if (g_gi == nullptr) {
        return;
    }
    // The system that ran last is stopped before the map starts; a null result means there is
    // nothing to stop.
    if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
        running->stop();
    }
    const std::int64_t level = g_gi->_ud != nullptr ? g_gi->_ud->getInteger(GAME_DATA_INFO.level_t) : 0;
    logStep(fmt::format("entering the stage map at level {}", level));
    g_gi->runSystem(g_name_system_stageSystem, platform::Value::list({false, level, 0}));
}

// ---- Channel entries ----

void LoginDataManager::loginHandler(int loginChannel, Callback loginCallBack, int /*payType*/,
                                    BindCallback bindCallBack) {
    ::g_LoginChannel.LOGINC_STATUS = loginChannel;
    // Stays set while the road runs; enterSingGame or the close of the gate clears it.
    g_connetNet_logining = true;
    // Without UI helpers the link counts as down, so the start channel then leads to offline play.
    UIUtil* ui = g_gi != nullptr ? g_gi->uiUtil.get() : nullptr;
    if (loginChannel == C.LOGINC_START) {
        const std::int64_t saved = savedLoginType();
        GAME_DATA_INFO.showWorldAnimate_t.value = saved == T.LOGIN_STATUS ? 0 : 1;
        bool up = false;
        if (ui != nullptr) {
            // The addresses are set up before the link is asked for, and the answer picks the
            // online or the offline type below.
            ui->initIpAndPort();
            up = ui->getNetConnetStatus();
        }
        logStep(fmt::format("start channel, saved type {}, link {}", saved, up ? "up" : "down"));
        // Each saved type belongs to an online and offline pair, and the link picks the half. A
        // save of LOGIN_DJ_Y with the link up starts LOGIN_YK; a save of LOGIN_YK with the link
        // down starts LOGIN_DJ_Y. LOGIN_Qv needs no test here because savedLoginType has already
        // turned it into LOGIN_Qv_S.
        if (saved == T.LOGIN_Qv_S || saved == T.LOGIN_DJ_Qv) {
            loginStartGame(up ? T.LOGIN_Qv_S : T.LOGIN_DJ_Qv);
        } else if (saved == T.LOGIN_YK || saved == T.LOGIN_DJ_Y) {
            loginStartGame(up ? T.LOGIN_YK : T.LOGIN_DJ_Y);
        } else if (saved == T.LOGIN_STATUS || saved == T.LOGIN_DJ) {
            // A save with no login yet and one of type LOGIN_DJ both try the guest login first,
            // and play as LOGIN_DJ when the link is down.
            loginStartGame(up ? T.LOGIN_YK : T.LOGIN_DJ);
        } else {
            platform::logf(platform::LogLevel::Error, "login: saved login type {} is unknown", saved);
        }
    } else if (loginChannel == C.LOGINC_GAMING) {
        // This channel only leads out of single play; in another game model the call ends here and
        // its callback is not stored.
        if (g_GameModel_Type != g_GameModelType_t.GameSingle_Model) {
            return;
        }
        gamingloginSingCB = std::move(loginCallBack);
        const bool up = ui != nullptr && ui->getNetConnetStatus();
        logStep(fmt::format("reconnect from offline play, link {}", up ? "up" : "down"));
        if (up) {
            // An offline type is replaced by its online partner, since startGame would send it
            // straight back to offline play: LOGIN_DJ and LOGIN_DJ_Y become LOGIN_YK, LOGIN_DJ_Qv
            // becomes LOGIN_Qv_S. An online type passes unchanged.
            int type = g_LDType;
            if (type == T.LOGIN_DJ || type == T.LOGIN_DJ_Y) {
                type = T.LOGIN_YK;
            } else if (type == T.LOGIN_DJ_Qv) {
                type = T.LOGIN_Qv_S;
            }
            loginStartGame(type);
        }
    } else if (loginChannel == C.LOGINC_GAMINGSHOP) {
        // The shop road signs in as a guest whatever type was in use, and reports a missing
        // network at once instead of falling back to offline play.
        gamingloginShopCB = std::move(loginCallBack);
        if (g_connetNetStatus) {
            loginStartGame(T.LOGIN_YK);
        } else if (g_gi != nullptr && g_gi->errorParser != nullptr) {
            g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_NOT_NET);
        }
    } else if (loginChannel == C.LOGINC_BIND) {
        // The callback hears false from accountEvent when the verify is refused, and true from
        // resetStartEnterGame when the gate closes on this channel.
        gamingloginBindCB = std::move(bindCallBack);
        if (g_connetNetStatus) {
            if (g_LDType != T.LOGIN_Qv) {
                QvLogin();
            }
        } else if (g_gi != nullptr && g_gi->errorParser != nullptr) {
            g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_NOT_NET);
        }
    }
}

// Leaves out the login server's verify and log-on steps. The token, role id and account must
// therefore still be in memory from an earlier log-on.
void LoginDataManager::reConServer(int loginChannel, Callback gamingloginCallBack) {
    loginCount = 0;
    logStep("reconnect to the game server");
    loginGs(loginChannel, std::move(gamingloginCallBack));
}

// Also the way back in for each fall-back: the reply handlers call it with an offline type, which
// replaces the online one. The type has to be set before startGame, which branches on it.
void LoginDataManager::loginStartGame(int loginDemoType) {
    g_LDType = loginDemoType;
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        g_gi->_ud->firstInitDate();
    }
    // The count starts over with every road, so the first verify of each is logged as attempt 1.
    loginCount = 0;
    startGame();
}

// Only the three types named here go online; any other value, including an unknown one, becomes
// offline play.
void LoginDataManager::startGame() {
    if (g_LDType == T.LOGIN_YK || g_LDType == T.LOGIN_Qv || g_LDType == T.LOGIN_Qv_S) {
        initVerifyLoginData();
        connectServer_verifyLogin();
    } else {
        initSingLoginData();
        enterSingGame();
    }
}

void LoginDataManager::initVerifyLoginData() {
    if (g_gi != nullptr && g_gi->uiUtil != nullptr) {
        // The answer is not used: the verify request goes out in any case and connects on its own.
        g_gi->uiUtil->initIpAndPort();
        g_gi->uiUtil->getNetConnetStatus();
    }
    serverType = serverType_Login;
    // Start values for a player without roles: createLogin sends them as they are, while
    // accountEvent replaces them with those of the first role when there is one.
    aid = 1;
    sid = 1;
    firstVerify = 0;
    _isFirstLogin = false;
    // With no source set the id is empty, which connectServer_verifyLogin turns into offline play.
    GAME_DATA_INFO.uuid_t.value = deviceId ? deviceId() : std::string{};
}

void LoginDataManager::connectServer_verifyLogin() {
    ++loginCount;
    if (g_LDType != T.LOGIN_YK) {
        // The account SDK's sign-in is not part of this game; such a road ends by its caller's time-out.
        logStep("no verify for an account-SDK login type");
        return;
    }
    if (GAME_DATA_INFO.uuid_t.value.empty()) {
        // Without a device id every such device would share one guest account: play offline instead.
        logStep("no device id; playing offline");
        // This re-enters loginStartGame from within it, but only once: LOGIN_DJ_Y takes the
        // offline branch of startGame and does not come back here.
        loginStartGame(g_LoginDemoType.LOGIN_DJ_Y);
        return;
    }
    logStep(fmt::format("verify sent (attempt {})", loginCount));
    // The device id serves as the guest's user name, so the same device finds its roles again at
    // the next login.
    send("verifyLogin", platform::Value::record({{"platform", "pyvzva"},
                                                 {"username", GAME_DATA_INFO.uuid_t.value},
                                                 {"third_key", GAME_DATA_INFO.third_key_yk_t.value},
                                                 {"resv", 0},
                                                 {"channel", ""},
                                                 {"isbind", 0},
                                                 {"uuid", ""}}));
}

// ---- Login-server replies ----

void LoginDataManager::accountEvent(const platform::Value& frame) {
    const int code = readReply(frame).code;
    const int channel = ::g_LoginChannel.LOGINC_STATUS;
    userDefaultData* ud = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    if (code != 0) {
        logStep(fmt::format("verify refused ({})", code));
        if (channel == C.LOGINC_GAMINGSHOP) {
            waitingOverlay::hide();
        } else if (channel == C.LOGINC_BIND) {
            // Taken out of its slot before the call, so the callback is answered once and may
            // itself start another bind.
            if (BindCallback cb = std::exchange(gamingloginBindCB, BindCallback{})) {
                cb(false);
            }
        } else {
            // On the start and reconnect channels a refusal means offline play with the partner
            // type: a guest goes on as LOGIN_DJ_Y, the other account as LOGIN_DJ_Qv. enterSingGame
            // then saves that type, so the next start with a link tries online again.
            loginStartGame(isQvType(g_LDType) ? T.LOGIN_DJ_Qv : T.LOGIN_DJ_Y);
        }
        return;
    }
    const auto* rsp = readReply(frame).as<PbLogin::LoginVerifyRsp>();
    // Without a body of this type or without a save there is nowhere to take or put the role, so
    // no further request is sent.
    if (rsp == nullptr || ud == nullptr) {
        return;
    }
    firstVerify = rsp->isbind();
    next_step = rsp->next_step();
    // For a bound account, an empty name in the reply leaves the saved one as it is.
    if (rsp->isbind() == 1) {
        if (!rsp->user_data().usernameingame().empty()) {
            ud->setString_Value(GAME_DATA_INFO.account_Qv_t, rsp->user_data().usernameingame());
        }
        if (!rsp->user_data().nickname().empty()) {
            ud->setString_Value(GAME_DATA_INFO.otherName_t, rsp->user_data().nickname());
        }
    }
    // Only the first role is used. Its name is stored after the nickname above and so wins over
    // it.
    if (rsp->roles_size() > 0) {
        const auto& role = rsp->roles(0);
        aid = role.aid();
        sid = role.sid();
        GAME_DATA_INFO.account_t.value = role.account();
        ud->setString_Value(GAME_DATA_INFO.otherName_t, role.name());
        ud->setInteger_Value(GAME_DATA_INFO.roleid_t, static_cast<std::int64_t>(role.roleid()));
    }
    if (g_LDType == T.LOGIN_YK) {
        // Replaces the account just read from the role: for a guest, createLogin and logonLogin
        // must carry the same name that verifyLogin was sent with.
        GAME_DATA_INFO.account_t.value = GAME_DATA_INFO.uuid_t.value;
        logStep(fmt::format("verified, {} role(s)", rsp->roles_size()));
        // With no role, one is created first and createRoleLogon continues to the log-on; with a
        // role, the log-on goes out at once.
        if (rsp->roles_size() == 0) {
            createRoleLogin_Connect();
        } else {
            logonLogin_Connect();
        }
    }
}

void LoginDataManager::createRoleLogin_Connect() {
    if (g_gi == nullptr || g_gi->_ud == nullptr) {
        return;
    }
    // A save without any login type so far marks a brand-new player; reportLoginAnalytics reads
    // this mark when it decides on the new-player gift.
    if (savedLoginType() == T.LOGIN_STATUS) {
        GAME_DATA_INFO.fristCreatPlayer_t.value = true;
    }
    const std::string name = g_gi->uiUtil != nullptr ? g_gi->uiUtil->randNewName() : std::string{};
    // Stored before the request is built, because the request reads the name back from the same
    // entry.
    g_gi->_ud->setString_Value(GAME_DATA_INFO.otherName_t, name);
    logStep("creating a role");
    send("createLogin", platform::Value::record({{"username", loginAccount()},
                                                 {"aid", aid},
                                                 {"sid", sid},
                                                 {"role", GAME_DATA_INFO.otherName_t.value},
                                                 {"extend", " "}}));
}

void LoginDataManager::createRoleLogon(const platform::Value& frame) {
    const auto* rsp = readReply(frame).as<PbLogin::CreateRsp>();
    if (rsp == nullptr) {
        if (::g_LoginChannel.LOGINC_STATUS == C.LOGINC_GAMINGSHOP && g_gi != nullptr &&
            g_gi->uiUtil != nullptr) {
            g_gi->uiUtil->removeLoadingUI();
        }
        return;
    }
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        // The new role id must be in place before logonLogin_Connect, which takes it from this
        // entry and not from the reply.
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.roleid_t, static_cast<std::int64_t>(rsp->roleid()));
    }
    logStep(fmt::format("role {} created", rsp->roleid()));
    logonLogin_Connect();
}

void LoginDataManager::logonLogin_Connect() {
    logStep(fmt::format("log-on sent for role {}", GAME_DATA_INFO.roleid_t.value));
    send("logonLogin", platform::Value::record({{"username", loginAccount()},
                                                {"aid", aid},
                                                {"sid", sid},
                                                {"role", GAME_DATA_INFO.otherName_t.value},
                                                {"roleid", GAME_DATA_INFO.roleid_t.value}}));
}

void LoginDataManager::loginEvent(const platform::Value& frame) {
    const int code = readReply(frame).code;
    const auto* rsp = readReply(frame).as<PbLogin::LogonRsp>();
    // A game server without an address or with a port no socket can have is no way on: it counts as a
    // refused log-on, so the road plays offline instead of connecting nowhere.
    const bool reachable =
        rsp != nullptr && !rsp->gs_ip().empty() && rsp->gs_port() > 0 && rsp->gs_port() <= 65535;
    // With code 0, an empty address, port 0 or port 70000 ends here, while port 65535 still
    // passes.
    if (code == 0 && rsp != nullptr && !reachable) {
        logStep("log-on names no reachable game server");
        loginStartGame(T.LOGIN_DJ);
        return;
    }
    if (code == 0 && rsp != nullptr) {
        // The token and then the address are set before loginGs, whose request carries the token
        // to the server just named.
        GAME_DATA_INFO.token_t.value = rsp->key();
        logStep(fmt::format("logged on; game server {}:{}", rsp->gs_ip(), rsp->gs_port()));
        if (g_gi != nullptr && g_gi->uiUtil != nullptr) {
            g_gi->uiUtil->changeLoginIpAndPort(rsp->gs_ip(), rsp->gs_port());
        }
        loginGs(::g_LoginChannel.LOGINC_STATUS);
        return;
    }
    // Success without a readable body starts neither the next step nor the fall-back.
    if (code == 0) {
        return;
    }
    logStep(fmt::format("log-on refused ({})", code));
    // A save that has never finished a login is set back to its defaults before offline play
    // begins; any other save keeps its progress.
    if (savedLoginType() == T.LOGIN_STATUS && g_gi != nullptr && g_gi->_ud != nullptr) {
        g_gi->_ud->initUserDefault();
    }
    loginStartGame(T.LOGIN_DJ);
}

void LoginDataManager::loginGs(int loginChannel, Callback gamingloginCallBack) {
    // Arms the gate, and has to come before the request, so that the sync pushes answering it are
    // counted.
    GAME_DATA_INFO.gsLoginStatus_t.value = true;
    auto& flags = GAME_DATA_INFO.enterGameContinue_t.value;
    // Sets every flag to false but keeps the vector's length, which is the number of flags the
    // gate waits for. Flags left from an earlier, unfinished sync would otherwise close the new
    // one too early.
    flags.assign(flags.size(), false);
    ::g_LoginChannel.LOGINC_STATUS = loginChannel;
    g_connetNet_logining = true;
    // An empty argument, as loginEvent passes, leaves a callback that already waits in the slot
    // untouched.
    if (gamingloginCallBack) {
        gamingloginCB = std::move(gamingloginCallBack);
    }
    std::int64_t iconid = GAME_DATA_INFO.headIcon_t.value;
    // A reconnect ends the connection still open and keeps the player's icon; the other channels
    // send a randomly drawn one.
    if (loginChannel == C.LOGINC_GAMING) {
        if (g_gi != nullptr && g_gi->network != nullptr && g_gi->network->isConnected()) {
            g_gi->network->stop();
        }
    } else {
        iconid = platform::Random::shared().nextInt(1, 9);
    }
    logStep(fmt::format("game-server login sent for role {}", GAME_DATA_INFO.roleid_t.value));
    send("gsLogin", platform::Value::record({{"account", loginAccount()},
                                             {"name", GAME_DATA_INFO.otherName_t.value},
                                             {"token", GAME_DATA_INFO.token_t.value},
                                             {"roleid", GAME_DATA_INFO.roleid_t.value},
                                             {"iconid", iconid},
                                             {"log_uuid", GAME_DATA_INFO.uuid_t.value},
                                             {"version", currentVersion}}));
}

// ---- Offline entry ----

void LoginDataManager::enterSingGame() {
    g_connetNet_logining = false;
    GAME_DATA_INFO.loginPromptTag_t.value = 1;
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        // Saved so that the next start knows how the player last played: LOGIN_DJ_Y, for example,
        // leads to the guest login once there is a link.
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.recode_LoginType_t, g_LDType);
    }
    // A fall-back to offline play drops the request that waited for the server.
    takeWaitingCallback();
    logStep(fmt::format("offline play as type {}", g_LDType));
    // Only the start channel has no screen to return to, so only it opens the map; on the others
    // the player stays where they are.
    if (::g_LoginChannel.LOGINC_STATUS == C.LOGINC_START) {
        runStageSystem();
    }
    ::g_LoginChannel.LOGINC_STATUS = 0;
}

// ---- Close of the sync gate ----

void LoginDataManager::g_LoginChannel() {
    // The flags are cleared at the close too, so the next login starts counting from none.
    auto& flags = GAME_DATA_INFO.enterGameContinue_t.value;
    flags.assign(flags.size(), false);
    changeHeadIconBigmap();
    waitingOverlay::hide();
    g_connetNet_logining = false;
    loginCount = 0;
    // The login is over: a later push of energy or of the lock is the server's word again.
    energyUploaded_ = false;
    lockUploaded_ = false;
    // Copied before the branch, as both entries set the channel back to 0 when they finish. With a
    // channel of 0 neither entry runs.
    const int channel = ::g_LoginChannel.LOGINC_STATUS;
    if (channel == C.LOGINC_START) {
        startEnterGame();
    } else if (channel == C.LOGINC_GAMING || channel == C.LOGINC_GAMINGSHOP || channel == C.LOGINC_BIND) {
        resetStartEnterGame();
    }
}

// Must run after g_LDType is final for this road; a type that is neither guest nor Quelvar is
// reported with an empty account type.
void LoginDataManager::reportLoginAnalytics() const {
    if (g_LDType == T.LOGIN_YK) {
        loginSync::reportAnalyticsAccount("kAccountAnonymous");
    } else if (g_LDType == T.LOGIN_Qv || g_LDType == T.LOGIN_Qv_S) {
        loginSync::reportAnalyticsAccount("kAccountType1");
    } else {
        loginSync::reportAnalyticsAccount("");
    }
    if (GAME_DATA_INFO.fristCreatPlayer_t.value) {
        loginSync::reportNewPlayerGift(new_char_money);
    }
}

void LoginDataManager::startEnterGame() {
    // The phone's energy-full notice follows the player's reminder switch from the first entry on.
    native.personalData.eneryTimeAlertTag(static_cast<int>(GAME_DATA_INFO.eneryTimeAlertTag_t.value));
    reportLoginAnalytics();
    // Read before the new type is written below: the prompts depend on the change from the old
    // type to the new one.
    const std::int64_t saved = g_gi != nullptr && g_gi->_ud != nullptr
                                   ? g_gi->_ud->getInteger(GAME_DATA_INFO.recode_LoginType_t)
                                   : 0;
    // First login ever: 3 for a guest, 4 for any other type.
    if (saved == T.LOGIN_STATUS) {
        GAME_DATA_INFO.loginPromptTag_t.value = g_LDType == T.LOGIN_YK ? 3 : 4;
    } else if (saved == T.LOGIN_DJ) {
        // Coming back from offline play of type LOGIN_DJ sets 2 for a Quelvar login and 1 for a
        // guest. A save of LOGIN_DJ_Y matches neither branch and sets no tag.
        if (g_LDType == T.LOGIN_Qv || g_LDType == T.LOGIN_Qv_S) {
            GAME_DATA_INFO.reConLoginTag_t.value = 2;
        } else if (g_LDType == T.LOGIN_YK) {
            GAME_DATA_INFO.reConLoginTag_t.value = 1;
        }
    }
    if (_isFirstLogin) {
        // The day's first online login counts one more day played.
        _isFirstLogin = false;
        AchieveLogic::updateAchieveById(kAchieveDaysPlayed, 1);
    }
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.recode_LoginType_t, g_LDType);
    }
    // The waiting callback runs before the map opens, while a bind callback still in its slot is
    // dropped without an answer.
    Callback waiting = takeWaitingCallback();
    gamingloginBindCB = {};
    if (waiting) {
        waiting();
    }
    logStep("sync complete");
    // The map's first interstitial check after a login ignores the interval.
    native.ad.stageFromLogin = true;
    runStageSystem();
    ::g_LoginChannel.LOGINC_STATUS = 0;
}

// The close for players already in the game: it updates the saved type and answers whoever waited,
// but does not open the stage map.
void LoginDataManager::resetStartEnterGame() {
    // As in startEnterGame, the old type has to be read before it is overwritten, or the return
    // from offline play could not be told.
    const std::int64_t saved = g_gi != nullptr && g_gi->_ud != nullptr
                                   ? g_gi->_ud->getInteger(GAME_DATA_INFO.recode_LoginType_t)
                                   : 0;
    reportLoginAnalytics();
    if (saved == T.LOGIN_DJ) {
        if (g_LDType == T.LOGIN_Qv || g_LDType == T.LOGIN_Qv_S) {
            GAME_DATA_INFO.reConLoginTag_t.value = 2;
        } else if (g_LDType == T.LOGIN_YK) {
            GAME_DATA_INFO.reConLoginTag_t.value = 1;
        }
    }
    GAME_DATA_INFO.firstLogin_t.value = 0;
    GAME_DATA_INFO.getStranger_t.value.clear();
    if (g_gi != nullptr && g_gi->_ud != nullptr) {
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.recode_LoginType_t, g_LDType);
    }
    // The new type is saved by now, so the bind callback sees the finished state. On the other
    // channels a leftover bind callback is dropped below, unanswered.
    if (::g_LoginChannel.LOGINC_STATUS == C.LOGINC_BIND) {
        if (BindCallback cb = std::exchange(gamingloginBindCB, BindCallback{})) {
            cb(true);
        }
    }
    Callback waiting = takeWaitingCallback();
    gamingloginBindCB = {};
    logStep("sync complete after a reconnect");
    if (waiting) {
        waiting();
    }
    ::g_LoginChannel.LOGINC_STATUS = 0;
}
