/*
 * Drives armatures built from JSON manifests through the director frame by frame and checks poses,
 * pictures, event order and timing. In the first fixture, handlers installed on an armature's
 * animation append lines stamped with a step counter to a shared log, which tests compare with an
 * expected list. Calling play poses the bones at once, while Start, frame events and Complete come
 * out of later director steps, so a test has to step before it can expect any. The second fixture
 * uses a sprite manifest with a sheet on disk and looks at the shown pictures instead of a log.
 */
#include "platform/anim/Armature.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/ErrorGuard.h"
#include "platform/scene/Actions.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "unit/platform/anim/AnimFixture.h"

namespace platform {
namespace {

// Once: 60 frames with events at its first, middle and last frame. Loop: 30 frames, an event halfway.
// Grow: 10 frames moving and scaling the body. Flash: no length at all.
const char* const kHero = R"({"armatures": [{
  "name": "Hero", "size": [100, 80],
  "shapes": [
    {"name": "body", "type": "circle", "position": [50, 40], "radius": 20, "color": "#3080ff"},
    {"name": "badge", "type": "label", "position": [50, 70], "text": "HERO", "fontSize": 10}
  ],
  "movements": [
    {"name": "Once", "frames": 60, "events": [
      {"frame": 0, "name": "begin"}, {"frame": 30, "name": "mid", "bone": "body"}, {"frame": 60, "name": "end"}]},
    {"name": "Loop", "frames": 30, "loop": true, "events": [{"frame": 15, "name": "tick"}]},
    {"name": "Grow", "frames": 10, "tracks": [
      {"bone": "body", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 10, "value": 2}]},
      {"bone": "body", "property": "position", "keys": [{"frame": 0, "value": [50, 40]},
                                                       {"frame": 10, "value": [60, 40]}]},
      {"bone": "badge", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 0}]}]},
    {"name": "Flash", "frames": 0}
  ]}]})";

// With no default label, compilers that check enum coverage can point out a new enumerator. The
// "?" is for a value outside the three cases.
const char* typeName(MovementEventType type) {
    switch (type) {
        case MovementEventType::Start:
            return "Start";
        case MovementEventType::Complete:
            return "Complete";
        case MovementEventType::LoopComplete:
            return "LoopComplete";
    }
    return "?";
}

class ArmatureTest : public AnimFixture {
  protected:
    // The manifest is registered anew for each test, so one that removes hero.json does not affect
    // the next.
    void SetUp() override {
        AnimFixture::SetUp();
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileText("hero.json", kHero));
    }

    // A Hero in the scene whose events are written to `events` as "<frame> <what>".
    RefPtr<Armature> hero(Node* parent = nullptr) {
        // Without a parent the armature goes straight under the scene. The parent then holds a
        // reference too, so a test may drop the returned RefPtr and the armature lives on until it
        // is removed.
        RefPtr<Armature> a = Armature::create("Hero");
        (parent ? parent : scene.get())->addChild(a);
        record(a.get());
        return a;
    }
    // Installs both handlers. They capture the fixture and not the armature, so several armatures
    // can write to one log. Setting a handler again replaces the recorded one, and tests use that
    // to silence or swap one kind of event.
    void record(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                events.push_back(fmt::format("{} {} {}", frame, typeName(type), id));
            });
        // The pair printed is the keyed frame and the frame its pass reached in that step. They
        // are equal in normal stepping, as in "31 mid 30/30 @body", and differ when a long step
        // jumps past the key, as in "2 tick 15/30". An event without a bone in the manifest passes
        // null, hence the check.
        a->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                events.push_back(fmt::format("{} {} {}/{}{}", frame, name, origin, current,
                                             bone ? " @" + bone->getBoneName() : ""));
            });
    }
    // Steps frames, counting them from the last call of restartCount.
    void step(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            // Raised before the step, so events from the first step carry the number 1.
            ++frame;
            director().stepFrame(dt);
        }
    }
    // Clears the counter and the log together, so each case of a loop can state its frames from 1.
    // Remove the previous armature first, or its events land in the next case's log.
    void restartCount() {
        frame = 0;
        events.clear();
    }

    // gtest builds a new fixture object for each test, so the counter and the log start out empty
    // without a reset in SetUp.
    int frame = 0;
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(ArmatureTest, BuildsOneBoneNodePerShapeFromTheDefinition) {
    RefPtr<Armature> a = hero();
    EXPECT_FALSE(a->isEmpty());
    EXPECT_EQ(a->getContentSize(), Size(100, 80));
    // Hero's manifest names no anchor, so this is the default, the centre.
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(a->getBones().size(), 2u);
    Bone* body = a->getBone("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getParent(), a.get());
    EXPECT_EQ(body->getPosition(), Vec2(50, 40));
    ASSERT_NE(body->getDrawNode(), nullptr);
    // A circle shape becomes a single item in a draw node, while the label shape below gets a
    // Label of its own.
    ASSERT_EQ(body->getDrawNode()->getItems().size(), 1u);
    EXPECT_EQ(body->getDrawNode()->getItems()[0].kind, DrawKind::SolidCircle);
    ASSERT_NE(a->getBone("badge")->getLabel(), nullptr);
    EXPECT_EQ(a->getBone("badge")->getLabel()->getString(), "HERO");
    EXPECT_EQ(a->getBone("nope"), nullptr);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 4);
}

// The timing rule: the first step counts no time, each later one adds dt; an event keyed at frame n fires
// n frames after the first step, and the end of an n-frame movement n frames after it.
TEST_F(ArmatureTest, OneShotMovementStartsFiresItsFramesAndCompletesOnTime) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Once");
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // Goes well past the end at step 61, so that a second Complete or a restart would show in the
    // log.
    step(100);
    // The event keyed on the last frame comes before Complete, although both belong to step 61.
    EXPECT_EQ(events, (Lines{"1 Start Once", "1 begin 0/0", "31 mid 30/30 @body", "61 end 60/60",
                             "61 Complete Once"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "Once");
}

TEST_F(ArmatureTest, LoopingMovementCompletesEachPassAndNeverEnds) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Loop");
    // Three passes of 30 frames after the untimed first step: 1 + 3 * 30 = 91, so the last step
    // shown is the one that closes the third pass.
    step(91);
    EXPECT_EQ(events, (Lines{"1 Start Loop", "16 tick 15/15", "31 LoopComplete Loop", "46 tick 15/15",
                             "61 LoopComplete Loop", "76 tick 15/15", "91 LoopComplete Loop"}));
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

// A loop argument of 0 makes the looping movement end after one pass, and 1 makes the one-shot
// movement repeat.
TEST_F(ArmatureTest, TheLoopArgumentOverridesTheMovement) {
    struct Case {
        const char* movement;
        int loop;
        Lines expected;
    };
    const Case cases[] = {
        {"Loop", 0, {"1 Start Loop", "31 Complete Loop"}},
        {"Once", 1, {"1 Start Once", "61 LoopComplete Once", "121 LoopComplete Once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        RefPtr<Armature> a = hero();
        // An empty function replaces the recorder from hero(), which leaves only movement events
        // to compare.
        a->getAnimation()->setFrameEventCallFunc({});
        a->getAnimation()->play(c.movement, -1, c.loop);
        // Enough for the second pass of Once to close at step 121 and too few for a third at 181.
        step(130);
        EXPECT_EQ(events, c.expected);
        // Without this the armature would stay in the scene, and the looping Once would write into
        // whatever follows.
        a->removeFromParent();
        restartCount();
    }
}

TEST_F(ArmatureTest, OneLongFrameRunsEveryPassItCovers) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Loop");
    // Uses up the first step, which counts no time, so the long step below counts in full.
    step(1);
    // At 60 frames a second, 1.2 seconds are 72 frames: two whole passes of 30 and 12 frames of a
    // third. Each whole pass raises its own tick and LoopComplete in order, and the third stops
    // short of the tick at 15.
    step(1, 1.2f);
    EXPECT_EQ(events, (Lines{"1 Start Loop", "2 tick 15/30", "2 LoopComplete Loop", "2 tick 15/30",
                             "2 LoopComplete Loop"}));
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 12);
}

TEST_F(ArmatureTest, AMovementOfNoLengthStartsAndCompletesInItsFirstStep) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Flash");
    step(3);
    EXPECT_EQ(events, (Lines{"1 Start Flash", "1 Complete Flash"}));
}

TEST_F(ArmatureTest, TracksMoveTheBonesAndANewMovementStartsFromTheRestPose) {
    RefPtr<Armature> a = hero();
    Bone* body = a->getBone("body");
    Bone* badge = a->getBone("badge");
    a->getAnimation()->play("Grow");
    step(6);  // 5 frames of time
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(body->getPositionX(), 55);
    // Halfway from 255 to 0 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(badge->getOpacity(), 127.5, 1);
    // Runs beyond frame 10, after which the last keys hold: scale 2 and opacity 0.
    step(20);
    EXPECT_FLOAT_EQ(body->getScaleX(), 2);
    EXPECT_EQ(badge->getOpacity(), 0);

    // Played and stopped at once, a movement shows its first frame.
    a->getAnimation()->play("Once");
    // Once has no tracks, so what remains after the stop is the rest pose of the shapes. No step
    // is needed, since play has already applied it.
    a->getAnimation()->stop();
    EXPECT_FLOAT_EQ(body->getScaleX(), 1);
    EXPECT_EQ(body->getPosition(), Vec2(50, 40));
    EXPECT_EQ(badge->getOpacity(), 255);
    // Bones fade with the armature.
    a->setOpacity(102);
    // The badge is back at full opacity, so the displayed value is the armature's own: 255 * 102 /
    // 255 = 102.
    EXPECT_EQ(badge->getLabel()->getDisplayedOpacity(), 102);
}

TEST_F(ArmatureTest, StopEndsTheMovementWithoutEvents) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Once");
    // Stopped before any step, the movement does not even raise Start, and it counts as neither
    // playing nor complete.
    a->getAnimation()->stop();
    step(70);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_FALSE(a->getAnimation()->isComplete());

    a->getAnimation()->play("Grow");
    step(6);
    // Stopping freezes the pose where it is, here five frames into Grow at scale 1.5, and does not
    // go back to the rest pose.
    a->getAnimation()->stop();
    const float scale = a->getBone("body")->getScaleX();
    step(10);
    EXPECT_FLOAT_EQ(a->getBone("body")->getScaleX(), scale);
    // The counter was not restarted, so the first step after the 70 above is number 71.
    EXPECT_EQ(events, (Lines{"71 Start Grow"}));
}

TEST_F(ArmatureTest, PauseHoldsTimeAndSpeedScalesIt) {
    struct Case {
        float speed;
        int completeFrame;
    };
    // Paused for 100 frames after frame 10 in each case.
    const Case cases[] = {{1, 161}, {2, 131}, {0.5f, 221}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        RefPtr<Armature> a = hero();
        a->getAnimation()->setFrameEventCallFunc({});
        a->getAnimation()->setSpeedScale(c.speed);
        a->getAnimation()->play("Once");
        step(10);
        a->getAnimation()->pause();
        EXPECT_TRUE(a->getAnimation()->isPaused());
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        // Taken after pausing, so equality after 100 more steps shows that no time is gathered
        // during the pause to be made up on resume.
        const double held = a->getAnimation()->getCurrentTime();
        step(100);
        EXPECT_DOUBLE_EQ(a->getAnimation()->getCurrentTime(), held);
        a->getAnimation()->resume();
        // Leaves room for the slowest case, which completes at step 221.
        step(200);
        EXPECT_EQ(events, (Lines{"1 Start Once", fmt::format("{} Complete Once", c.completeFrame)}));
        a->removeFromParent();
        restartCount();
    }
}

TEST_F(ArmatureTest, TimeRunsOnlyWhileTheArmatureIsActiveAndTheDirectorRuns) {
    RefPtr<Node> holder = Node::create();
    scene->addChild(holder);
    RefPtr<Armature> a = hero(holder.get());
    a->getAnimation()->play("Once");
    step(10);
    // Pausing the parent is enough to hold the armature below it; its own animation is not paused.
    holder->pause();
    step(100);
    holder->resume();
    director().pause();
    step(100);
    director().resume();
    step(30);
    // Nine frames were counted before the pauses, which end at step 210. The remaining 21 frames
    // bring mid, keyed at 30, to step 231.
    EXPECT_EQ(events, (Lines{"1 Start Once", "1 begin 0/0", "231 mid 30/30 @body"}));

    // Off the scene nothing moves; back on it, it goes on from where it was.
    holder->removeChild(a.get(), false);
    step(100);
    holder->addChild(a);
    // At step 340 the movement stands at frame 39, and 21 more frames end it at step 361.
    // Rejoining the scene does not cost another untimed step.
    step(30);
    EXPECT_EQ(events.back(), "361 Complete Once");
}

TEST_F(ArmatureTest, AnArmatureBuiltOffTheSceneStartsWhenItJoins) {
    RefPtr<Armature> a = Armature::create("Hero");
    record(a.get());
    a->getAnimation()->play("Flash");
    // A detached armature gets no time, so even a movement of no length stays unstarted.
    step(5);
    EXPECT_TRUE(events.empty());
    RefPtr<Node> holder = Node::create();
    holder->addChild(a);
    // The armature joins as part of a subtree, so it must be reached through its parent and not
    // only when added to the scene directly.
    scene->addChild(holder);
    step(1);
    EXPECT_EQ(events, (Lines{"6 Start Flash", "6 Complete Flash"}));
}

TEST_F(ArmatureTest, ArmaturesKeepRunningAfterTheDirectorIsReset) {
    RefPtr<Armature> before = hero();
    before->getAnimation()->play("Loop");
    step(5);
    director().reset();
    EXPECT_FALSE(before->isRunning());
    // The fixture's scene has to be replaced as well as the director's, because hero() adds to
    // this member.
    scene = Scene::create();
    director().runWithScene(scene);
    step(1);
    // Drops what the first armature logged before the reset, so only events from the new scene are
    // compared.
    restartCount();
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Flash");
    step(1);
    EXPECT_EQ(events, (Lines{"1 Start Flash", "1 Complete Flash"}));
}

TEST_F(ArmatureTest, ACompletionHandlerMayPlayTheNextMovement) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->setFrameEventCallFunc({});
    a->getAnimation()->setMovementEventCallFunc(
        [this](Armature* self, MovementEventType type, const std::string& id) {
            events.push_back(fmt::format("{} {} {}", frame, typeName(type), id));
            // Testing the id as well as the type keeps the handler tied to the end of Once.
            if (type == MovementEventType::Complete && id == "Once") {
                self->getAnimation()->play("Loop");
            }
        });
    a->getAnimation()->play("Once");
    step(100);
    // The movement played from the handler does not run in the same step. It starts in step 62,
    // which counts no time, and its first pass closes 30 frames later at step 92.
    EXPECT_EQ(events, (Lines{"1 Start Once", "61 Complete Once", "62 Start Loop", "92 LoopComplete Loop"}));
}

TEST_F(ArmatureTest, EventsLeftFromAStepAreDroppedOnceAHandlerPlaysOrStops) {
    // One long frame raises mid, end and Complete of Once; the handler of mid replaces the movement.
    struct Case {
        const char* label;
        // Runs inside the handler of mid, while end and Complete of the same step are still
        // waiting to be delivered.
        std::function<void(Armature*)> onMid;
        Lines expected;
    };
    const Case cases[] = {
        {"play",
         [](Armature* a) { a->getAnimation()->play("Flash"); },
         {"1 Start Once", "1 begin 0/0", "2 mid 30/60 @body", "3 Start Flash", "3 Complete Flash"}},
        {"stop",
         [](Armature* a) { a->getAnimation()->stop(); },
         {"1 Start Once", "1 begin 0/0", "2 mid 30/60 @body"}},
        {"pause",
         [](Armature* a) { a->getAnimation()->pause(); },
         {"1 Start Once", "1 begin 0/0", "2 mid 30/60 @body", "2 end 60/60", "2 Complete Once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RefPtr<Armature> a = hero();
        // The raw pointer avoids a cycle: a RefPtr captured here would make the armature hold
        // itself through its own handler. The reference to the case is good because the armature
        // is removed before the loop moves on.
        auto frameEvents = [this, self = a.get(), &c](Bone* bone, const std::string& name, int origin,
                                                      int current) {
            events.push_back(fmt::format("{} {} {}/{}{}", frame, name, origin, current,
                                         bone ? " @" + bone->getBoneName() : ""));
            if (name == "mid") {
                c.onMid(self);
            }
        };
        a->getAnimation()->setFrameEventCallFunc(frameEvents);
        a->getAnimation()->play("Once");
        step(1);
        // 1.5 seconds are 90 frames, more than the 60 of Once, so the movement is cut at its end
        // and mid reports 30/60.
        step(1, 1.5f);
        // One further step shows what the handler left behind: Flash starts only here in the play
        // case, and the other two stay silent. Pausing does not discard events already raised, so
        // that case had its end and Complete in step 2.
        step(1);
        EXPECT_EQ(events, c.expected);
        a->removeFromParent();
        restartCount();
    }
}

TEST_F(ArmatureTest, AHandlerMayRemoveAndReleaseItsArmature) {
    WeakRef<Armature> weak;
    {
        RefPtr<Armature> a = hero();
        weak = a;
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature* self, MovementEventType type, const std::string&) {
                events.push_back(fmt::format("{} {}", frame, typeName(type)));
                if (type == MovementEventType::Complete) {
                    self->removeFromParent();
                }
            });
        // When the block ends the scene holds the last reference, so removeFromParent in the
        // handler lets go of the armature in the middle of its own callback. The step has to
        // finish without touching freed memory.
        a->getAnimation()->play("Once");
    }
    step(61);
    EXPECT_TRUE(weak.expired());
    // Only the movement handler was replaced, so frame events still come in the recorder's longer
    // form.
    EXPECT_EQ(events, (Lines{"1 Start", "1 begin 0/0", "31 mid 30/30 @body", "61 end 60/60", "61 Complete"}));
    step(5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Removed with clean-up by a frame handler in the middle of a step: nothing more of it is heard.
    restartCount();
    RefPtr<Armature> b = hero();
    weak = b;
    // A frame handler receives a bone and not the armature, so it goes through the weak reference.
    // A strong one would keep the armature alive and defeat the check for release.
    b->getAnimation()->setFrameEventCallFunc([this, &weak](Bone*, const std::string& name, int, int) {
        events.push_back(name);
        if (name == "mid") {
            weak.get()->removeFromParent();
        }
    });
    b->getAnimation()->play("Once");
    b.reset();
    step(1);
    // Two seconds are 120 frames, so mid, end and Complete all fall into this step. The removal at
    // mid cuts off the two after it.
    step(1, 2.0f);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(events, (Lines{"1 Start Once", "begin", "mid"}));
}

TEST_F(ArmatureTest, AHandlerThatThrowsIsReportedAndTheNextOneStillRuns) {
    std::vector<std::string> reported;
    // The handler captures a local vector by reference, so the previous one must be put back
    // before this test returns. No ASSERT stands in between that could leave early.
    auto previous = setUncaughtErrorHandler([&](const std::string& m) { reported.push_back(m); });
    RefPtr<Armature> a = hero();
    a->getAnimation()->setFrameEventCallFunc(
        [](Bone*, const std::string&, int, int) { throw std::runtime_error("bad frame handler"); });
    a->getAnimation()->play("Once");
    step(61);
    setUncaughtErrorHandler(previous);
    // One report for each of the three frame events of Once; the error stops neither the movement
    // nor its Start and Complete.
    EXPECT_EQ(reported, (Lines{"bad frame handler", "bad frame handler", "bad frame handler"}));
    EXPECT_EQ(events, (Lines{"1 Start Once", "61 Complete Once"}));
}

TEST_F(ArmatureTest, PlayWithIndexCountsInManifestOrder) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->setFrameEventCallFunc({});
    // Indexes start at 0 and follow the manifest: Once, Loop, Grow, Flash. In order of name, 3
    // would have been Once.
    a->getAnimation()->playWithIndex(3);
    step(1);
    EXPECT_EQ(events, (Lines{"1 Start Flash", "1 Complete Flash"}));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "Flash");
}

TEST_F(ArmatureTest, UnknownMovementsLogOnceAndChangeNothing) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->setFrameEventCallFunc({});
    a->getAnimation()->play("Loop");
    step(10);
    const std::string missing = uniqueName("Missing_Animation");
    a->getAnimation()->play(missing);
    a->getAnimation()->play(missing);
    // Hero has indexes 0 to 3, so this is the first one past the end. Unlike a repeated unknown
    // name, each bad index logs its own line.
    a->getAnimation()->playWithIndex(4);
    a->getAnimation()->playWithIndex(-1);
    EXPECT_EQ(countLog(LogLevel::Warning, missing), 1);
    EXPECT_EQ(countLog(LogLevel::Warning, "no movement number"), 2);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "Loop");
    // Ten steps and 21 more make 31, where the first pass of Loop closes. A restart by one of the
    // failed calls would have moved that line.
    step(21);
    EXPECT_EQ(events, (Lines{"1 Start Loop", "31 LoopComplete Loop"}));
}

TEST_F(ArmatureTest, AnUnknownArmatureIsEmptyButAnswersEveryCall) {
    const std::string name = uniqueName("Nobody_Animation");
    RefPtr<Armature> a = Armature::create(name);
    RefPtr<Armature> again = Armature::create(name);
    // The second create with the same unknown name adds no warning.
    EXPECT_EQ(countLog(LogLevel::Warning, name), 1);
    EXPECT_TRUE(a->isEmpty());
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getArmatureName(), name);
    EXPECT_TRUE(a->getBones().empty());
    EXPECT_EQ(a->getArmatureData(), nullptr);
    scene->addChild(a);
    record(a.get());
    // The animation object exists even though there is no armature data, so callers need no null
    // check before the calls below.
    ArmatureAnimation* anim = a->getAnimation();
    EXPECT_EQ(anim->getMovementCount(), 0);
    anim->play("Anything");
    anim->playWithIndex(0);
    anim->pause();
    anim->resume();
    anim->setSpeedScale(3);
    anim->stop();
    step(5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentMovementID(), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureTest, ArmaturesCreatedBeforeAFileIsRemovedKeepTheirData) {
    RefPtr<Armature> a = hero();
    // Removes the definition while an armature built from it is in use. Playing looks up a
    // movement afterwards, so the armature must not depend on the manager's entry.
    ArmatureDataManager::instance().removeArmatureFileInfo("hero.json");
    a->getAnimation()->play("Flash");
    step(1);
    EXPECT_EQ(events, (Lines{"1 Start Flash", "1 Complete Flash"}));
    EXPECT_EQ(a->getBone("body")->getPosition(), Vec2(50, 40));
}

TEST_F(ArmatureTest, CleanUpStopsTheMovementAndDropsTheHandlers) {
    RefPtr<Armature> a = hero();
    a->getAnimation()->play("Loop");
    step(1);
    // Removal with clean-up, unlike a removal that passes false, ends the movement for good. Added
    // again, the armature stays still, where a live Loop would have logged a tick and a
    // LoopComplete within the 40 steps.
    a->removeFromParent(true);
    scene->addChild(a);
    step(40);
    EXPECT_EQ(events, (Lines{"1 Start Loop"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

// A flipbook: four pictures of a sheet the manifest names, and one loose picture file for the rest pose.
class ArmatureSpriteTest : public AnimFixture {
  protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // The four pictures have different sizes, 10 to 16, so a content size tells which one is
        // shown.
        sheet_ = writeFile("pop.plist", R"({"texture": "pop.png", "frames": {
            "pop_0.png": {"x": 0, "y": 0, "w": 10, "h": 10}, "pop_1.png": {"x": 10, "y": 0, "w": 12, "h": 12},
            "pop_2.png": {"x": 22, "y": 0, "w": 14, "h": 14}, "pop_3.png": {"x": 36, "y": 0, "w": 16, "h": 16}}})");
        // The sheet's path is spliced into the manifest. Index 0 of the frames list is the rest
        // picture, which is not in the sheet, so display values 1 to 4 mean pop_0 to pop_3.
        const std::string manifest = R"({"sheets": [")" + sheet_ + R"("], "armatures": [{
          "name": "Pop", "size": [40, 40],
          "shapes": [{"name": "fx", "type": "sprite", "position": [20, 20], "color": "#80ff40",
                      "frames": ["Pop/rest.png", "pop_0.png", "pop_1.png", "pop_2.png", "pop_3.png"]}],
          "movements": [
            {"name": "Burst", "frames": 8, "tracks": [{"bone": "fx", "property": "display", "keys": [
              {"frame": 0, "value": 1}, {"frame": 2, "value": 2}, {"frame": 4, "value": 3}, {"frame": 6, "value": 4}]}]},
            {"name": "Still", "frames": 8},
            {"name": "Twinkle", "frames": 8, "loop": true, "tracks": [
              {"bone": "fx", "property": "display", "keys": [{"frame": 1, "value": 2}, {"frame": 5, "value": 3}]},
              {"bone": "fx", "property": "rotation", "keys": [{"frame": 0, "value": 30}]}]}]}]})";
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileText("pop.json", manifest));
    }
    void TearDown() override {
        // The frame cache is a singleton, so without this the sheet's frames would still be there
        // for later tests.
        SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet_);
        AnimFixture::TearDown();
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
        }
    }

    // The sheet's path, which is also the key for asking the cache about the sheet and for
    // removing it.
    std::string sheet_;
};

TEST_F(ArmatureSpriteTest, ASpriteBoneShowsItsRestPictureTintedByItsColour) {
    RefPtr<Armature> a = Armature::create("Pop");
    Bone* fx = a->getBone("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getShapeKind(), ShapeKind::Sprite);
    ASSERT_NE(fx->getSprite(), nullptr);
    EXPECT_EQ(fx->getDrawNode(), nullptr);
    EXPECT_EQ(fx->getDisplayIndex(), 0);
    // A name that is no sprite frame is a picture file.
    EXPECT_EQ(fx->getSprite()->getTextureFile(), "Pop/rest.png");
    // An empty frame name marks a sprite that shows a picture file and not a frame of a sheet.
    EXPECT_EQ(fx->getSprite()->getSpriteFrameName(), "");
    // From "#80ff40" in the manifest: 0x80 is 128, 0xff is 255 and 0x40 is 64.
    EXPECT_EQ(fx->getSprite()->getColor(), (Color3B{128, 255, 64}));
    // Creating the armature loaded the sheet its manifest names.
    EXPECT_TRUE(SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(sheet_));
}

TEST_F(ArmatureSpriteTest, ADisplayTrackFlipsThePicturesOnTheirFramesAndPlayStartsFromTheRestPicture) {
    RefPtr<Armature> a = Armature::create("Pop");
    scene->addChild(a);
    // The bone keeps this one sprite and changes its picture, so the pointer stays good across
    // movements while the armature is held.
    Sprite* sprite = a->getBone("fx")->getSprite();
    a->getAnimation()->play("Burst");
    // Shown at once, before any step.
    EXPECT_EQ(sprite->getSpriteFrameName(), "pop_0.png");
    std::vector<std::string> shown;
    // Nine steps are eight frames of time, the full length of Burst. Step 3, for example, stands
    // at frame 2, where the key with value 2 shows pop_1.
    for (int i = 0; i < 9; ++i) {
        step(1);
        shown.push_back(sprite->getSpriteFrameName());
    }
    // The first step counts no time; then two frames per picture, the last held to the end.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"pop_0.png", "pop_0.png", "pop_1.png", "pop_1.png", "pop_2.png",
                                        "pop_2.png", "pop_3.png", "pop_3.png", "pop_3.png"}));
    // The sprite takes the size of the picture it shows, here pop_3.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(a->getAnimation()->isComplete());

    // A movement without a display track shows the rest picture.
    a->getAnimation()->play("Still");
    EXPECT_EQ(sprite->getTextureFile(), "Pop/rest.png");
    EXPECT_EQ(a->getBone("fx")->getDisplayIndex(), 0);
}

// Between its display keys a looping flipbook's pose stays as it is; each key, and each new pass, shows.
TEST_F(ArmatureSpriteTest, ALoopingFlipbookShowsEachPictureOnItsFramesPassAfterPass) {
    RefPtr<Armature> a = Armature::create("Pop");
    scene->addChild(a);
    Bone* fx = a->getBone("fx");
    a->getAnimation()->play("Twinkle");
    // The first display key sits at frame 1, yet its value already applies at frame 0; the rest
    // picture does not show before it.
    EXPECT_EQ(fx->getDisplayIndex(), 2);
    EXPECT_FLOAT_EQ(fx->getRotation(), 30);
    std::vector<int> shown;
    // Seventeen steps are 16 frames of time: two passes of 8 and the opening frame of a third.
    for (int i = 0; i < 17; ++i) {
        step(1);
        shown.push_back(fx->getDisplayIndex());
    }
    // The first step counts no time; frames 0 to 4 show the first key's picture, 5 to 7 the second's,
    // then the next pass starts on the first again.
    EXPECT_EQ(shown, (std::vector<int>{2, 2, 2, 2, 2, 3, 3, 3, 2, 2, 2, 2, 2, 3, 3, 3, 2}));
    // A track with a single key holds its value through each pass, and the changes of picture
    // leave it alone.
    EXPECT_FLOAT_EQ(fx->getRotation(), 30);
    // Played again from another movement, it starts from its first picture.
    a->getAnimation()->play("Burst");
    // Seven frames into Burst the key at frame 6 has passed, so the last picture is up before
    // Twinkle is played again.
    step(8);
    EXPECT_EQ(fx->getDisplayIndex(), 4);
    a->getAnimation()->play("Twinkle");
    EXPECT_EQ(fx->getDisplayIndex(), 2);
}

TEST_F(ArmatureSpriteTest, ASheetThatFailsToLoadIsTriedOnceAndItsPicturesShowAsMissing) {
    // The path lies in the test's directory, but no file is written there, so loading the sheet
    // fails.
    const std::string missing = (dir_ / uniqueName("gone")).string() + ".plist";
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileText(
        "gone.json", R"({"sheets": [")" + missing + R"("], "armatures": [{"name": "Gone",
          "shapes": [{"name": "fx", "type": "sprite", "frames": ["gone_0.png"]}]}]})"));
    RefPtr<Armature> first = Armature::create("Gone");
    RefPtr<Armature> second = Armature::create("Gone");
    // Two armatures were created from the manifest, but the failed load was tried and logged for
    // the first one alone.
    EXPECT_EQ(countLog(LogLevel::Warning, missing), 1);
    EXPECT_FALSE(SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(missing));
    ASSERT_NE(second->getBone("fx")->getSprite(), nullptr);
    // With no sheet the name matches no sprite frame, so it is taken as a picture file. The bone
    // still has a sprite, and callers can use it as usual.
    EXPECT_EQ(second->getBone("fx")->getSprite()->getTextureFile(), "gone_0.png");
}

}  // namespace
}  // namespace platform
