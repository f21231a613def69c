// The stage HUD on a real window: a star earned during play flies to its mark and lights it, and the prop
// slots answer a tap with stock (the prop goes to the launcher) and without (the prop purchase opens). Each
// case keeps its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "tests/window/WindowHudFixture.h"
#include "world/system/game/gameui/gmuiStarUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/shoping/ShopBuyPropGameUI.h"

namespace {

using platform::Color4B;
using platform::Vec2;
using platform::render::Image;

// Adds to the base fixture a real window over the HUD and a way to read the colour drawn at a
// node.
class WindowHudTest : public WindowHudFixture {
  protected:
    void SetUp() override {
        WindowHudFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the director.
        if (!setUp_) {
            return;
        }
        director().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
        openWindow("hud window test");
        // The ASSERT inside openWindow likewise leaves only openWindow; without this check a frame
        // would be stepped with no window open.
        if (HasFatalFailure()) {
            return;
        }
        frames(1);
    }

    // The colour at the centre of a node, as the window shows it.
    Color4B colourAt(const Image& shot, const platform::Node* node) const {
        const platform::Size size = node->getContentSize();
        // Goes from the node's own space to the scene and from there to the window's frame. At
        // half scale the middle of the design, (540, 960), is read at pixel (270, 480).
        const Vec2 frame =
            director().sceneToFrame(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        return shot.at(static_cast<int>(frame.x), static_cast<int>(frame.y));
    }
    // Wants strong red and green with little blue: (255, 200, 60) passes, while white fails on its
    // blue.
    static bool golden(const Color4B& c) { return c.r > 200 && c.g > 150 && c.b < 120; }
};

TEST_F(WindowHudTest, AStarEarnedDuringPlayLightsItsMarkOnTheScoreBar) {
    NodePtr<GameMainUI> hud = openHud(1);
    hud->enableAllButton();
    std::vector<gmuiStarUI*> marks;
    // The slider has other children too, so the cast picks out the marks. They keep the child
    // order, and the checks below take `marks[0]` as the first threshold's.
    for (const auto& child : hud->seekWidgetByName("02JM_HuaDongTiaoslider")->getChildren()) {
        if (auto* mark = dynamic_cast<gmuiStarUI*>(child.get())) {
            marks.push_back(mark);
        }
    }
    ASSERT_EQ(marks.size(), 3u);
    seconds(0.2);
    // Taken before the score changes, to prove that the mark turns gold because of the star and
    // was not gold from the start.
    const Image before = screenshot("window-hud-star-dark.png");
    EXPECT_FALSE(golden(colourAt(before, marks[0]->node()))) << "a dark mark before the star";

    // The score passes the first threshold, as a shot's points would.
    g_gi->gameData->setScore(static_cast<std::int64_t>(g_mdata_c_stage->getById(1)->getScore1()) + 10);
    // Three seconds give the star time to fly to its mark. The score is just 10 past the first
    // threshold, which must leave the second mark dark.
    seconds(3);
    const Image after = screenshot("window-hud-star-lit.png");
    EXPECT_TRUE(marks[0]->isLit());
    EXPECT_TRUE(golden(colourAt(after, marks[0]->node()))) << "the first mark shines gold";
    EXPECT_FALSE(golden(colourAt(after, marks[1]->node()))) << "the second stays dark";
}

TEST_F(WindowHudTest, ASlotWithStockLoadsItsPropAndOneWithoutOpensThePropPurchase) {
    // Both props are active and differ in stock alone: 145 has two, 146 none. This is done before
    // openHud so that the slots are built from it.
    for (PropInfo& r : d.propInfos_t.value) {
        if (r.propType == 145 || r.propType == 146) {
            r.propActive = 1;
            r.propSum = r.propType == 145 ? 2 : 0;
        }
    }
    NodePtr<GameMainUI> hud = openHud(2);
    hud->enableAllButton();
    std::vector<std::int64_t> loaded;
    g_gi->eventCenter->addEventListener(
        g_name_event_bulletController_changeCurrentBullet,
        [&](const platform::Value& e) { loaded.push_back(e.get("id").asInt()); });
    // Finds slot `n` by its panel's name, so 1 gives "02JM_DaoJu01panel", then by the child's tag,
    // which is `n` again. A touch that begins and ends at one point counts as a tap, and is
    // dispatched at once without a frame between.
    auto tap = [&](int n) {
        auto* slot = dynamic_cast<propUI*>(
            hud->seekWidgetByName("02JM_DaoJu0" + std::to_string(n) + "panel")->getChildByTag(n));
        EXPECT_NE(slot, nullptr);
        platform::ui::Widget* area = slot->seekWidgetByName("02DJ_DaoJuTuBiaopanel");
        const Vec2 at = area->convertToWorldSpace({area->getContentSize().width / 2, 20});
        input().dispatchTouchBegan(5, at);
        input().dispatchTouchEnded(5, at);
        return slot;
    };
    propUI* stocked = tap(0);
    EXPECT_EQ(stocked->look(), propUI::Look::Count);
    EXPECT_EQ(loaded, std::vector<std::int64_t>{145});
    EXPECT_EQ(toastText(), "<none>");
    seconds(0.3);
    screenshot("window-hud-slots.png");

    propUI* empty = tap(1);
    EXPECT_EQ(empty->look(), propUI::Look::Buy);
    // The list still holds the 145 of the first tap, so a size of 1 means the second tap loaded
    // nothing.
    EXPECT_EQ(loaded.size(), 1u) << "nothing to load from an empty slot";
    EXPECT_EQ(toastText(), "<none>");
    ShopBuyPropGameUI* shop = nullptr;
    // The purchase is looked for among the HUD's direct children; if none is of that type, `shop`
    // stays null and the ASSERT stops the case before it is used.
    for (const auto& child : hud->node()->getChildren()) {
        if (auto* found = dynamic_cast<ShopBuyPropGameUI*>(child.get())) {
            shop = found;
        }
    }
    ASSERT_NE(shop, nullptr) << "the in-battle prop purchase opens on the HUD";
    seconds(0.8);
    const Image shot = screenshot("window-hud-slot-empty.png");
    const Color4B plate = colourAt(shot, shop->seekWidgetByName("02DJGM_GouMaiBeiJingpanel"));
    // The corner lies outside the pop-up's panel and serves as the reference: if the panel were
    // not drawn, both points would show what lies beneath.
    const Color4B corner = shot.at(4, 4);
    EXPECT_NE(plate, corner) << "the purchase pop-up is drawn over the HUD";
}

}  // namespace
