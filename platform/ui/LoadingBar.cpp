/*
 * Shows a share of one image, sized to the widget. The setters store their value and call
 * onSizeChanged directly, so it serves as the redraw step for a new percent or direction as well
 * as for a new size.
 */
#include "platform/ui/LoadingBar.h"

#include <algorithm>

namespace platform::ui {

LoadingBar::LoadingBar() {
    bar_ = Sprite::create();
    addRenderer(bar_, kImageZ);
}

RefPtr<LoadingBar> LoadingBar::create(const std::string& file, float percent) {
    RefPtr<LoadingBar> bar = create();
    bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& file) {
    file_ = file;
    bar_->setContentSize({});  // an unknown size must not come from the last cut
    showImage(*bar_, file);
    // Taken before onSizeChanged cuts the sprite again, so later shares start from the loaded
    // frame, not from an earlier cut.
    frame_ = bar_->getSpriteFrame();
    adaptSizeToImage(file);
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    direction_ = direction;
    onSizeChanged();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    Size size = getContentSize();
    bool fromRight = direction_ == LoadingBarDirection::Right;
    showImageShare(*bar_, frame_, percent_ / 100, fromRight, size);
    bar_->setPosition(fromRight ? size.width : 0, size.height / 2);
}

}  // namespace platform::ui
