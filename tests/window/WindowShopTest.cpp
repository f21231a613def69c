// The shop's pop-ups on a real window, each opened over a stage map with the player's records set as
// the case needs: the energy pop-up with no energy and with some, the prop offer and the discounted
// gift-pack offer, the chapter unlock with its countdown and helper, and the endless ticket. Each keeps
// its screenshot and shows its panel over the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "tests/window/WindowShots.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/system/shoping/ShopUI.h"
#include "world/system/shoping/ShopUnlockStageUI.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::Color4B;
using platform::render::Image;

class WindowShopTest : public ScreenServicesFixture {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        ScreenServicesFixture::SetUp();
        setUp_ = true;
        director().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"shop window test", {1080, 1920}, {540, 960}, true, false, false}));
        map_ = addStageMap();
        frames(1);
    }
    void TearDown() override {
        window_.close();
        if (setUp_) {
            ScreenServicesFixture::TearDown();
        }
    }

    // Adds the pop-up to the map with the drop-in, lets it land and keeps the picture; true when its
    // panel is drawn over the map's corner colour.
    template <class T>
    bool showAndShoot(const NodePtr<T>& popup, const char* panel, const std::string& shot) {
        map_->addChild(popup);
        UIUtil::runScaleInAction(popup.get());
        seconds(1.2);
        const std::string path = shotPath(shot);
        EXPECT_TRUE(window_.saveScreenshot(path));
        std::optional<Image> image = platform::render::loadImage(path);
        if (!image) {
            return false;
        }
        const platform::Node* node = popup->seekWidgetByName(panel);
        const platform::Size size = node->getContentSize();
        const platform::Vec2 at =
            director().sceneToFrame(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        const Color4B centre = image->at(static_cast<int>(at.x), static_cast<int>(at.y));
        return centre != image->at(2, 2);
    }
    template <class T>
    static std::string text(T* popup, const char* name) {
        return popup->template seekWidgetByName<platform::ui::TextBase>(name)->getString();
    }

    platform::render::Window window_;
    platform::Node* map_ = nullptr;

  private:
    bool setUp_ = false;
};

TEST_F(WindowShopTest, TheEnergyPopUpOffersTheMissingUnits) {
    struct Case {
        std::int64_t energy;
        const char* units;
        const char* price;
        const char* shot;
    };
    for (const Case& c : {Case{0, "*5", "40", "window-shop-energy-zero.png"},
                          Case{3, "*2", "19", "window-shop-energy-some.png"}}) {
        GAME_DATA_INFO.curEnergy_t.value = c.energy;
        auto popup = ShopUI::create(map_);
        EXPECT_TRUE(showAndShoot(popup, "04GMTL_BeiJingpanel", c.shot)) << c.shot;
        EXPECT_EQ(text(popup.get(), "04GMTL_ShuLianglabel"), c.units);
        EXPECT_EQ(text(popup.get(), "04GMTL_JiaGelabel"), c.price);
        popup->close();
        seconds(0.5);
    }
}

TEST_F(WindowShopTest, TheOffersShowTheirPacks) {
    auto offer = ShopBuyPropMenuUI::create(map_, 148);
    EXPECT_TRUE(showAndShoot(offer, "02WBDJ_BeiJingpanel", "window-shop-prop-offer.png"));
    EXPECT_EQ(text(offer.get(), "02WBDJ_JiaGe00text"), "48");
    offer->close();
    seconds(0.5);
    auto gift = ShopAdvertisementUI::create(map_, 2003);
    EXPECT_TRUE(showAndShoot(gift, "02YH_BeiJing01panel", "window-shop-gift-offer.png"));
    EXPECT_EQ(text(gift.get(), "02YH_JiaGe00text"), "56");
    EXPECT_EQ(text(gift.get(), "02YH_ZheShutext"), "57");
    EXPECT_EQ(text(gift.get(), "02YH_ShuLianglabel"), "100");
}

TEST_F(WindowShopTest, TheUnlockPopUpShowsItsCountdownAndHelpers) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.unLockChapter.value = 2;
    d.lockStatus.value = 0;  // the clock leaves the countdown alone
    d.unLockTime.value = 3725;
    d.unLockMoney_t.value = 60;
    d.unLockRole_t.value = {FriendHelpEntry{7, "Ann", 3, 100, "", 3}, FriendHelpEntry{8, "Bo", 2, 50, "", 6}};
    auto unlock = ShopUnlockStageUI::create(map_, 15);
    EXPECT_TRUE(showAndShoot(unlock, "04GKJS_BeiJingpanel", "window-shop-unlock.png"));
    EXPECT_EQ(unlock->countdownShown(), (std::vector<std::string>{"01", "02", "05"}));
}

TEST_F(WindowShopTest, TheTicketPopUpShowsTheRefillCountdown) {
    GameDataInfo& d = GAME_DATA_INFO;
    d.curTicket_t.value = 0;
    d.curTicket_freeNum_t.value = 0;
    d.replyTicketTime_t.value = 10800;
    auto ticket = ShopUnlockEndlessStageUI::create(map_, 10001);
    EXPECT_TRUE(showAndShoot(ticket, "04GKJS_BeiJingpanel", "window-shop-ticket.png"));
    EXPECT_EQ(ticket->countdownShown(), (std::vector<std::string>{"03", "00", "00"}));
    EXPECT_EQ(text(ticket.get(), "04GKJS_JiaGelabel"), "30");
}

}  // namespace
