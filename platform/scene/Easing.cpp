/*
 * Maps a clamped progress to an eased one with closed-form curves that keep no state. Each public
 * function passes its input through unit(), computes in double and narrows to float on return. The
 * in-out curves, apart from the sine one, split at t = 0.5 and join two half-height pieces there,
 * while the three bounce curves share one helper. Where a formula would miss 0 or 1 at an end, the
 * function returns that end directly.
 */
#include "platform/scene/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::easing {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = 1.70158 * 1.525;

// Out-of-range input lands exactly on an end (-0.2 gives 0, 1.3 gives 1), which the equality tests
// in the curves rely on.
double unit(float t) {
    return std::clamp(static_cast<double>(t), 0.0, 1.0);
}

// The elastic curves divide by the period, so zero must not get through.
double validPeriod(float period) {
    return period > 0 ? period : 0.3f;
}

// Four parabolas of equal steepness (7.5625 is 2.75 squared), each re-centred on its own low
// point. They meet at height 1: at t = 2 / 2.75 the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 =
// 0.25 + 0.75.
double bounce(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

}  // namespace

float easeIn(float t, float rate) {
    return static_cast<float>(std::pow(unit(t), rate));
}

// The inverse of easeIn at the same rate, not its mirror image: rate 2 takes 0.25 to 0.5.
float easeOut(float t, float rate) {
    return static_cast<float>(std::pow(unit(t), 1.0 / rate));
}

float easeInOut(float t, float rate) {
    double u = unit(t) * 2;
    if (u < 1) {
        return static_cast<float>(0.5 * std::pow(u, rate));
    }
    return static_cast<float>(1.0 - 0.5 * std::pow(2 - u, rate));
}

float sineIn(float t) {
    return static_cast<float>(1 - std::cos(unit(t) * kPi / 2));
}

float sineOut(float t) {
    return static_cast<float>(std::sin(unit(t) * kPi / 2));
}

float sineInOut(float t) {
    return static_cast<float>(-0.5 * (std::cos(kPi * unit(t)) - 1));
}

float exponentialIn(float t) {
    double u = unit(t);
    // At u = 0 the power is still 2^-10, about 0.001, so 0 is returned outright.
    return u == 0 ? 0.0f : static_cast<float>(std::pow(2.0, 10 * (u - 1)));
}

float exponentialOut(float t) {
    double u = unit(t);
    return u == 1 ? 1.0f : static_cast<float>(1 - std::pow(2.0, -10 * u));
}

float exponentialInOut(float t) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    u *= 2;
    if (u < 1) {
        return static_cast<float>(0.5 * std::pow(2.0, 10 * (u - 1)));
    }
    return static_cast<float>(0.5 * (2 - std::pow(2.0, -10 * (u - 1))));
}

float elasticIn(float t, float period) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    double p = validPeriod(period);
    // A quarter-period shift puts the sine at -1 where the envelope is 1, so the curve meets its
    // end without a jump.
    double s = p / 4;
    u -= 1;
    return static_cast<float>(-std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p));
}

float elasticOut(float t, float period) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    double p = validPeriod(period);
    double s = p / 4;
    return static_cast<float>(std::pow(2.0, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1);
}

float elasticInOut(float t, float period) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    double p = validPeriod(period);
    double s = p / 4;
    // Now u runs from -1 to 1, and both branches give 0.5 at u = 0.
    u = u * 2 - 1;
    if (u < 0) {
        return static_cast<float>(-0.5 * std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p));
    }
    return static_cast<float>(0.5 * std::pow(2.0, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1);
}

// The back curves are pinned to exact endpoints; the polynomials miss them by a rounding error.
float backIn(float t) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    // Negative until u passes about 0.63; at 0.5 it gives roughly -0.088.
    return static_cast<float>(u * u * ((kBack + 1) * u - kBack));
}

float backOut(float t) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    u -= 1;
    return static_cast<float>(u * u * ((kBack + 1) * u + kBack) + 1);
}

float backInOut(float t) {
    double u = unit(t);
    if (u == 0 || u == 1) {
        return static_cast<float>(u);
    }
    u *= 2;
    if (u < 1) {
        return static_cast<float>(0.5 * (u * u * ((kBackInOut + 1) * u - kBackInOut)));
    }
    u -= 2;
    return static_cast<float>(0.5 * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2));
}

float bounceOut(float t) {
    return static_cast<float>(bounce(unit(t)));
}

float bounceIn(float t) {
    return static_cast<float>(1 - bounce(1 - unit(t)));
}

float bounceInOut(float t) {
    double u = unit(t);
    if (u < 0.5) {
        return static_cast<float>(0.5 * (1 - bounce(1 - u * 2)));
    }
    return static_cast<float>(0.5 * bounce(u * 2 - 1) + 0.5);
}

}  // namespace platform::easing
