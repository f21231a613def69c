// The channel-SDK analytics: record members by kind, serial numbers, the headers built once, the time
// text, batches of 50 through the bridge's post, and what happens to a batch the phone refuses.
#include "world/utils/DorvikSDKDataHelper.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/native/Phone.h"

namespace {

using nlohmann::json;

// Each test calls the helper and reads back the records it keeps as JSON text in msgContainer, or
// the posts the bridge accepted. Player data, phone and clock are all supplied here, so the values
// in a record can be foretold.
class DorvikSDKDataHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Platform flag and system name are globals shared with other tests, so they are kept here
        // and restored in TearDown.
        savedAndroid_ = PLATFORM_ANDROID;
        savedOs_ = OS_NAME;
        PLATFORM_ANDROID = true;
        OS_NAME = "android";
        // 14:03:21 local time while the Unix time ends in 005.
        clock_ = std::make_shared<platform::ManualWallClock>(1798610005, 29396);
        previousClock_ = platform::Clocks::setWall(clock_);
        data_.userNameInGame_t.value = {"acc-7", "Lin"};
        data_.roleid_t.value = 4242;
        data_.otherName_t.value = "Leafy";
        data_.curMaxStage_t.value = 17;
        data_.money_t.value = 350;
        data_.recode_LoginType_t.value = 1;
        // A phone without a device id that accepts every post.
        auto phone = std::make_unique<platform::RecordingPhone>(platform::PhoneOs::Android);
        phone->answer("nativeutils/HTTPUtil", "post", platform::PhoneAnswer::success(true));
        bridge_.load(std::move(phone));
        // Set once more after load() and before the helper is built, so every test starts on
        // Android whatever loading did to the flag.
        PLATFORM_ANDROID = true;
        helper_ = std::make_unique<DorvikSDKDataHelperModule>(data_, bridge_);
    }
    void TearDown() override {
        platform::Clocks::setWall(previousClock_);
        PLATFORM_ANDROID = savedAndroid_;
        OS_NAME = savedOs_;
    }

    json record(std::size_t index) const { return json::parse(helper_->msgContainer().at(index)); }
    // On an empty container the index wraps round to a huge number, and at() throws instead of
    // reading past the end.
    json last() const { return record(helper_->msgContainer().size() - 1); }

    // The helper reads this data and uses the bridge for as long as it lives. Members are
    // destroyed in reverse order, so helper_, declared after both, goes first.
    GameDataInfo data_;
    NativeBridge bridge_;
    std::unique_ptr<DorvikSDKDataHelperModule> helper_;
    std::shared_ptr<platform::ManualWallClock> clock_;
    std::shared_ptr<const platform::WallClock> previousClock_;
    bool savedAndroid_ = false;
    std::string savedOs_;
};

TEST_F(DorvikSDKDataHelperTest, EachKindCarriesItsTypeAndMembers) {
    using Build = std::function<void(DorvikSDKDataHelperModule&)>;
    // build makes one record through the helper, and members lists what that kind adds to the five
    // members common to all.
    struct Case {
        Build build;
        const char* msgType;
        std::vector<const char*> members;
    };
    // The stand-in phone has no device id, so the records that name it leave it out.
    const std::vector<const char*> logout = {"accountId", "accountName", "roleId",   "roleName",
                                             "roleType",  "roleLevel",   "timestamp"};
    // Extends the logout members, which the other role records from login onwards share, by those
    // of one kind.
    auto with = [&](std::vector<const char*> extra) {
        std::vector<const char*> all = logout;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const std::vector<Case> cases = {
        {[](auto& h) { h.deviceConnect(); }, "device.connect", {"device", "ad", "timestamp"}},
        {[](auto& h) { h.accountSignUp(); },
         "account.signup",
         {"device", "accountId", "accountName", "timestamp"}},
        {[](auto& h) { h.roleSignUp(); },
         "role.signup",
         {"accountId", "accountName", "roleId", "roleName", "roleType", "timestamp"}},
        {[](auto& h) { h.roleLogin(); }, "role.login", with({"device"})},
        {[](auto& h) { h.roleLogout(); }, "role.logout", logout},
        {[](auto& h) { h.roleRecharge(6, 60); }, "role.recharge",
         with({"rechargeChannel", "currency", "money", "gold", "bindingGold", "curGold", "curBindingGold",
               "totalGold", "totalBindingGold"})},
        {[](auto& h) { h.roleGainGold(5); }, "role.gainGold",
         with({"gainChannel", "gold", "bindingGold", "curGold", "curBindingGold", "totalGold",
               "totalBindingGold"})},
        {[](auto& h) { h.roleConsume(145, "hammer", 2, 30); }, "role.consume",
         with({"activity", "itemCatalog", "itemId", "itemName", "itemCount", "listPrice", "transPrice",
               "payGold", "payBindingGold", "curGold", "curBindingGold", "totalGold", "totalBindingGold"})},
        {[](auto& h) { h.accountLogin(); },
         "account.login",
         {"device", "accountId", "accountName", "roleId", "roleName", "eventId", "eventName"}},
    };
    for (const Case& c : cases) {
        c.build(*helper_);
        // The records pile up in one container over the whole loop, so the newest is the one just
        // built. The few kinds here stay far below a batch of 50, so nothing is posted away in
        // between.
        const json r = last();
        EXPECT_EQ(r["message"]["msgType"], c.msgType);
        std::vector<std::string> expected = {"appId", "message", "server", "clientIp", "network"};
        expected.insert(expected.end(), c.members.begin(), c.members.end());
        std::vector<std::string> actual;
        for (const auto& [member, value] : r.items()) {
            actual.push_back(member);
        }
        // nlohmann::json keeps an object's members ordered by name, so only the expected list has
        // to be sorted. The lists are compared for equality, so a surplus member fails as well as
        // a missing one.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected) << c.msgType;
    }
}

TEST_F(DorvikSDKDataHelperTest, ValuesComeFromThePlayerRecordsAtBuildTime) {
    helper_->roleConsume(145, "hammer", 2, 30);
    json r = last();
    EXPECT_EQ(r["accountId"], "acc-7");
    EXPECT_EQ(r["accountName"], "Lin");
    EXPECT_EQ(r["roleId"], 4242);
    EXPECT_EQ(r["roleName"], "Leafy");
    EXPECT_EQ(r["roleType"], "1");
    EXPECT_EQ(r["roleLevel"], 17);
    // The consumption of 30 is not taken off: curGold is the stored money at the time of the call,
    // so the caller decides whether the record shows the balance before or after.
    EXPECT_EQ(r["curGold"], 350);
    EXPECT_EQ(r["totalGold"], 350);
    EXPECT_EQ(r["payGold"], 30);
    EXPECT_EQ(r["curBindingGold"], 0);

    data_.money_t.value = 20;
    // Once a source is set, the role type comes from it and no longer from the stored login type
    // 1.
    helper_->setLoginTypeSource([] { return 4; });
    helper_->roleGainGold(5);
    r = last();
    // The 5 gained are not added either: the record shows the 20 just stored.
    EXPECT_EQ(r["curGold"], 20);
    EXPECT_EQ(r["roleType"], "4");
}

TEST_F(DorvikSDKDataHelperTest, SerialNumberCountsRecordsFromOne) {
    for (int i = 0; i < 10; ++i) {
        helper_->roleLogout();
    }
    // Both numbers run together and start at 1, so the record at index i carries i + 1.
    EXPECT_EQ(record(0)["message"]["msgSn"], 1);
    EXPECT_EQ(record(0)["message"]["msgSessionId"], 1);
    EXPECT_EQ(record(9)["message"]["msgSn"], 10);
    EXPECT_EQ(record(9)["message"]["msgSessionId"], 10);
    EXPECT_EQ(record(0)["message"]["msgVersion"], "1.0");
}

TEST_F(DorvikSDKDataHelperTest, HeadersAreBuiltOnceAndReused) {
    helper_->roleLogin();
    // Changed between the two records. The second must still say android, which shows that the
    // device header was kept from the first.
    OS_NAME = "changed";
    helper_->deviceConnect();
    EXPECT_EQ(record(0)["server"], record(1)["server"]);
    EXPECT_EQ(record(0)["device"], record(1)["device"]);
    EXPECT_EQ(record(1)["device"]["os"], "android");
    EXPECT_EQ(record(0)["server"]["game"], "Orvantis");
    EXPECT_EQ(record(0)["server"]["secKey"], "");
}

TEST_F(DorvikSDKDataHelperTest, TimeTextEndsWithSecondsPointAndUnixRemainder) {
    // 1798610005 + 29396 lies 50601 s into its day, and 14 * 3600 + 3 * 60 + 21 = 50601 gives the
    // local time 14:03:21.
    const platform::WallTime t = clock_->now();
    const std::string text = helper_->getTimeStamp();
    // The part after the point is the Unix time modulo 1000 and is not padded: 1798610005 gives 5,
    // not 005.
    EXPECT_EQ(text, fmt::format("{:04}-{:02}-{:02} 14:03:21.5", t.year, t.month, t.day));
    clock_->set(1000 * 1798610 + 999);
    EXPECT_TRUE(helper_->getTimeStamp().ends_with(".999"));
}

TEST_F(DorvikSDKDataHelperTest, FiftiethRecordPostsOneBatchOldestFirst) {
    for (int i = 0; i < 49; ++i) {
        helper_->roleLogout();
    }
    EXPECT_TRUE(bridge_.http.posts().empty());
    // The fiftieth record triggers the post from within the call that adds it, with no flush
    // needed.
    helper_->roleLogout();
    ASSERT_EQ(bridge_.http.posts().size(), 1u);
    const auto& post = bridge_.http.posts().front();
    EXPECT_EQ(post.url, DorvikSDKDataHelperModule::endpoint());
    EXPECT_TRUE(post.url.ends_with("/bisdk/batchpush"));
    const json body = json::parse(post.body);
    EXPECT_EQ(body["datasource"], "client");
    ASSERT_EQ(body["content"].size(), 50u);
    // Each element of content is a record's JSON text and not a nested object, so it has to be
    // parsed a second time.
    ASSERT_TRUE(body["content"][0].is_string());
    EXPECT_EQ(json::parse(body["content"][0].get<std::string>())["message"]["msgSn"], 1);
    EXPECT_EQ(json::parse(body["content"][49].get<std::string>())["message"]["msgSn"], 50);
    EXPECT_TRUE(helper_->msgContainer().empty());

    // The buffer was emptied by the post, so this record starts a new batch and waits in it.
    helper_->roleLogout();
    EXPECT_EQ(bridge_.http.posts().size(), 1u);
}

TEST_F(DorvikSDKDataHelperTest, RefusedBatchIsKeptAndSentWithTheNext) {
    // The bridge's post is refused from here on. posts() lists accepted posts only, so it stays
    // empty.
    bridge_.http.setAccepting(false);
    for (int i = 0; i < 50; ++i) {
        helper_->roleLogout();
    }
    EXPECT_TRUE(bridge_.http.posts().empty());
    EXPECT_EQ(helper_->msgContainer().size(), 50u);

    bridge_.http.setAccepting(true);
    // The 50 kept records are already at the batch size, so a single new one triggers the next
    // attempt and goes out with them as the fifty-first.
    helper_->roleLogout();
    ASSERT_EQ(bridge_.http.posts().size(), 1u);
    EXPECT_EQ(json::parse(bridge_.http.posts().front().body)["content"].size(), 51u);
}

TEST_F(DorvikSDKDataHelperTest, RefusedRecordsAreBounded) {
    bridge_.http.setAccepting(false);
    // Twenty records more than the buffer holds are added while every post is refused.
    for (std::size_t i = 0; i < DorvikSDKDataHelperModule::kMaxBuffered + 20; ++i) {
        helper_->roleLogout();
    }
    EXPECT_EQ(helper_->msgContainer().size(), DorvikSDKDataHelperModule::kMaxBuffered);
    // The oldest are dropped first: numbers 1 to 20 are gone and the front is 21. Serial numbers
    // are not handed out again, so the loss shows as a hole in the numbering.
    EXPECT_EQ(record(0)["message"]["msgSn"], 21);
}

TEST_F(DorvikSDKDataHelperTest, FlushOfAnEmptyBufferPostsNothing) {
    helper_->flush();
    EXPECT_TRUE(bridge_.http.posts().empty());
    helper_->roleLogout();
    // An explicit flush does not wait for a full batch and posts a single record.
    helper_->flush();
    EXPECT_EQ(bridge_.http.posts().size(), 1u);
}

TEST_F(DorvikSDKDataHelperTest, OffAndroidTheDeviceTextsAreAbsentAndNothingIsPosted) {
    PLATFORM_ANDROID = false;
    OS_NAME = "unknown";
    // A second helper is built after the flags have changed, because helper_ was made while the
    // platform was still Android.
    DorvikSDKDataHelperModule helper(data_, bridge_);
    helper.roleLogin();
    const json r = json::parse(helper.msgContainer().front());
    for (const char* member : {"appId", "clientIp", "network"}) {
        EXPECT_FALSE(r.contains(member)) << member;
    }
    EXPECT_FALSE(r["device"].contains("osVersion"));
    EXPECT_FALSE(r["device"].contains("deviceId"));
    EXPECT_EQ(r["device"]["os"], "unknown");
    helper.flush();
    EXPECT_TRUE(bridge_.http.posts().empty());
    // Off Android a flush empties the buffer although nothing was posted, unlike a batch refused
    // on Android, which is kept for the next attempt.
    EXPECT_TRUE(helper.msgContainer().empty());
}

}  // namespace
