// The scripted player: what it reads, and what a scene receives when it runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextField.h"

using platform::InputScript;
using platform::ScriptStep;

TEST(InputScriptParse, ReadsEveryStepKind) {
    std::string error;
    // The comment, the blank line, the indented step and the trailing space are part of the test:
    // none of them may yield a step or disturb one.
    const auto steps = platform::parseInputScript(
        "# a comment\n\n  tap start_button\ntap 10 20.5\ndrag 1 2 3 4 0.5\nkey back\nwait 1.25\n"
        "shot out.png\nexpect scene game\nexpect visible roof\npress 7 8\nmove 9 10\nmove 11 12 0.25\n"
        "release\ntype code_field  abc 12 \n",
        error);
    ASSERT_TRUE(steps) << error;
    using K = ScriptStep::Kind;
    const std::vector<K> kinds{K::TapName, K::TapPoint,    K::Drag,          K::KeyBack, K::Wait,
                               K::Shot,    K::ExpectScene, K::ExpectVisible, K::Press,   K::Move,
                               K::Move,    K::Release,     K::Type};
    // An assertion that stops the test, because the loop and the checks below index the steps by
    // position.
    ASSERT_EQ(steps->size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ((*steps)[i].kind, kinds[i]) << (*steps)[i].source;
    }
    EXPECT_EQ((*steps)[0].text, "start_button");
    EXPECT_EQ((*steps)[0].line, 3);
    // A step with a single point keeps it in from; a drag has its end in to as well. The same
    // holds for press and move further down.
    EXPECT_FLOAT_EQ((*steps)[1].from.y, 20.5f);
    EXPECT_FLOAT_EQ((*steps)[2].to.x, 3);
    EXPECT_DOUBLE_EQ((*steps)[2].seconds, 0.5);
    EXPECT_DOUBLE_EQ((*steps)[4].seconds, 1.25);
    EXPECT_EQ((*steps)[5].text, "out.png");
    EXPECT_EQ((*steps)[7].text, "roof");
    EXPECT_FLOAT_EQ((*steps)[8].from.x, 7);
    // A move without a time gets 0 seconds, which means a jump in one go, not a missing value.
    EXPECT_DOUBLE_EQ((*steps)[9].seconds, 0);
    EXPECT_FLOAT_EQ((*steps)[10].from.y, 12);
    EXPECT_DOUBLE_EQ((*steps)[10].seconds, 0.25);
    EXPECT_EQ((*steps)[12].text, "code_field");
    // The two spaces after the field's name and the one at the end of the line are dropped, while
    // the space between abc and 12 stays.
    EXPECT_EQ((*steps)[12].typed, "abc 12") << "the rest of the line, inner spaces kept";
}

TEST(InputScriptParse, RefusesBadLinesNamingTheLine) {
    // Each pair is a script and the start of its message. The second case fails on its second line
    // to show that the number follows the line and is not fixed at 1. Numbers must be read whole
    // and in range: x, soon, a negative time and a zero time for a wait for are all refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fly away", "line 1: unknown step 'fly'"},
        {"wait 1\ntap", "line 2: tap takes"},
        {"tap 1 2 3", "line 1: tap takes"},
        {"drag 1 2 3 4", "line 1: drag takes"},
        {"drag 1 2 3 4 -1", "line 1: drag takes"},
        {"drag 1 2 x 4 1", "line 1: drag takes"},
        {"wait soon", "line 1: wait takes"},
        {"wait -2", "line 1: wait takes"},
        {"wait 1 2", "line 1: wait takes"},
        {"key home", "line 1: key takes back"},
        {"shot picture.jpg", "line 1: shot takes FILE.png"},
        {"expect colour red", "line 1: expect takes"},
        {"expect scene", "line 1: expect scene takes one NAME"},
        {"expect visible a b", "line 1: expect visible takes one NAME"},
        {"press 1", "line 1: press takes X Y"},
        {"press 1 2 3", "line 1: press takes X Y"},
        {"move 1", "line 1: move takes X Y [SECONDS]"},
        {"move 1 2 -1", "line 1: move takes X Y [SECONDS]"},
        {"move 1 2 3 4", "line 1: move takes X Y [SECONDS]"},
        {"release now", "line 1: release takes nothing"},
        {"type", "line 1: type takes a text field's name and TEXT"},
        {"type code_field", "line 1: type takes a text field's name and TEXT"},
        {"wait for colour red", "line 1: wait for takes scene NAME [SECONDS] or visible NAME [SECONDS]"},
        {"wait for visible", "line 1: wait for takes"},
        {"wait for scene game 0", "line 1: wait for takes"},
        {"wait for visible ok soon", "line 1: wait for takes"},
        {"wait for visible ok 2 3", "line 1: wait for takes"},
        {"wait for ready soon", "line 1: wait for takes"},
        {"wait for ready 0", "line 1: wait for takes"},
        {"wait for ready 2 3", "line 1: wait for takes"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(platform::parseInputScript(text, error)) << text;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests for a prefix. The message may go on after it.
        EXPECT_EQ(error.rfind(message, 0), 0u) << text << " gave: " << error;
    }
}

// A menu scene with one named button, whose listeners write what arrives into log. The tests run a
// script against it and compare the log, the screenshots and the script's own output. SetUp may be
// called again within a test after director().reset(), which gives a new scene, button and set of
// listeners.
class InputScriptRun : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        button = platform::Node::create();
        button->setName("ok");
        button->setContentSize({100, 50});
        // With a size of 100 by 50 this puts the button's centre at (250, 325), the point that a
        // tap by name must hit.
        button->setPosition(200, 300);
        scene->addChild(button);
        auto touches = platform::TouchListener::create();
        touches->onTouchBegan = [this](platform::Touch& t, platform::TouchEvent&) {
            log.push_back("began " + at(t));
            // Claiming the touch is what brings the moved and ended callbacks; returning false
            // would leave just the began in the log.
            return true;
        };
        touches->onTouchMoved = [this](platform::Touch& t, platform::TouchEvent&) {
            log.push_back("moved " + at(t));
        };
        touches->onTouchEnded = [this](platform::Touch& t, platform::TouchEvent&) {
            log.push_back("ended " + at(t));
        };
        // Both listeners hang on the scene, not on the button, so touches anywhere are logged, and
        // still are when the button is hidden.
        director().input().addTouchListener(touches, scene.get());
        auto keys = platform::KeyListener::create();
        // Only the release is listened to, so one key step leaves one entry in the log though a
        // key goes down and up.
        keys->onKeyReleased = [this](platform::KeyCode k, platform::KeyEvent&) {
            if (k == platform::KeyCode::Back) {
                log.push_back("back");
            }
        };
        director().input().addKeyListener(keys, scene.get());
    }

    static std::string at(const platform::Touch& t) {
        // Coordinates are cut to whole numbers, which keeps the expected strings short; the
        // scripts use points whose fractions do not matter.
        return std::to_string(static_cast<int>(t.getLocation().x)) + "," +
               std::to_string(static_cast<int>(t.getLocation().y));
    }

    // The scene name and screenshots the script sees ("fail.png" cannot be written).
    InputScript::Hooks hooksFor() {
        InputScript::Hooks hooks;
        // The hooks read the fixture's fields at the time of the call, so a test can change
        // sceneName or ready while a script is running and the script sees it.
        hooks.sceneName = [this] { return sceneName; };
        hooks.screenshot = [this](const std::string& path) {
            // The path is noted before the answer is given, so shots holds refused pictures as
            // well.
            shots.push_back(path);
            return path != "fail.png";
        };
        hooks.ready = [this] { return ready; };
        return hooks;
    }

    // Runs the script to its end (or 600 frames) and returns the exit code.
    int run(const std::string& text) {
        std::string error;
        auto steps = platform::parseInputScript(text, error);
        EXPECT_TRUE(steps) << error;
        // The check above does not stop the function, so a script that failed to parse is run as
        // an empty one instead of reading an empty optional.
        InputScript script(steps.value_or(std::vector<ScriptStep>{}), hooksFor(), out);
        script.start();
        // At 60 frames a second the limit is ten seconds. It has to stay above the five seconds a
        // step may look for its node or scene, or failing scripts would be cut off before they
        // give their reason.
        for (int i = 0; i < 600 && !script.finished(); ++i) {
            director().stepFrame(kDt);
        }
        EXPECT_TRUE(script.finished());
        return script.exitCode();
    }

    platform::RefPtr<platform::Node> button;
    std::vector<std::string> log;
    std::vector<std::string> shots;
    std::string sceneName = "menu";
    bool ready = false;  // what the game's ready hook answers
    std::ostringstream out;
};

TEST_F(InputScriptRun, TapsDragsAndKeysReachTheScene) {
    // The drag lasts 0.05 s, three frames at 60 a second, so the 60 by 30 way is covered in steps
    // of 20 by 10.
    EXPECT_EQ(run("tap ok\ntap 5 6\ndrag 0 0 60 30 0.05\nkey back\n"), 0);
    // The named node is pressed at its centre; the drag moves along its line each frame and ends there.
    const std::vector<std::string> want{"began 250,325", "ended 250,325", "began 5,6",   "ended 5,6",
                                        "began 0,0",     "moved 20,10",   "moved 40,20", "moved 60,30",
                                        "ended 60,30",   "back"};
    EXPECT_EQ(log, want);
    EXPECT_NE(out.str().find("step 1: tap ok\n"), std::string::npos);
    EXPECT_NE(out.str().find("script finished: 4 steps"), std::string::npos);
}

TEST_F(InputScriptRun, AHeldFingerStaysDownAcrossWaitsAndPicturesUntilItsRelease) {
    // The first move has no time and arrives as a single moved. The second takes three frames and
    // starts from where the finger is, (40, 10), so y goes up by 10 a frame. The wait and the
    // picture in between must add nothing to the log, above all no ended.
    EXPECT_EQ(run("press 10 10\nmove 40 10\nwait 0.05\nshot held.png\nmove 40 40 0.05\nrelease\n"), 0);
    const std::vector<std::string> want{"began 10,10", "moved 40,10", "moved 40,20",
                                        "moved 40,30", "moved 40,40", "ended 40,40"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(shots, std::vector<std::string>{"held.png"});
}

TEST_F(InputScriptRun, AFingerOutOfOrderStopsTheRunWithAReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    // A finger must go down before it moves or lifts, and must lift before the next press or tap.
    // The line number in the message is that of the step that broke the order, not of the press
    // before it.
    for (const Case& c : {Case{"move 1 1\n", "line 1: move without a finger down"},
                          Case{"release\n", "line 1: release without a finger down"},
                          Case{"press 1 1\ntap ok\n", "line 2: the finger is still down"},
                          Case{"press 1 1\npress 2 2\n", "line 2: the finger is still down"},
                          Case{"press 1 1\nrelease\nrelease\n", "line 3: release without a finger down"}}) {
        // Output and log gather over the whole test, so both are emptied, or a message from the
        // case before could satisfy the check.
        out.str({});
        log.clear();
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(out.str().find(std::string("script failed: ") + c.message), std::string::npos)
            << c.script << " gave: " << out.str();
    }
}

TEST_F(InputScriptRun, WaitRunsOnTheFrameClock) {
    const double before = director().getTotalTime();
    EXPECT_EQ(run("wait 0.5\nshot a.png\n"), 0);
    // The allowance of two and a half frames covers the frames spent on starting, on the shot and
    // on rounding the wait up to a whole frame.
    EXPECT_NEAR(director().getTotalTime() - before, 0.5, 2.5 / 60);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
}

TEST_F(InputScriptRun, FailingStepsStopTheRunWithAReason) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"expect scene game", "line 1: expected scene game, running menu"},
        {"expect visible nothing", "line 1: expected nothing visible, no node has that name"},
        {"tap nothing", "line 1: no visible widget named nothing"},
        {"type ok abc", "line 1: no visible text field named ok"},
        {"wait 0\nshot fail.png\ntap ok", "line 2: no screenshot written to fail.png"},
    };
    for (const auto& [text, message] : cases) {
        out.str({});
        log.clear();
        EXPECT_EQ(run(text), 1) << text;
        EXPECT_NE(out.str().find("script failed: " + message), std::string::npos) << out.str();
        // In the last case the tap comes after the failed picture: an empty log shows that the
        // steps after a failure are not run.
        EXPECT_TRUE(log.empty()) << text;
        // The reset drops the listeners along with the old scene, so SetUp has to build the button
        // and register the listeners anew for the next case.
        director().reset();
        SetUp();
    }
}

TEST_F(InputScriptRun, AStepLooksForItsNodeOrSceneForAFewSecondsBeforeFailing) {
    // What a server reply does on a loaded machine: the widget or scene comes a little after the wait.
    struct Case {
        const char* script;
        // Makes the node or scene turn up, and is called once the script has been looking for two
        // seconds.
        std::function<void()> late;
        std::vector<std::string> taps;
    };
    // The lambdas capture the fixture and not the button: SetUp replaces the button after every
    // round, and a captured node would be the old one.
    const Case cases[] = {
        {"expect visible ok\ntap ok\n", [this] { button->setVisible(true); }, {"began", "ended"}},
        {"tap ok\n", [this] { button->setVisible(true); }, {"began", "ended"}},
        {"expect scene game\n", [this] { sceneName = "game"; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        button->setVisible(false);
        sceneName = "menu";
        log.clear();
        std::string error;
        const auto steps = platform::parseInputScript(c.script, error);
        ASSERT_TRUE(steps) << error;
        InputScript script(*steps, hooksFor(), out);
        script.start();
        for (int i = 0; i < 120; ++i) {  // two seconds
            director().stepFrame(kDt);
        }
        // Two seconds are well inside the five a step may look, so the script must have neither
        // failed nor gone on.
        EXPECT_FALSE(script.finished()) << "still looking";
        c.late();
        for (int i = 0; i < 10 && !script.finished(); ++i) {
            director().stepFrame(kDt);
        }
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.exitCode(), 0) << out.str();
        std::vector<std::string> kinds;
        for (const std::string& line : log) {
            // Keeps the word before the first space, so "began 250,325" becomes "began". The
            // points are checked elsewhere; here it matters that the tap came once and complete.
            kinds.push_back(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(kinds, c.taps);
        director().reset();
        SetUp();
    }
}

// `wait for` is an expect with its own patience: it goes on in the frame its node or scene shows up, however
// late within its time, and fails at the end of its time naming what it looked for.
TEST_F(InputScriptRun, AWaitForLooksForItsNodeOrSceneUpToItsOwnTime) {
    std::string error;
    const auto parsed = platform::parseInputScript("wait for visible ok 20\nwait for scene game\n", error);
    ASSERT_TRUE(parsed) << error;
    // There is no step kind of its own for this: wait for visible is read as an ExpectVisible that
    // differs in its patience, and wait for scene likewise.
    EXPECT_EQ((*parsed)[0].kind, ScriptStep::Kind::ExpectVisible);
    EXPECT_EQ((*parsed)[0].text, "ok");
    EXPECT_DOUBLE_EQ((*parsed)[0].patience, 20);
    EXPECT_EQ((*parsed)[1].kind, ScriptStep::Kind::ExpectScene);
    EXPECT_DOUBLE_EQ((*parsed)[1].patience, 60) << "the default time";

    struct Case {
        const char* script;
        std::function<void()> late;
    };
    const Case cases[] = {
        {"wait for visible ok 20\ntap ok\n", [this] { button->setVisible(true); }},
        {"wait for scene game 20\n", [this] { sceneName = "game"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        button->setVisible(false);
        sceneName = "menu";
        const auto steps = platform::parseInputScript(c.script, error);
        ASSERT_TRUE(steps) << error;
        InputScript script(*steps, hooksFor(), out);
        script.start();
        // Eight seconds lie between the five of a plain expect and the 20 given here, so a script
        // that ignored its own time would have failed by now.
        for (int i = 0; i < 8 * 60; ++i) {  // past an expect's five seconds
            director().stepFrame(kDt);
        }
        EXPECT_FALSE(script.finished()) << "still waiting";
        c.late();
        const double shown = director().getTotalTime();
        for (int i = 0; i < 10 && !script.finished(); ++i) {
            director().stepFrame(kDt);
        }
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.exitCode(), 0) << out.str();
        // Three frames and a half leave room for noticing the change and for the tap that follows
        // in the first case, but not for a slower, periodic look.
        EXPECT_LE(director().getTotalTime() - shown, 3.5 / 60) << "it goes on as soon as it sees it";
        director().reset();
        SetUp();
    }

    out.str({});
    button->setVisible(false);
    const auto late = platform::parseInputScript("wait for visible ok 3\n", error);
    ASSERT_TRUE(late) << error;
    InputScript script(*late, hooksFor(), out);
    script.start();
    // Three seconds are 180 frames. The first loop stops at 170, just short of them, and the
    // second goes up to 190, so the failure has to fall in the 20 frames between.
    for (int i = 0; i < 170 && !script.finished(); ++i) {
        director().stepFrame(kDt);
    }
    EXPECT_FALSE(script.finished()) << "three seconds are not over yet";
    for (int i = 0; i < 20 && !script.finished(); ++i) {
        director().stepFrame(kDt);
    }
    EXPECT_EQ(script.exitCode(), 1);
    EXPECT_NE(out.str().find("script failed: line 1: expected ok visible, it is hidden"), std::string::npos)
        << out.str();
}

// `wait for ready` holds the script until the game takes the next shot, however long a shot takes to settle
// within its time: the next step goes in the frame the game is ready, and the end of the time fails the run.
TEST_F(InputScriptRun, AWaitForReadyHoldsTheScriptUntilTheGameTakesTheNextShot) {
    std::string error;
    const auto parsed = platform::parseInputScript("wait for ready 30\nwait for ready\n", error);
    ASSERT_TRUE(parsed) << error;
    // Readiness has a kind of its own, unlike the waits for a node or a scene, because it asks the
    // ready hook and has no name to look for.
    EXPECT_EQ((*parsed)[0].kind, ScriptStep::Kind::WaitReady);
    EXPECT_DOUBLE_EQ((*parsed)[0].patience, 30);
    EXPECT_DOUBLE_EQ((*parsed)[1].patience, 60) << "the default time";

    const auto steps = platform::parseInputScript("wait for ready 20\ntap 5 6\n", error);
    ASSERT_TRUE(steps) << error;
    InputScript script(*steps, hooksFor(), out);
    script.start();
    // The 12 seconds stay under the 20 the script allows, so it must still be holding at the end
    // of the loop.
    for (int i = 0; i < 12 * 60; ++i) {  // longer than a fixed wait for a shot and an expect's five seconds
        director().stepFrame(kDt);
    }
    EXPECT_FALSE(script.finished()) << "still waiting";
    EXPECT_TRUE(log.empty()) << "the tap waits for the game";
    // The hook reads this field on each call, so the script learns of it the next time it asks.
    ready = true;
    const double readyAt = director().getTotalTime();
    for (int i = 0; i < 10 && !script.finished(); ++i) {
        director().stepFrame(kDt);
    }
    EXPECT_EQ(script.exitCode(), 0) << out.str();
    EXPECT_LE(director().getTotalTime() - readyAt, 3.5 / 60) << "it goes on as soon as the game is ready";
    EXPECT_EQ(log, (std::vector<std::string>{"began 5,6", "ended 5,6"}));

    // A game that never gets ready, and one with no ready hook at all, fail at the end of the time.
    for (const bool withHook : {true, false}) {
        SCOPED_TRACE(withHook ? "never ready" : "no hook");
        // The run before has finished and left its scene behind; each variant starts on a new one.
        director().reset();
        SetUp();
        ready = false;
        out.str({});
        const auto late = platform::parseInputScript("wait for ready 3\n", error);
        ASSERT_TRUE(late) << error;
        InputScript::Hooks hooks = hooksFor();
        if (!withHook) {
            // An empty hook must be treated as a game that is not ready, not called and not taken
            // for a yes, so both variants share one message.
            hooks.ready = nullptr;
        }
        InputScript never(*late, hooks, out);
        never.start();
        for (int i = 0; i < 170 && !never.finished(); ++i) {
            director().stepFrame(kDt);
        }
        EXPECT_FALSE(never.finished()) << "three seconds are not over yet";
        for (int i = 0; i < 20 && !never.finished(); ++i) {
            director().stepFrame(kDt);
        }
        EXPECT_EQ(never.exitCode(), 1);
        EXPECT_NE(out.str().find("script failed: line 1: the game did not take a new shot within 3 s"),
                  std::string::npos)
            << out.str();
    }
}

TEST_F(InputScriptRun, HiddenNodesAndSceneChangesAreReported) {
    button->setVisible(false);
    // The text has no newline at its end; the last line must be read all the same. The step looks
    // for its few seconds first, which fits into the frames that run allows.
    EXPECT_EQ(run("expect visible ok"), 1);
    EXPECT_NE(out.str().find("it is hidden"), std::string::npos);
    // The run ended the director; a fresh scene for the second script.
    director().reset();
    SetUp();
    out.str({});
    // The same step succeeds on the fresh scene, where SetUp has made a new, visible button; the
    // failure before must leave no trace.
    EXPECT_EQ(run("expect scene menu\nexpect visible ok\nwait 0.1\n"), 0);
    EXPECT_NE(out.str().find("scene menu\n"), std::string::npos);
}

// Typing goes the keyboard's way: the field takes the input method, loses its old text key by key, gets
// the new text cut to its length and reports every change, then the keyboard closes.
TEST_F(InputScriptRun, TypeWritesIntoATextFieldAsTheKeyboardWould) {
    auto field = platform::ui::TextField::create();
    field->setName("code");
    field->setString("old");
    // The limit is shorter than the typed text, so the cut happens: "gift code 77" has 12
    // characters and the first 8, the space included, are "gift cod".
    field->setMaxLength(8);
    scene->addChild(field);
    std::vector<int> events;
    // The lambda refers to the local events by reference, so the field must not report anything
    // once this test's body is over.
    field->addEventListener([&](platform::Ref*, int type) { events.push_back(type); });
    EXPECT_EQ(run("type code gift code 77\n"), 0) << out.str();
    EXPECT_EQ(field->getString(), "gift cod");
    EXPECT_FALSE(field->isAttachedWithIME());
    using E = platform::ui::TextFieldEventType;
    // Three deletions match the three letters of "old", one event a letter. The new text comes as
    // a single insertion however long it is, between the attach at the start and the detach at the
    // end.
    const std::vector<int> want{static_cast<int>(E::AttachWithIme),  static_cast<int>(E::DeleteBackward),
                                static_cast<int>(E::DeleteBackward), static_cast<int>(E::DeleteBackward),
                                static_cast<int>(E::InsertText),     static_cast<int>(E::DetachWithIme)};
    EXPECT_EQ(events, want);
}
