// The friend screens on a real window over a stage map: the ask-friends windows for chapter help and for
// a ticket (a helper left out, the request's kind and chapter), and a friend list of 120 rows scrolled to
// its end. Each keeps its screenshot and shows its panel over the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/ui/ListView.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "tests/window/WindowShots.h"
#include "world/system/friend/FriendUI.h"
#include "world/system/friend/ShopFriendListUI.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::Color4B;
using platform::render::Image;

// Puts a real window around the screen services fixture and keeps the fields of each batch mail
// request, so a case can check both what is drawn and what is asked of the server.
class WindowFriendsTest : public ScreenServicesFixture {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        ScreenServicesFixture::SetUp();
        // Set before the window is opened, so that a failure to open it still leads TearDown into
        // the base clean-up. After a skip it stays false and the base is left alone.
        setUp_ = true;
        director().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"friends window test", {1080, 1920}, {540, 960}, true, false, false}));
        map_ = addStageMap();
        g_gi->requestSink = [this](std::string_view key, const platform::Value& fields) {
            // Other requests pass by unrecorded, so the size of batches counts batch mails only.
            if (key == "gsBatMailSend") {
                batches.push_back(fields);
            }
        };
        g_connetNetStatus = true;
        serverTimeCount = 500000;
        GameDataInfo& d = GAME_DATA_INFO;
        d.roleid_t.value = 77;
        d.friendList_t.value.clear();
        // The player's own row, id 77, stands in the friend list as well. The ask windows must not
        // offer it, while the full list of the last case counts it.
        FriendEntry self;
        self.roleid = 77;
        d.friendList_t.value.push_back(self);
        const char* names[] = {"Ann", "Bo", "Cid", "Dee", "Eve"};
        for (int i = 0; i < 5; ++i) {
            FriendEntry f;
            // The ids run from 100 to 104 and the stage levels from 30 down to 26, so Bo is 101
            // and Dee is 103, the two helpers named in the first case.
            f.roleid = 100 + i;
            f.name = names[i];
            f.stageLevel = 30 - i;
            f.iconid = 1 + i;
            d.friendList_t.value.push_back(f);
        }
        frames(1);
    }
    void TearDown() override {
        window_.close();
        g_connetNetStatus = false;
        if (setUp_) {
            ScreenServicesFixture::TearDown();
        }
    }

    // Lets the window land and keeps the picture; true when `panel` is drawn over the map's corner colour.
    bool shoot(uiBase* screen, const char* panel, const std::string& shot) {
        seconds(1.2);
        const std::string path = shotPath(shot);
        EXPECT_TRUE(window_.saveScreenshot(path));
        // Reads the saved file back, so the check covers the picture that is kept. A file that
        // cannot be loaded gives false.
        std::optional<Image> image = platform::render::loadImage(path);
        if (!image) {
            return false;
        }
        const platform::Node* node = screen->seekWidgetByName(panel);
        const platform::Size size = node->getContentSize();
        const platform::Vec2 at =
            director().sceneToFrame(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        // Compares the pixel at the panel's centre with the one at (2, 2), near the picture's
        // corner. The panel must therefore leave that corner uncovered and differ in colour from
        // what is there.
        return image->at(static_cast<int>(at.x), static_cast<int>(at.y)) != image->at(2, 2);
    }
    // Returns the first ask window directly under the map, or null. The pointer is borrowed and
    // ends with the window.
    ShopFriendListUI* askWindow() const {
        for (const auto& child : map_->getChildren()) {
            if (auto* window = dynamic_cast<ShopFriendListUI*>(child.get())) {
                return window;
            }
        }
        return nullptr;
    }

    platform::render::Window window_;
    platform::Node* map_ = nullptr;
    std::vector<platform::Value> batches;

  private:
    bool setUp_ = false;
};

TEST_F(WindowFriendsTest, TheHelpAndTicketWindowsAskTheFriendsWhoHaveNotHelped) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.unLockChapter.value = 2;
    // Bo has already helped with the chapter and Dee has already given a ticket. Each window has
    // to leave out its own helper only.
    d.unLockRole_t.value = {FriendHelpEntry{101, "Bo", 29, 0, "", 2}};
    d.replyTicketRole_t.value = {FriendHelpEntry{103, "Dee", 27, 0, "", 4}};
    struct Case {
        int tag;
        std::int64_t leftOut;
        std::int64_t subject;
        std::int64_t chapter;
        const char* shot;
    };
    // Tag 0 asks for chapter help: 101 is left out and the mail has type 4 with chapter 2, the
    // chapter set above. Tag 2 asks for a ticket: 103 is left out and the mail has type 6 with
    // chapter 0.
    for (const Case& c : {Case{0, 101, 4, 2, "window-friends-ask-help.png"},
                          Case{2, 103, 6, 0, "window-friends-ask-ticket.png"}}) {
        // Emptied for each round, so that exactly one batch belongs to the window opened next.
        batches.clear();
        ShopFriendListUI::openOn(map_, c.tag);
        ShopFriendListUI* window = askWindow();
        ASSERT_NE(window, nullptr) << c.tag;
        EXPECT_TRUE(shoot(window, "04HYLB_BeiJingpanel", c.shot)) << c.shot;
        // Six rows less the player and the one helper leave 4 candidates.
        ASSERT_EQ(window->candidates().size(), 4u);
        for (const auto& candidate : window->candidates()) {
            EXPECT_NE(candidate.roleid, c.leftOut);
        }
        // Sends without choosing anyone first, and the single batch still carries all four ids.
        window->send();
        seconds(0.5);
        ASSERT_EQ(batches.size(), 1u) << c.tag;
        EXPECT_EQ(batches[0]["type"].asInt(), c.subject);
        EXPECT_EQ(batches[0]["chapterid"].asInt(), c.chapter);
        EXPECT_EQ(batches[0]["roleid"].items().size(), 4u);
        EXPECT_TRUE(shoot(window, "04HYLB_BeiJingpanel", std::string("sent-") + c.shot));
        // The window must be gone before the next round, since askWindow() takes the first one it
        // finds. The half second lets it leave the map.
        window->stop();
        seconds(0.5);
    }
}

TEST_F(WindowFriendsTest, AListOfAHundredAndTwentyFriendsScrollsToItsEnd) {
    GameDataInfo& d = GAME_DATA_INFO;
    // From 5 to 118 makes 114 more friends, and with the six rows from SetUp the list holds 120.
    // Ids go on from 105, so none repeats, and the stage level falls no lower than 30 - 118 / 5 =
    // 7.
    for (int i = 5; i < 119; ++i) {
        FriendEntry f;
        f.roleid = 100 + i;
        f.name = "Friend " + std::to_string(i);
        f.stageLevel = 30 - i / 5;
        f.starSum = i % 7;
        f.iconid = 1 + i % 9;
        d.friendList_t.value.push_back(f);
    }
    FriendUI::openOnMap(map_);
    FriendUI* window = FriendUI::openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(shoot(window, "03HY_BeiJingpanel", "window-friends-list.png"));
    auto* list = window->seekWidgetByName<platform::ui::ListView>("03HY_LieBiaoChenglist");
    ASSERT_EQ(list->getItems().size(), 120u);
    // shoot() runs 1.2 seconds of frames before its picture, which gives the list time to settle
    // at its last rows.
    list->jumpToBottom();
    EXPECT_TRUE(shoot(window, "03HY_BeiJingpanel", "window-friends-list-end.png"));
}

}  // namespace
