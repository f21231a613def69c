/*
 * Turns one flight step into one or two lines and answers contact questions against them. init
 * stores the step and builds the lines; setHitDistance must run before a hit test, an area test or
 * a row range, which all measure against its distance. HitTestExactly narrows in stages: distance
 * from the current position, whether the point lies beside the step, then the line test, and last
 * getExactlyInfo, which finds where the ball's centre stands at contact. Much of the work is on
 * squared distances, to avoid roots.
 */
#include "world/system/game/logic/SegmentHitLogic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framwork/utils/assert.h"
#include "platform/base/Log.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kShortSegment = 0.00001;
// How far the reflected ray's segment form reaches past the wall point: beyond any board.
constexpr float kReflectedReach = 4000;

double sq(double v) {
    return v * v;
}

double squaredDistance(platform::Vec2 p, platform::Vec2 q) {
    return sq(static_cast<double>(p.x) - q.x) + sq(static_cast<double>(p.y) - q.y);
}

HitLine stored(double a, double b, double c) {
    // Negating all three numbers leaves the same line. Slope -1 through (0, 10) gives (-1, -1, 10)
    // and is kept as (1, 1, -10).
    if (a <= 0) {
        return {-a, -b, -c, std::nullopt, std::nullopt};
    }
    return {a, b, c, std::nullopt, std::nullopt};
}

// The two points of the line at `radius` from the point, lower first (by y); none when the line passes
// farther away.
std::optional<std::pair<platform::Vec2, platform::Vec2>> circleCut(const HitLine& line, platform::Vec2 point,
                                                                   double radius) {
    const double norm2 = sq(line.a) + sq(line.b);
    if (norm2 == 0) {
        return std::nullopt;
    }
    // Drops a perpendicular from the point to the line and steps half a chord each way from its
    // foot. For the line x = 100, the point (130, 200) and radius 60, the foot is (100, 200) and
    // half the chord is √(3600 - 900), about 52, so the cuts are at y 148 and 252. A line that
    // only grazes the circle gives the same point twice.
    const double side = line.a * point.x + line.b * point.y + line.c;
    const double perp2 = sq(side) / norm2;
    if (perp2 > sq(radius)) {
        return std::nullopt;
    }
    const double fx = point.x - side * line.a / norm2;
    const double fy = point.y - side * line.b / norm2;
    const double h = std::sqrt(sq(radius) - perp2);
    const double norm = std::sqrt(norm2);
    const double ux = line.b / norm;
    const double uy = -line.a / norm;
    platform::Vec2 p1{static_cast<float>(fx + h * ux), static_cast<float>(fy + h * uy)};
    platform::Vec2 p2{static_cast<float>(fx - h * ux), static_cast<float>(fy - h * uy)};
    if (p2.y < p1.y) {
        std::swap(p1, p2);
    }
    return std::make_pair(p1, p2);
}

}  // namespace

SegmentHitLogic& SegmentHitLogic::init(const platform::Node* parentNode, platform::Vec2 lastPos,
                                       platform::Vec2 currentPos, double lastRadian,
                                       std::optional<double> currentRadian) {
    _parentNode = parentNode;
    _lastPos = lastPos;
    _currentPos = currentPos;
    _lastRadian = lastRadian;
    _currentRadian = currentRadian;
    caculateLines();
    return *this;
}

void SegmentHitLogic::setHitDistance(double distance, double movement) {
    // _sqDist holds the plain distance, while the other three hold squares. Distance 60 and
    // movement 80 give 60, 3600, 6400 and a _maxDistance of 10000.
    _sqDist = distance;
    _minDistance = sq(distance);
    _movement = sq(movement);
    _maxDistance = _minDistance + _movement;
}

double SegmentHitLogic::leftWallX(const platform::Node* parent) {
    const platform::Vec2 p{static_cast<float>(Ruler::getLeftLimit() + Ruler::getBubbleRadius()), 0};
    return parent != nullptr ? parent->convertToWorldSpace(p).x : p.x;
}

double SegmentHitLogic::rightWallX(const platform::Node* parent) {
    const platform::Vec2 p{static_cast<float>(Ruler::getRightLimit() - Ruler::getBubbleRadius()), 0};
    return parent != nullptr ? parent->convertToWorldSpace(p).x : p.x;
}

double SegmentHitLogic::topWallY(const platform::Node* parent) {
    // Unlike the side walls, the top line is the limit itself, with no bubble radius taken off.
    const platform::Vec2 p{0, static_cast<float>(Ruler::getTopLimit())};
    return parent != nullptr ? parent->convertToWorldSpace(p).y : p.y;
}

void SegmentHitLogic::caculateLines() {
    if (linesBuilt_) {
        return;
    }
    linesBuilt_ = true;
    _lineFunc.clear();
    hitPos.reset();

    // A straight step: one line from the current back to the last position.
    auto straight = [this] {
        // Two equal positions would give a line with all coefficients zero, so a ball that has not
        // moved takes its line from the direction instead.
        HitLine line = _currentPos == _lastPos ? getLineExpressionByRadianPoint(_lastRadian, _currentPos)
                                               : getLineExpressionBy2Points(_currentPos, _lastPos);
        line.point1 = _currentPos;
        line.point2 = _lastPos;
        _lineFunc.push_back(line);
    };
    // This is an exact comparison, so a step without a bounce must pass the very same value for
    // both directions.
    if (_currentRadian && *_currentRadian == _lastRadian) {
        straight();
        return;
    }

    const HitLine first = getLineExpressionByRadianPoint(_lastRadian, _lastPos);
    std::optional<platform::Vec2> wall;
    const double last = BattleGeometry::normalizedRadian(_lastRadian);
    // Only the top line turns an upward direction downward. A side bounce turns 1.2 into π - 1.2,
    // whose sine is still positive, so it falls to the other branch.
    const bool topBounce = _currentRadian && std::sin(_lastRadian) > 0 && std::sin(*_currentRadian) < 0;
    if (topBounce) {
        // The ball turned down under the top line within the step: the path bends there.
        const double y = topWallY(_parentNode);
        if (const auto x = getX(first, y)) {
            wall = platform::Vec2{static_cast<float>(*x), static_cast<float>(y)};
        }
    } else {
        const double x =
            (last > -kPi / 2 && last < kPi / 2) ? rightWallX(_parentNode) : leftWallX(_parentNode);
        // With no parent, an aim of π/4 from (980, 1000) meets the right wall line x 1030 at y
        // 1050.
        if (const auto y = getY(first, x)) {
            wall = platform::Vec2{static_cast<float>(x), static_cast<float>(*y)};
        }
    }
    if (!wall) {
        // A vertical aim meets no side wall: the path is its first line alone.
        straight();
        return;
    }
    hitPos = wall;
    HitLine one = first;
    one.point1 = _lastPos;
    one.point2 = *wall;
    // A ball standing exactly on the wall point leaves no second point to draw the line through,
    // so the direction after the bounce is used.
    HitLine two = *wall == _currentPos
                      ? getLineExpressionByRadianPoint(_currentRadian.value_or(kPi - _lastRadian), *wall)
                      : getLineExpressionBy2Points(_currentPos, *wall);
    // The end points only bound the segment test; the direction of travel comes from
    // travelDirection, not from their order.
    two.point1 = _currentPos;
    two.point2 = *wall;
    _lineFunc.push_back(one);
    _lineFunc.push_back(two);
}

HitLine SegmentHitLogic::getLineExpressionByRadianPoint(double radian, platform::Vec2 point) {
    const double r = BattleGeometry::normalizedRadian(radian);
    // The tangent is unusable for a vertical line, so it is written as x - point.x = 0. Its b is
    // 0, which makes getY return none and caculateLines fall back to a straight step.
    if (r == kPi / 2 || r == -kPi / 2) {
        return stored(1, 0, -point.x);
    }
    const double k = std::tan(r);
    return stored(k, -1, point.y - k * point.x);
}

HitLine SegmentHitLogic::getLineExpressionBy2Points(platform::Vec2 pos1, platform::Vec2 pos2) {
    const double x1 = pos1.x;
    const double y1 = pos1.y;
    const double x2 = pos2.x;
    const double y2 = pos2.y;
    // The coefficients are not normalised: their length equals the distance between the points.
    // (0, 0) and (30, 40) give a 40, b -30 and length 50, so users of the line must divide by that
    // length or scale with it.
    HitLine line = stored(y2 - y1, x1 - x2, x2 * y1 - x1 * y2);
    line.point1 = pos1;
    line.point2 = pos2;
    return line;
}

double SegmentHitLogic::getPointLineDistance(platform::Vec2 point, const HitLine& line) {
    const double norm2 = sq(line.a) + sq(line.b);
    if (norm2 == 0) {
        return line.point1 ? squaredDistance(point, *line.point1) : 0;
    }
    // For the line (40, -30, 0) and the point (50, 0) this is 2000² / 2500 = 1600, a distance of
    // 40.
    return sq(line.a * point.x + line.b * point.y + line.c) / norm2;
}

double SegmentHitLogic::getPointSegmentDistance(platform::Vec2 point, const HitLine& line) {
    if (!line.point1 || !line.point2) {
        platform::logLine(platform::LogLevel::Error,
                          "SegmentHitLogic:getPointSegmentDistance -> not a segment");
        return -1;
    }
    const double a2 = squaredDistance(*line.point1, *line.point2);
    const double b2 = squaredDistance(point, *line.point1);
    const double c2 = squaredDistance(point, *line.point2);
    if (a2 < kShortSegment) {
        return b2;
    }
    // By the law of cosines the angle at point1 is then 90 degrees or more, so point1 is the
    // nearest point of the segment. For (0, 0) to (10, 0) and the point (-3, 4), 185 is at least
    // 100 + 25, and the result is 25. The next test does the same for point2.
    if (c2 >= a2 + b2) {
        return b2;
    }
    if (b2 >= a2 + c2) {
        return c2;
    }
    return getPointLineDistance(point, line);
}

std::optional<double> SegmentHitLogic::getX(const HitLine& line, double y) {
    if (line.a == 0) {
        return std::nullopt;
    }
    return -(line.b * y + line.c) / line.a;
}

std::optional<double> SegmentHitLogic::getY(const HitLine& line, double x) {
    if (line.b == 0) {
        return std::nullopt;
    }
    return -(line.a * x + line.c) / line.b;
}

void SegmentHitLogic::buildBands() {
    caculateLines();
    // Bands are kept while their count matches the lines, so the distance must be final before
    // their first use.
    if (bands_.size() == _lineFunc.size()) {
        return;
    }
    fwAssert(_sqDist.has_value(), "You must set hit distance first");
    bands_.clear();
    for (const HitLine& line : _lineFunc) {
        // Moving a line by d changes c by d times the length of (a, b): with length 50 and d 60
        // the shift is 3000.
        const double shift = *_sqDist * std::sqrt(sq(line.a) + sq(line.b));
        bands_.emplace_back(HitLine{line.a, line.b, line.c - shift, std::nullopt, std::nullopt},
                            HitLine{line.a, line.b, line.c + shift, std::nullopt, std::nullopt});
    }
}

bool SegmentHitLogic::caculateInArea(platform::Vec2 point) {
    // Also makes sure that the lines exist before they are read below.
    buildBands();
    return std::any_of(_lineFunc.begin(), _lineFunc.end(),
                       [&](const HitLine& line) { return getPointLineDistance(point, line) < _minDistance; });
}

bool SegmentHitLogic::HitTest(platform::Vec2 point) const {
    fwAssert(_sqDist.has_value(), "You must set hit distance first");
    const double dist = squaredDistance(point, _currentPos);
    // A bubble within reach of the ball's current position counts as touched without a line test.
    if (dist <= _minDistance) {
        return true;
    }
    return HitTestExactly(point).has_value();
}

std::optional<SegmentHitLogic::ExactHit> SegmentHitLogic::HitTestExactly(platform::Vec2 point) const {
    fwAssert(_sqDist.has_value(), "You must set hit distance first");
    const double dist = squaredDistance(point, _currentPos);
    // Beside a straight step a touching bubble is at most d across the path and m along it from
    // the current position, so by Pythagoras anything beyond d² + m² is out of reach.
    if (dist > _maxDistance) {
        return std::nullopt;
    }
    const double lastDist = squaredDistance(point, _lastPos);
    // Both conditions hold when the foot of the perpendicular falls within the step. With d 60 and
    // a step from (0, 0) to (80, 0), the point (-5, 50) has dist 9725, which is not below 6400 +
    // 2525, so it lies behind the start and is rejected.
    const bool between = lastDist < _movement + dist && dist < _movement + lastDist;
    if (dist > _minDistance && !between) {
        return std::nullopt;
    }
    int index = 0;
    if (_lineFunc.size() == 1) {
        // The infinite line is enough here, because the checks above already bound the point along
        // the step.
        if (getPointLineDistance(point, _lineFunc[0]) <= _minDistance) {
            index = 1;
        }
    } else {
        // With a bounce the lines must end at the wall, so the segment form is used. The first
        // match wins, because the first line is flown before the second; the test for d >= 0 keeps
        // out the -1 of a line without end points.
        for (std::size_t i = 0; i < _lineFunc.size() && index == 0; ++i) {
            const double d = getPointSegmentDistance(point, _lineFunc[i]);
            if (d >= 0 && d <= _minDistance) {
                index = static_cast<int>(i) + 1;
            }
        }
    }
    if (index == 0) {
        return std::nullopt;
    }
    return getExactlyInfo(index, point);
}

double SegmentHitLogic::travelDirection(int lineIndex) const {
    if (lineIndex == 2) {
        // Without a current direction the path mirrors at a side wall: π/3, up and right, becomes
        // 2π/3, up and left.
        return _currentRadian.value_or(kPi - _lastRadian);
    }
    return _lastRadian;
}

std::optional<SegmentHitLogic::ExactHit> SegmentHitLogic::getExactlyInfo(int lineIndex,
                                                                         platform::Vec2 point) const {
    if (_lineFunc.empty() || !_sqDist) {
        return std::nullopt;
    }
    // Any index outside the range, not just 0, selects the last line.
    if (lineIndex <= 0 || lineIndex > static_cast<int>(_lineFunc.size())) {
        lineIndex = static_cast<int>(_lineFunc.size());
    }
    const HitLine& line = _lineFunc[static_cast<std::size_t>(lineIndex - 1)];
    const auto near = circleCut(line, point, *_sqDist);
    if (!near) {
        return std::nullopt;
    }
    const double direction = BattleGeometry::normalizedRadian(travelDirection(lineIndex));
    // Which point of a pair the ball meets first.
    auto pick = [&](const std::pair<platform::Vec2, platform::Vec2>& pair, bool tangent) {
        // The pair is ordered by y, which says nothing on a level path, so x decides. Flying left
        // with cuts at x 200 and 100, the ball meets 200 first.
        if (line.a == 0) {
            // A horizontal path: first along the travel.
            return (std::cos(direction) >= 0) == (pair.first.x <= pair.second.x) ? pair.first : pair.second;
        }
        if (tangent) {
            return pair.first;
        }
        // The lower point comes first in the pair, so a ball flying down meets the second one
        // first. With cuts at y 148 and 252, it stops at 252 going down and at 148 going up.
        return direction < 0 ? pair.second : pair.first;
    };
    // The two cuts of a vertical line share x even when they are apart, so b must be non-zero
    // before equal x can mean a grazing line.
    const bool tangent = line.b != 0 && near->first.x == near->second.x;
    ExactHit hit;
    hit.lineIndex = lineIndex;
    hit.contact = pick(*near, tangent);
    if (squaredDistance(point, _lastPos) <= sq(kVisualDistance)) {
        if (const auto visual = circleCut(line, point, kVisualDistance)) {
            hit.visualContact = pick(*visual, tangent);
        }
    }
    return hit;
}

std::optional<platform::Vec2> SegmentHitLogic::caculateHitPos() {
    caculateLines();
    return hitPos;
}

std::optional<std::pair<double, double>> SegmentHitLogic::caculateRangeInRow(double rowY) {
    buildBands();
    if (bands_.empty()) {
        return std::nullopt;
    }
    const std::size_t index = bands_.size() > 1 && hitPos && rowY > hitPos->y ? 1 : 0;
    // The range is measured along the row, so it widens with the slant: at d 60 the line x = 100
    // gives 40 and 160, while a 45 degree line gives a width of about 170.
    const auto x1 = getX(bands_[index].first, rowY);
    const auto x2 = getX(bands_[index].second, rowY);
    if (!x1 || !x2) {
        return std::nullopt;
    }
    return std::make_pair(std::min(*x1, *x2), std::max(*x1, *x2));
}

void SegmentHitLogic::caculateReflectedRay() {
    caculateLines();
    if (!hitPos) {
        return;
    }
    const double reflected = kPi - _lastRadian;
    HitLine two = getLineExpressionByRadianPoint(reflected, *hitPos);
    two.point1 = *hitPos;
    two.point2 = *hitPos + platform::Vec2::forAngle(static_cast<float>(reflected)) * kReflectedReach;
    // Keeps the path up to the wall and drops the line that led to the current position.
    _lineFunc.resize(1);
    _lineFunc.push_back(two);
    _currentRadian = reflected;
    // The number of lines is still two, so without this buildBands would keep the band of the
    // replaced line.
    bands_.clear();
}

std::pair<platform::Vec2, double> SegmentHitLogic::backBulletPosByY(const platform::Node* parent,
                                                                    platform::Vec2 bulletPos,
                                                                    double bulletRadian, double difY) {
    const double s = std::sin(bulletRadian);
    const double y = bulletPos.y + difY;
    // A level flight has no x for a change in height, so x stays and only y moves.
    double x = bulletPos.x + (s != 0 ? difY * std::cos(bulletRadian) / s : 0);
    double radian = bulletRadian;
    const double left = leftWallX(parent);
    const double right = rightWallX(parent);
    // Folds the overshoot back once, so it must be smaller than the width between the walls. From
    // (60, 1000) at π/4 with difY -30, x becomes 30; with the left line at 50 it is mirrored to
    // 70, and the direction becomes 3π/4.
    if (x < left) {
        x = 2 * left - x;
        radian = kPi - radian;
    } else if (x > right) {
        x = 2 * right - x;
        radian = kPi - radian;
    }
    return {{static_cast<float>(x), static_cast<float>(y)}, radian};
}
