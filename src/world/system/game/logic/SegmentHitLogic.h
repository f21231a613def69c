#pragma once
// The geometry of one flight step: the step as one line, or as two lines when the ball bounced off a
// side wall within it; whether a bubble centre touches it, and where the ball's centre stands at that
// touch. The aiming line and the aim hint also take from it the contact band's x-range at a row's
// height, the forced reflection at the first wall, and moving a point back along its flight.
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

// a·x + b·y + c = 0; a line built with a ≤ 0 (a horizontal one too) is stored with all three signs
// flipped. The end points, when both are set, make it a segment.
struct HitLine {
    double a = 0;
    double b = 0;
    double c = 0;
    std::optional<platform::Vec2> point1;
    std::optional<platform::Vec2> point2;
};

// At most two of a kind (a step has one line, or two with a bounce), held in place: a step is made for
// every bullet and the aiming line every frame, so its lines allocate nothing.
template <typename T>
class TwoAtMost {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    void resize(std::size_t n) {
        assert(n <= items_.size());
        for (std::size_t i = size_; i < n; ++i) {
            items_[i] = T{};
        }
        size_ = n;
    }
    void push_back(const T& item) {
        assert(size_ < items_.size());
        items_[size_++] = item;
    }
    template <typename... Args>
    void emplace_back(Args&&... args) {
        push_back(T{std::forward<Args>(args)...});
    }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T& front() const { return items_[0]; }
    const T& back() const { return items_[size_ - 1]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

  private:
    std::array<T, 2> items_{};
    std::size_t size_ = 0;
};

// A new object for every step and use. Points are screen coordinates; the side wall lines (x 50 and
// 1030) and the top line (y 1750) are in the parent layer's coordinates and taken into the screen when
// used (no parent: the screen itself). Directions are radians counter-clockwise from +x.
class SegmentHitLogic {
  public:
    // A touch found by the exact test.
    struct ExactHit {
        // 1 for the first line, 2 for the line beyond the wall.
        int lineIndex = 0;
        // The ball's centre on the path at the contact distance from the bubble centre.
        platform::Vec2 contact;
        // The same at the visual distance 90, only when the step started within 90 of the bubble.
        std::optional<platform::Vec2> visualContact;
    };

    static constexpr double kVisualDistance = 90;

    // Builds the step's lines at once. Without a current direction the step is taken as the aim from
    // lastPos: a first line to its first side-wall point and a second line from currentPos to it (the
    // aiming code's way to find where an aim first meets a wall).
    SegmentHitLogic& init(const platform::Node* parentNode, platform::Vec2 lastPos, platform::Vec2 currentPos,
                          double lastRadian, std::optional<double> currentRadian);
    // The contact distance d and the step length m.
    void setHitDistance(double distance, double movement);

    // Whether the point lies strictly within d of at least one path line (as infinite lines).
    bool caculateInArea(platform::Vec2 point);
    // Whether a bubble centred at the point touches the step. Stops on an assertion before
    // setHitDistance.
    bool HitTest(platform::Vec2 point) const;
    // The touch's line, contact point and visual contact point; none when not touched.
    std::optional<ExactHit> HitTestExactly(platform::Vec2 point) const;
    // The exact contact on a line (0: the last line) for a bubble centred at the point.
    std::optional<ExactHit> getExactlyInfo(int lineIndex, platform::Vec2 point) const;

    // Builds the lines once; later calls change nothing.
    void caculateLines();
    static HitLine getLineExpressionByRadianPoint(double radian, platform::Vec2 point);
    static HitLine getLineExpressionBy2Points(platform::Vec2 pos1, platform::Vec2 pos2);
    // Squared distances; the segment form gives -1 (and an error line) without both end points.
    static double getPointLineDistance(platform::Vec2 point, const HitLine& line);
    static double getPointSegmentDistance(platform::Vec2 point, const HitLine& line);
    // x of the line at a height, y at an x; none for a line parallel to the asked axis.
    static std::optional<double> getX(const HitLine& line, double y);
    static std::optional<double> getY(const HitLine& line, double x);

    // The wall point; none for a step without a bounce (and a vertical aim, which meets no wall).
    std::optional<platform::Vec2> caculateHitPos();
    // The band's two x values at a height, smaller first: the second line's band above the wall point,
    // else the first's. None for a horizontal path.
    std::optional<std::pair<double, double>> caculateRangeInRow(double rowY);
    // Replaces the second line by the mirror of the first at the side wall; the current direction becomes
    // π − the last one. Nothing without a wall point.
    void caculateReflectedRay();

    // A point moved along its direction by difY vertically; mirrored at a side wall line it passes,
    // which also mirrors the direction. Returns the point and the direction.
    static std::pair<platform::Vec2, double> backBulletPosByY(const platform::Node* parent,
                                                              platform::Vec2 bulletPos, double bulletRadian,
                                                              double difY);

    // The wall line x values and the top line y in screen coordinates for a parent layer.
    static double leftWallX(const platform::Node* parent);
    static double rightWallX(const platform::Node* parent);
    static double topWallY(const platform::Node* parent);

    const TwoAtMost<HitLine>& lines() const { return _lineFunc; }

    const platform::Node* _parentNode = nullptr;
    platform::Vec2 _lastPos;
    platform::Vec2 _currentPos;
    double _lastRadian = 0;
    std::optional<double> _currentRadian;
    TwoAtMost<HitLine> _lineFunc;
    std::optional<platform::Vec2> hitPos;
    std::optional<double> _sqDist;
    double _minDistance = 0;
    double _movement = 0;
    double _maxDistance = 0;

  private:
    void buildBands();
    // The path line's direction of travel for a line index (1 or 2).
    double travelDirection(int lineIndex) const;

    bool linesBuilt_ = false;
    // Per path line: the two parallels at distance d.
    TwoAtMost<std::pair<HitLine, HitLine>> bands_;
};
