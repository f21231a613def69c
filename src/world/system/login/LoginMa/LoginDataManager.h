#pragma once
// The login driver (g_gi.dataMana): signs the player in as a guest on the login server and then on the game
// server it names, merges what the game server sends with the local save behind the sync gate, falls back
// to offline play from the save when no server answers, and runs the reconnects other screens ask for.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// True once a game-server login found the save of another account on this device (the shop clears it).
inline bool g_ChangeAccount = false;

// The device clock at the start of offline play, in whole seconds.
inline std::int64_t serverTimeInit = 0;

// The login type of the road in progress (a value of g_LoginDemoType).
inline int g_LDType = 0;

class LoginDataManager {
  public:
    using Callback = std::function<void()>;
    using BindCallback = std::function<void(bool)>;

    LoginDataManager();

    void init() {}

    // ---- Road entries ----

    // Starts a road on a channel of g_LoginChannel. `loginCallBack` waits in the channel's slot for the
    // close of the sync gate (none for the start channel); the bind channel takes `bindCallBack`.
    void loginHandler(int loginChannel, Callback loginCallBack = {}, int payType = 0,
                      BindCallback bindCallBack = {});
    // Reconnects straight to the game server while playing online, with the token of the last log-on.
    void reConServer(int loginChannel, Callback gamingloginCallBack);
    // Starts the road of one login type from new-player values in memory.
    void loginStartGame(int loginDemoType);
    void startGame();
    // The offline entry: saves the type and, on the start channel, opens the stage map.
    void enterSingGame();
    // The account SDK's sign-in; not part of this game, so it does nothing.
    void QvLogin() {}

    // ---- Login-server replies ----

    void accountEvent(const platform::Value& frame);
    void createRoleLogon(const platform::Value& frame);
    void loginEvent(const platform::Value& frame);
    // The game-server login request on a channel; arms the sync gate.
    void loginGs(int loginChannel, Callback gamingloginCallBack = {});

    // ---- Game-server login reply ----

    void notifyLoginData(const platform::Value& frame);
    void initLoginData();

    // ---- Offline progress upload (player-data push) ----

    void sendAndnotifyServerData(const platform::Value& frame);
    void commitServerLocalDataInfo();
    void sendServerCurSpirit();
    void sendServerPropItem();
    void sendServerUnlockStageStatus();
    void sendServerStageScore();
    void sendServerTask();
    void sendServerTicketInfo();
    void sendServerEndlessInfo();

    // ---- Sync pushes; each stores its data, then sets its flag of the gate ----

    void notifySignIn_CallBack(const platform::Value& frame);
    void notifyAchieve_CallBack(const platform::Value& frame);
    void notifySpirit_CallBack(const platform::Value& frame);
    void notifyRankSChapterLockState_CallBack(const platform::Value& frame);
    void notifyRankStageScore_CallBack(const platform::Value& frame);
    void NotifyServerFriendListData(const platform::Value& frame);
    void notifyTasks_CallBack(const platform::Value& frame);
    void eventLisNet_SetNewerTasksTime_R(const platform::Value& frame);
    void notifyTicketInfo_CallBack(const platform::Value& frame);
    void eventLisNet_NotifyDailyAwardStatus_R(const platform::Value& frame);
    void eventLisNet_NotifyDailyMaxStageid_R(const platform::Value& frame);
    void notifyErrElmScore_CallBack(const platform::Value& frame);
    void notifyItemList_CallBack(const platform::Value& frame);
    void notifyMoney_CallBack(const platform::Value& frame);
    void eventLisNet_NotifyElSpiritTime_R(const platform::Value& frame);
    void NotifyFriendModify_CallBack(const platform::Value& frame);
    void gsRfriend_SendSpriteAddFriendRsp_CallBack(const platform::Value& frame);
    void MailNotify_CallBack(const platform::Value& frame);
    void eventLisNet_NoticeBoardMsg_R(const platform::Value& frame);
    void UpdataTask_R_CallBack(const platform::Value& frame);
    void eventLisNet_NotifyEndlessTicketUnlockNtf_R(const platform::Value& frame);
    void eventLisNet_NotifyEndlessLwAwardAutoGiven_R(const platform::Value& frame);
    void eventLisNet_NotifyEndlessLwAwardTag_R(const platform::Value& frame);
    void eventLisNet_NotifyAdFlag_R(const platform::Value& frame);
    // The invitation reply changes nothing.
    void eventLisNet_gsGetInviteInfo_R(const platform::Value&) {}

    // ---- Sync gate close and entries ----

    // The close of the sync gate: ends the road on its channel.
    void g_LoginChannel();
    void startEnterGame();
    void resetStartEnterGame();

    // ---- Offline play data ----

    void initSingLoginData();
    void initTwoAchieveTable();
    void initGiftTable();
    void initPropStatus();
    void saveUnLockStage();
    void changeHeadIconBigmap();

    // ---- Road state ----

    std::int64_t aid = 1;
    std::int64_t sid = 1;
    int loginCount = 0;
    std::int64_t firstVerify = 0;
    std::int64_t next_step = 0;
    bool _isFirstLogin = false;
    std::int64_t bdormg = 0;
    Callback gamingloginCB;
    Callback gamingloginShopCB;
    Callback gamingloginSingCB;
    BindCallback gamingloginBindCB;

    // Where the device id and the device clock come from; tests set their own.
    std::function<std::string()> deviceId;
    std::function<std::int64_t()> deviceClock;
    // The client version sent with the game-server login.
    std::string currentVersion = "1.0.0.0";

  private:
    void initVerifyLoginData();
    void connectServer_verifyLogin();
    void createRoleLogin_Connect();
    void logonLogin_Connect();
    // Sends a request of the registry; a missing entry or a record that does not fit is logged and dropped.
    void send(std::string_view key, const platform::Value& fields = {});
    // Dispatches flag `flag` of the sync gate.
    void setGateFlag(int flag);
    // The saved login type, a saved LOGIN_Qv read as LOGIN_Qv_S.
    std::int64_t savedLoginType() const;
    // The account the login server knows this player by: the Quelvar account for the Quelvar types.
    std::string loginAccount() const;
    // The first waiting callback of the online, shop and offline slots, taken out of its slot.
    Callback takeWaitingCallback();
    // Opens the stage map with the saved level: the end of a road on the start channel.
    void runStageSystem();
    // The player alone as the friend list: the entry of the offline data and of the player-data push.
    void resetFriendListToPlayer(std::int64_t roleid);
    // Sends this game's chapter lock, noted as the server's last word and as this login's upload.
    void uploadChapterLock();
    bool stageDataBroken() const;
    // The GM console's test stages in place of the stage-score upload, with the chapter lock after them.
    void sendTestStages();
    // The analytics account, its type and, for a brand-new player, the new-player gift.
    void reportLoginAnalytics() const;
    // The server names its ticket count (an item list's ticket item): taken, kept or added to this game's
    // change by the tickets' rule (docs/login-road.md), stored, and noted as the server's last word.
    void takeServerTickets(std::int64_t serverCount);

    int stageScorePages_ = 0;
    int friendPages_ = 0;
    // This login uploaded the energy or the chapter lock: the server's push of the same login was sent
    // before the server took the upload, so it does not replace what was uploaded.
    bool energyUploaded_ = false;
    bool lockUploaded_ = false;
    // The stage changes the last upload carried; the reply clears only those.
    std::size_t stageChangesSent_ = 0;
};

// The avatar picture of icon number `iconid` (below 1 counts as 1).
std::string headIconPath(std::int64_t iconid);
