/*
 * Replays a timed list of touches into the input dispatcher. feed() does the work and can be
 * driven by hand with any clock; start() drives it from a director frame hook that adds up dt.
 * Both advance next_, which marks the first step not yet queued.
 */
#include "platform/input/TouchScript.h"

#include <algorithm>
#include <utility>

#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"

namespace platform {

namespace {
// Summed frame times drift; a step due at exactly a frame boundary still lands in that frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// The sort is stable, so steps with equal times keep the order given, such as a Began listed
// before its Ended.
TouchScript::TouchScript(std::vector<TouchStep> steps) : steps_(std::move(steps)) {
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const TouchStep& a, const TouchStep& b) { return a.time < b.time; });
}

TouchScript::~TouchScript() {
    stop();
}

std::size_t TouchScript::feed(double now, InputDispatcher& input) {
    std::size_t fed = 0;
    // next_ is kept between calls, so no step is queued twice, and one long frame queues all the
    // steps it covers.
    for (; next_ < steps_.size() && steps_[next_].time <= now + kTimeSlack; ++next_, ++fed) {
        const TouchStep& s = steps_[next_];
        switch (s.phase) {
            case TouchPhase::Began:
                input.queueTouchBegan(s.id, s.point);
                break;
            case TouchPhase::Moved:
                input.queueTouchMoved(s.id, s.point);
                break;
            case TouchPhase::Ended:
                input.queueTouchEnded(s.id, s.point);
                break;
            case TouchPhase::Cancelled:
                input.queueTouchCancelled(s.id, s.point);
                break;
        }
    }
    return fed;
}

void TouchScript::start() {
    // Keeps a restart from leaving two hooks advancing the same clock.
    stop();
    elapsed_ = 0;
    next_ = 0;
    hook_ = Director::instance().addFrameHook(FramePhase::Input, [this](float dt) {
        elapsed_ += dt;
        feed(elapsed_, Director::instance().input());
    });
}

void TouchScript::stop() {
    if (hook_ != 0) {
        Director::instance().removeFrameHook(hook_);
        hook_ = 0;
    }
}

}  // namespace platform
