/*
 * Splits a colour with alpha into node colour and opacity; the sized factory sets the colour first
 * and then replaces the size the layer was constructed with.
 */
#include "platform/scene/LayerColor.h"

namespace platform {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = makeRef<LayerColor>();
    layer->setColor4B(color);
    return layer;
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->changeWidthAndHeight(width, height);
    return layer;
}

LayerColor::LayerColor() {
    setColor4B({0, 0, 0, 0});
}

void LayerColor::setColor4B(Color4B color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

}  // namespace platform
