/*
 * Each play compiles the stored animation into one curve per property and hands it to a new action
 * on the root, so replacing an animation or its unit time never alters a pass already under way.
 * The action looks its widgets up once, at the start, then on each step turns frame time into
 * written time and sets the properties that have keys. The entry keeps its last action after the
 * end, so whether something plays is read from the action's running flag, not from the reference
 * being set.
 */
#include "platform/ui/Timeline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/scene/Action.h"
#include "platform/ui/Helper.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

namespace {

// One property of one track: its keyframes that give it, by time.
template <typename T>
struct Curve {
    // Ascending in time; at relies on that order. Both lookups read the front key, so callers
    // check empty first.
    std::vector<std::pair<float, T>> keys;

    bool empty() const { return keys.empty(); }

    // Linear between keys; held before the first and after the last.
    T at(float t) const {
        // Also catches times just below zero, which a looping pass can carry over from the end
        // tolerance in step.
        if (t <= keys.front().first) {
            return keys.front().second;
        }
        for (std::size_t i = 1; i < keys.size(); ++i) {
            // Strictly less, so at a time shared by two later keys the search passes both and the
            // last one written wins: a jump. With keys 10 at 0 s and 30 at 2 s, time 0.5 gives u =
            // 0.25 and the value 15.
            if (t < keys[i].first) {
                const auto& [t0, v0] = keys[i - 1];
                const auto& [t1, v1] = keys[i];
                float span = t1 - t0;
                float u = span > 0 ? (t - t0) / span : 1;
                return v0 + (v1 - v0) * u;
            }
        }
        return keys.back().second;
    }

    // The value of the latest key at or before t (the first before any).
    T stepAt(float t) const {
        T value = keys.front().second;
        for (const auto& [time, v] : keys) {
            if (time <= t) {
                value = v;
            }
        }
        return value;
    }
};

struct CompiledTrack {
    std::string widget;
    Curve<Vec2> position, scale;
    Curve<float> rotation, opacity;
    Curve<bool> visible;
};

struct CompiledAnimation {
    float duration = 0;
    float unitTime = Timeline::kDefaultUnitTime;
    std::vector<CompiledTrack> tracks;
};

// The result is const and shared, so clones of an action reuse it without compiling again.
std::shared_ptr<const CompiledAnimation> compile(const Timeline::Animation& animation) {
    auto compiled = std::make_shared<CompiledAnimation>();
    compiled->duration = animation.duration;
    // The action divides by this, so it must be above zero.
    compiled->unitTime = animation.unitTime > 0 ? animation.unitTime : Timeline::kDefaultUnitTime;
    for (const Timeline::Track& track : animation.tracks) {
        std::vector<Timeline::Keyframe> keys = track.keyframes;
        // Stable, so keyframes at the same time keep their written order, which decides the winner
        // in Curve.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        CompiledTrack out;
        out.widget = track.widget;
        for (const Timeline::Keyframe& k : keys) {
            if (k.position) {
                out.position.keys.emplace_back(k.time, *k.position);
            }
            if (k.scale) {
                out.scale.keys.emplace_back(k.time, *k.scale);
            }
            if (k.rotation) {
                out.rotation.keys.emplace_back(k.time, *k.rotation);
            }
            if (k.opacity) {
                out.opacity.keys.emplace_back(k.time, *k.opacity);
            }
            if (k.visible) {
                out.visible.keys.emplace_back(k.time, *k.visible);
            }
        }
        compiled->tracks.push_back(std::move(out));
    }
    return compiled;
}

// Plays one animation on the root it runs on. The first step shows time 0 and counts no time, like
// every action; the pass ends in the first step whose elapsed time reaches the duration.
class TimelineAction : public Action {
  public:
    TimelineAction(std::shared_ptr<const CompiledAnimation> animation, float unitTime, bool loop,
                   std::function<void()> onEnd)
        : animation_(std::move(animation)), unitTime_(unitTime), loop_(loop), onEnd_(std::move(onEnd)) {}

    RefPtr<Action> clone() const override {
        return makeRef<TimelineAction>(animation_, unitTime_, loop_, onEnd_);
    }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
        first_ = true;
        done_ = false;
        running_ = true;
        widgets_.clear();
        for (const CompiledTrack& track : animation_->tracks) {
            // One entry per track, even when no widget is found, because apply pairs widgets and
            // tracks by index. The references are weak: a widget that dies during the pass is
            // skipped from then on.
            widgets_.emplace_back(Helper::seekWidgetByName(target, track.widget));
        }
    }

    // Only this clears the running flag; reaching the end sets done_ alone. The end callback is
    // not called for a pass cut short.
    void stop() override {
        running_ = false;
        Action::stop();
    }

    bool isDone() const override { return done_; }
    bool isRunning() const { return running_; }

    void step(float dt) override {
        if (first_) {
            first_ = false;
        } else {
            elapsed_ += dt;
        }
        // Frame seconds per written second.
        double speed = unitTime_ / animation_->unitTime;
        // Written at unit time 0.1 and played at 0.2, speed is 2: a duration of 1 lasts 2 seconds,
        // and after 1 second the pose is that of written time 0.5. The small tolerance below keeps
        // rounding in the summed steps from delaying the end by a frame.
        double length = animation_->duration * speed;
        if (elapsed_ < length - 1e-6) {
            apply(static_cast<float>(elapsed_ / speed));
            return;
        }
        // The end pose is shown exactly, however far the step overshot.
        apply(animation_->duration);
        if (loop_) {
            // The overshoot carries into the next pass, so loops don't drift: 2.1 seconds elapsed
            // of a length of 2 leaves 0.1. At most one pass ends per step.
            elapsed_ = length > 0 ? elapsed_ - length : 0;
        } else {
            done_ = true;
        }
        if (onEnd_) {
            // A copy, and called last: the callback may stop or replay the animation and so
            // release this action.
            std::function<void()> onEnd = onEnd_;
            guardedCall([&] { onEnd(); });
        }
    }

  private:
    void apply(float t) {
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            Widget* w = widgets_[i].get();
            if (w == nullptr) {
                continue;
            }
            const CompiledTrack& track = animation_->tracks[i];
            if (!track.position.empty()) {
                w->setPosition(track.position.at(t));
            }
            if (!track.scale.empty()) {
                Vec2 s = track.scale.at(t);
                w->setScale(s.x, s.y);
            }
            if (!track.rotation.empty()) {
                w->setRotation(track.rotation.at(t));
            }
            if (!track.opacity.empty()) {
                // Rounded and clamped before the cast, since 256 would otherwise wrap to 0.
                w->setOpacity(
                    static_cast<std::uint8_t>(std::clamp(std::lround(track.opacity.at(t)), 0L, 255L)));
            }
            if (!track.visible.empty()) {
                w->setVisible(track.visible.stepAt(t));
            }
        }
    }

    std::shared_ptr<const CompiledAnimation> animation_;
    float unitTime_;
    bool loop_;
    std::function<void()> onEnd_;
    std::vector<WeakRef<Widget>> widgets_;
    double elapsed_ = 0;
    bool first_ = true;
    bool done_ = false;
    bool running_ = false;
};

}  // namespace

Timeline::Timeline(Widget* root) : root_(root) {}

// Defined here, where Action is a complete type. It does not stop running actions.
Timeline::~Timeline() = default;

void Timeline::addAnimation(Animation animation) {
    std::string name = animation.name;
    // A pass of the old animation ends here, without its end callback.
    stop(name);
    Entry& entry = animations_[name];
    // Replacing an animation also discards a unit time set through setUnitTime.
    entry.unitTime = animation.unitTime > 0 ? animation.unitTime : kDefaultUnitTime;
    entry.animation = std::move(animation);
}

bool Timeline::hasAnimation(const std::string& name) const {
    return animations_.count(name) != 0;
}

// The pointer stays valid while the timeline lives, but adding an animation of the same name
// overwrites what it points to.
const Timeline::Animation* Timeline::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second.animation;
}

std::vector<std::string> Timeline::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : animations_) {
        names.push_back(name);
    }
    return names;
}

bool Timeline::play(const std::string& name, bool loop, std::function<void()> onEnd) {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        logf(LogLevel::Warning, "timeline: no animation named '{}'", name);
        return false;
    }
    Widget* root = root_.get();
    if (root == nullptr) {
        logf(LogLevel::Warning, "timeline: the layout of animation '{}' is gone", name);
        return false;
    }
    // Comes after both checks, so a failed play leaves a running pass alone. It erases nothing, so
    // the iterator remains valid.
    stop(name);
    Entry& entry = it->second;
    entry.running = makeRef<TimelineAction>(compile(entry.animation), entry.unitTime, loop, std::move(onEnd));
    root->runAction(entry.running);
    return true;
}

void Timeline::stop(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end() || !it->second.running) {
        return;
    }
    // Cleared before the action is stopped, so the entry already reads as not playing. The cast
    // below holds because play is the only place that sets this field.
    RefPtr<Action> action = std::exchange(it->second.running, nullptr);
    auto* timelineAction = static_cast<TimelineAction*>(action.get());
    if (timelineAction->isRunning()) {
        if (Node* target = action->getOriginalTarget()) {
            target->stopAction(action.get());
        }
    }
}

void Timeline::stopAll() {
    for (auto& [name, entry] : animations_) {
        stop(name);
    }
}

bool Timeline::isPlaying(const std::string& name) const {
    auto it = animations_.find(name);
    return it != animations_.end() && it->second.running &&
           static_cast<TimelineAction*>(it->second.running.get())->isRunning();
}

void Timeline::setUnitTime(const std::string& name, float seconds) {
    auto it = animations_.find(name);
    // Zero and negative values are ignored, as is an unknown name.
    if (it != animations_.end() && seconds > 0) {
        it->second.unitTime = seconds;
    }
}

float Timeline::getUnitTime(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? 0 : it->second.unitTime;
}

float Timeline::getDuration(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        return 0;
    }
    const Entry& entry = it->second;
    float written = entry.animation.unitTime > 0 ? entry.animation.unitTime : kDefaultUnitTime;
    // A duration of 3 written at 0.1 and played at 0.05 takes 1.5 seconds.
    return entry.animation.duration * entry.unitTime / written;
}

}  // namespace platform::ui
