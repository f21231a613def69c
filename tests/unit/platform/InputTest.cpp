// Touch and key dispatch: order across the scene graph, claiming and swallowing, listeners changing
// during a dispatch, inactive nodes, queued delivery and scripted touches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/base/Log.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/input/KeyCode.h"
#include "platform/input/TouchScript.h"

namespace {

using platform::KeyCode;
using platform::KeyEvent;
using platform::KeyListener;
using platform::Node;
using platform::RefPtr;
using platform::Touch;
using platform::TouchEvent;
using platform::TouchListener;
using platform::TouchPhase;
using platform::Vec2;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Names parameterised cases after their table entry.
struct {
    // Works for any parameter type with a name member. GoogleTest builds the test's name from it,
    // so the names in a table must be unique and made of letters and digits.
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
} caseName;

// What a recording listener does with a began.
struct Behaviour {
    // The value the began callback returns. The default claims, so a listener made without a
    // Behaviour also gets the moved, ended and cancelled calls.
    bool claim = true;
    // Set on the listener itself and not in the callback; it takes effect only together with a
    // claim.
    bool swallow = false;
    // Stops the event from inside the callback, whatever the claim says.
    bool stop = false;
};

// Common ground of the tests here: helpers that hang nodes into the scene and bind listeners which
// write each callback into log. Tests then dispatch input directly and compare the log, so the
// order of entries is the order of the calls.
class InputTest : public SceneFixture {
  protected:
    platform::InputDispatcher& input() { return director().input(); }

    // The node is held by its parent and by the returned handle. A test that wants the node to die
    // has to let go of both.
    RefPtr<Node> child(Node* parent, int z = 0) {
        RefPtr<Node> n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // A touch listener on the node that logs "name:phase" for every callback.
    RefPtr<TouchListener> listen(Node* node, const std::string& name, Behaviour b = {}) {
        RefPtr<TouchListener> l = TouchListener::create();
        l->setSwallowTouches(b.swallow);
        // Name and behaviour are captured by value because the callback outlives this call. A test
        // may later replace a single callback on the returned listener and keep the others.
        l->onTouchBegan = [this, name, b](Touch&, TouchEvent& e) {
            log.push_back(name + ":began");
            if (b.stop) {
                e.stopPropagation();
            }
            return b.claim;
        };
        l->onTouchMoved = [this, name](Touch&, TouchEvent&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch&, TouchEvent&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch&, TouchEvent&) { log.push_back(name + ":cancelled"); };
        // The dispatcher keeps its own reference, so callers may ignore the returned handle and
        // the listener stays bound.
        EXPECT_TRUE(input().addTouchListener(l, node));
        return l;
    }

    // A key listener that logs "name:pressed/released:key".
    RefPtr<KeyListener> listenKeys(Node* node, const std::string& name, bool stop = false) {
        RefPtr<KeyListener> l = KeyListener::create();
        // Makes one callback per kind of key event. The inner lambda keeps the bare pointer in
        // what, which is fine for the string literals passed below but would dangle for a
        // temporary string.
        auto record = [this, name, stop](const char* what) {
            return [this, name, stop, what](KeyCode k, KeyEvent& e) {
                log.push_back(name + ":" + what + ":" + std::to_string(static_cast<int>(k)));
                if (stop) {
                    e.stopPropagation();
                }
            };
        };
        l->onKeyPressed = record("pressed");
        l->onKeyReleased = record("released");
        EXPECT_TRUE(input().addKeyListener(l, node));
        return l;
    }

    // One whole touch: down at p, moved by (1, 1), up at (2, 2) from p. The events go out at once,
    // without the queue, so the log is complete when this returns.
    void tap(Vec2 p = {10, 10}, int id = 0) {
        input().dispatchTouchBegan(id, p);
        input().dispatchTouchMoved(id, p + Vec2{1, 1});
        input().dispatchTouchEnded(id, p + Vec2{2, 2});
    }

    // Filled by the callbacks of every listener made through the helpers, in the order they run;
    // tests clear it between two dispatches they want to look at separately.
    Log log;
};

// ---- order -------------------------------------------------------------------------------------

// The tree of the order cases, with one listener per node named after it:
//   scene
//     c    z -5        drawn under the scene itself
//     a    z 0
//       u1 z -1        drawn under a
//       u2 z -1        arrives after u1, so drawn over it
//       o  z 1         drawn over a
//     b    z 0         arrives after a, so drawn over a's subtree
struct OrderTree {
    RefPtr<Node> a, b, c, u1, u2, o;
};

struct OrderCase {
    const char* name;
    // Applied after the listeners are bound and before the first event, so the order has to come
    // from the tree as it is at the dispatch and not from when a listener was added.
    std::function<void(OrderTree&)> change;
    // Names of all seven nodes, from the first to be called to the last.
    std::vector<std::string> topFirst;
};

// GoogleTest finds this by its name and the argument's type. It has to be declared in the same
// namespace as the case type, or the failure message shows raw bytes instead.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;  // names the case in failure messages
}

class InputOrderTest : public InputTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(InputOrderTest, TouchesAndKeysFollowDrawingOrderFromTheTop) {
    OrderTree t;
    // The order of these calls matters: among siblings with the same z the later one is drawn on
    // top, so u2 must be added after u1 and b after a.
    t.c = child(scene.get(), -5);
    t.a = child(scene.get(), 0);
    t.u1 = child(t.a.get(), -1);
    t.u2 = child(t.a.get(), -1);
    t.o = child(t.a.get(), 1);
    t.b = child(scene.get(), 0);
    std::vector<std::pair<Node*, std::string>> named = {
        {scene.get(), "scene"}, {t.a.get(), "a"},   {t.b.get(), "b"}, {t.c.get(), "c"},
        {t.u1.get(), "u1"},     {t.u2.get(), "u2"}, {t.o.get(), "o"}};
    for (auto& [node, name] : named) {
        // Nobody claims, so the began travels through the whole tree and every listener shows up
        // in the log once.
        listen(node, name, {.claim = false});
        listenKeys(node, name);
    }
    GetParam().change(t);

    input().dispatchTouchBegan(0, {1, 1});
    Log expected;
    for (const std::string& n : GetParam().topFirst) {
        expected.push_back(n + ":began");
    }
    EXPECT_THAT(log, ElementsAreArray(expected)) << "touch";

    log.clear();
    // Keys are sent through the same tree to check that they share the touches' order; nothing
    // here stops them, so they reach all seven listeners too.
    input().dispatchKeyPressed(KeyCode::Space);
    expected.clear();
    for (const std::string& n : GetParam().topFirst) {
        expected.push_back(n + ":pressed:" + std::to_string(static_cast<int>(KeyCode::Space)));
    }
    EXPECT_THAT(log, ElementsAreArray(expected)) << "key";
}

// The order is the drawing order read backwards. As built, b comes first because it was added last
// at z 0. Then a's subtree follows: o at z 1, a itself, then u2 and u1 at z -1. The scene is next,
// and c at z -5 is last. Setting a z again, even to the same value, puts the node last among its
// equals, which is why a's whole subtree then goes before b.
INSTANTIATE_TEST_SUITE_P(
    Trees, InputOrderTest,
    ::testing::Values(OrderCase{"AsBuilt", [](OrderTree&) {}, {"b", "o", "a", "u2", "u1", "scene", "c"}},
                      // Reordering counts as arriving anew: a (and its subtree) now draws over b.
                      OrderCase{"ReorderedToTheTop",
                                [](OrderTree& tree) { tree.a->setLocalZOrder(0); },
                                {"o", "a", "u2", "u1", "b", "scene", "c"}},
                      OrderCase{"ChildMovedUnderItsParent",
                                [](OrderTree& tree) { tree.o->setLocalZOrder(-2); },
                                {"b", "a", "u2", "u1", "o", "scene", "c"}},
                      OrderCase{"NegativeChildRaisedOverItsSibling",
                                [](OrderTree& tree) { tree.u1->setLocalZOrder(-1); },
                                {"b", "o", "a", "u1", "u2", "scene", "c"}},
                      OrderCase{"SubtreeMovedUnderTheScene",
                                [](OrderTree& tree) { tree.b->setLocalZOrder(-9); },
                                {"o", "a", "u2", "u1", "scene", "c", "b"}}),
    caseName);

// Drawing order cannot tell these apart as they share a node, so the time of adding decides, the
// latest going first, in line with later siblings being on top.
TEST_F(InputTest, ListenersOnOneNodeGoLatestAddedFirst) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "first", {.claim = false});
    listen(n.get(), "second", {.claim = false});
    listen(n.get(), "third", {.claim = false});
    input().dispatchTouchBegan(0, {});
    EXPECT_THAT(log, ElementsAre("third:began", "second:began", "first:began"));
}

// ---- claiming and swallowing -------------------------------------------------------------------

struct ClaimCase {
    const char* name;
    // How the three stacked listeners answer the began, named from the highest node to the lowest.
    Behaviour top, mid, bottom;
    // The complete log of one tap, so an extra call fails a case as surely as a missing one.
    Log expected;
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.name;  // names the case in failure messages
}

class InputClaimTest : public InputTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(InputClaimTest, BeganStopsAtSwallowersAndFollowUpsGoToClaimantsInClaimOrder) {
    const ClaimCase& c = GetParam();
    // The z values 0, 1 and 2 fix the stack, so the began goes to top, mid and bottom in that
    // order.
    RefPtr<Node> bottom = child(scene.get(), 0), mid = child(scene.get(), 1), top = child(scene.get(), 2);
    listen(bottom.get(), "bottom", c.bottom);
    listen(mid.get(), "mid", c.mid);
    listen(top.get(), "top", c.top);
    tap();
    EXPECT_THAT(log, ElementsAreArray(c.expected));
}

// The three usual answers: let the touch go by, take part without hiding it from those below, or
// take it alone.
constexpr Behaviour kPass{.claim = false};
constexpr Behaviour kClaim{.claim = true};
constexpr Behaviour kSwallow{.claim = true, .swallow = true};

// The began decides everything: it goes down the stack until a claiming listener swallows it or a
// callback stops it. Later events go just to those that claimed, so in SeveralClaimants mid sees
// the began and nothing else. A stop hides the began from those below but leaves a claim already
// made by the stopping listener valid.
INSTANTIATE_TEST_SUITE_P(
    Stacks, InputClaimTest,
    ::testing::Values(
        ClaimCase{"NobodyClaims", kPass, kPass, kPass, {"top:began", "mid:began", "bottom:began"}},
        ClaimCase{"ClaimWithoutSwallowLetsBeganThrough",
                  kClaim,
                  kPass,
                  kPass,
                  {"top:began", "mid:began", "bottom:began", "top:moved", "top:ended"}},
        ClaimCase{"SwallowStopsBegan", kSwallow, kClaim, kClaim, {"top:began", "top:moved", "top:ended"}},
        ClaimCase{"SwallowLowerDown",
                  kPass,
                  kSwallow,
                  kClaim,
                  {"top:began", "mid:began", "mid:moved", "mid:ended"}},
        ClaimCase{"SeveralClaimants",
                  kClaim,
                  kPass,
                  kClaim,
                  {"top:began", "mid:began", "bottom:began", "top:moved", "bottom:moved", "top:ended",
                   "bottom:ended"}},
        // A swallowing listener that does not claim lets the touch go on.
        ClaimCase{"SwallowWithoutClaim",
                  {.claim = false, .swallow = true},
                  kClaim,
                  kPass,
                  {"top:began", "mid:began", "bottom:began", "mid:moved", "mid:ended"}},
        ClaimCase{
            "StopPropagationWithoutClaim", {.claim = false, .stop = true}, kClaim, kClaim, {"top:began"}},
        ClaimCase{"StopPropagationAfterClaim",
                  {.claim = true, .stop = true},
                  kClaim,
                  kClaim,
                  {"top:began", "top:moved", "top:ended"}}),
    caseName);

TEST_F(InputTest, StopPropagationInAMoveStopsThatMoveOnly) {
    RefPtr<Node> bottom = child(scene.get(), 0), top = child(scene.get(), 1);
    listen(bottom.get(), "bottom");
    RefPtr<TouchListener> t = listen(top.get(), "top");
    int moves = 0;
    // Replaces the logging callback, so the top's moves are counted in moves and do not appear in
    // the log.
    t->onTouchMoved = [&](Touch&, TouchEvent& e) {
        if (++moves == 1) {
            e.stopPropagation();
        }
    };
    // Both listeners claim the began here, so both are due each move, the top first.
    input().dispatchTouchBegan(0, {});
    input().dispatchTouchMoved(0, {1, 0});
    input().dispatchTouchMoved(0, {2, 0});
    input().dispatchTouchEnded(0, {2, 0});
    // The first move stopped at the top; the second reached both.
    EXPECT_THAT(log, ElementsAre("top:began", "bottom:began", "bottom:moved", "top:ended", "bottom:ended"));
    EXPECT_EQ(moves, 2);
}

TEST_F(InputTest, TouchCarriesStartPreviousAndCurrentLocation) {
    RefPtr<Node> n = child(scene.get());
    RefPtr<TouchListener> l = TouchListener::create();
    // One entry for each callback, holding the values at that moment; the Touch itself changes
    // from event to event, so they are copied out.
    std::vector<std::vector<Vec2>> seen;  // start, previous, location, delta
    auto record = [&](Touch& t) {
        seen.push_back({t.getStartLocation(), t.getPreviousLocation(), t.getLocation(), t.getDelta()});
    };
    l->onTouchBegan = [&](Touch& t, TouchEvent&) {
        EXPECT_EQ(t.getId(), 7);
        record(t);
        return true;
    };
    l->onTouchMoved = [&](Touch& t, TouchEvent&) { record(t); };
    l->onTouchEnded = [&](Touch& t, TouchEvent&) { record(t); };
    input().addTouchListener(l, n.get());

    input().dispatchTouchBegan(7, {10, 20});
    input().dispatchTouchMoved(7, {13, 24});
    input().dispatchTouchEnded(7, {15, 30});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_THAT(seen[0], ElementsAre(Vec2{10, 20}, Vec2{10, 20}, Vec2{10, 20}, Vec2{0, 0}));
    // The delta is the way from the previous point to the current one, 13 - 10 and 24 - 20, while
    // the start stays where the finger went down.
    EXPECT_THAT(seen[1], ElementsAre(Vec2{10, 20}, Vec2{10, 20}, Vec2{13, 24}, Vec2{3, 4}));
    // An ended with a new point counts as a last step: previous moves on to (13, 24) and the delta
    // is (2, 6).
    EXPECT_THAT(seen[2], ElementsAre(Vec2{10, 20}, Vec2{13, 24}, Vec2{15, 30}, Vec2{2, 6}));
    EXPECT_EQ(input().currentTouch(), nullptr);
}

TEST_F(InputTest, CancelEndsTheTouchWhereItWasWhenNoPointIsGiven) {
    RefPtr<Node> n = child(scene.get());
    RefPtr<TouchListener> l = listen(n.get(), "n");
    Vec2 at;
    // Replaces the logging callback to read the phase and the point from inside the cancel.
    l->onTouchCancelled = [&](Touch& t, TouchEvent& e) {
        EXPECT_EQ(e.getPhase(), TouchPhase::Cancelled);
        at = t.getLocation();
    };
    input().dispatchTouchBegan(0, {5, 5});
    input().dispatchTouchMoved(0, {6, 8});
    // No point is passed, so the touch must report its last known one, (6, 8) from the move, and
    // neither the start nor the origin.
    input().dispatchTouchCancelled(0);
    EXPECT_EQ(at, (Vec2{6, 8}));
    EXPECT_EQ(input().currentTouch(), nullptr);
}

// ---- one touch at a time -----------------------------------------------------------------------

TEST_F(InputTest, SecondTouchWhileOneIsDownIsIgnored) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "n");
    input().dispatchTouchBegan(1, {});
    input().dispatchTouchBegan(2, {});
    // Everything that belongs to id 2 must be dropped, the ended and the cancel included; if they
    // were applied to the touch that is down, id 1 would be lost.
    input().dispatchTouchMoved(2, {});
    input().dispatchTouchEnded(2, {});
    input().dispatchTouchCancelled(2);
    // Stops the test if the touch is gone, as the next line reads through the pointer.
    ASSERT_NE(input().currentTouch(), nullptr);
    EXPECT_EQ(input().currentTouch()->getId(), 1);
    input().dispatchTouchMoved(1, {});
    input().dispatchTouchEnded(1, {});
    // Once the first is up, another id may begin.
    input().dispatchTouchBegan(2, {});
    input().dispatchTouchEnded(2, {});
    EXPECT_THAT(log, ElementsAre("n:began", "n:moved", "n:ended", "n:began", "n:ended"));
}

TEST_F(InputTest, SameIdBeganAgainCancelsTheLostTouchFirst) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "n");
    input().dispatchTouchBegan(0, {});
    // The same id going down twice means its ended was missed. The old touch is cancelled first,
    // so claimants can clean up before they get the new began.
    input().dispatchTouchBegan(0, {3, 3});
    EXPECT_THAT(log, ElementsAre("n:began", "n:cancelled", "n:began"));
    EXPECT_EQ(input().currentTouch()->getStartLocation(), (Vec2{3, 3}));
}

// No touch has gone down, so there is no claimant to send these to. None of the three may reach a
// listener or leave a touch behind.
TEST_F(InputTest, FollowUpsWithoutATouchDownAreIgnored) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "n");
    input().dispatchTouchMoved(0, {});
    input().dispatchTouchEnded(0, {});
    input().dispatchTouchCancelled(0);
    EXPECT_THAT(log, IsEmpty());
}

// ---- listeners changing during a dispatch ------------------------------------------------------

// Three claiming listeners, top over mid over bottom, on nodes the fixture owns; the top's began
// callback does the change under test.
class InputChangeTest : public InputTest {
  protected:
    void SetUp() override {
        // The scene is made by the base fixture and has to exist before the children are added to
        // it.
        InputTest::SetUp();
        bottomNode = child(scene.get(), 0);
        midNode = child(scene.get(), 1);
        topNode = child(scene.get(), 2);
        // All three use the default behaviour: they claim and do not swallow. Without a change the
        // log of a tap therefore holds each phase for top, mid and bottom.
        bottom = listen(bottomNode.get(), "bottom");
        mid = listen(midNode.get(), "mid");
        top = listen(topNode.get(), "top");
    }
    // Replaces the top's began with one that logs, does the change and claims.
    void onTopBegan(std::function<void()> change) {
        // Moved, ended and cancelled stay the logging ones, so whether the claim still counts
        // after the change can be read from the log.
        top->onTouchBegan = [this, change](Touch&, TouchEvent&) {
            log.push_back("top:began");
            change();
            return true;
        };
    }
    // Removes the node from the tree and drops the fixture's handle, its last one.
    static void destroy(RefPtr<Node>& node, bool cleanup) {
        // With cleanup the removal itself unbinds the listeners. Without it they stay bound until
        // the node is destroyed, which happens when the reset below drops the last handle.
        node->removeFromParent(cleanup);
        node.reset();
    }

    RefPtr<Node> bottomNode, midNode, topNode;
    RefPtr<TouchListener> bottom, mid, top;
};

TEST_F(InputChangeTest, ListenerRemovingItselfGetsNothingMore) {
    // The callback removes its own listener while it is running and then still returns true. That
    // claim must not count, so top gets neither the moved nor the ended.
    onTopBegan([this] { input().removeListener(top.get()); });
    tap();
    EXPECT_THAT(log, ElementsAre("top:began", "mid:began", "bottom:began", "mid:moved", "bottom:moved",
                                 "mid:ended", "bottom:ended"));
    EXPECT_FALSE(top->isRegistered());
    EXPECT_EQ(input().listenerCount(), 2u);
}

TEST_F(InputChangeTest, ListenerRemovedByAnotherIsSkippedInTheSameDispatch) {
    // The top runs before mid, so mid is still waiting for its turn in this very dispatch and must
    // be passed over.
    onTopBegan([this] { input().removeListener(mid.get()); });
    tap();
    EXPECT_THAT(log, ElementsAre("top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended",
                                 "bottom:ended"));
}

TEST_F(InputChangeTest, ClaimantRemovedDuringAMoveGetsNoMoreOfIt) {
    mid->onTouchMoved = [this](Touch&, TouchEvent&) {
        log.push_back("mid:moved");
        // All three have claimed, and the moved is on its way from top to bottom. The bottom is
        // removed just before its turn, so it misses this move as well as the ended.
        input().removeListener(bottom.get());
    };
    tap();
    EXPECT_THAT(log, ElementsAre("top:began", "mid:began", "bottom:began", "top:moved", "mid:moved",
                                 "top:ended", "mid:ended"));
}

TEST_F(InputChangeTest, ListenerAddedDuringADispatchWaitsForTheNextTouch) {
    // At z 9 this node is over the other three, so its listener would be the first to be called if
    // it took part.
    RefPtr<Node> above = child(scene.get(), 9);
    RefPtr<TouchListener> added = TouchListener::create();
    added->onTouchBegan = [this](Touch&, TouchEvent&) {
        log.push_back("added:began");
        return false;
    };
    onTopBegan([&] {
        // The top's began runs once for each of the two touches, and adding a bound listener again
        // would be refused with a warning.
        if (!added->isRegistered()) {
            input().addTouchListener(added, above.get());
        }
    });
    input().dispatchTouchBegan(0, {});
    EXPECT_THAT(log, ElementsAre("top:began", "mid:began", "bottom:began"));
    // Lifts the finger before the second round; a second began with the same id would otherwise
    // cancel the first touch and put that into the log.
    input().dispatchTouchEnded(0, {});
    log.clear();
    input().dispatchTouchBegan(0, {});
    EXPECT_THAT(log, ElementsAre("added:began", "top:began", "mid:began", "bottom:began"));
}

struct DeathCase {
    const char* name;
    bool ownNode;  // the top destroys its own node, else the mid's
    bool cleanup;  // removed with clean-up, else the node just dies
    Log expected;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << c.name;  // names the case in failure messages
}

class InputDeathTest : public InputChangeTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(InputDeathTest, ListenerOfADestroyedNodeIsDropped) {
    const DeathCase& c = GetParam();
    // This handle keeps the listener alive after the dispatcher has let go of it, so its state can
    // be looked at once its node is gone.
    RefPtr<TouchListener> victim = c.ownNode ? top : mid;
    onTopBegan([this, &c] { destroy(c.ownNode ? topNode : midNode, c.cleanup); });
    tap();
    EXPECT_THAT(log, ElementsAreArray(c.expected));
    // The listener must not hold on to the address of the destroyed node.
    EXPECT_EQ(victim->getNode(), nullptr);
    EXPECT_FALSE(victim->isRegistered());
    // Two of the three listeners remain, whichever node died.
    EXPECT_EQ(input().listenerCount(), 2u);
}

// Both ways of going give the same log, so cleanup makes no difference to the listeners. What
// differs is whose node it is: the top's own began has already run and been logged when its node
// dies, while mid has not had its turn and leaves no entry at all.
INSTANTIATE_TEST_SUITE_P(Owners, InputDeathTest,
                         ::testing::Values(DeathCase{"OwnNodeCleanedUp",
                                                     true,
                                                     true,
                                                     {"top:began", "mid:began", "bottom:began", "mid:moved",
                                                      "bottom:moved", "mid:ended", "bottom:ended"}},
                                           DeathCase{"OwnNodeDiesWithoutCleanup",
                                                     true,
                                                     false,
                                                     {"top:began", "mid:began", "bottom:began", "mid:moved",
                                                      "bottom:moved", "mid:ended", "bottom:ended"}},
                                           DeathCase{"OtherNodeCleanedUp",
                                                     false,
                                                     true,
                                                     {"top:began", "bottom:began", "top:moved",
                                                      "bottom:moved", "top:ended", "bottom:ended"}},
                                           DeathCase{"OtherNodeDiesWithoutCleanup",
                                                     false,
                                                     false,
                                                     {"top:began", "bottom:began", "top:moved",
                                                      "bottom:moved", "top:ended", "bottom:ended"}}),
                         caseName);

TEST_F(InputChangeTest, ClaimantCleanedUpMidTouchJustGetsNothingMore) {
    input().dispatchTouchBegan(0, {});
    // Between two events, not inside one: mid has claimed already, and its claim has to disappear
    // with its listener before the next move.
    destroy(midNode, true);
    input().dispatchTouchMoved(0, {});
    input().dispatchTouchEnded(0, {});
    EXPECT_THAT(log, ElementsAre("top:began", "mid:began", "bottom:began", "top:moved", "bottom:moved",
                                 "top:ended", "bottom:ended"));
}

TEST_F(InputChangeTest, DispatchFromACallbackFollowsTheCurrentEvent) {
    // The ended is sent from inside the began, when mid and bottom have not seen the began yet. It
    // has to wait until that is through, or they would get an ended for a touch they do not know.
    onTopBegan([this] { input().dispatchTouchEnded(0, {}); });
    input().dispatchTouchBegan(0, {});
    EXPECT_THAT(
        log, ElementsAre("top:began", "mid:began", "bottom:began", "top:ended", "mid:ended", "bottom:ended"));
}

// The finger is still down at the reset, so both the listeners and a touch in progress are there
// to be dropped.
TEST_F(InputChangeTest, DirectorResetDropsListenersAndTheTouch) {
    input().dispatchTouchBegan(0, {});
    director().reset();
    EXPECT_EQ(input().listenerCount(), 0u);
    EXPECT_EQ(input().currentTouch(), nullptr);
    EXPECT_FALSE(top->isRegistered());
}

// ---- who takes part ----------------------------------------------------------------------------

// A node under a parent under the scene, with a touch and a key listener.
struct PartSetup {
    // Bare pointers, valid during the change: the handles are held by the test body and by the
    // fixture.
    Node* scene;
    Node* parent;
    Node* node;
    TouchListener* touches;
    KeyListener* keys;
};

struct PartCase {
    const char* name;
    // Changes the state after both listeners are bound, so what is tested is the check at dispatch
    // time and not the one at binding.
    std::function<void(const PartSetup&)> change;
    bool takesPart;
};

void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.name;  // names the case in failure messages
}

class InputPartTest : public InputTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(InputPartTest, OnlyEnabledListenersOfActiveNodesTakePart) {
    RefPtr<Node> parent = child(scene.get());
    RefPtr<Node> node = child(parent.get());
    RefPtr<TouchListener> touches = listen(node.get(), "n");
    RefPtr<KeyListener> keys = listenKeys(node.get(), "n");
    GetParam().change({scene.get(), parent.get(), node.get(), touches.get(), keys.get()});
    // A touch and a key are sent in each case, since both kinds of listener have to follow the
    // same rules.
    tap();
    input().dispatchKeyReleased(KeyCode::Back);
    if (GetParam().takesPart) {
        const std::string back = std::to_string(static_cast<int>(KeyCode::Back));
        EXPECT_THAT(log, ElementsAre("n:began", "n:moved", "n:ended", "n:released:" + back));
    } else {
        EXPECT_THAT(log, IsEmpty());
    }
}

// Taking part depends on running, on being in the scene and on the listener's own switch. A hidden
// node still gets its input, while a pause holds for the children of the paused node too. Removal
// without clean-up leaves the listeners bound but silent, so adding the subtree back is enough to
// wake them, with no new binding.
INSTANTIATE_TEST_SUITE_P(
    States, InputPartTest,
    ::testing::Values(PartCase{"Active", [](const PartSetup&) {}, true},
                      PartCase{"Invisible", [](const PartSetup& s) { s.node->setVisible(false); }, true},
                      PartCase{"Paused", [](const PartSetup& s) { s.node->pause(); }, false},
                      PartCase{"ParentPaused", [](const PartSetup& s) { s.parent->pause(); }, false},
                      PartCase{"PausedThenResumed",
                               [](const PartSetup& s) {
                                   s.parent->pause();
                                   s.parent->resume();
                               },
                               true},
                      PartCase{"RemovedWithoutCleanup",
                               [](const PartSetup& s) { s.parent->removeFromParent(false); }, false},
                      PartCase{"RemovedAndAddedBack",
                               [](const PartSetup& s) {
                                   RefPtr<Node> keep(s.parent);
                                   s.parent->removeFromParent(false);
                                   s.scene->addChild(keep);
                               },
                               true},
                      PartCase{"Disabled",
                               [](const PartSetup& s) {
                                   s.touches->setEnabled(false);
                                   s.keys->setEnabled(false);
                               },
                               false}),
    caseName);

TEST_F(InputTest, NodeOutsideTheSceneDoesNotTakePartUntilItJoins) {
    RefPtr<Node> loose = Node::create();
    // Binding to a node outside the scene succeeds, as listen checks; it just has no effect on a
    // touch until the node is added.
    listen(loose.get(), "loose");
    tap();
    EXPECT_THAT(log, IsEmpty());
    scene->addChild(loose);
    input().dispatchTouchBegan(0, {});
    EXPECT_THAT(log, ElementsAre("loose:began"));
}

TEST_F(InputTest, PausedClaimantMissesFollowUpsWhilePaused) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "n");
    input().dispatchTouchBegan(0, {});
    n->pause();
    // The move during the pause is lost and not handed over later, but the claim made at the began
    // survives, so the ended arrives after the resume.
    input().dispatchTouchMoved(0, {});
    n->resume();
    input().dispatchTouchEnded(0, {});
    EXPECT_THAT(log, ElementsAre("n:began", "n:ended"));
}

TEST_F(InputTest, RemovalWithCleanupUnbindsListenersOfTheWholeSubtree) {
    RefPtr<Node> parent = child(scene.get());
    RefPtr<Node> kid = child(parent.get());
    RefPtr<TouchListener> a = listen(parent.get(), "parent");
    RefPtr<KeyListener> b = listenKeys(kid.get(), "kid");
    // The default removal cleans up. The test still holds both nodes, so the listeners go because
    // of the clean-up and not because a node died, and it has to reach the child as well.
    parent->removeFromParent();
    EXPECT_FALSE(a->isRegistered());
    EXPECT_FALSE(b->isRegistered());
    EXPECT_EQ(input().listenerCount(), 0u);
}

// A listener whose callback owns a node with listeners of its own: releasing the listener kills that
// node, whose death unbinds its listeners while the dispatcher may still be dropping the first.
TEST_F(InputTest, DroppingAListenerThatOwnsAnotherListenersNodeIsSafe) {
    struct Case {
        const char* name;
        // One way of making the dispatcher let go of the outer listener.
        std::function<void(platform::InputDispatcher&, RefPtr<Node>& owner, TouchListener*)> drop;
    };
    const Case cases[] = {
        {"removeListener",
         [](platform::InputDispatcher& in, RefPtr<Node>&, TouchListener* l) { in.removeListener(l); }},
        {"owner cleaned up",
         [](platform::InputDispatcher&, RefPtr<Node>& owner, TouchListener*) { owner->removeFromParent(); }},
        {"owner dies",
         [](platform::InputDispatcher&, RefPtr<Node>& owner, TouchListener*) {
             // The bare pointer is needed because the handle is emptied before the removal, so
             // that the removal is what destroys the node.
             Node* n = owner.get();
             owner.reset();  // the scene holds the last reference
             n->removeFromParent(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> owner = child(scene.get());
        TouchListener* outer = listen(owner.get(), "outer").get();  // the dispatcher holds the only reference
        RefPtr<Node> owned = Node::create();
        listen(owned.get(), "owned");
        listen(owned.get(), "owned2");
        // The callback is never called; it is there to own the node through its capture, so the
        // node lives as long as the listener does.
        outer->onTouchCancelled = [owned](Touch&, TouchEvent&) {};
        // From here on the capture holds the last reference to the node, which makes dropping the
        // outer listener kill it.
        owned.reset();
        c.drop(input(), owner, outer);
        // All three bindings must be gone: the dropped one, and the two of the node that died with
        // it.
        EXPECT_EQ(input().listenerCount(), 0u);
    }
}

TEST_F(InputTest, AddingTwiceOrWithoutANodeIsRefusedWithAWarning) {
    RefPtr<Node> n = child(scene.get());
    RefPtr<TouchListener> l = listen(n.get(), "n");
    int warnings = 0;
    // Setting a sink returns the one in use before, which is kept to be put back.
    platform::LogSink previous = platform::setLogSink([&](platform::LogLevel level, std::string_view) {
        // The comparison adds 1 for a warning and 0 for any other level.
        warnings += level == platform::LogLevel::Warning;
    });
    EXPECT_FALSE(input().addTouchListener(l, n.get()));
    EXPECT_FALSE(input().addTouchListener(TouchListener::create(), nullptr));
    // Put back before the checks below: the sink refers to the local counter and must not stay
    // installed when this test ends.
    platform::setLogSink(previous);
    EXPECT_EQ(warnings, 2);
    // The refused calls leave the first binding as it was, neither doubled nor lost.
    EXPECT_EQ(input().listenerCount(), 1u);
    // Once removed, a listener may be bound again.
    input().removeListener(l.get());
    EXPECT_TRUE(input().addTouchListener(l, n.get()));
}

// ---- keys --------------------------------------------------------------------------------------

TEST_F(InputTest, KeyStopPropagationKeepsItFromListenersBelow) {
    RefPtr<Node> bottom = child(scene.get(), 0), mid = child(scene.get(), 1), top = child(scene.get(), 2);
    listenKeys(bottom.get(), "bottom");
    listenKeys(mid.get(), "mid", /*stop=*/true);
    listenKeys(top.get(), "top");
    // Keys have no claim. Each event makes its own way from the top, so the release is also
    // stopped at mid and is not affected by what happened to the press.
    input().dispatchKeyPressed(KeyCode::Back);
    input().dispatchKeyReleased(KeyCode::Enter);
    const std::string back = std::to_string(static_cast<int>(KeyCode::Back));
    const std::string enter = std::to_string(static_cast<int>(KeyCode::Enter));
    EXPECT_THAT(log, ElementsAre("top:pressed:" + back, "mid:pressed:" + back, "top:released:" + enter,
                                 "mid:released:" + enter));
}

TEST(KeyCodeTest, PrintableCharactersMapToTheirKeys) {
    struct Case {
        char c;
        KeyCode key;
    };
    // Upper and lower case give the same key. Characters without a mapping give None; this
    // includes the space, even though there is a key code for it.
    for (Case c :
         {Case{'0', KeyCode::Num0}, Case{'9', KeyCode::Num9}, Case{'a', KeyCode::A}, Case{'Z', KeyCode::Z},
          Case{'q', KeyCode::Q}, Case{'-', KeyCode::None}, Case{' ', KeyCode::None}}) {
        EXPECT_EQ(platform::keyCodeForChar(c.c), c.key) << c.c;
    }
}

// ---- queued input and scripts ------------------------------------------------------------------

TEST_F(InputTest, QueuedInputIsDeliveredInOrderByTheNextFrame) {
    RefPtr<Node> n = child(scene.get());
    listen(n.get(), "n");
    listenKeys(n.get(), "n");
    // Touches and keys are mixed on purpose: they have to come out in the order they were queued,
    // not first all of one kind and then the other.
    input().queueTouchBegan(0, {});
    input().queueKeyPressed(KeyCode::Menu);
    input().queueTouchMoved(0, {});
    input().queueTouchEnded(0, {});
    input().queueKeyReleased(KeyCode::Menu);
    // Queuing alone must not call a listener; delivery is up to the frame.
    EXPECT_THAT(log, IsEmpty());
    frames(1);
    const std::string menu = std::to_string(static_cast<int>(KeyCode::Menu));
    EXPECT_THAT(log, ElementsAre("n:began", "n:pressed:" + menu, "n:moved", "n:ended", "n:released:" + menu));
    EXPECT_EQ(input().queuedCount(), 0u);
}

TEST_F(InputTest, InputQueuedByACallbackWaitsForTheFollowingFrame) {
    RefPtr<Node> n = child(scene.get());
    RefPtr<TouchListener> l = listen(n.get(), "n");
    l->onTouchBegan = [this](Touch&, TouchEvent&) {
        log.push_back("n:began");
        // Queued while the frame is handing out its input. Delivering it in the same frame would
        // let a callback that queues again keep the frame from ending.
        input().queueTouchEnded(0, {});
        return true;
    };
    input().queueTouchBegan(0, {});
    frames(1);
    EXPECT_THAT(log, ElementsAre("n:began"));
    frames(1);
    EXPECT_THAT(log, ElementsAre("n:began", "n:ended"));
}

TEST_F(InputTest, TouchScriptFeedsStepsAsFrameTimePasses) {
    RefPtr<Node> n = child(scene.get());
    RefPtr<TouchListener> l = listen(n.get(), "n");
    std::vector<std::pair<std::uint64_t, std::string>> at;  // frame count when each callback ran
    l->onTouchBegan = [&](Touch&, TouchEvent&) {
        at.emplace_back(director().getFrameCount(), "began");
        return true;
    };
    l->onTouchMoved = [&](Touch& t, TouchEvent&) {
        at.emplace_back(director().getFrameCount(), "moved");
        EXPECT_EQ(t.getLocation(), (Vec2{4, 5}));
    };
    l->onTouchEnded = [&](Touch&, TouchEvent&) { at.emplace_back(director().getFrameCount(), "ended"); };

    // The steps are given out of order, with the ended first, to check that they are fed by their
    // time and not by their place in the list.
    platform::TouchScript script({{0.5, TouchPhase::Ended, {4, 5}},
                                  {0.0, TouchPhase::Began, {1, 1}},
                                  {0.1, TouchPhase::Moved, {4, 5}}});
    const std::uint64_t start = director().getFrameCount();
    script.start();
    // The last step is due in frame 30, so 40 frames are enough to see it and to notice anything
    // that comes after it.
    frames(40);
    EXPECT_TRUE(script.finished());
    // Frame start + n (from 1) has counted n/60 s; a step at t arrives in the first frame whose count
    // reaches t.
    using Step = std::pair<std::uint64_t, std::string>;
    // At 60 frames a second, 0.1 s is reached in frame 6 and 0.5 s in frame 30. A step at 0 still
    // needs a frame to be delivered, which is the first.
    EXPECT_THAT(at,
                ElementsAre(Step{start + 1, "began"}, Step{start + 6, "moved"}, Step{start + 30, "ended"}));
}

TEST_F(InputTest, TouchScriptFeedsByTheCallersClockAndStops) {
    platform::TouchScript script({{0.0, TouchPhase::Began, {}}, {1.0, TouchPhase::Ended, {}}});
    EXPECT_EQ(script.feed(0.5, input()), 1u);
    // The time passed in is the time since the script began, not the time since the last call: two
    // calls with 0.5 do not add up to the 1.0 at which the ended is due.
    EXPECT_EQ(script.feed(0.5, input()), 0u);
    // The script puts its steps into the dispatcher's queue and does not deliver them; no frame
    // has run, so the began is still waiting there.
    EXPECT_EQ(input().queuedCount(), 1u);
    EXPECT_EQ(script.feed(2.0, input()), 1u);
    EXPECT_TRUE(script.finished());

    platform::TouchScript stopped({{0.0, TouchPhase::Began, {}}});
    stopped.start();
    // Stopped before a frame has passed, so even the step at time 0 is not fed and the script does
    // not count as finished.
    stopped.stop();
    frames(2);
    EXPECT_FALSE(stopped.finished());
}

}  // namespace
