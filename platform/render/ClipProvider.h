#pragma once
// What a node implements to have its subtree drawn cut to a rectangle (scroll views, clipping panels).
// Node has no clipping virtual of its own, so the renderer asks each node it draws for this interface.
#include "platform/base/Geometry.h"

namespace platform::render {

class ClipProvider {
  public:
    virtual ~ClipProvider() = default;
    // Asked each frame before the node is drawn; false draws the subtree uncut. A renderer that draws only
    // changes takes a subtree that does not clip from its last frame unless the node is marked changed,
    // so whatever turns clipping on marks the node (as the toolkit's panels do).
    virtual bool clipsChildren() const = 0;
    // The rectangle that the node and its subtree are cut to, in world (scene) space. An enclosing clip
    // still applies: the two are intersected.
    virtual Rect clipRectWorld() const = 0;
};

}  // namespace platform::render
