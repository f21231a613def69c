#pragma once

#include <array>
#include <optional>
#include <string_view>

// The game's error tables: every error condition the client shows or tests, by name. Code compares and passes
// the numbers; the lookups by name and number serve the error parser and the network client's reply filter.

struct NamedErrorCode {
    std::string_view name;
    int code;
};

// Names of the client conditions (negative) and of the servers' return codes (the servers' numbers). Return
// code 0 is success and has no name; every number here is distinct.
struct ErrorServerCodeTable {
    // Conditions found on the client.
    static constexpr int ERR_NOT_NET = -1;
    static constexpr int ERR_SEACHIDEORRO = -2;
    static constexpr int ERR_SPRITEFULL = -3;
    static constexpr int ERR_HELPFRIENDUNLUCKFULL = -4;
    static constexpr int ERR_CHECKEDSPRITEFULL = -5;
    static constexpr int ERR_BINDACCOUNTNUMBER = -6;
    static constexpr int ERR_MODE_CLOSE = -7;
    static constexpr int ERR_SHARE_INIT_FAILED = -8;
    static constexpr int ERR_SHARE_NO_APPLICATION = -9;
    static constexpr int ERR_SHARE_LOW_VERSION = -10;
    static constexpr int ERR_SHARE_FILE_NOT_FOUND = -11;
    static constexpr int ERR_NOT_BUY = -12;
    static constexpr int ERR_ENSURE_INVITER = -13;
    static constexpr int ERR_GET_INVITE_AWARD = -14;
    static constexpr int ERR_NERCONEROOR = -15;
    static constexpr int ERR_INVITE_NO_APPLICATION = -16;
    static constexpr int ERR_INVITE_FILE_NOT_FOUND = -17;
    static constexpr int ERR_ISLOGIN_Qv = -18;
    static constexpr int ERR_LOGIN_PROMPT = -19;
    static constexpr int ERR_SENDSPRITEFULL = -20;
    static constexpr int ERR_ADDSPRIRTFULL = -21;
    static constexpr int ERR_NULL_ADDSPRIRTFULL = -22;
    // Further conditions raised by the client.
    static constexpr int ERR_AD_ADD_LEAVES_SUC = -23;
    static constexpr int ERR_AD_ADD_LEFE_SUC = -24;
    static constexpr int ERR_AD_NO_MORE_VIDEO = -25;
    static constexpr int ERR_AD_VIDEO_NOT_COMPLETED = -26;
    static constexpr int ERR_CHANGENAME_ILLEGAL = -27;
    static constexpr int ERR_GOOGLEPAY_FAILD = -28;
    static constexpr int ERR_GOOGLEPAY_NOTICE = -29;
    static constexpr int ERR_IOS_PAY_INCONSISTENT_DATA = -30;
    static constexpr int ERR_IS_SINGLE_MODE = -31;
    static constexpr int ERR_NOOPENENDLESS = -32;
    // Known to the error parser, raised by nothing in the game.
    static constexpr int ERR_BIND_SUCCEED = -33;
    static constexpr int ERR_BIND_FAILD = -34;
    static constexpr int ERR_Qv_AD_ERROR = -35;
    static constexpr int ERR_Qv_AD_ERROR_NETWORK = -36;
    static constexpr int ERR_Qv_AD_FINISH = -37;
    static constexpr int ERR_Qv_AD_ERROR_NO = -38;
    static constexpr int ERR_Qv_AD_KEY_BACK = -39;
    static constexpr int ERR_Qv_AD_GVIDEO_CANOTGETREWARD = -40;

    // Return codes of the login server and the game server.
    static constexpr int ERR_SDK_VERIFY_ERR = 10406;
    static constexpr int ERR_UNPACK = 10501;
    static constexpr int ERR_TIMEOUT = 10502;
    static constexpr int ERR_ALREADYLOGIN = 10503;
    static constexpr int ERR_GSNOTINIT = 10504;
    static constexpr int ERR_PLAYERNOTEXIST = 10505;
    static constexpr int ERR_PLAYERLOCK = 10506;
    static constexpr int ERR_SERVERDISCONN = 10507;
    static constexpr int ERR_PACK = 10508;
    static constexpr int ERR_NETSEND = 10509;
    static constexpr int ERR_PURCHASE_ITEM_NOT_EXIST = 10513;
    static constexpr int ERR_PURCHASE_MONEY_NOT_ENOUGH = 10514;
    static constexpr int ERR_CHAPTER_NOT_EXIST = 10517;
    static constexpr int ERR_CHAPTER_LACK_MONEY = 10518;
    static constexpr int ERR_TASKUNINITIALIZED = 10534;
    static constexpr int ERR_NOTASK = 10535;
    static constexpr int ERR_TASKAWARDALREADY = 10536;
    static constexpr int ERR_ENSURE_INVITER_ALREADY = 10539;
    static constexpr int ERR_ENSURE_INVITER_IS_SELF = 10540;
    static constexpr int ERR_GET_INVITE_AWARD_ALREADY = 10541;
    static constexpr int ERR_GET_INVITE_AWARD_NOT_FINISH = 10542;
    static constexpr int ERR_CDKEY_HAD_USED = 10544;
    static constexpr int ERR_CDKEY_HAD_OVER = 10545;
    static constexpr int ERR_CDKEY_NOT_EXIST = 10546;
    static constexpr int ERR_GETCDKEY_LIMITED = 10547;
    static constexpr int ERR_DAILYAWARDS_CANTNOT_GET = 10552;
    static constexpr int ERR_MAIL_INVALID_SUBJECT = 10919;
    static constexpr int ERR_ADD_FRIEND_SELF_COUNT_LIMIT = 10920;
    static constexpr int ERR_ADD_FRIEND_PEER_COUNT_LIMIT = 10921;
    static constexpr int ERR_ADD_FRIEND_FAILED = 10922;
    static constexpr int ERR_ADD_FRIEND_ALREADY_IS = 10923;
    static constexpr int ERR_CHECK_MAIL_NOT_FIND_MAIL = 10924;
    static constexpr int ERR_CHECK_MAIL_BUT_LOCK_STAT = 10925;
    static constexpr int ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL = 10938;
    static constexpr int ERR_ENDLESS_WEEK_NO_AWARDLEVEL = 10939;
    static constexpr int ERR_ENDLESS_WEEK_AWARD_ALREADY = 10940;
    // Return codes without a fixed server number: this build's numbers, clear of every number above.
    static constexpr int ERR_PLAYERNOTEXIST_SER = 10701;
    static constexpr int ERR_NET_TOKEN = 10702;
    static constexpr int ERR_NET_PLAYERNULL = 10703;
    static constexpr int ERR_LOGIN_Qv = 10704;
    static constexpr int ERR_LOGINTIMEOUT = 10705;
    static constexpr int ERR_HAD_KICKOUT = 10706;
    static constexpr int ERR_SERVERDATA = 10707;
    static constexpr int ERR_TASK_NULL = 10708;
    static constexpr int ERR_GET_ACHIEVEMENT_FULL = 10709;

    // Every name with its number, in table order.
    static const std::array<NamedErrorCode, 85>& entries();
    // The results the reply filter hands to a reply's listeners like a success.
    static const std::array<NamedErrorCode, 15>& tolerated();

    static std::optional<int> byName(std::string_view name);
    // The first name whose number equals `code`; none for 0 and unknown numbers.
    static std::optional<std::string_view> nameOf(int code);
    static bool isTolerated(int code);
};

inline constexpr ErrorServerCodeTable ERROE_SERVER_CODE{};

// Result codes of the Dorvik channel-aggregation SDK; callers test only against the success code.
struct ErrorDorvikSdkCodeTable {
    static constexpr int DorvikSDK_ERRORCOD_SUCCESS = 200;
    static constexpr int DorvikSDK_ERRORCOD_INIT_FAILD = 1000;
    static constexpr int DorvikSDK_ERRORCOD_LOGIN_FAILD = 1100;
    static constexpr int DorvikSDK_ERRORCOD_CHANGEACCOUNT_FAILD = 1200;
    static constexpr int DorvikSDK_ERRORCOD_LOGOU_FAILD = 1300;
    static constexpr int DorvikSDK_ERRORCOD_EXIT_FAILD = 1400;
    static constexpr int DorvikSDK_ERRORCOD_PAY_FAILD = 2000;
    static constexpr int DorvikSDK_ERRORCOD_CREATORDERFROM_FAILD = 2010;
    static constexpr int DorvikSDK_ERRORCOD_ORDERFROMNUM_ERROR = 2020;
    static constexpr int DorvikSDK_ERRORCOD_UID_ERROR = 2030;
    static constexpr int DorvikSDK_ERRORCOD_NUM_ERROR = 2040;
    static constexpr int DorvikSDK_ERRORCOD_EXPANDINFO_ERROR = 2050;
    static constexpr int DorvikSDK_ERRORCOD_CHANNEL_PAY_FAILD = 2060;
};

inline constexpr ErrorDorvikSdkCodeTable ERROE_DorvikSDK_CODE{};

// A descriptor for a data-driven error display; kept with its one entry though nothing shows errors this way.
struct ErrorDescriptor {
    int errorCode;
    std::string_view displayMethod;
    int displayContent;
    std::string_view displayContentType;
};

// The descriptors by key, each also reachable by its error code.
struct ErrorDescriptorTable {
    ErrorDescriptor errorTest{5, "popup", 100, "language"};

    const ErrorDescriptor* byKey(std::string_view key) const;
    const ErrorDescriptor* byCode(int code) const;
};

inline const ErrorDescriptorTable g_enumError{};
