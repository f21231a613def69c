/*
 * Implements the concrete actions. Moves, scales, turns, fades and paths record the node's state
 * when they start and write an interpolated value at each update(); instants act at once;
 * composites drive child actions. A composite does not step its children: it converts its progress
 * into time and calls their startWithTarget(), update() and stop() itself, with flags telling
 * which are running. A child can stop its composite from inside such a call, so target_ is tested
 * again before the loop goes on. Clones are built from the parameters and the tag, without the
 * state of the run.
 */
#include "platform/scene/Actions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// The same allowance for float time sums as ActionInterval::step uses to decide an action is done.
constexpr double kTimeEpsilon = 1e-6;

template <typename T>
RefPtr<Action> tagged(RefPtr<T> copy, int tag) {
    copy->setTag(tag);
    return copy;
}

// The composites use their children without null tests, so nulls have to be gone before
// construction. An empty list is a valid result.
ActionList withoutNulls(ActionList actions, const char* what) {
    std::size_t before = actions.size();
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    if (actions.size() != before) {
        logf(LogLevel::Error, "{}: dropped {} null action(s)", what, before - actions.size());
    }
    return actions;
}

// Children hold the state of their run, so a cloned composite needs copies of its own rather than
// shared handles.
ActionList cloneAll(const ActionList& actions) {
    ActionList copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) {
        copies.push_back(a->cloneFinite());
    }
    return copies;
}

// The weights of the four points sum to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At t = 0
// only p0 counts, at t = 1 only p3.
Vec2 cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// ---- DelayTime, CallFunc ----

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return tagged(create(duration_), tag_);
}

// An empty function calls nothing.
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    if (!fn) {
        return RefPtr<CallFunc>(new CallFuncOf([] {}));
    }
    return RefPtr<CallFunc>(new CallFuncOf<std::function<void()>>(std::move(fn)));
}

RefPtr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    if (!fn) {
        return RefPtr<CallFunc>(new CallFuncOf([] {}));
    }
    return RefPtr<CallFunc>(new CallFuncOf<std::function<void(Node*)>>(std::move(fn)));
}

void CallFunc::update(float) {
    if (target_ == nullptr) {
        return;
    }
    // The callback may stop this action or drop the last handle to it; keep the function alive.
    RefPtr<Action> keep(this);
    call(target_);
}

// ---- Moves ----

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

RefPtr<Action> MoveTo::clone() const {
    return tagged(create(duration_, end_), tag_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so a move inside a Sequence begins where the
    // child before it left the node.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_ != nullptr) {
        // At t == 1 the end is set as given, free of rounding from the interpolation. An
        // overshooting ease may pass t above 1, which lerps beyond the end.
        target_->setPosition(t == 1 ? end_ : Vec2::lerp(start_, end_, t));
    }
}

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

RefPtr<Action> MoveBy::clone() const {
    return tagged(create(duration_, delta_), tag_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update() finds no outside movement.
    start_ = previous_ = target->getPosition();
}

// Lets several relative moves act on one node together. For example, with start_ at x = 0 and a
// delta of 100, t = 0.5 puts the node at 50; if something else then moves it to 60, the next
// update() raises start_ to 10 and the move will end at 110.
void MoveBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Whatever moved the node since the last frame shifts the path with it.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

// ---- Scales ----

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

RefPtr<Action> ScaleTo::clone() const {
    return tagged(create(duration_, endX_, endY_), tag_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ != nullptr) {
        if (t == 1) {
            target_->setScale(endX_, endY_);
        } else {
            target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
        }
    }
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

RefPtr<Action> ScaleBy::clone() const {
    return tagged(create(duration_, factorX_, factorY_), tag_);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// The end scale is the start scale times the factor: from 2 with a factor of 3, halfway gives 2 +
// (6 - 2) * 0.5 = 4. A start scale of 0 stays 0.
void ScaleBy::update(float t) {
    if (target_ != nullptr) {
        target_->setScale(startX_ + (startX_ * factorX_ - startX_) * t,
                          startY_ + (startY_ * factorY_ - startY_) * t);
    }
}

// ---- Rotations ----

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

RefPtr<Action> RotateTo::clone() const {
    return tagged(create(duration_, end_), tag_);
}

// Makes the node turn the shorter way round. From 350 to 10 the difference is -340, which becomes
// 20, so start_ is -10 and the node turns forward by 20 degrees instead of back by 340.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The turn normalised into (-180, 180], then the start placed that turn before the end.
    double turn = std::fmod(static_cast<double>(end_) - target->getRotation(), 360.0);
    // fmod keeps the sign of its first operand, so the turn lies between -360 and 360 and one
    // correction is enough. A turn of exactly -180 becomes 180: half turns go in the positive
    // direction.
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    // May differ from the node's current value by whole turns, as -10 does from 350; the direction
    // is the same, and the rotation can finish on end_ exactly.
    start_ = static_cast<float>(end_ - turn);
}

void RotateTo::update(float t) {
    if (target_ != nullptr) {
        target_->setRotation(t == 1 ? end_ : start_ + (end_ - start_) * t);
    }
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

RefPtr<Action> RotateBy::clone() const {
    return tagged(create(duration_, delta_), tag_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_ != nullptr) {
        // The delta is not normalised, so 720 degrees makes two full turns.
        target_->setRotation(start_ + delta_ * t);
    }
}

// ---- Fades ----

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

RefPtr<Action> FadeTo::clone() const {
    return tagged(create(duration_, end_), tag_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Clamped before the narrowing cast because an overshooting ease can leave the range: 280
    // would otherwise wrap to 24.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>(new FadeIn(duration));
}

RefPtr<Action> FadeIn::clone() const {
    return tagged(create(duration_), tag_);
}

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>(new FadeOut(duration));
}

RefPtr<Action> FadeOut::clone() const {
    return tagged(create(duration_), tag_);
}

// ---- Bézier paths ----

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierBy>(new BezierBy(duration, config));
}

RefPtr<Action> BezierBy::clone() const {
    return tagged(create(duration_, config_), tag_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// The control points and the end are offsets from start_, so the curve itself is computed from the
// origin. As in MoveBy, movement from elsewhere shifts the whole path.
void BezierBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + cubicBezier({}, config_.control1, config_.control2, config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierTo>(new BezierTo(duration, config));
}

RefPtr<Action> BezierTo::clone() const {
    return tagged(create(duration_, config_), tag_);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Here the control points and the end are positions in the same space as the node's own, not
// offsets from the start.
void BezierTo::update(float t) {
    if (target_ != nullptr) {
        target_->setPosition(
            t == 1 ? config_.endPosition
                   : cubicBezier(start_, config_.control1, config_.control2, config_.endPosition, t));
    }
}

// ---- Instants ----

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show());
}

RefPtr<Action> Show::clone() const {
    return tagged(create(), tag_);
}

void Show::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide());
}

RefPtr<Action> Hide::clone() const {
    return tagged(create(), tag_);
}

void Hide::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}

RefPtr<Action> RemoveSelf::clone() const {
    return tagged(create(cleanup_), tag_);
}

void RemoveSelf::update(float) {
    if (target_ != nullptr) {
        // The removal may end this action and release the node; ActionManager::update() holds both
        // until the step returns.
        target_->removeFromParent(cleanup_);
    }
}

// ---- Sequence ----

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return make(ActionList(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end())));
}

RefPtr<Sequence> Sequence::make(ActionList actions) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(std::move(actions), "Sequence")));
}

// ends_[i] is the time at which child i finishes, counted from the start of the sequence: children
// of 1, 0 and 2 seconds give 1, 1 and 3. These times are computed once, so a child's duration must
// not change afterwards. An empty sequence has duration 0 and is done in its first step.
Sequence::Sequence(ActionList actions) : actions_(std::move(actions)) {
    ends_.reserve(actions_.size());
    double end = 0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
    setDuration(static_cast<float>(end));
}

RefPtr<Action> Sequence::clone() const {
    return tagged(make(cloneAll(actions_)), tag_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentRunning_ = false;
    // Only the first child starts now. Each later one starts when its predecessor has ended, so it
    // records the node as that one left it.
    if (!actions_.empty()) {
        actions_[0]->startWithTarget(target);
        currentRunning_ = true;
    }
}

// Finishes each child whose end has passed, then updates the one the time falls in, so a long
// frame skips no child. With children of 1 and 2 seconds, t = 0.5 gives time 1.5: the first gets
// update(1) and stop(), the second is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // A child may stop this sequence (target_ becomes null) or drop the last handle to it.
    RefPtr<Action> keep(this);
    const double time = static_cast<double>(t) * duration_;
    // current_ only moves forward within a run. If an ease lets t fall back, finished children
    // stay finished and the current one may get a progress below 0.
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_].get();
        if (!currentRunning_) {
            child->startWithTarget(target_);
            currentRunning_ = true;
        }
        const double d = child->getDuration();
        // From t = 1 on, the time is not consulted, so rounding cannot leave a child unfinished.
        // The test of d keeps children of 0 seconds away from the division and completes them at
        // once.
        if (t < 1 && d > 0 && time < ends_[current_] - kTimeEpsilon) {
            child->update(static_cast<float>((time - (ends_[current_] - d)) / d));
            return;
        }
        child->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        // Cleared before child->stop(), so if that call stops the sequence, the child is not
        // stopped a second time.
        currentRunning_ = false;
        child->stop();
        if (target_ == nullptr) {
            return;
        }
        ++current_;
    }
}

void Sequence::stop() {
    // While currentRunning_ is set, current_ is a valid index. Children not yet started get no
    // stop().
    if (currentRunning_) {
        currentRunning_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// ---- Spawn ----

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return make(ActionList(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end())));
}

RefPtr<Spawn> Spawn::make(ActionList actions) {
    return RefPtr<Spawn>(new Spawn(withoutNulls(std::move(actions), "Spawn")));
}

// The parameter is already moved from when running_ is sized, so the size comes from the member;
// actions_ must therefore be declared before running_ in the class.
Spawn::Spawn(ActionList actions) : actions_(std::move(actions)), running_(actions_.size(), 0) {
    float longest = 0;
    for (const auto& a : actions_) {
        longest = std::max(longest, a->getDuration());
    }
    setDuration(longest);
}

RefPtr<Action> Spawn::clone() const {
    return tagged(make(cloneAll(actions_)), tag_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All children start before any is updated, so each records the node's state from before the
    // spawn has changed it.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = 1;
    }
}

// Each child runs on its own duration against the shared time. With children of 1 and 2 seconds, t
// = 0.75 gives time 1.5: the first is completed and stopped, the second gets 0.75.
void Spawn::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    RefPtr<Action> keep(this);
    const double time = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A finished child is passed over, so it does not get update(1) again while longer ones go
        // on.
        if (!running_[i]) {
            continue;
        }
        FiniteTimeAction* child = actions_[i].get();
        const double d = child->getDuration();
        if (t < 1 && d > 0 && time < d - kTimeEpsilon) {
            child->update(static_cast<float>(time / d));
            // Unlike a sequence, the loop goes on to further children here, so it must first check
            // that this one has not stopped the spawn.
            if (target_ == nullptr) {
                return;
            }
            continue;
        }
        child->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        running_[i] = 0;
        child->stop();
        if (target_ == nullptr) {
            return;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            running_[i] = 0;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// ---- Repeat ----

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    if (!action) {
        logLine(LogLevel::Error, "Repeat: null action");
        return nullptr;
    }
    return RefPtr<Repeat>(new Repeat(action, times));
}

// The product is formed in double before it is narrowed. With times 0 the duration is 0, and the
// action finishes in its first step without starting inner_.
Repeat::Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {}

RefPtr<Action> Repeat::clone() const {
    return tagged(create(inner_->cloneFinite(), times_), tag_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passesDone_ = 0;
    innerRunning_ = false;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

// Runs the same inner action again for each pass. With an inner duration of 2 seconds and 3
// passes, t = 0.5 gives time 3: the first pass is completed, the second starts and gets (3 - 2) /
// 2 = 0.5.
void Repeat::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    RefPtr<Action> keep(this);
    const double d = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;
    // An inner action of 0 seconds runs all its passes within one update(), since no pass has to
    // wait for time.
    while (passesDone_ < times_) {
        if (!innerRunning_) {
            // Restarting makes the inner action record the node afresh, so a repeated MoveBy goes
            // on from where the last pass ended.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double passStart = passesDone_ * d;
        if (t < 1 && d > 0 && time < passStart + d - kTimeEpsilon) {
            inner_->update(static_cast<float>((time - passStart) / d));
            return;
        }
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        innerRunning_ = false;
        inner_->stop();
        if (target_ == nullptr) {
            return;
        }
        ++passesDone_;
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// ---- RepeatForever ----

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<ActionInterval>& action) {
    if (!action) {
        logLine(LogLevel::Error, "RepeatForever: null action");
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(action));
}

RefPtr<Action> RepeatForever::clone() const {
    return tagged(create(refCast<ActionInterval>(inner_->clone())), tag_);
}

// Keeps a clock for the current pass instead of a total, so the inner action's duration is the
// only one that matters.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    passElapsed_ = 0;
    firstTick_ = true;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

// Completes as many passes as the time covers, then updates the one under way. If passElapsed_
// reaches 2.25 with an inner duration of 1 second, two passes are finished and the third gets
// 0.25.
void RepeatForever::step(float dt) {
    if (target_ == nullptr) {
        return;
    }
    RefPtr<Action> keep(this);
    // As for any interval action, the first step counts no time.
    passElapsed_ += firstTick_ ? 0.0 : static_cast<double>(dt);
    firstTick_ = false;
    for (;;) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double d = inner_->getDuration();
        // passElapsed_ is not negative here, so a duration of 0 fails this test and the division
        // is not reached.
        if (passElapsed_ < d - kTimeEpsilon) {
            inner_->update(static_cast<float>(passElapsed_ / d));
            return;
        }
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        innerRunning_ = false;
        inner_->stop();
        if (target_ == nullptr) {
            return;
        }
        // The remainder carries over into the next pass, so the passes do not drift against the
        // frame time. A pass may end up to kTimeEpsilon early, and the max keeps that from leaving
        // a negative time.
        passElapsed_ = std::max(0.0, passElapsed_ - d);
        // An inner action of 0 seconds uses up no time, so without this return the loop would not
        // end. It runs one pass per step instead.
        if (d <= 0) {
            // Start the next pass now so it begins from this frame's state; it runs next frame.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
            return;
        }
    }
}

void RepeatForever::stop() {
    // When step() itself is stopping inner_ the flag is already clear, so a nested stop() leaves
    // inner_ alone.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

}  // namespace platform
