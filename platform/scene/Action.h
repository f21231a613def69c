#pragma once
// The base classes of timed actions. An action is run on one node; the action manager steps it
// each frame until it is done. Interval actions map the elapsed time to a progress t in [0, 1].
//
// Timing rule: an action gets its first step in the frame it is run in when it is run before that
// frame's action phase, otherwise in the next frame. The first step of an interval action counts no
// time (t = 0); each later step adds that frame's dt. It finishes in the first step at which the elapsed
// time reaches its duration, after update(1). An action of 0 seconds calls update(1) in its first step
// and finishes there. Actions started in one frame are stepped in the order they were run.
#include <cstddef>

#include "platform/base/BlockPool.h"
#include "platform/base/Ref.h"

namespace platform {

class Node;

// Actions are made and let go all through play: their memory is kept in the block pool.
class Action : public Ref, public PooledMemory {
  public:
    ~Action() override = default;

    virtual RefPtr<Action> clone() const = 0;
    // Called when the action starts on a node; resets the action for a fresh run.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the action is then removed.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies progress t (0 to 1).
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;

  private:
    friend class ActionManager;
    bool removed_ = false;  // stopped; awaiting removal from the manager
};

// An action with a duration: interval or instant.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
    RefPtr<FiniteTimeAction> cloneFinite() const;

  protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    explicit ActionInterval(float duration = 0) { setDuration(duration); }
    double elapsed_ = 0;  // summed in double so 60 steps of 1/60 reach one second
    bool firstTick_ = true;
    bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  protected:
    bool done_ = false;
};

// Narrow an action handle to its kind.
template <typename T>
RefPtr<T> refCast(const RefPtr<Action>& a) {
    return RefPtr<T>(dynamic_cast<T*>(a.get()));
}

}  // namespace platform
