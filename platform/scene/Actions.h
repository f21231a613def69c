#pragma once
// The engine's concrete actions: waits and callbacks, moves, scales, rotations, fades, Bézier paths,
// visibility and self-removal, and the composites that chain (Sequence), run together (Spawn) and repeat
// them. Every class is made by a static create(); clone() gives a fresh, unstarted copy (tag included).
//
// Composites drive their children through startWithTarget / update / stop only: a child starts when
// its time slot begins and ends with update(1) then stop() before the next one starts, however large
// the frame's dt. An instant child therefore runs exactly once per pass. A composite whose own run is
// stopped from inside a child (a callback that stops it, or removes the node) stops at once.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Action.h"

namespace platform {

// Waits for its duration; for spacing the steps of a Sequence.
class DelayTime : public ActionInterval {
  public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<Action> clone() const override;

  protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Calls a function once when it runs; the second form gets the node the action runs on.
class CallFunc : public ActionInstant {
  public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    static RefPtr<CallFunc> create(std::function<void(Node*)> fn);
    // Any other callable is kept in the action itself, whose memory comes from the block pool: making
    // one allocates nothing more (a std::function allocates for captures beyond two words).
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, std::function<void()>> &&
             !std::is_same_v<std::decay_t<F>, std::function<void(Node*)>> &&
             (std::is_invocable_v<std::decay_t<F>&> ||
              std::is_invocable_v<std::decay_t<F>&, Node*>)) static RefPtr<CallFunc> create(F&& fn);
    void update(float t) override;

  protected:
    CallFunc() = default;
    // Runs the function; `target` is the node the action runs on.
    virtual void call(Node* target) = 0;
};

// A CallFunc holding its callable.
template <typename F>
class CallFuncOf final : public CallFunc {
  public:
    explicit CallFuncOf(F fn) : fn_(std::move(fn)) {}
    RefPtr<Action> clone() const override {
        RefPtr<CallFuncOf> copy(new CallFuncOf(fn_));
        copy->setTag(tag_);
        return copy;
    }

  protected:
    void call(Node* target) override {
        if constexpr (std::is_invocable_v<F&>) {
            fn_();
        } else {
            fn_(target);
        }
    }

  private:
    F fn_;
};

template <typename F>
requires(!std::is_same_v<std::decay_t<F>, std::function<void()>> &&
         !std::is_same_v<std::decay_t<F>, std::function<void(Node*)>> &&
         (std::is_invocable_v<std::decay_t<F>&> ||
          std::is_invocable_v<std::decay_t<F>&, Node*>)) RefPtr<CallFunc> CallFunc::create(F&& fn) {
    return RefPtr<CallFunc>(new CallFuncOf<std::decay_t<F>>(std::forward<F>(fn)));
}

// Moves the node to an absolute position; it ends exactly there.
class MoveTo : public ActionInterval {
  public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

  private:
    Vec2 end_;
    Vec2 start_;
};

// Moves the node by an offset from where it is at the start. It applies each frame's change as a
// delta, so a move made meanwhile by other code (or another MoveBy) adds to it instead of being undone.
class MoveBy : public ActionInterval {
  public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Scales the node to absolute scale factors (one factor sets both axes).
class ScaleTo : public ActionInterval {
  public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

  private:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the node's scale at the start by the factors over the duration.
class ScaleBy : public ActionInterval {
  public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleBy(float duration, float factorX, float factorY)
        : ActionInterval(duration), factorX_(factorX), factorY_(factorY) {}

  private:
    float factorX_, factorY_;
    float startX_ = 1, startY_ = 1;
};

// Turns the node to an angle (degrees, clockwise) the short way round: the turn is the difference
// normalised into (-180, 180]. It ends exactly at the given angle; at the start the node's rotation is
// replaced by the equal angle that lies that turn away (e.g. 350 becomes -10 when turning to 10).
class RotateTo : public ActionInterval {
  public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  private:
    float end_;
    float start_ = 0;
};

// Turns the node by an angle (degrees, clockwise) from its rotation at the start; any amount, no wrapping.
class RotateBy : public ActionInterval {
  public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

  private:
    float delta_;
    float start_ = 0;
};

// Fades the node's own opacity to a value 0-255, rounding each frame's value to the nearest step.
class FadeTo : public ActionInterval {
  public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

// FadeTo 255.
class FadeIn : public FadeTo {
  public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// FadeTo 0.
class FadeOut : public FadeTo {
  public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// The control points and end point of a cubic Bézier path; the start is the node's position.
struct BezierConfig {
    Vec2 control1;
    Vec2 control2;
    Vec2 endPosition;
};

// Moves the node along a cubic Bézier path whose points are offsets from its position at the start.
// Like MoveBy it applies deltas, so moves made meanwhile by other code add to it.
class BezierBy : public ActionInterval {
  public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}

  private:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the node along a cubic Bézier path through absolute points; it ends exactly at the end point.
class BezierTo : public ActionInterval {
  public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierTo(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}

  private:
    BezierConfig config_;
    Vec2 start_;
};

// Makes the node visible.
class Show : public ActionInstant {
  public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;
    void update(float t) override;

  protected:
    Show() = default;
};

// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;
    void update(float t) override;

  protected:
    Hide() = default;
};

// Removes the node from its parent, with clean-up by default (which also stops this action and the
// node's others); the usual last step of a Sequence that animates a node away.
class RemoveSelf : public ActionInstant {
  public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<Action> clone() const override;
    void update(float t) override;

  protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

  private:
    bool cleanup_;
};

// The children of a sequence or a spawn, kept in the block pool like the actions themselves.
using ActionList = std::vector<RefPtr<FiniteTimeAction>, BlockPoolAllocator<RefPtr<FiniteTimeAction>>>;

// Anything that converts to a finite-action handle, for the variadic create() of Sequence and Spawn.
template <typename T>
concept FiniteActionHandle = std::is_convertible_v<T, RefPtr<FiniteTimeAction>>;

// Runs its actions one after another; its duration is their sum. Null entries are dropped with a log line.
class Sequence : public ActionInterval {
  public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <FiniteActionHandle... A>
    static RefPtr<Sequence> create(A&&... actions) {
        ActionList list;
        list.reserve(sizeof...(A));
        (list.push_back(RefPtr<FiniteTimeAction>(std::forward<A>(actions))), ...);
        return make(std::move(list));
    }
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const ActionList& getActions() const { return actions_; }

  protected:
    explicit Sequence(ActionList actions);
    static RefPtr<Sequence> make(ActionList actions);

  private:
    ActionList actions_;
    std::vector<double, BlockPoolAllocator<double>>
        ends_;  // when each action ends, from the start of the sequence
    std::size_t current_ = 0;
    bool currentRunning_ = false;
};

// Runs its actions together; its duration is the longest one's, and shorter ones finish (update(1),
// stop()) at their own end. Null entries are dropped with a log line.
class Spawn : public ActionInterval {
  public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <FiniteActionHandle... A>
    static RefPtr<Spawn> create(A&&... actions) {
        ActionList list;
        list.reserve(sizeof...(A));
        (list.push_back(RefPtr<FiniteTimeAction>(std::forward<A>(actions))), ...);
        return make(std::move(list));
    }
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const ActionList& getActions() const { return actions_; }

  protected:
    explicit Spawn(ActionList actions);
    static RefPtr<Spawn> make(ActionList actions);

  private:
    ActionList actions_;
    std::vector<char, BlockPoolAllocator<char>> running_;  // started and not yet stopped, per action
};

// Runs an action a number of times in a row; its duration is the action's times the count. Each
// completed pass ends with update(1) and stop(), and the next starts afresh with startWithTarget.
class Repeat : public ActionInterval {
  public:
    // A null action gives null (logged).
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

  protected:
    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned passesDone_ = 0;
    bool innerRunning_ = false;
};

// Runs an interval action over and over until stopped. The time past the end of a pass goes into the
// next, so the rhythm does not drift; one dt may cover several passes. A pass of 0 seconds runs once
// per frame. Not finite, so it cannot go inside a Sequence, Spawn or Repeat.
class RepeatForever : public Action {
  public:
    // A null action gives null (logged).
    static RefPtr<RepeatForever> create(const RefPtr<ActionInterval>& action);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    explicit RepeatForever(const RefPtr<ActionInterval>& action) : inner_(action) {}

  private:
    RefPtr<ActionInterval> inner_;
    double passElapsed_ = 0;
    bool firstTick_ = true;
    bool innerRunning_ = false;
};

}  // namespace platform
