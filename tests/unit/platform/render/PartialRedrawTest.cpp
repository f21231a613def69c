#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_rect.h>

#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform::render {
namespace {

// A target that keeps its pixels draws only what changed; the picture must stay the one a whole
// redraw gives.
class PartialRedrawTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        makeKeptTarget(kBackground);
    }

    long long drawnArea() { return kept->renderer()->drawnArea(); }

    // The first pixel where the kept target differs from a whole redraw, or none.
    std::string firstDifference() {
        offscreen->render(scene.get());
        kept->render(scene.get());
        const Image whole = offscreen->image(), partial = kept->image();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (whole.at(x, y) != partial.at(x, y)) {
                    auto a = whole.at(x, y), b = partial.at(x, y);
                    return "differs at " + std::to_string(x) + "," + std::to_string(y) + " whole " +
                           std::to_string(a.r) + "/" + std::to_string(a.g) + "/" + std::to_string(a.b) + "/" +
                           std::to_string(a.a) + " kept " + std::to_string(b.r) + "/" + std::to_string(b.g) +
                           "/" + std::to_string(b.b) + "/" + std::to_string(b.a);
                }
            }
        }
        return {};
    }
};

TEST_F(PartialRedrawTest, EveryChangeShowsAsAWholeRedrawWouldDrawIt) {
    struct Case {
        const char* name;
        std::function<void(std::vector<RefPtr<Node>>&)> change;
    };
    const Case cases[] = {
        {"a layer moves", [](auto& n) { n[1]->setPosition(120, 90); }},
        {"a layer changes colour",
         [](auto& n) {
             n[2]->setColor({0, 0, 255});
         }},
        {"a layer fades", [](auto& n) { n[0]->setOpacity(100); }},
        {"a layer is hidden", [](auto& n) { n[1]->setVisible(false); }},
        {"a layer is removed from the middle", [](auto& n) { n[1]->removeFromParent(); }},
        {"a layer is added under the others",
         [](auto& n) {
             auto extra = LayerColor::create({255, 255, 0, 255}, 60, 60);
             extra->setPosition(30, 30);
             n[0]->getParent()->addChild(extra, -5);
         }},
        {"two overlapping layers swap their order", [](auto& n) { n[0]->setLocalZOrder(10); }},
        {"a layer grows over another", [](auto& n) { n[2]->setScale(2.5f); }},
        {"a picture is flipped", [](auto& n) { static_cast<Sprite*>(n[3].get())->setFlippedX(true); }},
    };
    const Color4B quarterColours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const std::string picture = writePng("quarters.png", quarters(20, 20, quarterColours));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < 3; ++i) {
            auto layer = LayerColor::create({static_cast<std::uint8_t>(80 * (i + 1)), 40, 0, 255}, 50, 40);
            layer->setPosition(20.0f + 30 * i, 20.0f + 25 * i);
            scene->addChild(layer);
            nodes.push_back(layer);
        }
        auto sprite = Sprite::create(picture);
        sprite->setPosition(160, 160);
        scene->addChild(sprite);
        nodes.push_back(sprite);
        kept->renderer()->invalidate();
        ASSERT_EQ(firstDifference(), "");

        c.change(nodes);
        EXPECT_EQ(firstDifference(), "");
        EXPECT_GT(drawnArea(), 0);
        EXPECT_LT(drawnArea(), kSize * kSize) << "only the changed part is drawn";
    }
}

TEST_F(PartialRedrawTest, ManySmallPiecesMovingAtOnceAreDrawnInAFewRegions) {
    // Like a screen of particles: every piece moves, each alone in its place.
    std::vector<RefPtr<Node>> dots;
    for (int i = 0; i < 90; ++i) {
        auto dot = LayerColor::create({static_cast<std::uint8_t>(40 + i * 2), 200, 90, 255}, 3, 3);
        dot->setPosition(static_cast<float>(5 + (i * 37) % (kSize - 10)),
                         static_cast<float>(5 + (i * 53) % (kSize - 10)));
        scene->addChild(dot);
        dots.push_back(dot);
    }
    kept->renderer()->invalidate();
    ASSERT_EQ(firstDifference(), "");
    for (int frame = 1; frame <= 3; ++frame) {
        for (std::size_t i = 0; i < dots.size(); ++i) {
            const Vec2 at = dots[i]->getPosition();
            dots[i]->setPosition(at.x + (i % 2 == 0 ? 2.0f : -2.0f), at.y + 1.0f);
        }
        EXPECT_EQ(firstDifference(), "") << "frame " << frame;
        EXPECT_LE(kept->renderer()->drawnRegions().size(), 6u);
    }
}

TEST_F(PartialRedrawTest, AFrameLikeTheLastDrawsNothingAndInvalidatingDrawsAll) {
    auto layer = LayerColor::create({200, 0, 0, 255}, 50, 50);
    scene->addChild(layer);
    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), kSize * kSize) << "the first frame is drawn whole";

    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), 0);

    kept->renderer()->invalidate();
    kept->render(scene.get());
    EXPECT_EQ(drawnArea(), kSize * kSize);
}

TEST_F(PartialRedrawTest, ATargetThatKeepsNoPixelsIsDrawnWholeEveryFrame) {
    scene->addChild(LayerColor::create({200, 0, 0, 255}, 50, 50));
    for (int frame = 0; frame < 2; ++frame) {
        offscreen->render(scene.get());
        EXPECT_EQ(offscreen->renderer()->drawnArea(), kSize * kSize);
    }
}

}  // namespace
}  // namespace platform::render
