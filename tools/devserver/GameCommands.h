/*
 * Gives the request handlers one shared vocabulary: the number that tags each message, the code
 * that a refusal carries, and the fixed amounts and limits the rules compare against. A handler
 * such as checkMail answers with a command constant through reply, or stops early through refuse
 * with a return code. Mail subjects choose the branch a mail takes, and the kinds of goods choose
 * what it pays. Commands and codes are protocol values that both ends must agree on, while the
 * rules further down are the server's own settings.
 */
#pragma once
// The game server's command numbers and return codes as the schemas give them, and the fixed values of
// the development server's rules (the sign-in cycle, the daily gifts, limits).
#include <array>
#include <cstdint>

#include "tools/devserver/Tables.h"
#include "world/protocol/loginProtocol.h"

namespace devserver::gamecmd {

// Commands of the game-server link.
inline constexpr std::uint32_t CMD_STAGE_LOG_INFO = 303;
// Where a _REQ and a _RSP of the same name both stand in this list, the answer is the request plus
// one, as in 501 and 502. The mail and friend handlers name the answer's constant outright, so
// nothing there computes it.
inline constexpr std::uint32_t CMD_LOGIN_REQ = 501;
inline constexpr std::uint32_t CMD_LOGIN_RSP = 502;
inline constexpr std::uint32_t CMD_LOGOUT_REQ = 503;
inline constexpr std::uint32_t CMD_LOGOUT_RSP = 504;
inline constexpr std::uint32_t CMD_PING_REQ = 509;
inline constexpr std::uint32_t CMD_PING_RSP = 510;
inline constexpr std::uint32_t CMD_SEND_MAIL_REQ = 517;
// Sent with an empty body once sendMail has stored the mail; a refused mail gets a return code
// instead.
inline constexpr std::uint32_t CMD_SEND_MAIL_RSP = 518;
inline constexpr std::uint32_t CMD_RECV_MAIL_NOTIFY = 519;
inline constexpr std::uint32_t CMD_CHECK_MAIL_REQ = 520;
// Carries the id of the mail that was settled, whether the player agreed or declined.
inline constexpr std::uint32_t CMD_CHECK_MAIL_RSP = 521;
inline constexpr std::uint32_t CMD_PLAYER_OTHER_INFO_RSP = 526;
// Pushed to both players of a pair, each message showing the other one's card. The flag is true
// when checkMail makes the friendship and false when deleteFriend ends it.
inline constexpr std::uint32_t CMD_NOTIFY_FRIEND_MODIFY = 527;
inline constexpr std::uint32_t CMD_MAIL_LIST_REQ = 528;
// One request can bring several of these, one for each page; the page with finish set to 1 is the
// last.
inline constexpr std::uint32_t CMD_MAIL_LIST_RSP = 529;
inline constexpr std::uint32_t CMD_USER_INFO_REQ = 530;
inline constexpr std::uint32_t CMD_USER_INFO_RSP = 531;
// Has no _RSP partner here: the client learns the result from the CMD_NOTIFY_FRIEND_MODIFY pushes.
inline constexpr std::uint32_t CMD_DELETE_FRIEND_REQ = 532;
inline constexpr std::uint32_t CMD_BUY_ITEM_REQ = 540;
inline constexpr std::uint32_t CMD_BUY_ITEM_RSP = 541;
// Handled without an answer, even when the position is out of range and is dropped.
inline constexpr std::uint32_t CMD_UPDATE_GEO_POSITION = 542;
inline constexpr std::uint32_t CMD_LBS_NEIGHBORS_REQ = 543;
inline constexpr std::uint32_t CMD_LBS_NEIGHBORS_RSP = 544;
inline constexpr std::uint32_t CMD_STAR_AWARD_ITEMS_REQ = 545;
inline constexpr std::uint32_t CMD_STAR_AWARD_ITEMS_RSP = 546;
inline constexpr std::uint32_t CMD_BUY_CHAPTER_UNLOCK_REQ = 548;
inline constexpr std::uint32_t CMD_BUY_CHAPTER_UNLOCK_RSP = 549;
inline constexpr std::uint32_t CMD_UPDATE_CHAPTER_LOCK_STATE = 550;
inline constexpr std::uint32_t CMD_GM_INSTRUCTION = 551;
inline constexpr std::uint32_t CMD_CHANGE_ICON_REQ = 552;
inline constexpr std::uint32_t CMD_CHANGE_ICON_RSP = 553;
inline constexpr std::uint32_t CMD_GET_INVITE_INFO_REQ = 558;
inline constexpr std::uint32_t CMD_GET_INVITE_INFO_RSP = 559;
inline constexpr std::uint32_t CMD_NOTICE_BOARD_MSG = 560;
inline constexpr std::uint32_t CMD_GET_CDKEY_AWARD_REQ = 561;
inline constexpr std::uint32_t CMD_GET_CDKEY_AWARD_RSP = 562;
inline constexpr std::uint32_t CMD_LOGIN_REQ_Qv = 563;
inline constexpr std::uint32_t CMD_SYS_MAIL_LIST_REQ = 565;
// Pages carry the same MailListRsp message as CMD_MAIL_LIST_RSP, so this number alone tells the
// client which list it is reading.
inline constexpr std::uint32_t CMD_SYS_MAIL_LIST_RSP = 566;
inline constexpr std::uint32_t CMD_BAT_MAIL_SEND_REQ = 567;
inline constexpr std::uint32_t CMD_BAT_MAIL_SEND_RSP = 568;
inline constexpr std::uint32_t CMD_FRIEND_LIST = 569;
inline constexpr std::uint32_t NTF_PLAYER_SPIRIT = 604;
inline constexpr std::uint32_t CMD_RFRIEND_REQ = 605;
inline constexpr std::uint32_t CMD_RFRIEND_RSP = 606;
inline constexpr std::uint32_t NTF_PLAYER_MONEY = 607;
inline constexpr std::uint32_t NTF_PLAYER_ITEM_LIST = 608;
inline constexpr std::uint32_t CMD_SIGN_IN_RSP = 610;
inline constexpr std::uint32_t CMD_ACHIEVE_AWARD_ITEMS_REQ = 611;
inline constexpr std::uint32_t CMD_ACHIEVE_AWARD_ITEMS_RSP = 612;
inline constexpr std::uint32_t CMD_ACHIEVE_VALUE_UPDATE_REQ = 613;
inline constexpr std::uint32_t CMD_DEL_ITEM_REQ = 615;
inline constexpr std::uint32_t CMD_ACHIEVE_SYN_RSP = 618;
inline constexpr std::uint32_t CMD_CHANGE_NAME_REQ = 619;
inline constexpr std::uint32_t CMD_CHANGE_NAME_RSP = 620;
inline constexpr std::uint32_t NTF_CLIENT_SPIRIT = 622;
inline constexpr std::uint32_t CMD_GET_STRANGER_RSP = 627;
inline constexpr std::uint32_t CMD_BINDLOGIN_REQ = 630;
inline constexpr std::uint32_t CMD_GETORDERID_REQ = 632;
inline constexpr std::uint32_t CMD_GETORDERID_RSP = 633;
inline constexpr std::uint32_t NTF_DATA_DONE_GIFT_ITEM = 634;
// Taken from world/protocol/loginProtocol.h instead of being written as a number, so it follows
// any change made there.
inline constexpr std::uint32_t NTF_CHAPTER_LOCK_STATE = rankSChapterLockState_command;
inline constexpr std::uint32_t CMD_BUYREVIVE_REQ = 845;
inline constexpr std::uint32_t CMD_BUYREVIVE_RSP = 846;
inline constexpr std::uint32_t CMD_SETEM_SCORE_REQ = 847;
inline constexpr std::uint32_t CMD_SETEM_SCORE_RSP = 848;
inline constexpr std::uint32_t CMD_GET_DAILYEMLAWARD_REQ = 849;
inline constexpr std::uint32_t CMD_GET_DAILYEMLAWARD_RSP = 850;
inline constexpr std::uint32_t CMD_GET_COUNTRY_RANK_REQ = 851;
inline constexpr std::uint32_t CMD_GET_COUNTRY_RANK_RSP = 852;
inline constexpr std::uint32_t CMD_GET_FRIEND_SCORE_RANK_REQ = 853;
inline constexpr std::uint32_t CMD_GET_FRIEND_SCORE_RANK_RSP = 854;
inline constexpr std::uint32_t CMD_UPDATE_TASK_REQ = 937;
inline constexpr std::uint32_t CMD_UPDATE_TASK_RSP = 938;
inline constexpr std::uint32_t CMD_NTF_TASKS_REQ = 939;
inline constexpr std::uint32_t CMD_NTF_TASKS_RSP = 940;
inline constexpr std::uint32_t CMD_BUY_TASK_RESTART_REQ = 941;
inline constexpr std::uint32_t CMD_BUY_TASK_RESTART_RSP = 942;
inline constexpr std::uint32_t CMD_SET_NEWER_TASK_TIME_REQ = 943;
inline constexpr std::uint32_t CMD_SET_NEWER_TASK_TIME_RSP = 944;
inline constexpr std::uint32_t CMD_TASK_AWARD_REQ = 945;
inline constexpr std::uint32_t CMD_TASK_AWARD_RSP = 946;
inline constexpr std::uint32_t CMD_NOTIFY_RECHARGE = 947;
inline constexpr std::uint32_t CMD_GET_FELM_RANK_REQ = 1001;
inline constexpr std::uint32_t CMD_GET_FELM_RANK_RSP = 1002;
inline constexpr std::uint32_t CMD_GET_CTYELM_RANK_REQ = 1003;
inline constexpr std::uint32_t CMD_GET_CTYELM_RANK_RSP = 1004;
inline constexpr std::uint32_t NOTIFY_DAILY_AWARD_STATUS = 1005;
inline constexpr std::uint32_t NOTIFY_DAILY_MAX_STAGEID = 1006;
inline constexpr std::uint32_t CMD_UPDATE_ENDLESS_TICKET_REQ = 1007;
inline constexpr std::uint32_t CMD_ENDLESS_TICKET_NOTIFY = 1008;
inline constexpr std::uint32_t CMD_ENDLESS_LW_AWARD_TAG_NOTIFY = 1010;
inline constexpr std::uint32_t CMD_ENDLESS_GET_WEEK_AWARD_REQ = 1011;
inline constexpr std::uint32_t CMD_ENDLESS_GET_WEEK_AWARD_RSP = 1012;
// Goes to the player who asked for the ticket, not to the helper whose agreement completed the
// count.
inline constexpr std::uint32_t CMD_ENDLESS_TICKET_UNLOCK_NOTIFY = 1014;
inline constexpr std::uint32_t CMD_GET_SIGN_AWARD_REQ = 1015;
inline constexpr std::uint32_t CMD_GET_SIGN_AWARD_RSP = 1016;
inline constexpr std::uint32_t NTF_STAGESCORE_REQ_EX = 1017;
inline constexpr std::uint32_t NTF_STAGESCORE_RSP_EX = 1018;
inline constexpr std::uint32_t CMD_SET_STAGE_SCORE_REQ_EX = 1019;
inline constexpr std::uint32_t CMD_SET_STAGE_SCORE_RSP_EX = 1020;
inline constexpr std::uint32_t CMD_GET_FIRST_ELMAWARD_REQ = 1021;
inline constexpr std::uint32_t CMD_GET_FIRST_ELMAWARD_RSP = 1022;
inline constexpr std::uint32_t NOTIFY_ELSPIRIT_TIME = 1024;
inline constexpr std::uint32_t CMD_CHARGE_NTF_REQ = 1025;
inline constexpr std::uint32_t CMD_GETADAWARD_REQ = 1027;
inline constexpr std::uint32_t CMD_GETADAWARD_RSP = 1028;
inline constexpr std::uint32_t NOTIFY_ADFLAG = 1030;

// Return codes.
inline constexpr std::uint16_t ERR_PLAYERNOTEXIST = 10505;
inline constexpr std::uint16_t ERR_PURCHASE_ITEM_NOT_EXIST = 10513;
inline constexpr std::uint16_t ERR_PURCHASE_MONEY_NOT_ENOUGH = 10514;
inline constexpr std::uint16_t ERR_CHAPTER_NOT_EXIST = 10517;
inline constexpr std::uint16_t ERR_CHAPTER_LACK_MONEY = 10518;
inline constexpr std::uint16_t ERR_CHAPTER_ID_ERROR = 10519;
inline constexpr std::uint16_t ERR_ACHIEVE_UNLOAD = 10521;
inline constexpr std::uint16_t ERR_ACHIEVEMENT_ID_ERROR = 10522;
inline constexpr std::uint16_t ERR_ACHIEVEMENT_LEVEL_ERROR = 10523;
inline constexpr std::uint16_t ERR_ACHIEVE_ALREADY_GET = 10524;
inline constexpr std::uint16_t ERR_ACHIEVE_LAST_NOT_GET = 10525;
inline constexpr std::uint16_t ERR_STARAWARD_ID_ERROR = 10526;
inline constexpr std::uint16_t ERR_STARAWARD_ALREADY_GET = 10527;
inline constexpr std::uint16_t ERR_STARAWARD_LAST_NOT_GET = 10528;
inline constexpr std::uint16_t ERR_ILLEGALNAME = 10531;
inline constexpr std::uint16_t ERR_NOTASK = 10535;
inline constexpr std::uint16_t ERR_TASKAWARDALREADY = 10536;
inline constexpr std::uint16_t ERR_CDKEY_HAD_USED = 10544;
inline constexpr std::uint16_t ERR_CDKEY_NOT_EXIST = 10546;
inline constexpr std::uint16_t ERR_DAILYAWARDS_CANTNOT_GET = 10552;
inline constexpr std::uint16_t ERR_NET_TOKEN = 10702;
inline constexpr std::uint16_t ERR_NET_PLAYERNULL = 10703;
// Answers a mail whose subject sendMail does not take, and also an energy gift that matches no
// open request.
inline constexpr std::uint16_t ERR_MAIL_INVALID_SUBJECT = 10919;
// SELF means that the acting player's friend list is full, PEER that the other player's is; both
// limits are config_.maxFriends.
inline constexpr std::uint16_t ERR_ADD_FRIEND_SELF_COUNT_LIMIT = 10920;
inline constexpr std::uint16_t ERR_ADD_FRIEND_PEER_COUNT_LIMIT = 10921;
// The answer to a friend request that a player addresses to their own role.
inline constexpr std::uint16_t ERR_ADD_FRIEND_FAILED = 10922;
inline constexpr std::uint16_t ERR_ADD_FRIEND_ALREADY_IS = 10923;
// Also covers a mail that exists but belongs to another role, so the two cases look the same to
// the client.
inline constexpr std::uint16_t ERR_CHECK_MAIL_NOT_FIND_MAIL = 10924;
// Used for the daily energy limits: the mail stays in the box and can be taken on another day.
inline constexpr std::uint16_t ERR_CHECK_MAIL_BUT_LOCK_STAT = 10925;
inline constexpr std::uint16_t ERR_NORFRIENDS = 10927;
inline constexpr std::uint16_t ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL = 10938;
inline constexpr std::uint16_t ERR_ENDLESS_WEEK_NO_AWARDLEVEL = 10939;
inline constexpr std::uint16_t ERR_ENDLESS_WEEK_AWARD_ALREADY = 10940;

// Mail subjects and tags.
inline constexpr std::uint32_t kMailAddFriend = 1;
inline constexpr std::uint32_t kMailGiveSpirit = 2;
inline constexpr std::uint32_t kMailRequestSpirit = 3;
inline constexpr std::uint32_t kMailUnlockLevel = 4;
inline constexpr std::uint32_t kMailSystem = 5;
// The highest subject. mailCommand accepts the range from kMailAddFriend to this one, so a new
// subject above 6 needs that check and its error text changed too.
inline constexpr std::uint32_t kMailRequestTicket = 6;
inline constexpr std::uint32_t kTagFriend = 1;
// Set on energy gifts and on all help requests, while kTagFriend marks friend requests alone.
inline constexpr std::uint32_t kTagHelpEach = 2;
inline constexpr std::uint32_t kTagSystem = 3;
// Kinds of a mail's goods.
inline constexpr std::uint32_t kGoodsSpirit = 1;
// Money and energy are paid out under the fixed ids kMoneyItem and kSpiritItem; the key stored in
// the mail is not read for them.
inline constexpr std::uint32_t kGoodsMoney = 2;
// Tells which chapter a help request is about. goodsOfMail passes over this kind, so it never pays
// anything.
inline constexpr std::uint32_t kGoodsChapterUnlock = 6;
// Here the mail's key is itself the id of the item to grant.
inline constexpr std::uint32_t kGoodsItem = 50;

// Items.
inline constexpr std::uint32_t kExtraShotsItem = 100;
inline constexpr std::uint32_t kSpiritItem = 2000;
// The reward tables below write this id as a plain 2001, so a change here has to be repeated in
// them.
inline constexpr std::uint32_t kMoneyItem = 2001;
inline constexpr std::uint32_t kTicketItem = 2006;
inline constexpr std::array<std::uint32_t, 3> kDailyGiftBoxes = {2003, 2004, 2005};

// Rules.
inline constexpr std::uint32_t kMaxStage = 75;
inline constexpr std::uint32_t kMaxChapter = 6;
// At 15 stages per chapter the 75 stages of kMaxStage fill five chapters, so kMaxChapter is a
// separate limit and not their quotient.
inline constexpr std::uint32_t kStagesPerChapter = 15;
inline constexpr std::int64_t kMaxStoredSpirit = 999;
inline constexpr std::uint32_t kMaxItemCount = 9999;
// Shared by the chapter lock and the endless ticket: the third helper's agreement completes either
// one.
inline constexpr int kHelpersToUnlock = 3;
// Counts mails actually sent; ids that batchMail skips do not use it up.
inline constexpr int kMaxBatchMail = 50;
inline constexpr int kRecommendCount = 4;
inline constexpr int kNeighbourCount = 8;
inline constexpr int kRankRows = 50;
// Bounds how many roles recommendFriends looks through while it seeks kRecommendCount strangers.
// It has to stay well above that count, because the player and existing friends are passed over
// within it.
inline constexpr int kStrangerScan = 64;
inline constexpr std::uint32_t kAdIntervalMin = 3;
inline constexpr std::uint32_t kAdIntervalMax = 6;
inline constexpr std::int64_t kAdPlaysPerDay = 3;
inline constexpr std::uint32_t kAdAwardLeaves = 5;
inline constexpr std::uint32_t kBeginnerFinalGift = 108;
inline constexpr std::uint32_t kMaxNameCharacters = 18;
// Equals the length of kSignInCycle below, which repeats the 7 in its type; change both together.
inline constexpr std::int64_t kSignInDays = 7;
// Each entry is an item id and a count, in the order of the days. Days 1, 3, 5 and 7 give 20, 30,
// 50 and 100 of kMoneyItem, 200 in a full cycle; the days between give one piece of item 145, 146
// or 147.
inline const std::array<Goods, 7> kSignInCycle = {
    {{2001, 20}, {145, 1}, {2001, 30}, {146, 1}, {2001, 50}, {147, 1}, {2001, 100}}};
// A vector owns heap memory, so this list and the next are const objects built at program start,
// not compile-time constants. Initialisers of globals in other source files should not read them.
inline const std::vector<Goods> kFirstEndlessAward = {{2001, 50}, {145, 1}};
inline const std::vector<Goods> kFinalGiftFallback = {{2001, 100}, {145, 3}};

}  // namespace devserver::gamecmd
