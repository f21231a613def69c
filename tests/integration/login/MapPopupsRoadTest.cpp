// The map's pop-ups of the player against the development servers: a rename the server takes, and one the
// screen refuses by its length; a gift code credited once however often it is redeemed; the naming
// pop-up's name stored once the server agrees; the avatar worn on the server's reply; and friend
// requests sent to the strangers the server recommended to a second role.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/Ref.h"
#include "platform/ui/TextField.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/system/login/StageSy/ChangeCenterUI.h"
#include "world/system/login/StageSy/ChangeNameUI.h"
#include "world/system/login/StageSy/StageFriendSendSpriteUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/UserInfoUI.h"
#include "world/system/login/StageSy/changeHeadIcon.h"
#include "world/utils/UIUtil.h"

namespace {

// Logs a game in to the stage map, lays a pop-up over the map, works it through its text fields or
// its own methods, and compares the game data and logs before and after the server's reply. The
// server's log shows whether a request was really sent, which tells a refusal on the screen from
// one by the server. A pop-up that closes is freed, so tests that expect a close take a weak
// handle first and do not touch the raw pointer afterwards.
constexpr LoginChannelTable kChannel{};

// Lines of the server's log that record a received `key`.
int received(const std::string& log, const std::string& key) {
    int n = 0;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // Both conditions are joined before the choice of 1 or 0, so a line counts once at most.
        // The spaces around the key keep a longer key that contains it from counting.
        n += line.find("recv ") != std::string::npos && line.find(" " + key + " ") != std::string::npos ? 1
                                                                                                        : 0;
    }
    return n;
}

class MapPopupsRoadTest : public ::testing::Test {
  protected:
    // Two folders give two players separate saves on one server. The log lies in the first, which
    // is declared before the server and so outlives it.
    TempFolder first;
    TempFolder second;
    std::filesystem::path serverLog = first.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server =
        std::make_unique<DevServerProcess>(std::vector<std::string>{}, serverLog.string());

    void SetUp() override { ASSERT_TRUE(server->started()); }

    std::unique_ptr<LoginGame> loggedIn(const TempFolder& save, const std::string& device) {
        auto game = std::make_unique<LoginGame>(save.path(), server->loginPort(), server->gamePort(), device);
        game->road().loginHandler(kChannel.LOGINC_START);
        // Waits for the map's screen object as well as the map, because over() uses it without a
        // check.
        EXPECT_TRUE(game->pump([&] { return game->onStageMap() && StageUI::S_UI() != nullptr; }));
        game->run(10);
        return game;
    }
    template <typename T>
    static T* over(LoginGame& game, NodePtr<T> popup) {
        // Once added, the pop-up is kept alive by the scene, not by the caller. The returned
        // pointer is good only while the pop-up stays open.
        T* raw = popup.get();
        StageUI::S_UI()->node()->addChild(popup);
        game.run(2);
        return raw;
    }
    // Whether a pop-up is still alive and in the running scene: one that closes is freed, so it is probed
    // through a weak handle taken while it was open.
    static bool shown(const platform::WeakRef<platform::Node>& popup) {
        // Climbs from the pop-up through its parents to the running scene. A freed pop-up gives
        // null and skips the loop, and one that is alive but detached runs out of parents; both
        // count as not shown.
        for (platform::Node* n = popup.get(); n != nullptr; n = n->getParent()) {
            if (n == platform::Director::instance().getRunningScene()) {
                return true;
            }
        }
        return false;
    }
    std::string serverText() const { return readWhole(serverLog); }
};

TEST_F(MapPopupsRoadTest, TheInfoScreenRenamesOnceTheServerAgreesAndRefusesAShortName) {
    auto game = loggedIn(first, "device-rename");
    const std::string before = GAME_DATA_INFO.otherName_t.value;
    auto* info = over(*game, UserInfoUI::create(StageUI::S_UI()));
    auto* field = info->seekWidgetByName<platform::ui::TextField>("01GRXX_NiChenglabel");
    // There is no confirm step on this screen: ending the edit is what makes it take the text, so
    // the three calls must stay in this order.
    auto type = [&](const std::string& text) {
        field->attachWithIME();
        field->setString(text);
        field->detachWithIME();
    };
    type("Z");
    game->run(30);
    EXPECT_EQ(received(serverText(), "gsChangeName"), 0) << "one character is refused before sending";
    EXPECT_EQ(game->logged("player info: name refused by its length"), 1);

    // Each of these characters takes three bytes in UTF-8, 7 x 3 = 21. The name has to come back
    // whole from the server and from the save.
    const std::string chinese = "泡泡龙的小勇士";  // 7 characters, 21 bytes
    type(chinese);
    ASSERT_TRUE(game->pump([&] { return info->confirmedName() == chinese; }, 600));
    EXPECT_EQ(GAME_DATA_INFO.otherName_t.value, chinese);
    EXPECT_EQ(game->save().getString(GAME_DATA_INFO.otherName_t), chinese) << "saved at once";
    // Guards the checks above: had the role carried this name from the start, they would pass
    // without a rename.
    EXPECT_NE(before, chinese);
    EXPECT_EQ(received(serverText(), "gsChangeName"), 1);
    type(chinese);
    game->run(30);
    // The count stays at the 1 of the accepted rename; a resend would make it 2.
    EXPECT_EQ(received(serverText(), "gsChangeName"), 1) << "the same name again sends nothing";
}

TEST_F(MapPopupsRoadTest, TheNamingPopupStoresTheNameTheServerTookAndCloses) {
    auto game = loggedIn(first, "device-naming");
    auto* popup = over(*game, ChangeNameUI::create());
    // Taken before confirm(), since the pop-up may be gone once the reply is handled.
    const platform::WeakRef<platform::Node> open(popup->node());
    popup->seekWidgetByName<platform::ui::TextField>("100CJNC_ShuRuWenZilabel")->setString("Hexa Hero");
    popup->confirm();
    // No step runs between confirm() and this check, so a name already stored here could not have
    // come from the reply.
    EXPECT_NE(GAME_DATA_INFO.otherName_t.value, "Hexa Hero") << "not stored before the reply";
    ASSERT_TRUE(game->pump([&] { return !shown(open); }, 600));
    EXPECT_EQ(GAME_DATA_INFO.otherName_t.value, "Hexa Hero");
    EXPECT_EQ(received(serverText(), "gsChangeName"), 1);
}

TEST_F(MapPopupsRoadTest, AGiftCodeCreditsOnceAndItsSecondUseIsRefused) {
    auto game = loggedIn(first, "device-gift");
    // The checks compare against this balance, so they hold whatever money a new role starts with.
    const std::int64_t money = GAME_DATA_INFO.money_t.value;
    auto redeem = [&](const std::string& code) {
        auto* popup = over(*game, ChangeCenterUI::create(StageUI::S_UI()));
        popup->seekWidgetByName<platform::ui::TextField>("06DH_ShuRuKuangtext")->setString(code);
        const platform::WeakRef<platform::Node> open(popup->node());
        popup->redeem();
        game->run(120);
        // Returns the weak handle, not the pop-up: an accepted code has freed it by now, and a raw
        // pointer would dangle.
        return open;
    };
    EXPECT_FALSE(shown(redeem("hexpop"))) << "an accepted code closes the pop-up";
    EXPECT_EQ(game->logged("gift code: 1 awards (2001 x100)"), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, money + 100);

    // The same code in capitals: a change of case must not earn the award again.
    const platform::WeakRef<platform::Node> again = redeem("HEXPOP");
    EXPECT_TRUE(shown(again)) << "a refused code leaves the pop-up open for another try";
    EXPECT_EQ(game->logged("gift code: 1 awards"), 1);
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, money + 100) << "credited once";
    // Both tries reached the server, so the second was refused by its answer and not by the
    // screen.
    EXPECT_EQ(received(serverText(), "gsGetCDKeyAwardReq"), 2);
    g_gi->uiUtil->removeLoadingUI();
    // Must hold before the next line, which uses the handle's pointer directly; a freed pop-up
    // would give null there.
    ASSERT_TRUE(shown(again));
    dynamic_cast<ChangeCenterUI*>(again.get())->dtor();

    EXPECT_TRUE(shown(redeem("NO-SUCH-CODE")));
    EXPECT_EQ(GAME_DATA_INFO.money_t.value, money + 100);
}

TEST_F(MapPopupsRoadTest, TheChosenAvatarIsWornOnTheServersReply) {
    auto game = loggedIn(first, "device-avatar");
    auto* picker = over(*game, changeHeadIcon::create({100, 1500}));
    const platform::WeakRef<platform::Node> open(picker->node());
    // Picks an avatar other than the one worn: 2 if it is 6, otherwise 6. Choosing the worn one
    // would let the final check pass without any change.
    const int chosen = GAME_DATA_INFO.headIcon_t.value == 6 ? 2 : 6;
    picker->choose(chosen);
    ASSERT_TRUE(game->pump([&] { return !shown(open); }, 600));
    EXPECT_EQ(GAME_DATA_INFO.headIcon_t.value, chosen);
    EXPECT_EQ(received(serverText(), "gsChangeIconidReq"), 1);
}

TEST_F(MapPopupsRoadTest, ASecondRoleSendsFriendRequestsToTheRecommendedFirstRole) {
    // Kept outside the block and copied by value, because the second login fills the same global
    // game data with another role.
    std::int64_t firstRole = 0;
    {
        auto game = loggedIn(first, "device-first");
        firstRole = GAME_DATA_INFO.roleid_t.value;
    }
    auto game = loggedIn(second, "device-second");
    const auto& strangers = GAME_DATA_INFO.getStranger_t.value;
    ASSERT_FALSE(strangers.empty()) << "the server recommends the first role";
    // The list may hold other strangers too, so the first role only has to be among them.
    EXPECT_TRUE(std::any_of(strangers.begin(), strangers.end(),
                            [&](const StrangerEntry& e) { return e.roleid == firstRole; }));
    // Copied before sending: strangers refers to the live list, which sendAll() leaves empty, and
    // its size read afterwards would be 0.
    const int count = static_cast<int>(strangers.size());
    auto* popup = over(*game, StageFriendSendSpriteUI::create());
    popup->sendAll();
    game->run(60);
    EXPECT_EQ(received(serverText(), "gsSendMail"), count);
    EXPECT_TRUE(GAME_DATA_INFO.getStranger_t.value.empty());
    EXPECT_FALSE(g_connetNet_sendStatus) << "the replies came";
    // The second game is closed before the first player returns, as both use the same global data.
    game.reset();

    // The same folder and device bring back the first role, whose mail count now includes the
    // request sent while it was away.
    auto again = loggedIn(first, "device-first");
    EXPECT_GE(GAME_DATA_INFO.mail_count_t.value, 1) << "the first role has the friend request";
}

}  // namespace
