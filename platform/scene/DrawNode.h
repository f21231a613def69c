#pragma once
// Vector shapes (aim guides, debug outlines, flat panels) recorded in node space. Nothing is drawn here:
// the renderer walks the recorded items in order each frame; clear() empties them.
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

enum class DrawKind { Dot, Segment, Line, Rect, SolidRect, Polygon, Circle, SolidCircle };

// One recorded shape, with its vertices already worked out so the renderer needs no geometry:
//  - Dot: points = {centre}; a disc of `radius` filled with `color`.
//  - Segment: points = {from, to}; a line `radius` * 2 thick with round ends.
//  - Line, Rect, Circle: an outline of `lineWidth` through `points`, back to the first when `closed`
//    (a circle drawn with a line to the centre is an open path ending at the centre).
//  - SolidRect, Polygon, SolidCircle: `points` filled with `color`, outlined by `borderWidth` of
//    `borderColor` when the width is above 0.
struct DrawItem {
    DrawKind kind = DrawKind::Line;
    std::vector<Vec2> points;
    Color4F color;
    float radius = 0;
    float lineWidth = 1;
    bool closed = false;
    bool filled = false;
    float borderWidth = 0;
    Color4F borderColor;
};

// A dot as setDots takes it.
struct DotShape {
    Vec2 position;
    float radius = 0;
    Color4F color;
};

class DrawNode : public Node {
  public:
    static RefPtr<DrawNode> create() { return makeRef<DrawNode>(); }

    void drawDot(Vec2 position, float radius, Color4F color);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // Corners are `origin` and `destination`; points run origin, (dest.x, origin.y), dest, (origin.x,
    // dest.y).
    void drawRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawPolygon(const std::vector<Vec2>& vertices, Color4F fillColor, float borderWidth,
                     Color4F borderColor);
    // `segments` vertices (at least 3) from `angle` radians counter-clockwise; scales stretch an ellipse.
    void drawCircle(Vec2 center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    Color4F color);
    void drawCircle(Vec2 center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    float scaleX, float scaleY, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, Color4F color);

    // Width of the outlines recorded from now on (lines, rects, circles).
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    // Makes the recorded shapes the dots given, in order, as clear() and drawDot for each would, but
    // rewriting the items in place; the node is marked changed only when a shape differs from what was
    // recorded (particles that stand still, or a system redrawn the same, leave the frame alone).
    void setDots(std::span<const DotShape> dots);

    // Empties the recorded shapes; their storage is kept for the next ones, so a node redrawn every frame
    // (particles, the aiming line) does not allocate.
    void clear();
    // The shapes in the order they were drawn.
    const std::vector<DrawItem>& getItems() const { return items_; }

  private:
    // A new item, on the storage of a cleared one when there is one.
    DrawItem& add(DrawKind kind, Color4F color);
    DrawItem& add(DrawKind kind, std::vector<Vec2> points, Color4F color);
    DrawItem& add(DrawKind kind, std::initializer_list<Vec2> points, Color4F color);

    std::vector<DrawItem> items_;
    std::vector<DrawItem> spare_;  // cleared items, keeping their points' storage
    float lineWidth_ = 1;
};

}  // namespace platform
