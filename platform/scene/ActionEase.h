#pragma once
// Ease actions: wrap an interval action and feed it an eased progress instead of the linear one, so
// any move, scale, fade or composite can accelerate, decelerate, overshoot or bounce. The curves are
// the functions of Easing.h; the wrapper clamps t into [0, 1] before the curve and passes the curve's
// value on as it is, so elastic and back eases overshoot the wrapped action's end values.
#include "platform/scene/Action.h"
#include "platform/scene/Easing.h"

namespace platform {

// The base of every ease: same duration as the wrapped action, started and stopped with it.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    explicit ActionEase(const RefPtr<ActionInterval>& inner);
    // The eased progress for t in [0, 1].
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> cloneInner() const;

  private:
    RefPtr<ActionInterval> inner_;
    bool innerRunning_ = false;
};

// An ease by a curve without parameters (sine, exponential, back, bounce).
template <float (*Curve)(float)>
class CurveEase final : public ActionEase {
  public:
    // A null action gives null.
    static RefPtr<CurveEase> create(const RefPtr<ActionInterval>& action) {
        return action ? RefPtr<CurveEase>(new CurveEase(action)) : nullptr;
    }
    RefPtr<Action> clone() const override {
        RefPtr<CurveEase> c = create(cloneInner());
        c->setTag(getTag());
        return c;
    }

  private:
    explicit CurveEase(const RefPtr<ActionInterval>& action) : ActionEase(action) {}
    float ease(float t) const override { return Curve(t); }
};

// An ease by a curve with one parameter: the rate of EaseIn/Out/InOut, the period of the elastic ones.
template <float (*Curve)(float, float), bool HasDefault = false>
class ParamEase final : public ActionEase {
  public:
    // A null action gives null.
    static RefPtr<ParamEase> create(const RefPtr<ActionInterval>& action, float param) requires(!HasDefault) {
        return make(action, param);
    }
    static RefPtr<ParamEase> create(const RefPtr<ActionInterval>& action,
                                    float period = 0.3f) requires(HasDefault) {
        return make(action, period);
    }
    RefPtr<Action> clone() const override {
        RefPtr<ParamEase> c = make(cloneInner(), param_);
        c->setTag(getTag());
        return c;
    }
    float getParam() const { return param_; }

  private:
    ParamEase(const RefPtr<ActionInterval>& action, float param) : ActionEase(action), param_(param) {}
    static RefPtr<ParamEase> make(const RefPtr<ActionInterval>& action, float param) {
        return action ? RefPtr<ParamEase>(new ParamEase(action, param)) : nullptr;
    }
    float ease(float t) const override { return Curve(t, param_); }

    float param_;
};

// EaseIn(action, rate): t^rate. EaseOut: t^(1/rate). EaseInOut: both halves joined at 0.5.
using EaseIn = ParamEase<&easing::easeIn>;
using EaseOut = ParamEase<&easing::easeOut>;
using EaseInOut = ParamEase<&easing::easeInOut>;
using EaseSineIn = CurveEase<&easing::sineIn>;
using EaseSineOut = CurveEase<&easing::sineOut>;
using EaseSineInOut = CurveEase<&easing::sineInOut>;
using EaseExponentialIn = CurveEase<&easing::exponentialIn>;
using EaseExponentialOut = CurveEase<&easing::exponentialOut>;
using EaseExponentialInOut = CurveEase<&easing::exponentialInOut>;
// EaseElasticIn(action, period = 0.3), likewise Out and InOut.
using EaseElasticIn = ParamEase<&easing::elasticIn, true>;
using EaseElasticOut = ParamEase<&easing::elasticOut, true>;
using EaseElasticInOut = ParamEase<&easing::elasticInOut, true>;
using EaseBackIn = CurveEase<&easing::backIn>;
using EaseBackOut = CurveEase<&easing::backOut>;
using EaseBackInOut = CurveEase<&easing::backInOut>;
using EaseBounceIn = CurveEase<&easing::bounceIn>;
using EaseBounceOut = CurveEase<&easing::bounceOut>;
using EaseBounceInOut = CurveEase<&easing::bounceInOut>;

}  // namespace platform
