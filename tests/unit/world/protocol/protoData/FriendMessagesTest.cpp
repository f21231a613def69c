/*
 * Checks the friend messages in both directions. Requests are built for player 42 and compared
 * with an expected message name and field record through expectBuilt, while replies are filled as
 * protobuf messages and read back into FriendInfo values. Small helpers fill the protobuf lists
 * and reduce the read friends to their role ids, so one comparison covers content, order and
 * count. The paging tests feed one FriendListPages object whose state carries over between calls,
 * so the order of their statements matters.
 */
#include "world/protocol/protoData/FriendMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

// Name and account are derived from the role id text ("7" gives "p7" and "a7"), so entries stay
// distinguishable; level and score are the same for each entry. Pass iconid 0 to exercise the icon
// rule.
void addFriend(google::protobuf::RepeatedPtrField<PbCommon::FriendCliInfo>& list, const std::string& roleid,
               std::uint32_t iconid = 2) {
    PbCommon::FriendCliInfo& info = *list.Add();
    info.set_roleid(roleid);
    info.set_name("p" + roleid);
    info.set_level(10);
    info.set_score(20);
    info.set_account("a" + roleid);
    info.set_iconid(iconid);
}

// With nullopt the finish field stays unset, which is a different input from an explicit 0; the
// paging test uses both.
gserrproto::FriendList page(std::vector<std::string> ids, std::optional<std::uint32_t> finish) {
    gserrproto::FriendList p;
    for (const std::string& id : ids) {
        addFriend(*p.mutable_friendlist(), id);
    }
    if (finish) {
        p.set_finish(*finish);
    }
    return p;
}

std::vector<std::uint64_t> idsOf(const std::vector<FriendInfo>& friends) {
    std::vector<std::uint64_t> ids;
    for (const FriendInfo& f : friends) {
        ids.push_back(f.roleid);
    }
    return ids;
}

}  // namespace

TEST(FriendMessagesTest, RequestsCarryEveryField) {
    const std::vector<std::uint64_t> three = {7, 8, 9};
    // Role ids are expected as decimal text, coordinates as numbers. getUserInfo and
    // updateGeoPosition may yield nothing, so they are dereferenced here only with inputs for
    // which a message must exist.
    protoDataTest::expectBuilt({
        {"id search sends the typed text as typed", *getUserInfo(42, "0077"), "gsGetUserInfo",
         Value::record({{"req_role", "42"}, {"user_role", "0077"}})},
        {"three friends deleted in one message", deleteFriendReq(42, three), "gsDeleteFriend",
         Value::record({{"roleid", Value::list({"7", "8", "9"})}, {"self", "42"}})},
        {"no friend chosen: an empty list", deleteFriendReq(42, {}), "gsDeleteFriend",
         Value::record({{"roleid", Value::list()}, {"self", "42"}})},
        {"recommended players", rfriendReq(42), "gsRfriend", Value::record({{"roleid", "42"}})},
        {"nearby players", lbsNeighborsReq(42), "gsLBSNeighborsReq", Value::record({{"roleid", "42"}})},
        {"position from latitude:longitude", *updateGeoPosition(42, "39.9042:116.4074"),
         "gsUpdateGeoPosition",
         Value::record({{"latitude", 39.9042}, {"longitude", 116.4074}, {"roleid", "42"}})},
        {"a negative whole position", *updateGeoPosition(42, "-33:151"), "gsUpdateGeoPosition",
         Value::record({{"latitude", -33.0}, {"longitude", 151.0}, {"roleid", "42"}})},
    });
}

TEST(FriendMessagesTest, TheIdSearchSkipsThePlayersOwnId) {
    // The typed text is compared with the own id by its numeric value, so leading zeros do not
    // turn "042" into somebody else.
    for (const char* own : {"42", "042", "00042"}) {
        EXPECT_FALSE(getUserInfo(42, own)) << own;
    }
    EXPECT_TRUE(getUserInfo(42, "43"));
    EXPECT_TRUE(getUserInfo(42, "4 2")) << "a text that is no number is searched as typed";
}

TEST(FriendMessagesTest, NoPositionIsReportedWithoutALocation) {
    // These cover a missing colon, an empty side, sides that are not numbers and a third part.
    // Each must give no message at all, not a position of 0.
    for (const char* text : {"", ":", "39.9", "39.9:", ":116.4", "north:east", "39.9:116.4:1"}) {
        EXPECT_FALSE(updateGeoPosition(42, text)) << "'" << text << "'";
    }
}

TEST(FriendMessagesTest, PlayerListsApplyTheirLimitsAndTheIconRule) {
    gsproto::RfriendRsp recommended;
    // Five entries are one more than the reply's limit of four, and icon 0 is there to trigger the
    // icon rule.
    for (const char* id : {"1", "2", "3", "4", "5"}) {
        addFriend(*recommended.mutable_rfriends(), id, 0);
    }
    // The same message goes through both readers: the reply keeps the first four in order, the
    // push keeps all five.
    EXPECT_EQ(idsOf(readRfriendReply(recommended)), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(idsOf(readStrangerPush(recommended)), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}))
        << "pushed strangers are all taken";
    EXPECT_EQ(readStrangerPush(recommended).front().iconid, 1u);

    gsproto::LBSNeighborsRsp nearby;
    // Ten neighbours against a limit of eight: ids 1 to 8 stay and 9 and 10 are cut, so the last
    // one read is 8.
    for (int id = 1; id <= 10; ++id) {
        addFriend(*nearby.mutable_rfriends(), std::to_string(id));
    }
    EXPECT_EQ(readLBSNeighborsRsp(nearby).size(), 8u);
    EXPECT_EQ(readLBSNeighborsRsp(nearby).back().roleid, 8u);
}

TEST(FriendMessagesTest, SearchAndModifyRepliesReadTheirFriend) {
    // The outer role id 42 differs from the nested user's 77, which proves that the result comes
    // from the nested record. Score, account and icon are left unset and read as 0, an empty text
    // and 1.
    gsproto::UserInfoRsp found;
    found.set_roleid("42");
    found.mutable_user()->set_roleid("77");
    found.mutable_user()->set_name("Bo");
    found.mutable_user()->set_level(9);
    EXPECT_EQ(readUserInfoRsp(found), (FriendInfo{77, "Bo", 9, 0, "", 1}));

    gsproto::NotifyFriendModify removed;
    removed.mutable_info()->set_roleid("77");
    removed.set_flag(false);
    EXPECT_FALSE(readNotifyFriendModify(removed).added);
    EXPECT_EQ(readNotifyFriendModify(removed).info.roleid, 77u);
    // Only the flag changes on the reused message, so the different result can come from nothing
    // else.
    removed.set_flag(true);
    EXPECT_TRUE(readNotifyFriendModify(removed).added);
}

TEST(FriendMessagesTest, FriendListPagesCollectUntilTheLastPage) {
    FriendListPages pages;
    // add returns true only for the page that ends the list, so a caller can act on its return
    // value without asking complete().
    EXPECT_FALSE(pages.add(page({"1", "2"}, 0)));
    EXPECT_FALSE(pages.add(page({"3"}, std::nullopt))) << "a page without finish is not the last";
    EXPECT_FALSE(pages.complete());
    EXPECT_TRUE(pages.add(page({"4"}, 1)));
    EXPECT_TRUE(pages.complete());
    EXPECT_EQ(pages.pages(), 3u);
    EXPECT_EQ(idsOf(pages.friends()), (std::vector<std::uint64_t>{1, 2, 3, 4}));

    // The finished list of four is dropped by this call, not by the last page itself, so friends()
    // stays readable until the next series begins.
    EXPECT_FALSE(pages.add(page({"9"}, 0))) << "a page after the last starts a new series";
    EXPECT_EQ(idsOf(pages.friends()), (std::vector<std::uint64_t>{9}));
    EXPECT_EQ(pages.pages(), 1u);
}

TEST(FriendMessagesTest, AFriendListCanBeOnePageOrRestarted) {
    FriendListPages pages;
    EXPECT_TRUE(pages.add(page({"5"}, 1))) << "an early finish ends the list at once";
    EXPECT_EQ(idsOf(pages.friends()), (std::vector<std::uint64_t>{5}));

    // This series is left unfinished on purpose. Without the reset, the next page would join it
    // and the list would be 1, 2, 3.
    pages.add(page({"1", "2"}, 0));
    pages.reset();
    EXPECT_TRUE(pages.add(page({"3"}, 1)));
    EXPECT_EQ(idsOf(pages.friends()), (std::vector<std::uint64_t>{3})) << "pages before a reset are lost";

    // The series holding friend 3 has ended, so this page starts a new one and finishes it at
    // once, leaving no friends.
    EXPECT_TRUE(pages.add(page({}, 1))) << "an empty last page";
    EXPECT_TRUE(pages.friends().empty());
}
