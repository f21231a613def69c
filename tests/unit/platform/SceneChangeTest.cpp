/*
 * Checks that the director calls render only for frames in which something visible changed, and
 * calls idle for the others. The fixture builds a scene, runs one frame to settle it and zeroes
 * the counters of a counting renderer, so what is counted afterwards comes from the test's own
 * change. The table tests rebuild that state for each case, apply one change, run a frame and
 * compare the counters. The remaining tests cover logic that must go on during idle frames and
 * changes made from inside render.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/scene/Actions.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/GridNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

// Counts the frames drawn and the frames waited out.
struct CountingRenderer : Renderer {
    int drawn = 0;
    int waited = 0;
    void render(Scene*) override { ++drawn; }
    void idle() override { ++waited; }
};

// A scene with one of each drawn kind; the case changes (or leaves) one thing between two frames.
class SceneChangeTest : public SceneFixture {
  protected:
    void SetUp() override {
        // The base goes first because the code below adds its nodes to the scene the base
        // provides.
        SceneFixture::SetUp();
        director().setRenderer(&renderer);
        sprite = Sprite::create("scene_change_bubble.png");
        label = Label::createWithSystemFont("score", "", 20);
        shapes = DrawNode::create();
        layer = LayerColor::create({10, 20, 30, 255});
        grid = GridNode::create();
        grid->setContentSize({100, 100});
        grid->setGrid(Grid(2, 2, Rect({}, {100, 100})));
        for (Node* n :
             std::initializer_list<Node*>{sprite.get(), label.get(), shapes.get(), layer.get(), grid.get()}) {
            // The list holds raw pointers to nodes the members already own, so wrapping one again
            // relies on the reference count living in the node itself.
            scene->addChild(RefPtr<Node>(n));
        }
        // A hidden holder with a sprite and shapes: what changes under it does not show.
        hidden = Node::create();
        hidden->setVisible(false);
        hiddenSprite = Sprite::create("scene_change_bubble.png");
        hiddenShapes = DrawNode::create();
        hidden->addChild(hiddenSprite);
        hidden->addChild(hiddenShapes);
        scene->addChild(hidden);
        // Never added to the scene, so that a change to it can be shown not to cause a draw.
        offScene = Sprite::create("scene_change_bubble.png");
        stage = scene.get();
        // Building the scene is itself a change. This frame uses it up, and the counters are then
        // zeroed so that a case sees only its own effect.
        frames(1);
        renderer.drawn = renderer.waited = 0;
    }
    void TearDown() override {
        // The renderer is a member of this fixture, so the director must let go of it before the
        // fixture is destroyed.
        director().setRenderer(nullptr);
        SceneFixture::TearDown();
    }

  public:
    // Test bodies live in a subclass, and their lambdas reach these members through a
    // SceneChangeTest reference. Protected access would not allow that, so they are public.
    CountingRenderer renderer;
    Scene* stage = nullptr;
    RefPtr<Sprite> sprite;
    RefPtr<Label> label;
    RefPtr<DrawNode> shapes;
    RefPtr<LayerColor> layer;
    RefPtr<GridNode> grid;
    RefPtr<Sprite> offScene;
    RefPtr<Node> hidden;
    RefPtr<Sprite> hiddenSprite;
    RefPtr<DrawNode> hiddenShapes;
};

TEST_F(SceneChangeTest, AFrameIsDrawnOnlyWhenSomethingVisibleChanged) {
    struct Case {
        std::string name;
        std::function<void(SceneChangeTest&)> change;
        bool drawn;
    };
    // The expected values follow what is marked as changed, not a comparison of pictures. Adding
    // an empty node, removing a hidden one or stepping a DelayTime all cost a draw although
    // nothing looks different. Setting a position to its current value does not, and neither does
    // a scheduled callback that touches nothing.
    const std::vector<Case> cases = {
        {"nothing", [](SceneChangeTest&) {}, false},
        {"position", [](SceneChangeTest& t) { t.sprite->setPosition(5, 6); }, true},
        {"same position again", [](SceneChangeTest& t) { t.sprite->setPosition(t.sprite->getPosition()); },
         false},
        {"scale", [](SceneChangeTest& t) { t.sprite->setScale(2); }, true},
        {"rotation", [](SceneChangeTest& t) { t.layer->setRotation(30); }, true},
        {"visibility", [](SceneChangeTest& t) { t.label->setVisible(false); }, true},
        {"opacity", [](SceneChangeTest& t) { t.layer->setOpacity(100); }, true},
        {"colour",
         [](SceneChangeTest& t) {
             t.sprite->setColor({1, 2, 3});
         },
         true},
        {"z order", [](SceneChangeTest& t) { t.sprite->setLocalZOrder(4); }, true},
        {"label text", [](SceneChangeTest& t) { t.label->setString("1200"); }, true},
        {"label colour",
         [](SceneChangeTest& t) {
             t.label->setTextColor({255, 0, 0, 255});
         },
         true},
        {"sprite texture", [](SceneChangeTest& t) { t.sprite->setTexture("scene_change_other.png"); }, true},
        {"sprite flip", [](SceneChangeTest& t) { t.sprite->setFlippedX(true); }, true},
        {"new shape",
         [](SceneChangeTest& t) {
             t.shapes->drawDot({1, 1}, 3, {1, 1, 1, 1});
         },
         true},
        {"shapes cleared", [](SceneChangeTest& t) { t.shapes->clear(); }, true},
        {"grid vertex",
         [](SceneChangeTest& t) {
             // The change goes to the grid object and not through a setter of the node, and it
             // must still mark the frame.
             t.grid->getGrid()->setVertex(1, 1, {40, 60});
         },
         true},
        {"child added", [](SceneChangeTest& t) { t.stage->addChild(Node::create()); }, true},
        {"child removed", [](SceneChangeTest& t) { t.label->removeFromParent(); }, true},
        {"action step", [](SceneChangeTest& t) { t.layer->runAction(DelayTime::create(1)); }, true},
        {"off-scene node", [](SceneChangeTest& t) { t.offScene->setPosition(9, 9); }, false},
        {"hidden node moved", [](SceneChangeTest& t) { t.hidden->setPosition(9, 9); }, false},
        {"under a hidden node: position", [](SceneChangeTest& t) { t.hiddenSprite->setPosition(9, 9); },
         false},
        {"under a hidden node: new shape",
         [](SceneChangeTest& t) {
             t.hiddenShapes->drawDot({1, 1}, 3, {1, 1, 1, 1});
         },
         false},
        {"under a hidden node: hidden too", [](SceneChangeTest& t) { t.hiddenSprite->setVisible(false); },
         false},
        {"under a hidden node: child added", [](SceneChangeTest& t) { t.hidden->addChild(Node::create()); },
         false},
        {"under a hidden node: action step",
         [](SceneChangeTest& t) {
             // Unlike the DelayTime case, this action really moves its target, but the hidden
             // parent keeps the frame from being drawn.
             t.hiddenSprite->runAction(MoveBy::create(1, {10, 0}));
         },
         false},
        {"hidden node shown", [](SceneChangeTest& t) { t.hidden->setVisible(true); }, true},
        {"hidden node removed", [](SceneChangeTest& t) { t.hidden->removeFromParent(); }, true},
        {"scheduled callback that changes nothing",
         [](SceneChangeTest& t) { t.stage->scheduleOnce([](float) {}, 0); }, false},
        {"new scene", [](SceneChangeTest&) { director().replaceScene(Scene::create()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp before the body and calls TearDown after it.
        // Tearing down first and then setting up keeps the calls paired, and gives each case a
        // fresh scene.
        TearDown();
        SetUp();
        c.change(*this);
        frames(1);
        EXPECT_EQ(renderer.drawn, c.drawn ? 1 : 0);
        // A single frame either renders or waits, so the two counters are always opposite here.
        EXPECT_EQ(renderer.waited, c.drawn ? 0 : 1);
    }
}

// Dots set again over dots recorded before mark the frame only when one of them differs, and leave the node
// holding what clearing it and drawing each dot would.
TEST_F(SceneChangeTest, DotsSetAgainMarkTheFrameOnlyWhenOneDiffers) {
    const Color4F gold(1, 0.8f, 0.2f, 1);
    const std::vector<DotShape> first = {{{10, 20}, 3, gold}, {{30, 40}, 2, gold}};
    struct Case {
        std::string name;
        // May be null, in which case the first dots are left as they were set.
        std::function<void(DrawNode&)> before;  // after the first dots are set
        std::vector<DotShape> dots;
        bool drawn;
    };
    // Copies the first dots and lets the callback alter the one at index i, so a case differs from
    // them in exactly one field. The index must be below 2, the number of dots in first.
    auto with = [&](std::size_t i, auto change) {
        std::vector<DotShape> dots = first;
        change(dots[i]);
        return dots;
    };
    const std::vector<Case> cases = {
        {"the same dots", nullptr, first, false},
        {"one moved", nullptr, with(1, [](DotShape& d) { d.position.x += 0.25f; }), true},
        {"one recoloured", nullptr, with(0, [](DotShape& d) { d.color.a = 0.5f; }), true},
        {"one resized", nullptr, with(0, [](DotShape& d) { d.radius = 4; }), true},
        {"one fewer", nullptr, {first[0]}, true},
        {"one more", nullptr, {first[0], first[1], {{50, 60}, 1, gold}}, true},
        {"none", nullptr, {}, true},
        {"over a segment in a dot's place",
         [&](DrawNode& d) {
             d.clear();
             d.drawDot(first[0].position, first[0].radius, first[0].color);
             // The segment starts at the second dot's position and has its radius and colour, and
             // the item count stays at 2. Only a comparison that looks at the kind of item, or at
             // all its points, notices the difference.
             d.drawSegment(first[1].position, {0, 0}, first[1].radius, first[1].color);
         },
         first, true},
        {"after a new line width", [](DrawNode& d) { d.setLineWidth(3); }, first, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        shapes->setDots(first);
        // Calling an empty std::function throws, so cases without a preparation step skip it.
        if (c.before) {
            c.before(*shapes);
        }
        // Draws the first dots and any preparation, so that the count below reflects only the
        // second setDots.
        frames(1);
        renderer.drawn = 0;
        shapes->setDots(c.dots);
        frames(1);
        EXPECT_EQ(renderer.drawn, c.drawn ? 1 : 0);

        RefPtr<DrawNode> fresh = DrawNode::create();
        // Items record the line width in force when they were made, dots included. The reference
        // node needs the same width to match, and this is also why setting equal dots after a
        // width change counts as a difference.
        fresh->setLineWidth(shapes->getLineWidth());
        for (const DotShape& d : c.dots) {
            fresh->drawDot(d.position, d.radius, d.color);
        }
        const auto& got = shapes->getItems();
        const auto& want = fresh->getItems();
        // Stops the test on a size mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].kind, want[i].kind) << i;
            EXPECT_EQ(got[i].points, want[i].points) << i;
            EXPECT_EQ(got[i].color, want[i].color) << i;
            EXPECT_EQ(got[i].radius, want[i].radius) << i;
            EXPECT_EQ(got[i].lineWidth, want[i].lineWidth) << i;
            EXPECT_EQ(got[i].closed, want[i].closed) << i;
            EXPECT_EQ(got[i].filled, want[i].filled) << i;
            EXPECT_EQ(got[i].borderWidth, want[i].borderWidth) << i;
        }
    }
}

TEST_F(SceneChangeTest, IdleFramesStillRunTheLogic) {
    int updates = 0;
    scene->schedule([&updates](float) { ++updates; }, 0);
    sprite->setPosition(1, 1);
    frames(10);
    // The scheduled callback runs on all ten frames, although only the first, which shows the
    // sprite's move, is drawn and the other nine are waited out.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(renderer.drawn, 1);
    EXPECT_EQ(renderer.waited, 9);
}

TEST_F(SceneChangeTest, AChangeMadeWhileDrawingShowsOnTheNextFrame) {
    struct ChangingRenderer : Renderer {
        Sprite* sprite = nullptr;
        int drawn = 0;
        void render(Scene*) override {
            // Moves the sprite during the first draw only, so exactly one later frame has
            // something new to show.
            if (++drawn == 1) {
                sprite->setPosition(50, 50);
            }
        }
    } changing;
    changing.sprite = sprite.get();
    // No node has changed since the settling frame in SetUp, so it is the new renderer that makes
    // the first frame draw.
    director().setRenderer(&changing);
    frames(3);
    // The first frame draws and moves the sprite, the second draws the move, and the third has
    // nothing to show. If the change mark were cleared after render instead of before it, the move
    // would be lost and the count would be 1.
    EXPECT_EQ(changing.drawn, 2);
}

}  // namespace
