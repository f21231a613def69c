#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/scene/LayerColor.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "tests/window/WindowShots.h"
#include "world/utils/ERROE_SERVER_CODE.h"

namespace {

using platform::Color4B;
using platform::Rect;
using platform::Vec2;
using platform::render::Image;

constexpr Color4B kBackground{30, 40, 70, 255};

// One alert screen as the game brings it up, and the widgets a player looks at on it.
struct AlertCase {
    const char* shot;
    std::function<void(errorParser&, UIUtil&)> show;
    int tag;
    const char* panel;
    const char* text;  // null: the screen shows no text
    std::vector<const char*> buttons;
    double seconds;     // how long the screen runs before the shot: past its opening motion
    bool dims;          // a dark layer covers the scene below
    double panelCover;  // the least share of the panel's box drawn over the scene
};

void PrintTo(const AlertCase& c, std::ostream* os) {
    *os << c.shot;
}

// The screen services of the game on a real window over a plain coloured scene: each case opens one
// alert screen, saves the window's picture and checks the parts a player would miss.
class WindowAlertsTest : public ScreenServicesFixture, public ::testing::WithParamInterface<AlertCase> {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        ScreenServicesFixture::SetUp();
        setUp_ = true;
        // The window comes before any screen is built: its renderer sizes the labels and images.
        director().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window_.open({"alert window test", {1080, 1920}, {540, 960}, true, false, false}));
        scene()->addChild(platform::LayerColor::create(kBackground), -1);
        frames(1);
    }
    void TearDown() override {
        window_.close();
        if (setUp_) {
            ScreenServicesFixture::TearDown();
        }
    }

    // The node's box in design (scene) units.
    static Rect worldBox(const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        const Vec2 corners[] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                                node->convertToWorldSpace({0, size.height}),
                                node->convertToWorldSpace({size.width, size.height})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static Rect intersect(const Rect& a, const Rect& b) {
        const float minX = std::max(a.minX(), b.minX()), maxX = std::min(a.maxX(), b.maxX());
        const float minY = std::max(a.minY(), b.minY()), maxY = std::min(a.maxY(), b.maxY());
        return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
    }

    static Rect inset(const Rect& r, float by) {
        return {r.minX() + by, r.minY() + by, r.size.width - 2 * by, r.size.height - 2 * by};
    }

    // The part of the screenshot inside a design-space box.
    Image cut(const Image& shot, const Rect& box) const {
        const Vec2 topLeft = director().sceneToFrame({box.minX(), box.maxY()});
        const Vec2 bottomRight = director().sceneToFrame({box.maxX(), box.minY()});
        const int x0 = std::max(0, static_cast<int>(topLeft.x));
        const int y0 = std::max(0, static_cast<int>(topLeft.y));
        const int x1 = std::min(shot.width, static_cast<int>(bottomRight.x));
        const int y1 = std::min(shot.height, static_cast<int>(bottomRight.y));
        Image out(std::max(0, x1 - x0), std::max(0, y1 - y0));
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                out.set(x, y, shot.at(x0 + x, y0 + y));
            }
        }
        return out;
    }
    std::vector<Color4B> pixelsIn(const Image& shot, const Rect& box) const { return cut(shot, box).pixels; }

    // Pixels on a sharp change of lightness to their right or lower neighbour: the edges of glyphs. A
    // smooth gradient behind the text has none.
    static long edgePixels(const Image& picture) {
        long edges = 0;
        for (int y = 0; y + 1 < picture.height; ++y) {
            for (int x = 0; x + 1 < picture.width; ++x) {
                const int here = luma(picture.at(x, y));
                edges += std::abs(here - luma(picture.at(x + 1, y))) > 40 ||
                                 std::abs(here - luma(picture.at(x, y + 1))) > 40
                             ? 1
                             : 0;
            }
        }
        return edges;
    }

    static int luma(const Color4B& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
    static long countDiffering(const std::vector<Color4B>& pixels, const Color4B& colour) {
        return std::count_if(pixels.begin(), pixels.end(), [&](const Color4B& p) { return p != colour; });
    }
    static Color4B mostCommon(const std::vector<Color4B>& pixels) {
        std::map<std::uint32_t, int> counts;
        for (const Color4B& p : pixels) {
            ++counts[(std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b];
        }
        const auto top = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        return {static_cast<std::uint8_t>(top->first >> 16), static_cast<std::uint8_t>(top->first >> 8),
                static_cast<std::uint8_t>(top->first), 255};
    }

    platform::render::Window window_;

  private:
    bool setUp_ = false;
};

TEST_P(WindowAlertsTest, TheAlertIsDrawnOverTheScene) {
    const AlertCase& c = GetParam();
    c.show(parser(), uiUtil());
    seconds(c.seconds);
    auto* screen = dynamic_cast<uiBase*>(scene()->getChildByTag(c.tag));
    ASSERT_NE(screen, nullptr) << "the screen is not on the scene";

    const std::string path = shotPath(c.shot);
    ASSERT_TRUE(window_.saveScreenshot(path));
    std::optional<Image> shot = platform::render::loadImage(path);
    ASSERT_TRUE(shot);

    // Far from every panel the scene shows, dimmed by the dialogs and the overlay.
    const Vec2 corner = director().sceneToFrame({4, 4});
    const Color4B sceneColour = shot->at(static_cast<int>(corner.x), static_cast<int>(corner.y));
    if (c.dims) {
        EXPECT_LT(luma(sceneColour), luma(kBackground) - 5) << "the scene below is not dimmed";
    } else {
        EXPECT_EQ(sceneColour, kBackground);
    }

    const Rect panelBox = worldBox(screen->seekWidgetByName(c.panel));
    const std::vector<Color4B> panel = pixelsIn(*shot, panelBox);
    ASSERT_FALSE(panel.empty()) << "the panel lies outside the window";
    const auto covered = countDiffering(panel, sceneColour);
    EXPECT_GT(covered, static_cast<long>(panel.size() * c.panelCover)) << "the panel is not drawn";
    const Color4B backdrop = mostCommon(panel);

    if (c.text != nullptr) {
        auto* label = screen->seekWidgetByName<platform::ui::TextBase>(c.text);
        ASSERT_FALSE(label->getString().empty());
        const Image text = cut(*shot, worldBox(label));
        ASSERT_FALSE(text.empty()) << "the text box lies outside the window";
        const long size = static_cast<long>(text.pixels.size());
        const long ink = edgePixels(text);
        EXPECT_GT(ink, size / 300) << "no glyphs in the text box";
        EXPECT_LT(ink, size / 2) << "the text box is noise, not text";
    }

    for (const char* name : c.buttons) {
        SCOPED_TRACE(name);
        platform::ui::Widget* button = screen->seekWidgetByName(name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        const Rect box = worldBox(button);
        EXPECT_GT(box.size.width, 40);
        EXPECT_GT(box.size.height, 40);
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), 1080);
        EXPECT_GE(box.minY(), 0);
        EXPECT_LE(box.maxY(), 1920);
        // Something shows where the button is, or the player cannot find it. Only the part over the panel
        // counts: a part sticking out over the dimmed scene differs from the panel without being drawn. The
        // panel's edge is left out too, where rounding may show the scene.
        const Rect over = intersect(box, inset(panelBox, 8));
        const std::vector<Color4B> face = pixelsIn(*shot, over);
        ASSERT_FALSE(face.empty()) << "the button is not over its panel";
        EXPECT_GT(countDiffering(face, backdrop), static_cast<long>(face.size()) / 100)
            << "nothing is drawn where the button is";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowAlertsTest,
    ::testing::Values(AlertCase{"window-alert-toast.png",
                                [](errorParser& p, UIUtil&) { p.parse(ErrorServerCodeTable::ERR_PACK); },
                                g_UI_tag_Alert_UI,
                                "100CWTS_BeiJingKuangpanel",
                                "100CWTS_WenZitext",
                                {},
                                0.5,
                                false,
                                0.5},
                      AlertCase{"window-alert-confail.png",
                                [](errorParser& p, UIUtil&) {
                                    // On the stage map the first lost link brings up the dialog.
                                    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
                                    GAME_DATA_INFO.showNotNetPrompet_t.value = true;
                                    p.parse(ErrorServerCodeTable::ERR_NOT_NET);
                                },
                                g_UI_tag_Alert_UI,
                                "100LJSB_BeiJingpanel",
                                "100LJSB_WenZiTiShitext",
                                {"100LJSB_QueRenbutton", "100LJSB_GuanBibutton"},
                                1.2,
                                true,
                                0.5},
                      AlertCase{"window-alert-confirm.png",
                                [](errorParser& p, UIUtil&) {
                                    p.parse(ErrorServerCodeTable::ERR_ISLOGIN_Qv, [](bool) {});
                                },
                                g_UI_tag_Alert_UI,
                                "100BDTS_BeiJingpanel",
                                "100BDTS_WenZitext",
                                {"100BDTS_QuXiaobutton", "100BDTS_GuanBibutton"},
                                1.2,
                                true,
                                0.5},
                      AlertCase{"window-alert-loading.png",
                                [](errorParser&, UIUtil& u) { u.addLoadingUI(0); },
                                // Its panel holds only the busy animation.
                                g_UI_tag_Loading_Top_UI,
                                "100HC_HuanChongpanel",
                                nullptr,
                                {},
                                0.5,
                                true,
                                0.01}),
    [](const ::testing::TestParamInfo<AlertCase>& param) {
        std::string name = param.param.shot;
        name = name.substr(std::string("window-alert-").size());
        return name.substr(0, name.find('.'));
    });

}  // namespace
