// The share offers and the share card: which wins offer a card (first place reached among friends, or no
// shots left), the card's record for each reason and for a third achievement star, the switch that turns
// sharing off, and the card's share on a desktop phone: one picture and one share call however often it is
// tapped, the picture a PNG the phone takes, a failure that keeps the card usable, a close before the share
// call that cancels it, and the lock while the game is in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/native/DesktopPhone.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/system/share/ShareDataManager.h"
#include "world/system/share/ShareUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// The player's id. The friends in the rank lists are 7 and 8.
constexpr std::int64_t kOwn = 42;

// Builds a rank list from ids in order of place: ranks count up from 1, so list({7, 42, 8}) puts
// the player second. Name, score and picture are fillers.
std::vector<RankRow> list(std::initializer_list<std::int64_t> ids) {
    std::vector<RankRow> out;
    std::int64_t rank = 0;
    for (std::int64_t id : ids) {
        out.push_back({id, ++rank, "p", 100, ""});
    }
    return out;
}

// First place counts only when it was gained: the player must be first after the stage, not first
// before it, and have someone to be ahead of. Being absent from the earlier list counts as not
// first, but having no earlier list at all rules the reason out, because a climb cannot be shown.
// When first place does not apply, zero shots left still gives the last-shot reason.
TEST(ShareRulesTest, AWinOffersAShareForFirstPlaceAmongFriendsOrTheLastShot) {
    using Rows = std::optional<std::vector<RankRow>>;
    struct Case {
        const char* what;
        Rows before;
        Rows after;
        int shotsLeft;
        std::optional<int> reason;
    };
    const std::int64_t p = kOwn;
    const std::vector<Case> cases = {
        {"offline, shots left", std::nullopt, std::nullopt, 3, std::nullopt},
        {"offline, the last shot", std::nullopt, std::nullopt, 0, shareRules::kLastShot},
        {"climbed to first", list({7, p, 8}), list({p, 7, 8}), 3, shareRules::kFirstPlace},
        {"first before and after", list({p, 7}), list({p, 7}), 2, std::nullopt},
        {"first before and after, the last shot", list({p, 7}), list({p, 7}), 0, shareRules::kLastShot},
        {"alone after the stage", list({7}), list({p}), 1, std::nullopt},
        {"new in the list and first", list({7}), list({p, 7}), 1, shareRules::kFirstPlace},
        {"climbed to second only", list({7, 8, p}), list({7, p, 8}), 1, std::nullopt},
        {"no list before the stage", std::nullopt, list({p, 7}), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shareRules::decideReason(c.before, c.after, kOwn, c.shotsLeft), c.reason) << c.what;
    }
}

// Results 2, 3 and 4 have an error and a text row of their own. A missing result, 1 and an unknown
// value such as 9 all fall back to the same failure with row 133.
TEST(ShareRulesTest, ShareResultsNameTheirErrorAndText) {
    struct Case {
        std::optional<int> result;
        int code;
        int row;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, ERROE_SERVER_CODE.ERR_SHARE_INIT_FAILED, 133},
                                           {1, ERROE_SERVER_CODE.ERR_SHARE_INIT_FAILED, 133},
                                           {2, ERROE_SERVER_CODE.ERR_SHARE_NO_APPLICATION, 134},
                                           {3, ERROE_SERVER_CODE.ERR_SHARE_LOW_VERSION, 135},
                                           {4, ERROE_SERVER_CODE.ERR_SHARE_FILE_NOT_FOUND, 136},
                                           {9, ERROE_SERVER_CODE.ERR_SHARE_INIT_FAILED, 133}}) {
        const shareRules::ShareFailure failure = shareRules::failureOf(c.result);
        // The -1 appears only in the failure message, where it stands for a missing result.
        EXPECT_EQ(failure.code, c.code) << c.result.value_or(-1);
        EXPECT_EQ(failure.textRow, c.row) << c.result.value_or(-1);
    }
}

// Keeps the log and replaces the phone, since much of what a share does shows only as a log line
// or a written file. The card itself is reached through ShareDataManager, whose static state
// outlives a test.
class ShareTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The panel stands on a scene of its own.
        platform::Director::instance().runWithScene(platform::Scene::create());
        frames(1);
        GAME_DATA_INFO.roleid_t.value = kOwn;
        // Ranks and a card left by an earlier test would otherwise influence this one.
        ShareDataManager::reset();
        previousSink_ = platform::setLogSink(
            [this](platform::LogLevel, std::string_view line) { log_.emplace_back(line); });
        usePhone(0);
    }
    // The sink goes back first because the one in place captures this fixture. The share switch is
    // a global that one test turns off, so it returns to its default here for the tests that
    // follow.
    void TearDown() override {
        platform::setLogSink(previousSink_);
        IsShareEnabled = gameConfigDefaults::IsShareEnabled;
        ShareDataManager::reset();
        GameFixture::TearDown();
    }
    // Installs a new desktop phone that answers each share with the given status after a short
    // delay: 0 is success, 2 a failure. A test can call it again midway to change the outcome of
    // the next share.
    static void usePhone(int shareStatus) {
        platform::DesktopPhoneSettings settings;
        settings.shareStatus = shareStatus;
        settings.answerDelay = 0.1f;
        native.load(std::make_unique<platform::DesktopPhone>(std::move(settings)));
    }
    // Null when no card is up, which the tests use to tell that it has closed.
    static ShareUI* card() { return dynamic_cast<ShareUI*>(ShareDataManager::card()); }
    // Counts matching lines, not matches: a line holding the text twice counts once.
    std::size_t logged(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& line : log_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Reads the expected text from the same table as the game, so the tests depend on row ids and
    // not on wording. A missing row gives an empty string.
    static std::string language(int id) {
        const auto row = g_mdata_c_languagetext->getById(id);
        return row ? std::string(row->getText()) : std::string();
    }
    // The file the desktop phone writes for its n-th share, so a missing file 2 shows that there
    // was only one share call.
    std::filesystem::path shared(int n) const {
        return dir_ / ("share/moments-" + std::to_string(n) + ".png");
    }

    std::vector<std::string> log_;
    platform::LogSink previousSink_;
};

TEST_F(ShareTest, SwitchedOffNothingIsOfferedOrShown) {
    IsShareEnabled = false;
    // The requests are ones that bring up a card while sharing is on: an asked-for share and an
    // achievement with three stars.
    EXPECT_FALSE(ShareDataManager::checkShareScore(nullptr, shareRules::kAsked));
    EXPECT_FALSE(ShareDataManager::checkShareAchievement(
        nullptr, platform::Value::record({{"title", "t"}, {"caption", "c"}, {"starCount", 3}})));
    EXPECT_FALSE(ShareDataManager::showShareUI());
    EXPECT_EQ(card(), nullptr);
}

TEST_F(ShareTest, TheCardShowsTheRecordOfItsReason) {
    // Without rank lists first place is out of the question, so the number of shots left decides
    // alone: 3 gives no card, 0 gives the last-shot card.
    ShareDataManager::setBeforeStageRank(std::nullopt);
    ShareDataManager::setAfterStageRank(std::nullopt);
    EXPECT_FALSE(ShareDataManager::checkShareScore(nullptr, shareRules::kDecide, 3));
    ASSERT_TRUE(ShareDataManager::checkShareScore(nullptr, shareRules::kDecide, 0));
    frames(2);
    ShareUI* score = card();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->node()->getLocalZOrder(), ShareUI::kZOrder);
    // The last-shot card takes its title from row 803 and its caption from row 903. The tests
    // below meet title 801 for first place and 804 for an asked-for share.
    EXPECT_EQ(score->data().title, language(803));
    EXPECT_EQ(score->seekWidgetByName<platform::ui::TextBase>("100FX_WenZiTiShi02text")->getString(),
              language(903));
    EXPECT_TRUE(score->seekWidgetByName("100FX_LiShiZuiGaoimage")->isVisible());
    EXPECT_TRUE(score->seekWidgetByName("100FX_GuanShuimage")->isVisible());
    score->onClose();
    frames(30);
    // Closing the card without sharing is reported as a failed share whose reason is the close
    // button.
    EXPECT_EQ(logged("share_failed 分享类型=" + language(803) + " 失败原因=点击关闭按钮"), 1u);

    // A third star prepares an achievement card; a second one nothing.
    const auto achievement = [](int stars) {
        return platform::Value::record(
            {{"id", 5}, {"title", "Sharpshooter"}, {"caption", "Pop 1000 bubbles"}, {"starCount", stars}});
    };
    EXPECT_FALSE(ShareDataManager::checkShareAchievement(nullptr, achievement(2)));
    ASSERT_TRUE(ShareDataManager::checkShareAchievement(nullptr, achievement(3)));
    // An achievement takes two steps: the check only prepares the record and this call shows the
    // card. A score card, as above, appears from its check alone.
    ASSERT_TRUE(ShareDataManager::showShareUI());
    frames(2);
    ShareUI* stars = card();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->node()->getParent(), uiRunningScene());
    EXPECT_EQ(stars->data().shareType, ShareData::ACHIEVEMENT);
    // The two badges and the number belong to score cards, and an achievement's caption comes from
    // its record instead of the language table.
    EXPECT_FALSE(stars->seekWidgetByName("100FX_LiShiZuiGaoimage")->isVisible());
    EXPECT_FALSE(stars->seekWidgetByName("100FX_GuanShuimage")->isVisible());
    EXPECT_FALSE(stars->seekWidgetByName("100FX_ShuZilabel")->isVisible());
    EXPECT_EQ(stars->seekWidgetByName<platform::ui::TextBase>("100FX_WenZiTiShi02text")->getString(),
              "Pop 1000 bubbles");
}

TEST_F(ShareTest, ASharePostsOnePictureAfterASecondAndClosesTheCard) {
    ASSERT_TRUE(ShareDataManager::checkShareScore(nullptr, shareRules::kFirstPlace));
    frames(2);
    ShareUI* shown = card();
    ASSERT_NE(shown, nullptr);
    std::size_t closes = 0;
    g_gi->eventCenter->addEventListener(std::string(g_name_event_ui_shareUI_close),
                                        [&closes](const platform::Value&) { ++closes; });
    shown->onShare();
    // The second tap falls into the share already under way and must not write another picture. No
    // frame has run yet, so the picture is written within the first tap itself.
    shown->onShare();
    EXPECT_EQ(logged("share: picture written"), 1u) << testing::PrintToString(log_);
    std::ifstream picture(dir_ / ShareUI::kScreenshot, std::ios::binary);
    char magic[4] = {};
    picture.read(magic, 4);
    // A PNG file starts with one non-text byte followed by the letters P, N, G, hence the offset
    // of 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(shared(1))) << "the share waits a second";
    // At 60 frames a second this is about 1.17 s: enough for the one-second wait and the phone's
    // 0.1 delay.
    frames(70);
    EXPECT_TRUE(std::filesystem::exists(shared(1)));
    EXPECT_FALSE(std::filesystem::exists(shared(2))) << "one share call";
    EXPECT_EQ(logged("share_success 分享类型=" + language(801)), 1u);
    frames(30);
    EXPECT_EQ(card(), nullptr) << "a successful share closes the card";
    EXPECT_EQ(closes, 1u);
    // The card closed by itself after the success, and that must not be reported as the player
    // closing it.
    EXPECT_EQ(logged("失败原因=点击关闭按钮"), 0u);
}

TEST_F(ShareTest, AFailedShareKeepsTheCardAndACloseCancelsTheWaitingShare) {
    // Replaces the succeeding phone from SetUp() with one that answers 2.
    usePhone(2);
    ASSERT_TRUE(ShareDataManager::checkShareScore(nullptr, shareRules::kAsked));
    frames(2);
    ShareUI* shown = card();
    ASSERT_NE(shown, nullptr);
    shown->onShare();
    frames(70);
    EXPECT_EQ(logged("share: result 2"), 1u);
    EXPECT_EQ(logged("share_failed 分享类型=" + language(804) + " 失败原因=WeChat"), 1u);
    ASSERT_EQ(card(), shown) << "the card stays";
    EXPECT_FALSE(shown->shareUnderWay()) << "and can share again at once";
    EXPECT_FALSE(shown->seekWidgetByName("100FX_LiShiZuiGaoimage")->isVisible()) << "asked: no badge";

    // From here a share would succeed and leave a file, so the missing file below can only mean
    // that the call was never made.
    usePhone(0);
    shown->onShare();
    shown->onClose();
    // 1.5 s, well past the moment at which the cancelled share would have called the phone.
    frames(90);
    EXPECT_FALSE(std::filesystem::exists(shared(1))) << "closed within the second: no share call";
    // Still only the line from the first, failed share.
    EXPECT_EQ(logged("share: result"), 1u);
}

TEST_F(ShareTest, TheShareButtonIsLockedInTheBackgroundAndASecondAfter) {
    ASSERT_TRUE(ShareDataManager::checkShareScore(nullptr, shareRules::kAsked));
    frames(2);
    ShareUI* shown = card();
    ASSERT_NE(shown, nullptr);
    // The lock is driven by the game's own background and foreground events, sent through the
    // event center as the card receives them in play.
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_game_enter_background)}}));
    EXPECT_TRUE(shown->pauseLocked());
    shown->onShare();
    // The shorter text matches any line about the picture, so the locked tap did not even start
    // one.
    EXPECT_EQ(logged("share: picture"), 0u);
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_game_enter_foreground)}}));
    frames(30);
    EXPECT_TRUE(shown->pauseLocked()) << "still locked half a second later";
    // Together with the 30 frames before, 70 frames or about 1.17 s since the return, which is
    // past the one-second lock.
    frames(40);
    EXPECT_FALSE(shown->pauseLocked());
    shown->onShare();
    EXPECT_EQ(logged("share: picture written"), 1u);
}

}  // namespace
