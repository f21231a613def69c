/*
 * Checks the tables that map error names to numbers against values written out here by hand, so a
 * changed number, a dropped name or a clash fails a test. The expected tables come first, and the
 * tests then read the lookups, the full entry list and the tolerated subset against them. The
 * reply filter of SocketTCP is held to the same numbers, because it keeps its own table of names
 * and codes. The last two tests cover a separate table of SDK result numbers and the display
 * descriptors of g_enumError.
 */
#include "world/utils/ERROE_SERVER_CODE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framwork/net/SocketTCP.h"

namespace {

// The fixed numbers as the servers and the client's conditions define them, written out independently.
const NamedErrorCode fixedCodes[] = {
    {"ERR_NOT_NET", -1},
    {"ERR_SEACHIDEORRO", -2},
    {"ERR_SPRITEFULL", -3},
    {"ERR_HELPFRIENDUNLUCKFULL", -4},
    {"ERR_CHECKEDSPRITEFULL", -5},
    {"ERR_BINDACCOUNTNUMBER", -6},
    {"ERR_MODE_CLOSE", -7},
    {"ERR_SHARE_INIT_FAILED", -8},
    {"ERR_SHARE_NO_APPLICATION", -9},
    {"ERR_SHARE_LOW_VERSION", -10},
    {"ERR_SHARE_FILE_NOT_FOUND", -11},
    {"ERR_NOT_BUY", -12},
    {"ERR_ENSURE_INVITER", -13},
    {"ERR_GET_INVITE_AWARD", -14},
    {"ERR_NERCONEROOR", -15},
    {"ERR_INVITE_NO_APPLICATION", -16},
    {"ERR_INVITE_FILE_NOT_FOUND", -17},
    {"ERR_ISLOGIN_Qv", -18},
    {"ERR_LOGIN_PROMPT", -19},
    {"ERR_SENDSPRITEFULL", -20},
    {"ERR_ADDSPRIRTFULL", -21},
    {"ERR_NULL_ADDSPRIRTFULL", -22},
    {"ERR_SDK_VERIFY_ERR", 10406},
    {"ERR_UNPACK", 10501},
    {"ERR_TIMEOUT", 10502},
    {"ERR_ALREADYLOGIN", 10503},
    {"ERR_GSNOTINIT", 10504},
    {"ERR_PLAYERNOTEXIST", 10505},
    {"ERR_PLAYERLOCK", 10506},
    {"ERR_SERVERDISCONN", 10507},
    {"ERR_PACK", 10508},
    {"ERR_NETSEND", 10509},
    {"ERR_PURCHASE_ITEM_NOT_EXIST", 10513},
    {"ERR_PURCHASE_MONEY_NOT_ENOUGH", 10514},
    {"ERR_CHAPTER_NOT_EXIST", 10517},
    {"ERR_CHAPTER_LACK_MONEY", 10518},
    {"ERR_TASKUNINITIALIZED", 10534},
    {"ERR_NOTASK", 10535},
    {"ERR_TASKAWARDALREADY", 10536},
    {"ERR_ENSURE_INVITER_ALREADY", 10539},
    {"ERR_ENSURE_INVITER_IS_SELF", 10540},
    {"ERR_GET_INVITE_AWARD_ALREADY", 10541},
    {"ERR_GET_INVITE_AWARD_NOT_FINISH", 10542},
    {"ERR_CDKEY_HAD_USED", 10544},
    {"ERR_CDKEY_HAD_OVER", 10545},
    {"ERR_CDKEY_NOT_EXIST", 10546},
    {"ERR_GETCDKEY_LIMITED", 10547},
    {"ERR_DAILYAWARDS_CANTNOT_GET", 10552},
    {"ERR_MAIL_INVALID_SUBJECT", 10919},
    {"ERR_ADD_FRIEND_SELF_COUNT_LIMIT", 10920},
    {"ERR_ADD_FRIEND_PEER_COUNT_LIMIT", 10921},
    {"ERR_ADD_FRIEND_FAILED", 10922},
    {"ERR_ADD_FRIEND_ALREADY_IS", 10923},
    {"ERR_CHECK_MAIL_NOT_FIND_MAIL", 10924},
    {"ERR_CHECK_MAIL_BUT_LOCK_STAT", 10925},
    {"ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL", 10938},
    {"ERR_ENDLESS_WEEK_NO_AWARDLEVEL", 10939},
    {"ERR_ENDLESS_WEEK_AWARD_ALREADY", 10940},
    {"ERR_PLAYERNOTEXIST_SER", 10701},
    {"ERR_NET_TOKEN", 10702},
    {"ERR_NET_PLAYERNULL", 10703},
    {"ERR_LOGIN_Qv", 10704},
    {"ERR_LOGINTIMEOUT", 10705},
};

// Names raised by the client itself or by nothing: their numbers must never collide with a server's.
const std::string_view clientOnlyNames[] = {
    "ERR_AD_ADD_LEAVES_SUC",  "ERR_AD_ADD_LEFE_SUC",
    "ERR_AD_NO_MORE_VIDEO",   "ERR_AD_VIDEO_NOT_COMPLETED",
    "ERR_CHANGENAME_ILLEGAL", "ERR_GOOGLEPAY_FAILD",
    "ERR_GOOGLEPAY_NOTICE",   "ERR_IOS_PAY_INCONSISTENT_DATA",
    "ERR_IS_SINGLE_MODE",     "ERR_NOOPENENDLESS",
    "ERR_BIND_SUCCEED",       "ERR_BIND_FAILD",
    "ERR_Qv_AD_ERROR",        "ERR_Qv_AD_ERROR_NETWORK",
    "ERR_Qv_AD_FINISH",       "ERR_Qv_AD_ERROR_NO",
    "ERR_Qv_AD_KEY_BACK",     "ERR_Qv_AD_GVIDEO_CANOTGETREWARD",
};

// These names must exist and have a positive number, but which number is left open. Being absent
// from toleratedNames, they must also report as not tolerated.
const std::string_view unnumberedReturnCodes[] = {"ERR_HAD_KICKOUT", "ERR_SERVERDATA", "ERR_TASK_NULL",
                                                  "ERR_GET_ACHIEVEMENT_FULL"};

// Both the tolerated list and the isTolerated answer for each entry are compared with this set, so
// tolerating another code means adding its name here too.
const std::set<std::string_view> toleratedNames = {
    "ERR_PLAYERNOTEXIST_SER",
    "ERR_PLAYERNOTEXIST",
    "ERR_MAIL_INVALID_SUBJECT",
    "ERR_ADD_FRIEND_SELF_COUNT_LIMIT",
    "ERR_ADD_FRIEND_PEER_COUNT_LIMIT",
    "ERR_ADD_FRIEND_FAILED",
    "ERR_ADD_FRIEND_ALREADY_IS",
    "ERR_CHECK_MAIL_NOT_FIND_MAIL",
    "ERR_CHECK_MAIL_BUT_LOCK_STAT",
    "ERR_NET_TOKEN",
    "ERR_NOTASK",
    "ERR_TASKAWARDALREADY",
    "ERR_NET_PLAYERNULL",
    "ERR_LOGIN_Qv",
    "ERR_LOGINTIMEOUT",
};

// Goes from name to number and back, for example ERR_TIMEOUT to 10502 and 10502 to ERR_TIMEOUT.
// The way back also fails if two names share a number, since nameOf can give only one of them.
TEST(ERROE_SERVER_CODE, FixedNumbersLookUpBothWays) {
    for (const NamedErrorCode& expected : fixedCodes) {
        SCOPED_TRACE(std::string(expected.name));
        EXPECT_EQ(ERROE_SERVER_CODE.byName(expected.name), expected.code);
        EXPECT_EQ(ERROE_SERVER_CODE.nameOf(expected.code), expected.name);
    }
    // The named members are read directly here, because the loop above only goes through the
    // lookups.
    EXPECT_EQ(ERROE_SERVER_CODE.ERR_NOT_NET, -1);
    EXPECT_EQ(ERROE_SERVER_CODE.ERR_TIMEOUT, 10502);
}

TEST(ERROE_SERVER_CODE, EveryNameHasADistinctNonZeroNumber) {
    std::set<int> numbers;
    std::set<std::string_view> names;
    for (const NamedErrorCode& entry : ERROE_SERVER_CODE.entries()) {
        // Zero has to stay free: nameOf(0) is expected to find nothing.
        EXPECT_NE(entry.code, 0) << entry.name;
        // insert reports false in second when the value was already there, so the message names
        // the later of two clashing entries.
        EXPECT_TRUE(numbers.insert(entry.code).second) << entry.name << " repeats " << entry.code;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    for (std::string_view name : clientOnlyNames) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    for (std::string_view name : unnumberedReturnCodes) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
}

// A negative sign alone does not keep these names apart from the fixed codes, which themselves use
// -1 to -22. The distinctness test above rules out an overlap; this one adds the sign and that
// none is tolerated.
TEST(ERROE_SERVER_CODE, ClientNamesStayNegativeAndClearOfServerCodes) {
    for (std::string_view name : clientOnlyNames) {
        SCOPED_TRACE(std::string(name));
        std::optional<int> code = ERROE_SERVER_CODE.byName(name);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(code.has_value());
        EXPECT_LT(*code, 0);
        EXPECT_FALSE(ERROE_SERVER_CODE.isTolerated(*code));
    }
    for (std::string_view name : unnumberedReturnCodes) {
        std::optional<int> code = ERROE_SERVER_CODE.byName(name);
        ASSERT_TRUE(code.has_value()) << name;
        EXPECT_GT(*code, 0) << name;
    }
}

TEST(ERROE_SERVER_CODE, UnknownNamesAndNumbersFindNothing) {
    EXPECT_EQ(ERROE_SERVER_CODE.byName("ERR_NOT_A_CODE"), std::nullopt);
    EXPECT_EQ(ERROE_SERVER_CODE.byName(""), std::nullopt);
    EXPECT_EQ(ERROE_SERVER_CODE.nameOf(0), std::nullopt);
    // 10510 lies in the gap between ERR_NETSEND at 10509 and ERR_PURCHASE_ITEM_NOT_EXIST at 10513,
    // so giving that number to a new code makes this line fail.
    EXPECT_EQ(ERROE_SERVER_CODE.nameOf(10510), std::nullopt);
    EXPECT_FALSE(ERROE_SERVER_CODE.isTolerated(0));
}

TEST(ERROE_SERVER_CODE, ToleratedSetIsExactlyTheFifteenResults) {
    std::set<std::string_view> listed;
    for (const NamedErrorCode& entry : ERROE_SERVER_CODE.tolerated()) {
        listed.insert(entry.name);
        EXPECT_EQ(ERROE_SERVER_CODE.byName(entry.name), entry.code) << entry.name;
    }
    // Set equality catches a missing name as well as an extra one.
    EXPECT_EQ(listed, toleratedNames);
    // Runs over all entries, not just the tolerated ones, so isTolerated must also answer false
    // for every other code.
    for (const NamedErrorCode& entry : ERROE_SERVER_CODE.entries()) {
        EXPECT_EQ(ERROE_SERVER_CODE.isTolerated(entry.code), toleratedNames.contains(entry.name))
            << entry.name;
    }
}

TEST(ERROE_SERVER_CODE, ReplyFilterTableAgrees) {
    // The check runs one way: each code the filter passes must be tolerated with the same number,
    // but a tolerated code may be absent from the filter.
    for (const SocketTCP::NamedCode& pass : SocketTCP::passRetcodes) {
        EXPECT_EQ(ERROE_SERVER_CODE.byName(pass.name), pass.code) << pass.name;
        EXPECT_TRUE(ERROE_SERVER_CODE.isTolerated(pass.code)) << pass.name;
    }
}

TEST(ERROE_DorvikSDK_CODE, SuccessAndFailureNumbers) {
    EXPECT_EQ(ERROE_DorvikSDK_CODE.DorvikSDK_ERRORCOD_SUCCESS, 200);
    EXPECT_EQ(ERROE_DorvikSDK_CODE.DorvikSDK_ERRORCOD_INIT_FAILD, 1000);
    EXPECT_EQ(ERROE_DorvikSDK_CODE.DorvikSDK_ERRORCOD_CHANNEL_PAY_FAILD, 2060);
}

TEST(g_enumError, DescriptorReachedByKeyAndByCode) {
    const ErrorDescriptor* byKey = g_enumError.byKey("errorTest");
    ASSERT_NE(byKey, nullptr);
    // Compares addresses, so both lookups must lead to the same descriptor and not to two equal
    // ones.
    EXPECT_EQ(byKey, g_enumError.byCode(5));
    EXPECT_EQ(byKey->displayMethod, "popup");
    EXPECT_EQ(byKey->displayContent, 100);
    EXPECT_EQ(byKey->displayContentType, "language");
    // 100 is the descriptor's displayContent, not its code, so byCode must not match on it.
    EXPECT_EQ(g_enumError.byCode(100), nullptr);
    EXPECT_EQ(g_enumError.byKey("other"), nullptr);
}

}  // namespace
