/*
 * Records shapes as a list of DrawItems, each holding its points, colour and style, which grows
 * with each draw call until clear() or setDots() replaces it. The draw methods work out a shape's
 * points, pass them to add() and then set the remaining fields on the item it returns. Dropped
 * items go to spare_, from which add() takes back their point buffers, so redrawing similar shapes
 * can avoid allocations.
 */
#include "platform/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// Corners come in order round the edge, so neighbours share a side: (0, 0) and (4, 2) give (0, 0),
// (4, 0), (4, 2), (0, 2). Either diagonal pair will do, in any order.
std::vector<Vec2> rectCorners(Vec2 origin, Vec2 destination) {
    return {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
}

// Spaces the vertices evenly from angle, in radians, without repeating the first. Four segments of
// radius 10 round (0, 0) from angle 0 give about (10, 0), (0, 10), (-10, 0), (0, -10). The scales
// stretch along the x and y axes after the turn, so angle shifts the vertices along an ellipse but
// does not tilt it.
std::vector<Vec2> circleVertices(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                                 float scaleY) {
    segments = std::max(segments, 3u);
    std::vector<Vec2> points;
    // Two more than the vertices, for the points drawCircle() appends for its line to the centre.
    points.reserve(segments + 2);
    float step = 2 * kPi / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float a = angle + step * static_cast<float>(i);
        points.push_back(
            {center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY});
    }
    return points;
}

}  // namespace

void DrawNode::clear() {
    for (DrawItem& item : items_) {
        spare_.push_back(std::move(item));
    }
    items_.clear();
    markChanged();
}

// Makes the dots the node's whole content, replacing shapes of other kinds as well. Existing items
// are compared and rewritten in place, and markChanged() is skipped when nothing differs. With 3
// items and 5 dots, items 0 to 2 are compared and 3 and 4 are added.
void DrawNode::setDots(std::span<const DotShape> dots) {
    bool changed = items_.size() != dots.size();
    while (items_.size() > dots.size()) {
        spare_.push_back(std::move(items_.back()));
        items_.pop_back();
    }
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const DotShape& dot = dots[i];
        if (i == items_.size()) {
            DrawItem& item = add(DrawKind::Dot, {dot.position}, dot.color);
            item.radius = dot.radius;
            continue;
        }
        DrawItem& item = items_[i];
        // Every field a dot sets is compared, since the slot may hold another kind of shape. The
        // line width counts too: after it changes, the same dots are rewritten with the new one.
        const bool same = item.kind == DrawKind::Dot && item.points.size() == 1 &&
                          item.points[0] == dot.position && item.radius == dot.radius &&
                          item.color == dot.color && item.lineWidth == lineWidth_ && !item.closed &&
                          !item.filled && item.borderWidth == 0 && item.borderColor == Color4F{};
        if (same) {
            continue;
        }
        changed = true;
        item.kind = DrawKind::Dot;
        // assign() reuses the item's point buffer when it has room.
        item.points.assign(1, dot.position);
        item.color = dot.color;
        item.radius = dot.radius;
        item.lineWidth = lineWidth_;
        item.closed = false;
        item.filled = false;
        item.borderWidth = 0;
        item.borderColor = Color4F{};
    }
    if (changed) {
        markChanged();
    }
}

// The other add() forms come through here, so each new item gets the current line width and marks
// the node changed. Only the point buffer of a spare item is reused, emptied first; its old style
// is discarded.
DrawItem& DrawNode::add(DrawKind kind, Color4F color) {
    DrawItem& item = items_.emplace_back();
    if (!spare_.empty()) {
        item.points = std::move(spare_.back().points);
        item.points.clear();
        spare_.pop_back();
    }
    item.kind = kind;
    item.color = color;
    item.lineWidth = lineWidth_;
    markChanged();
    return item;
}

DrawItem& DrawNode::add(DrawKind kind, std::vector<Vec2> points, Color4F color) {
    DrawItem& item = add(kind, color);
    item.points = std::move(points);
    return item;
}

DrawItem& DrawNode::add(DrawKind kind, std::initializer_list<Vec2> points, Color4F color) {
    DrawItem& item = add(kind, color);
    item.points.assign(points);
    return item;
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color) {
    add(DrawKind::Dot, {position}, color).radius = radius;
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    add(DrawKind::Segment, {from, to}, color).radius = radius;
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
    add(DrawKind::Line, {from, to}, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color) {
    add(DrawKind::Rect, rectCorners(origin, destination), color).closed = true;
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    DrawItem& item = add(DrawKind::SolidRect, rectCorners(origin, destination), color);
    item.closed = true;
    item.filled = true;
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, Color4F fillColor, float borderWidth,
                           Color4F borderColor) {
    DrawItem& item = add(DrawKind::Polygon, vertices, fillColor);
    item.closed = true;
    item.filled = true;
    item.borderWidth = borderWidth;
    item.borderColor = borderColor;
}

void DrawNode::drawCircle(Vec2 center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          Color4F color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1, 1, color);
}

void DrawNode::drawCircle(Vec2 center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          float scaleX, float scaleY, Color4F color) {
    auto points = circleVertices(center, radius, angle, segments, scaleX, scaleY);
    // Repeating the first vertex closes the ring before the line runs to the centre: 4 segments
    // give 6 points. The item is then left open, as closing it would join the centre to the first
    // vertex again.
    if (drawLineToCenter) {
        points.push_back(points.front());
        points.push_back(center);
    }
    DrawItem& item = add(DrawKind::Circle, std::move(points), color);
    // This is the radius as passed in; the scales show only in the points.
    item.radius = radius;
    item.closed = !drawLineToCenter;
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, Color4F color) {
    DrawItem& item =
        add(DrawKind::SolidCircle, circleVertices(center, radius, angle, segments, scaleX, scaleY), color);
    item.radius = radius;
    item.closed = true;
    item.filled = true;
}

}  // namespace platform
