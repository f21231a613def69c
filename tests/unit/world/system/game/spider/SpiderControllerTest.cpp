// The leaf bumpers: which leaves the combo adds, upgrades and takes away, what a falling bubble's hit on
// a leaf scores, and the copies a green leaf makes.
#include "world/system/game/spider/SpiderController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "resList.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/bubble/BubbleFactory.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Runs the leaf controller without a battle: the fixture gives it callbacks that record scores and
// sounds, a plain node as the layer for copies, and a random source with a fixed seed. init() sets
// up the two opening leaves, and dealSpider() then changes the set as the combo grows or stops.
// onContact() turns a bubble's hit on a leaf's view into a score or a copy. It learns which
// falling bubble a view belongs to from the look-up, so contact tests set that first. Time passes
// for the leaves only through update(), which the timing tests call with chosen steps.
class SpiderControllerTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        layer = platform::Node::create();
        restart();
    }
    // A new battle's two opening leaves.
    void restart() {
        SpiderController::Context context;
        context.addScore = [this](std::int64_t s) { scores.push_back(s); };
        // Reads the member when called, so a test can change `times` after the controller has been
        // set up.
        context.timesForScore = [this] { return times; };
        context.playSound = [this](std::string_view sound) { sounds.emplace_back(sound); };
        context.copyLayer = [this] { return layer.get(); };
        context.makeBubble = [](int type, int color) {
            return BubbleFactory::createByTypeAndColor(type, color);
        };
        leaves.init(std::move(context), random);
        // Drops any sound made during init(), so the lists compared in the tests start with the
        // first change a test makes.
        sounds.clear();
    }

    // Sorted, so a case states how many leaves of each colour stand, whatever their order: 1 is
    // yellow, 2 red and 3 green.
    std::vector<int> colours() const {
        std::vector<int> out;
        for (const auto& leaf : leaves.leaves()) {
            out.push_back(leaf->_color);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each pass deals one separate growth. The parameter's underscore keeps it apart from the
    // member `times`, the score multiplier.
    void grow(int times_ = 1) {
        for (int i = 0; i < times_; ++i) {
            leaves.dealSpider(0, 1);
        }
    }
    void reset() { leaves.dealSpider(1, 0); }
    // A falling board bubble of the kind, its view in a parent so that it can be copied.
    SpiderController::Faller faller(int& hits, platform::Node& view) {
        // The layer takes a counted reference to the caller's node, so the node must come from
        // Node::create() and not be a plain local object. A view that already has a parent stays
        // where it is.
        if (view.getParent() == nullptr) {
            layer->addChild(platform::RefPtr<platform::Node>(&view));
        }
        // Keeps the addresses of the caller's counter and view, so both must outlive the contacts;
        // the counter goes up in the test's own variable.
        return {&hits, nullptr, &view, 1, 2, nullptr};
    }
    platform::Node* leafView(std::size_t i) const { return leaves.leaves()[i]->_view.get(); }

    platform::Random random{11};
    SpiderController leaves;
    platform::RefPtr<platform::Node> layer;
    std::vector<std::int64_t> scores;
    std::vector<std::string> sounds;
    double times = 1;
};

}  // namespace

TEST_F(SpiderControllerTest, PlayStartsWithTwoSilentYellowLeavesInDifferentSlots) {
    ASSERT_EQ(leaves.leaves().size(), 2u);
    EXPECT_THAT(colours(), ElementsAre(1, 1));
    EXPECT_NE(leaves.leaves()[0]->_posnum, leaves.leaves()[1]->_posnum);
    EXPECT_EQ(leaves.addSeqPos(), 0) << "the opening leaves take no place in the sequence";
    for (const auto& leaf : leaves.leaves()) {
        EXPECT_FALSE(leaf->_onInit) << "without a scene to fly over a leaf lands at once";
        ASSERT_TRUE(leaf->_body);
        EXPECT_TRUE(leaf->_body->isEnabled()) << "a landed leaf's body is on";
        EXPECT_FALSE(leaf->_body->isDynamic());
        EXPECT_EQ(leaf->_body->getTag(), g_physics_tag_spider);
    }
    grow();
    EXPECT_THAT(colours(), ElementsAre(1, 1, 1));
    EXPECT_THAT(sounds, ElementsAre(std::string(g_name_music_affair_spider_new_Y)));
}

TEST_F(SpiderControllerTest, TheComboAddsUpgradesAndTakesLeavesAway) {
    struct Case {
        const char* name;
        std::vector<char> steps;  // g: the combo grew (by any amount), r: it did not
        std::vector<int> colours;
        // The place reached in the add sequence. Upgrades made after that sequence has run out
        // leave it at 6, and a reset puts it back to 0.
        int addSeqPos;
    };
    // From two yellows, growths 1 to 4 add yellow, yellow, red, yellow, which makes six. Growth 5
    // turns a yellow red and growth 6 turns one green: {1, 1, 1, 2, 2, 3}. Growths 7 to 9 turn the
    // last three yellows red, and growth 10 finds no yellow and turns a red green: {2, 2, 2, 2, 3,
    // 3}.
    const std::vector<Case> cases{
        {"a growth of 3 adds one leaf", {'g'}, {1, 1, 1}, 1},
        {"the add sequence: yellow, yellow, red, yellow", {'g', 'g', 'g', 'g'}, {1, 1, 1, 1, 1, 2}, 4},
        {"with six standing a growth upgrades a yellow to red",
         {'g', 'g', 'g', 'g', 'g'},
         {1, 1, 1, 1, 2, 2},
         5},
        {"then green by the add sequence", {'g', 'g', 'g', 'g', 'g', 'g'}, {1, 1, 1, 2, 2, 3}, 6},
        {"after it, red, red, red, green by the upgrade sequence",
         {'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g', 'g'},
         {2, 2, 2, 2, 3, 3},
         6},
        {"a reset takes two, the red first", {'g', 'g', 'g', 'g', 'r'}, {1, 1, 1, 1}, 0},
        {"after six to four: yellow, yellow, then an upgrade towards red",
         {'g', 'g', 'g', 'g', 'r', 'g', 'g', 'g'},
         {1, 1, 1, 1, 1, 2},
         3},
        {"resets without leaves change nothing", {'r', 'r', 'r'}, {}, 0},
    };
    for (const Case& c : cases) {
        // Every case starts again from two yellow leaves and place 0, so its steps do not depend
        // on the case before.
        restart();
        for (const char step : c.steps) {
            step == 'g' ? grow() : reset();
        }
        EXPECT_THAT(colours(), ElementsAreArray(c.colours)) << c.name;
        EXPECT_EQ(leaves.addSeqPos(), c.addSeqPos) << c.name;
    }
}

TEST_F(SpiderControllerTest, AResetPlaysTheCancelSoundOnlyWhenLeavesStand) {
    reset();
    EXPECT_THAT(leaves.leaves(), IsEmpty());
    // The first reset took both opening leaves. This one finds none and must add no second sound
    // to the list.
    reset();
    EXPECT_THAT(sounds, ElementsAre(std::string(g_name_music_affair_spider_cancel)));
    grow();
    ASSERT_EQ(leaves.leaves().size(), 1u);
    // The growth made a sound of its own, which must not count in the next comparison.
    sounds.clear();
    reset();
    EXPECT_THAT(leaves.leaves(), IsEmpty()) << "a reset with one leaf removes it";
    EXPECT_THAT(sounds, ElementsAre(std::string(g_name_music_affair_spider_cancel)));
}

TEST_F(SpiderControllerTest, WithSixGreenLeavesAnUpgradeRestartsOneGreenLeaf) {
    // Two opening leaves and four growths make six, the number at which a growth upgrades instead
    // of adding.
    grow(4);
    for (const auto& leaf : leaves.leaves()) {
        leaf->changeColor(Spider::kGreen);
        leaf->_hasHit = true;
        // A count other than zero on every leaf, so that the restarted one can be told by its
        // zero.
        leaf->_hitCount = 3;
    }
    grow();
    EXPECT_THAT(colours(), ElementsAre(3, 3, 3, 3, 3, 3));
    const auto restarted = std::count_if(leaves.leaves().begin(), leaves.leaves().end(),
                                         [](const auto& leaf) { return leaf->_hitCount == 0; });
    EXPECT_EQ(restarted, 1);
}

TEST(SpiderScore, AHitScores25Then50Then100TimesTheLeafAndTheMultiplierRoundedUp) {
    struct Case {
        int hits, multi;
        double times;
        std::int64_t score;
    };
    // 25 * 2 * 1.25 and 50 * 1 * 1.25 both come to 62.5 and round up to 63, while 100 * 2 * 1.25
    // is exactly 250. The ninth hit scores the same 100 as the third.
    for (const Case& c : std::vector<Case>{{1, 1, 1, 25},
                                           {2, 1, 1, 50},
                                           {3, 1, 1, 100},
                                           {9, 1, 1, 100},
                                           {1, 2, 1, 50},
                                           {1, 2, 1.25, 63},
                                           {2, 1, 1.25, 63},
                                           {3, 2, 1.25, 250}}) {
        EXPECT_EQ(SpiderController::hitScore(c.hits, c.multi, c.times), c.score)
            << c.hits << " hits, x" << c.multi << ", x" << c.times;
    }
}

TEST(SpiderCopy, AGreenLeafCopiesAnimalsAsAirBatsAsPlainAndBossesAsFillers) {
    // Several types share one copy type: 1 and 8 become 1, and 14 to 16 become 17. Type 10 keeps
    // its own.
    const std::vector<std::pair<int, int>> cases{{1, 1},   {8, 1},   {14, 17}, {15, 17},
                                                 {16, 17}, {19, 20}, {10, 10}};
    for (const auto& [type, copy] : cases) {
        EXPECT_EQ(SpiderController::copyType(type), copy) << "type " << type;
    }
}

TEST_F(SpiderControllerTest, YellowAndRedLeavesScoreEveryHitOfTheBubble) {
    times = 1.25;
    leaves.leaves()[1]->changeColor(Spider::kRed);
    int hits = 0;
    auto view = platform::Node::create();
    const SpiderController::Faller ball = faller(hits, *view);
    // Answers for whatever node is asked about, which is enough here because the one bubble is the
    // only thing that falls.
    leaves.setFallerLookUp([&](platform::Node*) { return std::optional(ball); });
    EXPECT_TRUE(leaves.onContact(view.get(), leafView(1)));
    EXPECT_TRUE(leaves.onContact(view.get(), leafView(0)));
    EXPECT_TRUE(leaves.onContact(view.get(), leafView(0)));
    // The hits count per bubble across leaves, and red doubles: 25 * 2 * 1.25 = 62.5 gives 63,
    // yellow's 50 * 1.25 = 62.5 gives 63, and 100 * 1.25 gives 125.
    EXPECT_THAT(scores, ElementsAre(63, 63, 125)) << "red first hit, then yellow second and third";
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(sounds.back(), std::string(g_name_music_affair_spider_bonuce03));
}

TEST_F(SpiderControllerTest, TheEighthHitTurnsAGreenLeafYellowAndThatHitScores) {
    Spider& green = *leaves.leaves()[0];
    green.changeColor(Spider::kGreen);
    // Starting at 4 keeps the two counts apart: the leaf's eighth hit is the bubble's twelfth.
    int hits = 4;
    auto view = platform::Node::create();
    const SpiderController::Faller ball = faller(hits, *view);
    leaves.setFallerLookUp([&](platform::Node*) { return std::optional(ball); });
    // No time passes between these contacts, yet each makes a copy: the 0.05 s gap that holds for
    // a copy's bounces does not hold for the original bubble.
    for (int i = 0; i < 7; ++i) {
        leaves.onContact(view.get(), leafView(0));
    }
    EXPECT_THAT(scores, IsEmpty()) << "green leaves copy instead of scoring";
    EXPECT_EQ(leaves.copies(), 7u);
    EXPECT_EQ(green._color, Spider::kGreen);
    leaves.onContact(view.get(), leafView(0));
    EXPECT_EQ(green._color, Spider::kYellow);
    // The leaf turns yellow before the hit is scored, so the hit earns 100 * 1 and makes no eighth
    // copy.
    EXPECT_THAT(scores, ElementsAre(100)) << "the bubble's twelfth hit";
    EXPECT_EQ(leaves.copies(), 7u);
}

TEST_F(SpiderControllerTest, AGreenLeafTurnsYellowTwoSecondsAfterItsFirstHit) {
    Spider& green = *leaves.leaves()[0];
    green.changeColor(Spider::kGreen);
    // Five seconds is well over the two-second limit, so a clock that started with the colour
    // change would show here.
    leaves.update(5);
    EXPECT_EQ(green._color, Spider::kGreen) << "the time counts from the first hit";
    int hits = 0;
    auto view = platform::Node::create();
    const SpiderController::Faller ball = faller(hits, *view);
    leaves.setFallerLookUp([&](platform::Node*) { return std::optional(ball); });
    leaves.onContact(view.get(), leafView(0));
    leaves.update(1.9f);
    EXPECT_EQ(green._color, Spider::kGreen);
    // 1.9 + 0.2 = 2.1 s since the first hit, just past the limit.
    leaves.update(0.2f);
    EXPECT_EQ(green._color, Spider::kYellow);
}

TEST_F(SpiderControllerTest, ACopyBouncingTwiceWithinAFrameOfTimeMakesOneFurtherCopy) {
    leaves.leaves()[0]->changeColor(Spider::kGreen);
    int hits = 0;
    auto view = platform::Node::create();
    const SpiderController::Faller ball = faller(hits, *view);
    // Gives no answer for a copy's view, so the controller has to recognise its own copies without
    // the look-up.
    leaves.setFallerLookUp(
        [&](platform::Node* v) { return v == view.get() ? std::optional(ball) : std::nullopt; });
    leaves.onContact(view.get(), leafView(0));
    ASSERT_EQ(leaves.copies(), 1u);
    // The layer holds the original view and one copy. The copy was added last, which is why back()
    // finds it.
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    platform::Node* copy = layer->getChildren().back().get();
    // Longer than the 0.05 s gap, so the copy's next bounce counts.
    leaves.update(0.06f);
    leaves.onContact(copy, leafView(0));
    leaves.onContact(copy, leafView(0));
    EXPECT_EQ(leaves.copies(), 2u) << "the second bounce came within 0.05 s of the first";
    leaves.update(0.06f);
    leaves.onContact(copy, leafView(0));
    EXPECT_EQ(leaves.copies(), 3u);
}

TEST_F(SpiderControllerTest, AContactWithALeafThatIsGoingChangesNothing) {
    // A counted reference keeps the leaf and its view alive after the reset takes it out of the
    // list, so both can still be used below.
    platform::RefPtr<Spider> going = leaves.leaves()[0];
    platform::Node* goingView = going->_view.get();
    // Takes both opening leaves, so the view kept above no longer belongs to a standing leaf.
    reset();
    int hits = 0;
    auto view = platform::Node::create();
    const SpiderController::Faller ball = faller(hits, *view);
    leaves.setFallerLookUp([&](platform::Node*) { return std::optional(ball); });
    EXPECT_FALSE(leaves.onContact(view.get(), goingView));
    EXPECT_EQ(hits, 0);
    EXPECT_THAT(scores, IsEmpty());
    EXPECT_TRUE(going->_delete);
}

TEST_F(SpiderControllerTest, ALeafThatLeftGivesItsArmatureToTheNextLeaf) {
    auto scene = platform::Scene::create();
    platform::Director::instance().runWithScene(scene);
    // The scene has to be running before the views join it, so that the frames stepped later play
    // the leaves' leaving.
    platform::Director::instance().stepFrame(1.0f / 60);
    // Plain pointers, used only to compare identity at the end and never followed.
    std::vector<platform::Armature*> leaving;
    // Weak references do not keep the views alive, so a view counts as gone whether it was
    // destroyed or only taken off its parent.
    std::vector<platform::WeakRef<platform::Node>> views;
    for (const auto& leaf : leaves.leaves()) {
        ASSERT_TRUE(leaf->_ani);
        scene->addChild(leaf->_view);
        leaving.push_back(leaf->_ani.get());
        views.emplace_back(leaf->_view.get());
    }
    auto shown = [](const platform::WeakRef<platform::Node>& v) {
        return v.get() != nullptr && v.get()->getParent() != nullptr;
    };
    reset();
    // At most 600 frames, or 10 s, so a leaving that never ends fails the check below instead of
    // looping for ever.
    for (int f = 0; f < 600 && std::any_of(views.begin(), views.end(), shown); ++f) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_FALSE(std::any_of(views.begin(), views.end(), shown))
        << "the leaves' views go when their leaving ends";
    // Dealt only after both views have gone, when the leaves' armatures are free to be used again.
    grow();
    ASSERT_EQ(leaves.leaves().size(), 1u);
    EXPECT_THAT(leaving, ::testing::Contains(leaves.leaves()[0]->_ani.get()))
        << "the new leaf plays on an armature a leaf gave back";
}
