// The desktop phone's post and device texts: kept on Android, nothing elsewhere, and a bounded queue.
#include <gtest/gtest.h>

#include <string>

#include "world/native/native.h"

namespace {

// PLATFORM_ANDROID is a global switch that these tests flip, so its value is saved and restored
// around each one.
class nativeHttpTest : public ::testing::Test {
  protected:
    void SetUp() override { savedAndroid_ = PLATFORM_ANDROID; }
    void TearDown() override { PLATFORM_ANDROID = savedAndroid_; }

    NativeBridge bridge_;
    bool savedAndroid_ = false;
};

TEST_F(nativeHttpTest, AndroidKeepsAcceptedPostsOldestFirstWithinTheBound) {
    PLATFORM_ANDROID = true;
    // Three posts more than the queue holds push out the three oldest, bodies "0", "1" and "2".
    // The front is then "3", although every post was accepted with true.
    for (std::size_t i = 0; i < NativeBridge::Http::kMaxKept + 3; ++i) {
        EXPECT_EQ(bridge_.http.post("u", std::to_string(i)), true);
    }
    bridge_.http.setAccepting(false);
    EXPECT_EQ(bridge_.http.post("u", "refused"), false);
    // takePosts hands over the kept posts and leaves the queue empty.
    const auto posts = bridge_.http.takePosts();
    ASSERT_EQ(posts.size(), NativeBridge::Http::kMaxKept);
    EXPECT_EQ(posts.front().body, "3");
    EXPECT_TRUE(bridge_.http.posts().empty());
}

TEST_F(nativeHttpTest, OtherPlatformsPostNothingAndGiveNoDeviceTexts) {
    PLATFORM_ANDROID = false;
    // Absent is not the same as false: false means Android refused the post, absent means the
    // platform has no such post at all.
    EXPECT_EQ(bridge_.http.post("u", "b"), std::nullopt);
    EXPECT_TRUE(bridge_.http.posts().empty());
    EXPECT_EQ(bridge_.personalData.getOSVersion(), std::nullopt);
    EXPECT_EQ(bridge_.personalData.getDorvikSDKAppId(), std::nullopt);
}

TEST_F(nativeHttpTest, AndroidDeviceTextsAreThisMachinesOrEmpty) {
    PLATFORM_ANDROID = true;
    EXPECT_FALSE(bridge_.personalData.getOSVersion().value_or("").empty());
    EXPECT_FALSE(bridge_.personalData.getMemTotal().value_or("").empty());
    EXPECT_EQ(bridge_.personalData.getDeviceIp(), "");
}

}  // namespace
