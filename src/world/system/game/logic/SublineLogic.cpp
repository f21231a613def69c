/*
 * Works out where a shot stands by measuring one unbounded straight path and folding it back
 * between the two side walls, instead of stepping through each bounce. init and setCutParam store
 * the corridor and the cut, imitate reads them and changes nothing, and directionAt turns the
 * contact counts of a result into a heading.
 */
#include "world/system/game/logic/SublineLogic.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

void SublineLogic::init(double leftLimit, double rightLimit, double topLimit, double shooterXIn,
                        double shooterYIn, double ballRadius) {
    shooterX = shooterXIn;
    shooterY = shooterYIn;
    w1 = rightLimit - ballRadius - shooterX;
    w2 = shooterX - leftLimit - ballRadius;
    mh = topLimit == -1 ? -1 : topLimit - shooterY;
}

void SublineLogic::setCutParam(int count, double distance) {
    _count = count;
    _distance = distance;
}

SublineLogic::Result SublineLogic::imitate(double speed, double time, double radian) const {
    Result result;
    const double s = speed * time;
    const double x0 = s * std::cos(radian);
    const double y0 = s * std::sin(radian);

    if (mh != -1 && y0 > mh) {
        result.y = 2 * mh - y0;
        result.reverseTimesY = 1;
    } else {
        result.y = y0;
    }
    // An exactly vertical aim meets no side wall, so it returns before the cut test and
    // couldRemove stays false.
    if (radian == kPi / 2) {
        return result;
    }

    // Half-crossings in order: to the first wall, back to the launcher's x, to the other wall, back.
    const bool rightward = x0 > 0;
    const double first = rightward ? w1 : w2;
    const double second = rightward ? w2 : w1;
    const double widths[4] = {first, first, second, second};
    double remaining = std::abs(x0);
    int ct = 0;
    while (ct < kMaxHalfCrossings && remaining > widths[ct % 4]) {
        remaining -= widths[ct % 4];
        ++ct;
    }
    // Walls are met at the end of odd half-crossings, so a ct of 1 or 2 gives one contact and 3 or
    // 4 gives two. With w1 = w2 = 500 and x0 = 1700, ct is 3, t is 2 and x is 1700 - 2000 = -300.
    const int t = (ct + 1) / 2;
    const double period = w1 + w2;
    if (rightward) {
        result.x = t % 2 == 0 ? x0 - t * period : 2 * w1 + (t - 1) * period - x0;
    } else {
        result.x = t % 2 == 0 ? x0 + t * period : -2 * w2 - (t - 1) * period - x0;
    }
    result.reverseTimes = t;

    if (_count) {
        // Horizontal travel to the end of half-crossing number count + 1, taken along the path.
        double horizontal = 0;
        for (int i = 0; i <= *_count; ++i) {
            horizontal += widths[i % 4];
        }
        const double c = std::abs(std::cos(radian));
        if (c > 0) {
            // The cut compares path length, not x: with the first wall 500 away and an aim of π/3,
            // along is 1000, so a distance of 160 trips it from s = 1160.
            const double along = horizontal / c;
            result.couldRemove = s >= along && s - along >= _distance;
        }
    }
    return result;
}

double SublineLogic::directionAt(double radian, int reverseTimes, int reverseTimesY) {
    double direction = reverseTimes % 2 == 1 ? kPi - radian : radian;
    if (reverseTimesY == 1) {
        direction = -direction;
    }
    return direction;
}
