/*
 * Turns script text into a list of steps and plays them against the running scene, as touches,
 * keys, typed text, pictures and checks. The parser rejects a bad line before anything runs, so
 * the player can rely on the ranges it enforces. Once started, a director hook calls advance() in
 * the input phase, which hands the current step to runStep() until that reports it done. A step
 * can span several frames, so its progress lives in members: stepStarted_, stepTime_ and
 * pendingRelease_ belong to the current step, while held_ and heldAt_ carry a pressed finger from
 * one step to later ones. A failed step or the end of the list goes through finish(), which ends
 * the director.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <utility>

#include "platform/input/InputDispatcher.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextField.h"

namespace platform {

namespace {

// Summed frame times drift; a wait that ends exactly on a frame boundary still ends in that frame.
constexpr double kTimeSlack = 1e-6;
// How long a step that looks for a node or a scene keeps looking before the script fails: a server's
// reply or a pop-up's entrance can take longer on a loaded machine than the wait before the step.
constexpr double kPatience = 5.0;
// How long a `wait for` looks when its line names no time: longer than any entrance or reply takes.
constexpr double kDefaultWaitFor = 60.0;

// The largest number a step takes: far beyond any point of the design space or any wait, and small
// enough that a point fits the floats the input works with.
constexpr double kLargestNumber = 1e6;

// Reads whole-line numbers: every word must be a number and nothing may follow.
bool readNumbers(std::istringstream& in, double* values, int count) {
    // On failure some of the values may already be overwritten, so callers must not use them.
    for (int i = 0; i < count; ++i) {
        std::string word;
        if (!(in >> word)) {
            return false;
        }
        std::size_t used = 0;
        // std::stod throws both for a word that is no number and for one out of double's range;
        // either way the line is simply unreadable.
        try {
            values[i] = std::stod(word, &used);
        } catch (const std::exception&) {
            return false;
        }
        // stod stops at the first character it cannot use, so "12px" gives 12 with used at 2 of 4
        // and is refused here. It also accepts "nan" and "inf"; a NaN would pass the size
        // comparison, hence the separate finite test.
        if (used != word.size() || !std::isfinite(values[i]) || std::abs(values[i]) > kLargestNumber) {
            return false;
        }
    }
    std::string rest;
    return !(in >> rest);
}

// Stream formatting drops trailing zeros: 60.0 becomes "60 s", where std::to_string would give
// "60.000000".
std::string formatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

// Stripping '\r' lets a script with Windows line ends parse like any other.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    // For "  tap ok \r" first is 2 and last is 7, so 6 characters remain: "tap ok".
    return s.substr(first, last - first + 1);
}

}  // namespace

// Stops at the first bad line and drops the steps read so far. A script with only blanks and
// comments is valid and gives an empty list, and `error` is not touched on success.
std::optional<std::vector<ScriptStep>> parseInputScript(const std::string& text, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so messages give the line's place
        // in the whole text.
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        ScriptStep step;
        step.line = lineNo;
        step.source = line;
        // The nullopt it returns converts to the parser's own result type, so a branch can set the
        // error and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what + " (" + line + ")";
            return std::nullopt;
        };
        // Accepts exactly one more word; a missing word and a surplus one both give false.
        auto restWord = [&](std::string& word) {
            std::string extra;
            return static_cast<bool>(in >> word) && !(in >> extra);
        };
        if (verb == "tap") {
            std::vector<std::string> words;
            for (std::string w; in >> w;) {
                words.push_back(w);
            }
            double xy[2];
            // The word count decides the form: "tap 100 200" is a point, "tap ok" a name, and a
            // single number such as "tap 5" is also a name. A widget whose name contains a space
            // therefore cannot be tapped by name.
            std::istringstream numbers(words.size() == 2 ? words[0] + " " + words[1] : std::string());
            if (words.size() == 2 && readNumbers(numbers, xy, 2)) {
                step.kind = ScriptStep::Kind::TapPoint;
                step.from = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
            } else if (words.size() == 1) {
                step.kind = ScriptStep::Kind::TapName;
                step.text = words[0];
            } else {
                return fail("tap takes a widget name or X Y");
            }
        } else if (verb == "drag") {
            double v[5];
            // A duration of 0 is allowed; runStep() then jumps to the end point in one move.
            if (!readNumbers(in, v, 5) || v[4] < 0) {
                return fail("drag takes X1 Y1 X2 Y2 SECONDS");
            }
            step.kind = ScriptStep::Kind::Drag;
            step.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            step.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
            step.seconds = v[4];
        } else if (verb == "press") {
            double v[2];
            if (!readNumbers(in, v, 2)) {
                return fail("press takes X Y");
            }
            step.kind = ScriptStep::Kind::Press;
            step.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        } else if (verb == "move") {
            std::vector<std::string> words;
            for (std::string w; in >> w;) {
                words.push_back(w);
            }
            // The third value stays 0 when the line gives no duration, which means an immediate
            // move.
            double v[3] = {0, 0, 0};
            std::string joined;
            for (const std::string& w : words) {
                joined += w + " ";
            }
            std::istringstream numbers(joined);
            // The count is tested first because it is passed on as the number of values to read,
            // and v has room for only three.
            if ((words.size() != 2 && words.size() != 3) ||
                !readNumbers(numbers, v, static_cast<int>(words.size())) || v[2] < 0) {
                return fail("move takes X Y [SECONDS]");
            }
            step.kind = ScriptStep::Kind::Move;
            // A move has one point, its destination, and it is kept in `from`; the start is
            // wherever the finger is when the step runs.
            step.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            step.seconds = v[2];
        } else if (verb == "release") {
            std::string extra;
            if (in >> extra) {
                return fail("release takes nothing");
            }
            step.kind = ScriptStep::Kind::Release;
        } else if (verb == "key") {
            std::string which;
            if (!restWord(which) || which != "back") {
                return fail("key takes back");
            }
            step.kind = ScriptStep::Kind::KeyBack;
        } else if (verb == "type") {
            // The text is the rest of the line after the name, spaces included.
            std::string typed;
            // std::ws skips the gap between the name and the text. Spaces inside the text survive,
            // but those at its end were already trimmed off the line.
            if (!(in >> step.text) || !std::getline(in >> std::ws, typed) || typed.empty()) {
                return fail("type takes a text field's name and TEXT");
            }
            step.kind = ScriptStep::Kind::Type;
            step.typed = typed;
        } else if (verb == "wait" && line.rfind("wait for ", 0) == 0) {
            // `wait for scene|visible NAME [SECONDS]`: an expect that looks for up to SECONDS (60 by
            // default); `wait for ready [SECONDS]` waits as long for the game to take the next shot.
            const std::string usage =
                "wait for takes scene NAME [SECONDS] or visible NAME [SECONDS] or ready [SECONDS]";
            // `word` only takes up the "for" that the branch condition has already matched.
            std::string word, what, seconds, extra;
            in >> word >> what;
            // "ready" has no name, so the next word, if there is one, is its time.
            if ((what != "scene" && what != "visible" && what != "ready") ||
                (what != "ready" && !(in >> step.text))) {
                return fail(usage);
            }
            step.patience = kDefaultWaitFor;
            if (in >> seconds) {
                std::istringstream number(seconds);
                // Zero is refused because stillLooking() reads a patience of 0 as "use the short
                // default".
                if ((in >> extra) || !readNumbers(number, &step.patience, 1) || step.patience <= 0) {
                    return fail(usage);
                }
            }
            // The scene and visible forms share their kinds with `expect`; only the patience set
            // above makes them look longer.
            step.kind = what == "scene"     ? ScriptStep::Kind::ExpectScene
                        : what == "visible" ? ScriptStep::Kind::ExpectVisible
                                            : ScriptStep::Kind::WaitReady;
        } else if (verb == "wait") {
            double s = 0;
            if (!readNumbers(in, &s, 1) || s < 0) {
                return fail("wait takes SECONDS");
            }
            step.kind = ScriptStep::Kind::Wait;
            step.seconds = s;
        } else if (verb == "shot") {
            // Five characters is the shortest name with something before the extension: "a.png"
            // passes, ".png" does not. The length test must also come first, since size() - 4
            // would wrap around on a shorter word. The comparison is case-sensitive, so "A.PNG" is
            // refused.
            if (!restWord(step.text) || step.text.size() < 5 ||
                step.text.compare(step.text.size() - 4, 4, ".png") != 0) {
                return fail("shot takes FILE.png");
            }
            step.kind = ScriptStep::Kind::Shot;
        } else if (verb == "expect") {
            std::string what;
            in >> what;
            if (what != "scene" && what != "visible") {
                return fail("expect takes scene NAME or visible NAME");
            }
            if (!restWord(step.text)) {
                return fail("expect " + what + " takes one NAME");
            }
            step.kind = what == "scene" ? ScriptStep::Kind::ExpectScene : ScriptStep::Kind::ExpectVisible;
        } else {
            return fail("unknown step '" + verb + "'");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The first match wins even if it is hidden, so with duplicate names a visible node later in the
// tree is not found. The pointer is not an owning one; runStep() looks the node up again each time
// it needs it.
Node* findNodeByName(Node* root, const std::string& name) {
    if (root == nullptr) {
        return nullptr;
    }
    if (root->getName() == name) {
        return root;
    }
    for (const RefPtr<Node>& child : root->getChildren()) {
        if (Node* found = findNodeByName(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The stream is kept by reference and must outlive this object.
InputScript::InputScript(std::vector<ScriptStep> steps, Hooks hooks, std::ostream& out)
    : steps_(std::move(steps)), hooks_(std::move(hooks)), out_(out) {}

// The hook captures `this`, so it must be gone before the object is.
InputScript::~InputScript() {
    stop();
}

void InputScript::start() {
    // Without this a second start() would leave the earlier hook installed as well, and advance()
    // would run twice a frame.
    stop();
    next_ = 0;
    done_ = failed_ = false;
    hook_ = Director::instance().addFrameHook(FramePhase::Input, [this](float dt) { advance(dt); });
}

// Zero means no hook is installed, so repeated calls do nothing. Stopping early does not set
// done_, so finished() stays false for a script that was cut short.
void InputScript::stop() {
    if (hook_ != 0) {
        Director::instance().removeFrameHook(hook_);
        hook_ = 0;
    }
}

// The hook stays installed here; done_ makes any later advance() return at once.
void InputScript::finish(bool failed, const std::string& message) {
    done_ = true;
    failed_ = failed;
    if (failed) {
        out_ << "script failed: " << message << "\n";
    } else {
        out_ << "script finished: " << steps_.size() << " steps\n";
    }
    // Flushed before the director is told to end, so the result line is already out when the
    // shutdown begins.
    out_.flush();
    Director::instance().end();
}

void InputScript::advance(float dt) {
    if (done_) {
        return;
    }
    if (hooks_.sceneName) {
        const std::string scene = hooks_.sceneName();
        // sceneKnown_ makes the first frame report a scene even when its name equals the initial
        // empty lastScene_.
        if (!sceneKnown_ || scene != lastScene_) {
            out_ << "scene " << scene << std::endl;
            lastScene_ = scene;
            sceneKnown_ = true;
        }
    }
    // Steps that take no time run one after another; a touch or a wait ends this frame's work so the
    // scene sees it before the next step.
    while (!done_ && next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_];
        const bool isInstant =
            step.kind == ScriptStep::Kind::Shot || step.kind == ScriptStep::Kind::ExpectScene ||
            step.kind == ScriptStep::Kind::ExpectVisible || step.kind == ScriptStep::Kind::WaitReady;
        // Written only on the step's first frame, so a step that looks or moves for many frames
        // still logs one line.
        if (!stepStarted_) {
            out_ << "step " << step.line << ": " << step.source << std::endl;
        }
        const bool wasStarted = stepStarted_;
        // A step gets no time on its first frame, because that frame's dt passed before it began.
        // With frames of 0.02 s, `wait 0.05` starts at 0, then counts 0.02, 0.04 and 0.06, and is
        // done on its fourth frame.
        const bool stepDone = runStep(step, wasStarted ? dt : 0.0f);
        // Checked before stepDone, because runStep() returns false for a failed step as well as
        // for an unfinished one.
        if (done_) {
            return;
        }
        if (!stepDone) {
            stepStarted_ = true;
            return;
        }
        // The next step shares these members, so they must be cleared before it runs, possibly
        // later in this same loop.
        stepStarted_ = false;
        stepTime_ = 0;
        ++next_;
        // `wait 0` counts as instant too, so it does not cost a frame.
        if (!isInstant && !(step.kind == ScriptStep::Kind::Wait && step.seconds <= 0)) {
            return;
        }
    }
    // Reached when the list runs out. If the last step was a touch, the loop has already returned
    // for that frame, so the run ends one frame later and the touch is delivered first.
    if (!done_) {
        finish(false);
    }
}

// Each call both charges the frame and answers whether time is left, so it must be called at most
// once a frame. A plain `expect` has patience 0 and gives up once 5 s have added up; the slack
// lets a sum of 4.9999995 count as 5.
bool InputScript::stillLooking(const ScriptStep& step, float dt) {
    stepTime_ += dt;
    return stepTime_ < (step.patience > 0 ? step.patience : kPatience) - kTimeSlack;
}

// False means "call again next frame", unless finish() was called, in which case done_ tells
// advance() that the step failed.
bool InputScript::runStep(const ScriptStep& step, float dt) {
    InputDispatcher& input = Director::instance().input();
    Scene* scene = Director::instance().getRunningScene();
    const std::string where = "line " + std::to_string(step.line) + ": ";
    const bool touches = step.kind == ScriptStep::Kind::TapName || step.kind == ScriptStep::Kind::TapPoint ||
                         step.kind == ScriptStep::Kind::Drag || step.kind == ScriptStep::Kind::Press;
    // All script touches use id 0, so a new one cannot begin while `press` holds it. Moves, keys,
    // typing, waits and pictures remain possible.
    if (touches && held_ && !stepStarted_ && !pendingRelease_) {
        finish(true, where + "the finger is still down; release it first");
        return false;
    }
    switch (step.kind) {
        case ScriptStep::Kind::TapName:
        case ScriptStep::Kind::TapPoint: {
            // Second half of a tap, one frame after the touch began. It comes before the lookup so
            // that the finger lifts where it went down, even if the widget has since moved or
            // vanished.
            if (pendingRelease_) {
                input.queueTouchEnded(0, releaseAt_);
                pendingRelease_ = false;
                return true;
            }
            Vec2 at = step.from;
            if (step.kind == ScriptStep::Kind::TapName) {
                Node* node = findNodeByName(scene, step.text);
                // A hidden node is treated like a missing one, as it may still be about to appear.
                if (node == nullptr || !node->isShownInTree()) {
                    if (stillLooking(step, dt)) {
                        return false;
                    }
                    finish(true,
                           "line " + std::to_string(step.line) + ": no visible widget named " + step.text);
                    return false;
                }
                const Size size = node->getContentSize();
                // The tap lands in the middle of the node's content box: for a size of 200 by 80
                // that is the local point (100, 40), converted to world space.
                at = node->convertToWorldSpace({size.width / 2, size.height / 2});
            }
            input.queueTouchBegan(0, at);
            pendingRelease_ = true;
            releaseAt_ = at;
            return false;
        }
        case ScriptStep::Kind::Drag: {
            // The first frame only puts the finger down; movement starts with the next one.
            if (!stepStarted_) {
                input.queueTouchBegan(0, step.from);
                return false;
            }
            stepTime_ += dt;
            // A zero duration takes the first branch, which also avoids dividing by zero. For a
            // drag from x 0 to x 100 in 0.5 s, 0.25 s gives t = 0.5 and x = 50; the cap at 1 keeps
            // a long frame from overshooting.
            const double t = step.seconds <= 0 ? 1.0 : std::min(1.0, stepTime_ / step.seconds);
            const Vec2 at = step.from + (step.to - step.from) * static_cast<float>(t);
            input.queueTouchMoved(0, at);
            if (t >= 1.0 - kTimeSlack) {
                // The last move and the release are queued in the same frame, and the release uses
                // the exact end point.
                input.queueTouchEnded(0, step.to);
                return true;
            }
            return false;
        }
        case ScriptStep::Kind::Press:
            input.queueTouchBegan(0, step.from);
            held_ = true;
            // Remembered because `release` names no point and `move` names only its destination.
            heldAt_ = step.from;
            return true;
        case ScriptStep::Kind::Move: {
            if (!held_) {
                finish(true, where + "move without a finger down (press first)");
                return false;
            }
            if (!stepStarted_) {
                // Fixed once for the whole step: heldAt_ changes every frame, and interpolating
                // from it would bend the speed of the move.
                moveFrom_ = heldAt_;
                if (step.seconds > 0) {
                    return false;  // the finger moves from the next frame on
                }
            }
            stepTime_ += dt;
            const double t = step.seconds <= 0 ? 1.0 : std::min(1.0, stepTime_ / step.seconds);
            heldAt_ = moveFrom_ + (step.from - moveFrom_) * static_cast<float>(t);
            input.queueTouchMoved(0, heldAt_);
            // The finger stays down after the move; only `release` lifts it.
            return t >= 1.0 - kTimeSlack;
        }
        case ScriptStep::Kind::Release:
            if (!held_) {
                finish(true, where + "release without a finger down (press first)");
                return false;
            }
            input.queueTouchEnded(0, heldAt_);
            held_ = false;
            return true;
        case ScriptStep::Kind::KeyBack:
            input.queueKeyPressed(KeyCode::Back);
            input.queueKeyReleased(KeyCode::Back);
            return true;
        case ScriptStep::Kind::Type: {
            // As the keyboard would: the field takes the input method, its text is erased key by key, the
            // text goes in through the typing path, and the keyboard closes.
            auto* field = dynamic_cast<ui::TextField*>(findNodeByName(scene, step.text));
            // The cast gives null for a missing node and also for one of another type, so a name
            // that belongs to, say, a button runs out its patience and fails with the same
            // message.
            if (field == nullptr || !field->isShownInTree()) {
                if (stillLooking(step, dt)) {
                    return false;
                }
                finish(true, where + "no visible text field named " + step.text);
                return false;
            }
            field->attachWithIME();
            while (field->deleteBackward()) {
            }
            field->insertText(step.typed);
            field->detachWithIME();
            return true;
        }
        case ScriptStep::Kind::Wait:
            stepTime_ += dt;
            return stepTime_ >= step.seconds - kTimeSlack;
        case ScriptStep::Kind::Shot:
            // A missing hook fails the step just as a failed write does; it is tested first
            // because calling an empty std::function throws.
            if (!hooks_.screenshot || !hooks_.screenshot(step.text)) {
                finish(true, "line " + std::to_string(step.line) + ": no screenshot written to " + step.text);
                return false;
            }
            out_ << "shot " << step.text << std::endl;
            return true;
        case ScriptStep::Kind::ExpectScene: {
            // Without the hook the name is empty, so the step keeps looking and then fails with
            // "running none".
            const std::string name = hooks_.sceneName ? hooks_.sceneName() : std::string();
            if (name != step.text) {
                if (stillLooking(step, dt)) {
                    return false;
                }
                finish(true, "line " + std::to_string(step.line) + ": expected scene " + step.text +
                                 ", running " + (name.empty() ? "none" : name));
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::ExpectVisible: {
            Node* node = findNodeByName(scene, step.text);
            if (node == nullptr || !node->isShownInTree()) {
                if (stillLooking(step, dt)) {
                    return false;
                }
                finish(true, "line " + std::to_string(step.line) + ": expected " + step.text + " visible, " +
                                 (node == nullptr ? "no node has that name" : "it is hidden"));
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::WaitReady:
            // With no hook set, the step waits out its full patience before it fails.
            if (!hooks_.ready || !hooks_.ready()) {
                if (stillLooking(step, dt)) {
                    return false;
                }
                finish(true,
                       where + "the game did not take a new shot within " + formatSeconds(step.patience));
                return false;
            }
            return true;
    }
    return true;
}

}  // namespace platform
