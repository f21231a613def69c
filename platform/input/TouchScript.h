#pragma once
// Scripted touches for tests and the headless demo: steps at given times are queued on the director's
// input dispatcher as frame time passes, so a run without a window can still press buttons and aim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/input/Touch.h"

namespace platform {

class InputDispatcher;

struct TouchStep {
    double time;  // seconds from the script's start
    TouchPhase phase;
    Vec2 point;  // scene space
    int id = 0;
};

class TouchScript {
  public:
    explicit TouchScript(std::vector<TouchStep> steps);
    ~TouchScript();
    TouchScript(const TouchScript&) = delete;
    TouchScript& operator=(const TouchScript&) = delete;

    // Queues, in order, every step not yet fed whose time is at most `now`. Returns how many.
    std::size_t feed(double now, InputDispatcher& input);

    // Runs the script on the director: an input-phase hook adds each frame's dt to the script's clock
    // and feeds the due steps, which the director delivers in that same frame. The clock starts at 0
    // when start() is called, so a step at 0 arrives in the next frame.
    void start();
    void stop();

    bool finished() const { return next_ >= steps_.size(); }
    double elapsed() const { return elapsed_; }

  private:
    std::vector<TouchStep> steps_;
    std::size_t next_ = 0;
    double elapsed_ = 0;
    std::uint64_t hook_ = 0;
};

}  // namespace platform
