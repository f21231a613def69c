// The energy video of the energy pop-up against the development server with ads on: the pop-up offers the
// video, the desktop phone plays it to the end, one energy is added, saved and reported to the server, the
// toast says so, and the next video waits an hour of server time. With the server's ads off nothing offers
// it.
#include <gtest/gtest.h>

#include "config/gameConfig.h"
#include "platform/native/AdScreen.h"
#include "platform/native/DesktopPhone.h"
#include "platform/ui/Text.h"
#include "tests/integration/shop/ShopRoadFixture.h"
#include "world/native/native.h"
#include "world/system/alertPrompt/ErrorAlertTextUI.h"
#include "world/system/shoping/ShopUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

// The energy video's row of c_errortext (ERR_AD_ADD_LEFE_SUC).
constexpr int kEnergyAddedText = 216;
constexpr int kEnergyAdId = 503;
constexpr std::int64_t kSecondsBetweenVideos = 3600;

class EnergyVideoTest : public ShopRoadTest {
  protected:
    void beforeStart() override {
        savedPhone = g_phoneSettings;
        g_phoneSettings.os = platform::PhoneOs::Android;
        g_phoneSettings.adReady = true;
        g_phoneSettings.adSeconds = 0.3f;
        g_phoneSettings.answerDelay = 0.05f;
        ASSERT_TRUE(server.control(serverAds()));
    }
    void TearDown() override {
        ShopRoadTest::TearDown();
        g_phoneSettings = savedPhone;
        IsShowAdSDK = false;
    }
    virtual std::string serverAds() const { return "ads on"; }

    ShopUI* open() {
        tap(map()->seekWidgetByName("01JM_TiLi00button"));
        game->run(60);
        return shop();
    }
    ShopUI* shop() const {
        platform::Node* node = map()->node()->getChildByTag(g_UI_tag_StrengthUI);
        return node != nullptr ? dynamic_cast<ShopUI*>(node) : nullptr;
    }
    static bool videoOffered(ShopUI* popup) {
        platform::ui::Widget* video = popup->seekWidgetByName("04GMTL_ShiPinimage");
        return video != nullptr && video->isVisible();
    }
    // The toast on the running scene, or "" when none shows.
    static std::string toastText() {
        platform::Scene* scene = platform::Director::instance().getRunningScene();
        auto* toast = scene != nullptr
                          ? dynamic_cast<ErrorAlertTextUI*>(scene->getChildByTag(g_UI_tag_Alert_UI))
                          : nullptr;
        return toast != nullptr
                   ? toast->seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext")->getString()
                   : std::string();
    }
    std::int64_t saved(const char* pattern) {
        return game->save().getInteger_Array(pattern, kEnergyAdId, kEnergyAdId).at(kEnergyAdId);
    }

    platform::DesktopPhoneSettings savedPhone;
};

TEST_F(EnergyVideoTest, AWatchedVideoAddsOneEnergyAndTheNextWaitsAnHour) {
    ASSERT_TRUE(IsShowAdSDK) << "the server's ad flag turns ads on";
    ASSERT_TRUE(native.ad.videoReady()) << "switched on, the phone's video is asked for";
    setPlayer(50, 3);
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(videoOffered(popup)) << "the offer";
    const std::int64_t plays = saved("AdTimes_%d");
    const int commits = received("gsCommitSprite");

    tap(popup->seekWidgetByName("04GMTL_ShiPinimage"));
    ASSERT_TRUE(game->pump([&] { return find<platform::AdScreen>() != nullptr; }, 60)) << "the video plays";
    const std::string added = game->g().errorParser->idToStr(kEnergyAddedText);
    ASSERT_TRUE(game->pump([&] { return GAME_DATA_INFO.curEnergy_t.value == 4; }, 240)) << "energy +1";
    EXPECT_EQ(find<platform::AdScreen>(), nullptr) << "watched to the end";
    EXPECT_EQ(toastText(), added) << "the toast says energy was added";
    EXPECT_EQ(game->save().getInteger(GAME_DATA_INFO.curEnergy_t), 4) << "saved at once";
    EXPECT_EQ(saved("AdTimes_%d"), plays + 1);
    const std::int64_t watchedAt = saved("AdTimestamp_%d");
    EXPECT_GT(watchedAt, 0);
    EXPECT_LE(watchedAt, serverTimeCount);
    ASSERT_TRUE(game->pump([&] { return received("gsCommitSprite") > commits; })) << "the server hears it";
    EXPECT_FALSE(videoOffered(popup)) << "the next video waits";

    // The wait before the next offer, in server time.
    serverTimeCount = watchedAt + kSecondsBetweenVideos - 1;
    EXPECT_EQ(native.ad.isShowAdEntry("Energy"), std::make_pair(false, true));
    serverTimeCount = watchedAt + kSecondsBetweenVideos;
    EXPECT_EQ(native.ad.isShowAdEntry("Energy"), std::make_pair(true, false));
    game->run(200);  // the toast fades
    tap(popup->seekWidgetByName("04GMTL_GuanBibutton"));
    ASSERT_TRUE(game->pump([&] { return shop() == nullptr; }, 120));
    // An hour has passed: the energy has regenerated meanwhile, and is spent again.
    setPlayer(50, 3);
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(videoOffered(popup)) << "an hour later the video is offered again";
}

class EnergyVideoOffTest : public EnergyVideoTest {
  protected:
    std::string serverAds() const override { return "ads off"; }
};

TEST_F(EnergyVideoOffTest, WithTheServersAdsOffNoVideoIsOffered) {
    EXPECT_FALSE(IsShowAdSDK);
    setPlayer(50, 3);
    ShopUI* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(videoOffered(popup));
}

}  // namespace
