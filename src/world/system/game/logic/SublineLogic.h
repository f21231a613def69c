#pragma once
// Where a ball launched from the launcher along a straight aim stands after a given time: the straight
// path folded between the two side reflection lines and, when asked, once under a top line. A pure
// function of speed, time and angle, so flying bullets and aiming dots ask for any time in any order.
#include <optional>

// One per caller (each bullet, each aiming line). Angles are radians counter-clockwise from +x, folded
// into 0..π by the callers; positions are offsets from the launcher in playfield units, y up.
class SublineLogic {
  public:
    // What imitate gives for one point of the path.
    struct Result {
        double x = 0;
        double y = 0;
        // The cut test: the path ran at least the cut distance past the cut's half-crossing.
        bool couldRemove = false;
        // Side-wall contacts passed so far.
        int reverseTimes = 0;
        // 1 once the path was reflected under the top line, else 0.
        int reverseTimesY = 0;
    };

    // Half-crossings walked at most; the folding is exact up to there.
    static constexpr int kMaxHalfCrossings = 101;

    // Sets the corridor: the side reflection lines stand one ball radius inside the limits, the top line
    // on the top limit itself; a topLimit of -1 means no top line.
    void init(double leftLimit, double rightLimit, double topLimit, double shooterX, double shooterY,
              double ballRadius);
    // Switches the cut test on: count 0 measures from the first wall contact, 1 from the return to the
    // launcher's x, 2 from the opposite wall; distance is how far past that point the path may run.
    void setCutParam(int count, double distance);

    // The point after travelling speed × time along the angle (a caller whose speed changes passes its
    // current speed and the whole time since launch).
    Result imitate(double speed, double time, double radian) const;

    // The direction of motion at a point with those counts: the aim, mirrored on an odd wall count,
    // negated after the top reflection.
    static double directionAt(double radian, int reverseTimes, int reverseTimesY);

    double w1 = 0;
    double w2 = 0;
    double mh = -1;
    double shooterX = 0;
    double shooterY = 0;
    std::optional<int> _count;
    double _distance = 0;
};
