/*
 * Turns a fixed table of exchanges into the map of protocol entries that the login system
 * registers. Each row yields a sending entry, a receiving entry or both, depending on which of its
 * two keys has text; build() walks the rows and takes the fields common to both sides from
 * baseEntry(). The parser file and part names written into an entry are the texts that
 * commonParser's find functions compare against, so the two must agree exactly. Nothing is built
 * until loginProtocol() is first called, and later calls return the same map.
 */
#include "world/protocol/loginProtocol.h"

#include <memory>
#include <string_view>

#include "config/gameConfig.h"
#include "world/protocol/parser/commonParser.h"

namespace {

// One exchange: the sending key with its request class and command, the receiving key with its reply
// class and command, and the schema module. Empty texts and 0 mark a missing part.
struct Exchange {
    // Empty for a push from the server, which then gets no sending entry. Rows are filled by
    // position, so a change in the order of these members must be made in every row too.
    std::string_view sendKey;
    std::string_view requestClass;
    // Becomes the first number of the sending entry's type; in a push row it is 0 and reaches no
    // entry.
    int requestCmd;
    // Decides whether a receiving entry exists. The _R ending is only a habit of the table: no
    // code here tests it, and gsRfriend_SendSpriteAddFriend goes without it.
    std::string_view receiveKey;
    std::string_view replyClass;
    // Used twice: as the second number of the sending entry's type and as the whole type of the
    // receiving entry. It may be set without a receiving key, as for gsDeleteFriend, whose type is
    // "532-533" while no entry is made for 533 alone.
    int replyCmd;
    std::string_view module;
};

// Sending entries without a reply carry 0 as their second number; it is never written.
constexpr Exchange kExchanges[] = {
    {"verifyLogin", "LoginVerifyReq", 401, "verifyLogin_R", "LoginVerifyRsp", 402, "login_pb"},
    {"logonLogin", "LogonReq", 405, "logonLogin_R", "LogonRsp", 406, "login_pb"},
    {"createLogin", "CreateReq", 407, "createLogin_R", "CreateRsp", 408, "login_pb"},
    {"gsLogin", "LoginReq", 501, "gsLogin_R", "LoginRsp", 502, "gs_pb"},
    {"gsLogout", "GsLogoutReq", 503, "gsLogout_R", "GsLogoutRsp", 504, "gs_pb"},
    {"gsPing", "PingReq", 509, "gsPing_R", "PingRsp", 510, "gs_pb"},
    {"gsSendMail", "SendMailReq", 517, "gsSendMail_R", "SendMailRsp", 518, "gs_pb"},
    {"", "", 0, "gsMailNotify_R", "MailRecverNotify", 519, "gs_pb"},
    {"gsCheckMail", "GsCheckMailReq", 520, "gsCheckMail_R", "GsCheckMailRsp", 521, "gs_pb"},
    {"", "", 0, "gsNotifyFriendModify_R", "NotifyFriendModify", 527, "gs_pb"},
    {"gsGetUserInfo", "GetUserInfo", 530, "gsGetUserInfo_R", "UserInfoRsp", 531, "gs_pb"},
    {"gsDeleteFriend", "DeleteFriendReq", 532, "", "", 533, "gs_pb"},
    {"gsBuyItem", "BuyItemReq", 540, "gsBuyItem_R", "BuyItemRsp", 541, "gs_pb"},
    {"gsUpdateGeoPosition", "UpdateGeoPosition", 542, "", "", 0, "gs_pb"},
    {"gsLBSNeighborsReq", "LBSNeighborsReq", 543, "gsLBSNeighborsRsp_R", "LBSNeighborsRsp", 544, "gs_pb"},
    {"gsStarAwardItemsReq", "StarAwardItemsReq", 545, "gsStarAwardItemsReq_R", "StarAwardItemsRsp", 546,
     "gs_pb"},
    {"gsChapterUnlockByMoney", "ChapterUnlockByMoney", 548, "gsChapterUnlockByMoney_R",
     "ChapterUnlockByMoneyRsp", 549, "gs_pb"},
    {"gsUpdateChapterLockState", "UpdateChapterLockState", 550, "", "", 0, "gs_pb"},
    {"gsGmInstruction", "GmInstruction", 551, "", "", 0, "gs_pb"},
    {"gsChangeIconidReq", "ChangeIconidReq", 552, "gsChangeIconidReq_R", "ChangeIconidRsp", 553, "gs_pb"},
    {"gsLoginQv", "LoginReqQv", 563, "", "", 564, "gs_pb"},
    {"", "", 0, "gsNotifySpirit_R", "NotifySpirit", 604, "gs_pb"},
    {"gsRfriend", "RfriendReq", 605, "gsRfriend_R", "RfriendRsp", 606, "gs_pb"},
    {"", "", 0, "gsNotifyMoney_R", "NotifyMoney", 607, "gs_pb"},
    {"", "", 0, "gsNotifyItemList_R", "NotifyItemList", 608, "gs_pb"},
    {"", "", 0, "gsSignIn_R", "SignInRsp", 610, "gs_pb"},
    {"gsAchieveAwardItemsReq", "AchieveAwardItemsReq", 611, "gsAchieveAwardItemsReq_R",
     "AchieveAwardItemsRsp", 612, "gs_pb"},
    {"gsAchieveValueUpdateReq", "AchieveValueUpdateReq", 613, "", "", 0, "gs_pb"},
    {"gsDeleteItem", "DeleteItemReq", 615, "", "", 0, "gs_pb"},
    {"", "", 0, "gsAchieveSynReq_R", "AchieveSynRsp", 618, "gs_pb"},
    {"gsChangeName", "ChangeNameReq", 619, "gsChangeName_R", "ChangeNameRsp", 620, "gs_pb"},
    {"gsCommitSprite", "NotifyClientSpirit", 622, "", "", 0, "gs_pb"},
    {"", "", 0, "gsRfriend_SendSpriteAddFriend", "RfriendRsp", 627, "gs_pb"},
    {"gsBindLoginReq", "BindLoginReq", 630, "", "", 0, "gs_pb"},
    {"gsGetInviteInfo", "GetInviteInfoReq", 558, "gsGetInviteInfo_R", "GetInviteInfoRsp", 559, "gs_err_pb"},
    {"", "", 0, "gsNoticeBoardMsg_R", "NoticeBoardMsg", 560, "gs_err_pb"},
    {"gsGetCDKeyAwardReq", "GetCDKeyAwardReq", 561, "gsGetCDKeyAwardReq_R", "GetCDKeyAwardRsq", 562,
     "gs_err_pb"},
    // Its listeners read only the return code, so the reply has no class.
    {"gsBatMailSend", "BatMailSend", 567, "gsBatMailSend_R", "", 568, "gs_err_pb"},
    {"", "", 0, "gsNotifyFriendList_R", "FriendList", 569, "gs_err_pb"},
    {"gsNtfDataDone", "NtfDataDone", 634, "", "", 0, "gs_err_pb"},
    {"gsErrBuyRevive", "BuyReviveReq", 845, "gsErrBuyRevive_R", "BuyReviveRsp", 846, "gs_err_pb"},
    {"gsErrElmScore", "SetElmScoreReq", 847, "gsErrElmScore_R", "SetElmScoreRsp", 848, "gs_err_pb"},
    {"gsErrDailyElmAwards", "GetDailyElmAwardsReq", 849, "gsErrDailyElmAwards_R", "GetDailyElmAwardsRsp", 850,
     "gs_err_pb"},
    {"gsGetCountryRank_New", "GetCountryRankReq", 851, "gsGetCountryRank_New_R", "GetCountryRankRsp", 852,
     "gs_err_pb"},
    {"gsGetStageScoreRank_New", "GetFriendScoreRankReq", 853, "gsGetStageScoreRank_New_R",
     "GetFriendScoreRankRsp", 854, "gs_err_pb"},
    {"gsErrGetEMFriendRank", "GetFriendElmRankReq", 1001, "gsErrGetEMFriendRank_R", "GetFriendElmRankRsp",
     1002, "gs_err_pb"},
    {"gsErrGetElmRankReq", "GetElmRankReq", 1003, "gsErrGetElmRankReq_R", "GetElmRankRsp", 1004, "gs_err_pb"},
    {"", "", 0, "gsErrDailyAwardStatus_R", "DailyAwardStatus", 1005, "gs_err_pb"},
    {"", "", 0, "gsErrNotifyDailyMaxStageid_R", "NotifyDailyMaxStageid", 1006, "gs_err_pb"},
    {"gsErrUpdateEndlessTicket", "UpdateEndlessTicketReq", 1007, "gsErrUpdateEndlessTicket_R",
     "SEndlessTicketState", 1008, "gs_err_pb"},
    {"", "", 0, "gsErrEndlessLwAwardAutoGivenNotify_R", "EndlessLwAwardAutoGivenNotify", 1009, "gs_err_pb"},
    {"", "", 0, "gsErrEndlessLwAwardTagNotify_R", "EndlessLwAwardTagNotify", 1010, "gs_err_pb"},
    {"gsErrEndlessWeekAward", "GetEndlessWeekAwardReq", 1011, "gsErrEndlessWeekAward_R",
     "GetEndlessWeekAwardRsp", 1012, "gs_err_pb"},
    {"", "", 0, "gsErrEndlessTicketUnlockNtf_R", "EndlessTicketUnlockNtf", 1014, "gs_err_pb"},
    {"gsErrGetSignAward", "GetSignAwardReq", 1015, "gsErrGetSignAward_R", "GetSignAwardRsp", 1016,
     "gs_err_pb"},
    {"gsErrNTFStageScore", "NTFStageScoreReqEx", 1017, "gsErrNTFStageScore_R", "NTFStageScoreRspEx", 1018,
     "gs_err_pb"},
    {"gsSetStageScoreVersion", "SetStageScoreReqEx", 1019, "gsSetStageScoreVersion_R", "SetStageScoreRspEx",
     1020, "gs_err_pb"},
    {"gsErrGetFirstAward", "GetFirstAwardReq", 1021, "gsErrGetFirstAward_R", "GetFirstAwardRsp", 1022,
     "gs_err_pb"},
    {"", "", 0, "gsErrNotifyElSpiritTime_R", "NotifyElSpiritTime", 1024, "gs_err_pb"},
    {"gsErrChargeNTF", "ChargeNTFReq", 1025, "", "", 1026, "gs_err_pb"},
    {"gsErrGetAdAward", "GetADAwardReq", 1027, "gsErrGetAdAward_R", "GetADAwardRsp", 1028, "gs_err_pb"},
    {"", "", 0, "gsErrNotifyAdFlag_R", "NotifyAdFlag", 1030, "gs_err_pb"},
    {"", "", 0, "gsLoginPO_R", "PlayerOtherInfoRsp", 526, "rank_pb"},
    {"gsMailList", "MailListReq", 528, "gsMailList_R", "MailListRsp", 529, "rank_pb"},
    {"gsSysMailList", "MailListReq", 565, "gsSysMailList_R", "MailListRsp", 566, "rank_pb"},
    {"gsUpdataTask", "UpdateTaskReq", 937, "gsUpdataTask_R", "UpdateTaskRsp", 938, "rank_pb"},
    {"gsNtfTasks", "NTFTasksReq", 939, "gsNtfTasks_R", "NTFTasksRsp", 940, "rank_pb"},
    {"gsBuyTaskRestart", "BuyTaskRestartReq", 941, "gsBuyTaskRestart_R", "BuyTaskRestartRsp", 942, "rank_pb"},
    {"gsSetNewerTasksTime", "SetNewerTaskSTimeReq", 943, "gsSetNewerTasksTime_R", "SetNewerTaskSTimeRsp", 944,
     "rank_pb"},
    {"gsTaskAward", "TaskAwardReq", 945, "gsTaskAward_R", "TaskAwardRsp", 946, "rank_pb"},
    {"", "", 0, "rankNotifyRecharge_R", "NotifyRecharge", 947, "rank_pb"},
    {"", "", 0, "rankSChapterLockState_R", "SChapterLockState", rankSChapterLockState_command, "rank_pb"},
    {"chargeGetOrderId", "GetOrderIdReq", 632, "chargeGetOrderId_R", "GetOrderIdRsp", 633, "charge_pb"},
    {"logsvrStageLogInfo", "StageLogInfo", 303, "", "", 0, "logsvr_pb"},
};

// Requests that must survive a later request while the link is down.
bool keptWhileWaiting(std::string_view key) {
    // Matched against the sending key by exact, case-sensitive comparison, so renaming either row
    // in the table without changing it here silently drops the flag.
    return key == "gsErrChargeNTF" || key == "logsvrStageLogInfo";
}

// Fills what both entries of a row have in common. The caller still has to set the key, the
// protocol type and the response, and for a sending entry the keepWhileWaiting flag.
ProtocolEntry baseEntry(const Exchange& x) {
    ProtocolEntry e;
    // The two texts are joined with no separator, so the path constant must end with its own.
    e.file_pb = std::string(g_path_protobuf) + std::string(x.module);
    e.module_name = std::string(x.module);
    // The parser lookup compares this text for equality with moduleFile(), so taking it from that
    // same function keeps the entry resolvable when the path changes.
    e.file_parser = commonParser::moduleFile();
    // A push has no request class and keeps the default request part. For a two-way row the
    // receiving entry carries the request too: gsLogin_R also names LoginReq.
    if (!x.requestClass.empty()) {
        e.request = ProtocolPart(std::string(x.requestClass), "request");
    }
    return e;
}

// Makes up to two independent entries per row. The verifyLogin row gives "verifyLogin" with type
// "401-402" and "verifyLogin_R" with type "402"; the gsMailNotify_R row gives a single entry with
// type "519".
std::map<std::string, ProtocolEntryPtr> build() {
    std::map<std::string, ProtocolEntryPtr> table;
    for (const Exchange& x : kExchanges) {
        if (!x.sendKey.empty()) {
            ProtocolEntry e = baseEntry(x);
            e.key = std::string(x.sendKey);
            e.protocolType = std::to_string(x.requestCmd) + "-" + std::to_string(x.replyCmd);
            // The receiving key is tested, not the reply class: gsBatMailSend has a key but no
            // class, and still gets a response part, with an empty class name. The spelling
            // "responce" is what findResponseParser() looks for; any other spelling finds no
            // parser.
            if (!x.receiveKey.empty()) {
                e.response = ProtocolPart(std::string(x.replyClass), "responce");
            }
            e.keepWhileWaiting = keptWhileWaiting(x.sendKey);
            // Copied before the entry is moved from: emplace would otherwise hold a reference to
            // e.key, which make_shared has already emptied by the time the map node is built.
            std::string key = e.key;
            // emplace keeps the first entry of a key and drops a later one without notice, so
            // sending and receiving keys must all differ from one another. Class names may repeat,
            // as MailListReq does in two rows.
            table.emplace(std::move(key), std::make_shared<const ProtocolEntry>(std::move(e)));
        }
        // Not an else branch, since a two-way row needs both entries. keepWhileWaiting is left at
        // its default here, as it is set only for requests.
        if (!x.receiveKey.empty()) {
            ProtocolEntry e = baseEntry(x);
            e.key = std::string(x.receiveKey);
            e.protocolType = std::to_string(x.replyCmd);
            e.response = ProtocolPart(std::string(x.replyClass), "responce");
            std::string key = e.key;
            table.emplace(std::move(key), std::make_shared<const ProtocolEntry>(std::move(e)));
        }
    }
    return table;
}

}  // namespace

const std::map<std::string, ProtocolEntryPtr>& loginProtocol() {
    // A function-local static is initialised once even when several threads make the first call
    // together, and the path constants are read at that moment. The returned reference stays valid
    // until the statics are destroyed at exit.
    static const std::map<std::string, ProtocolEntryPtr> table = build();
    return table;
}
