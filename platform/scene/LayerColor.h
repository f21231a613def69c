#pragma once
// A layer filled with one colour (dimming overlays, panels). The colour is the node colour and the
// alpha its opacity, so fades and tints act on it like on any node; the renderer fills the content box.
#include "platform/scene/Scene.h"

namespace platform {

class LayerColor : public Layer {
  public:
    // Transparent black over the window size.
    static RefPtr<LayerColor> create() { return makeRef<LayerColor>(); }
    // The colour over the window size.
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    LayerColor();

    void setColor4B(Color4B color);
    // Node colour with the opacity as alpha.
    Color4B getColor4B() const { return {getColor(), getOpacity()}; }

    void changeWidth(float width) { changeWidthAndHeight(width, getContentSize().height); }
    void changeHeight(float height) { changeWidthAndHeight(getContentSize().width, height); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }
};

}  // namespace platform
