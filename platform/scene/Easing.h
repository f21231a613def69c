#pragma once
// Easing curves: pure functions from a progress t in [0, 1] to an eased progress, 0 at t = 0 and 1 at
// t = 1 (the elastic and back curves leave [0, 1] between). Input outside [0, 1] is clamped first.
// The formulas are the usual Penner ones; the ease actions in ActionEase.h wrap them.

namespace platform::easing {

// t^rate, t^(1/rate), and the two joined at t = 0.5.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// Oscillates with the given period (in units of t); a period <= 0 means 0.3.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);

// Overshoots by the classic 1.70158 (1.70158 * 1.525 for in-out).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace platform::easing
