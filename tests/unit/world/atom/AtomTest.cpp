// The scene-object base: chained set-up, being born into a scene and leaving it.
#include "world/atom/Atom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scene that puts every object's view on one layer and notes where the view stood when it was shown.
class LayerScene : public AtomDisplay {
  public:
    // Notes the view's position after adding it and without moving it, so the test can tell
    // whether born places the view before or after this call.
    void display(Atom& object, platform::Vec2 pos) override {
        layer->addChild(object.getView());
        shown.push_back({object.getName(), pos, object.getView()->getPosition()});
    }
    // "asked" is the position handed to display; "viewAt" is where the view stood at that moment.
    struct Shown {
        std::string name;
        platform::Vec2 asked;
        platform::Vec2 viewAt;
    };
    platform::RefPtr<platform::Node> layer = platform::Node::create();
    std::vector<Shown> shown;
};

}  // namespace

TEST(AtomTest, SetUpChainsAndBirthPlacesTheViewAfterTheSceneShowsIt) {
    LayerScene scene;
    auto atom = platform::makeRef<Atom>("spider");
    EXPECT_FALSE(atom->_pause);
    // The setters and born return the atom itself. The address check below would catch a chain
    // that went on with a copy.
    Atom& same = atom->setName("bullet").setView(platform::Node::create()).born(scene, {120, 300});
    EXPECT_EQ(&same, atom.get());
    ASSERT_EQ(scene.shown.size(), 1u);
    EXPECT_EQ(scene.shown[0].name, "bullet") << "the scene picks the layer by the name set before birth";
    EXPECT_EQ(scene.shown[0].asked, (platform::Vec2{120, 300}));
    EXPECT_EQ(scene.shown[0].viewAt, (platform::Vec2{0, 0})) << "the view is placed after it is added";
    EXPECT_EQ(atom->getView()->getPosition(), (platform::Vec2{120, 300}));
    EXPECT_EQ(atom->getView()->getParent(), scene.layer.get());

    // Leaving takes the view off its layer, but the atom still holds it, so getView() can be asked
    // for its parent afterwards.
    atom->leave();
    EXPECT_EQ(atom->getView()->getParent(), nullptr);
}

TEST(AtomTest, PauseAndTheLogicalPositionAreKeptApartFromTheView) {
    Atom atom("bullet");
    atom.setView(platform::Node::create());
    atom.pause();
    EXPECT_TRUE(atom._pause);
    atom.resume();
    EXPECT_FALSE(atom._pause);
    // setPos changes only the logical position: the view stays at {0, 0}, whereas born in the test
    // above moved it.
    atom.setPos({5, 6});
    atom.setDir({0, 1});
    EXPECT_EQ(atom.getPos(), (platform::Vec2{5, 6}));
    EXPECT_EQ(atom.getView()->getPosition(), (platform::Vec2{0, 0}));
}
