/*
 * Shows one sprite and keeps it matched to the widget's content size, whichever way that size
 * changes.
 */
#include "platform/ui/ImageView.h"

namespace platform::ui {

ImageView::ImageView() {
    sprite_ = Sprite::create();
    addRenderer(sprite_, kImageZ);
}

RefPtr<ImageView> ImageView::create(const std::string& file) {
    RefPtr<ImageView> image = create();
    image->loadTexture(file);
    return image;
}

void ImageView::loadTexture(const std::string& file) {
    file_ = file;
    showImage(*sprite_, file);
    adaptSizeToImage(file);
}

void ImageView::onSizeChanged() {
    Size size = getContentSize();
    // Proportions are not kept: in a 200x50 widget a square picture becomes 200x50.
    sprite_->setContentSize(size);
    sprite_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace platform::ui
