#pragma once
// A scripted player for tests and for checking a screen by hand: one step a line, run on the director's
// frame clock. Taps and drags become touch 0 in the running scene's space (`press`, `move` and `release`
// hold the finger down across other steps, so a picture can show what a held finger does), `key back` the
// back key, `shot` a picture through the owner's screenshot hook, and `expect` lines stop the run with an
// error when the running scene or a named node is not what the script says.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

class Node;

struct ScriptStep {
    enum class Kind {
        TapName,
        TapPoint,
        Drag,
        Press,
        Move,
        Release,
        KeyBack,
        Type,
        Wait,
        Shot,
        ExpectScene,
        ExpectVisible,
        WaitReady
    };
    Kind kind = Kind::Wait;
    std::string text;     // the widget, scene or node name, or the picture's path
    std::string typed;    // what `type` types
    Vec2 from, to;        // tap, press or move point / drag ends, design coordinates
    double seconds = 0;   // wait, drag and move duration
    double patience = 0;  // how long a `wait for` looks (0: an expect's few seconds)
    int line = 0;         // where it was read, for messages
    std::string source;   // the line as written
};

// Reads a script. Blank lines and lines starting with '#' are skipped. On a line it cannot read it
// returns nothing and sets `error` to "line N: ..." naming what is wrong.
std::optional<std::vector<ScriptStep>> parseInputScript(const std::string& text, std::string& error);

// The node named `name` under `root` (depth first, `root` included), or null.
Node* findNodeByName(Node* root, const std::string& name);

class InputScript {
  public:
    struct Hooks {
        // The running scene's name for `expect scene` and the scene-change lines.
        std::function<std::string()> sceneName;
        // Writes a picture of the running scene; false when it cannot.
        std::function<bool(const std::string& path)> screenshot;
        // True when the running game takes the player's next shot with nothing of the last one still
        // moving, for `wait for ready`; without it the game is never ready.
        std::function<bool()> ready;
    };

    InputScript(std::vector<ScriptStep> steps, Hooks hooks, std::ostream& out);
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Installs the input-phase hook on the director; the first step runs in the next frame. When the
    // script ends (all steps done or an `expect` failed) it asks the director to end.
    void start();
    void stop();

    bool finished() const { return done_; }
    bool failed() const { return failed_; }
    // 0 after a run that went through, 1 after a failed step.
    int exitCode() const { return failed_ ? 1 : 0; }

    // One frame's work (the hook calls it): reports a scene change, then runs due steps.
    void advance(float dt);

  private:
    void finish(bool failed, const std::string& message = {});
    // Runs the step at next_ (a timed step may take several frames). True when it is finished.
    bool runStep(const ScriptStep& step, float dt);
    // A step whose node or scene is not there yet looks again next frame, for a few seconds of frames
    // (a `wait for`, for its own patience).
    bool stillLooking(const ScriptStep& step, float dt);

    std::vector<ScriptStep> steps_;
    Hooks hooks_;
    std::ostream& out_;
    std::size_t next_ = 0;
    double stepTime_ = 0;  // time spent in the current timed or looking step
    bool stepStarted_ = false;
    bool pendingRelease_ = false;
    Vec2 releaseAt_;
    // The finger held down by `press` until `release`, where it is now, and where a `move` began.
    bool held_ = false;
    Vec2 heldAt_;
    Vec2 moveFrom_;
    std::string lastScene_;
    bool sceneKnown_ = false;
    bool done_ = false;
    bool failed_ = false;
    std::uint64_t hook_ = 0;
};

}  // namespace platform
