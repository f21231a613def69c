/*
 * Three sprites are laid out from one number, percent_. Touches go through followTouch(), which
 * turns a point into a percent and reports a change; setPercent() stores it and calls
 * onSizeChanged(), which places everything again. So onSizeChanged() serves as the layout step for
 * new sizes, percents and progress images alike.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace platform::ui {

Slider::Slider() {
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ball_ = Sprite::create();
    addRenderer(bar_, kImageZ);
    addRenderer(progress_, kImageZ + 1);
    addRenderer(ball_, kOverlayZ);
    setTouchEnabled(true);
}

void Slider::loadBarTexture(const std::string& file) {
    barFile_ = file;
    showImage(*bar_, file);
    adaptSizeToImage(file);
}

void Slider::loadProgressBarTexture(const std::string& file) {
    progressFile_ = file;
    progress_->setContentSize({});  // an unknown size must not come from the last cut
    showImage(*progress_, file);
    // The full frame is kept because onSizeChanged() shows only a share of it; each new share is
    // cut from progressFrame_, not from the last cut.
    progressFrame_ = progress_->getSpriteFrame();
    onSizeChanged();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    ballNormalFile_ = normal;
    ballPressedFile_ = pressed;
    ballDisabledFile_ = disabled;
    onLookChanged();
}

void Slider::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    onSizeChanged();
}

bool Slider::hitTest(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    // At 0 or 100 % the ball is placed right at the bar's end and can reach past it, so its own
    // box counts too.
    return Rect({}, getContentSize()).containsPoint(local) || ball_->getBoundingBox().containsPoint(local);
}

void Slider::followTouch(Vec2 worldPoint) {
    float width = getContentSize().width;
    if (width <= 0) {
        return;
    }
    float before = percent_;
    // On a bar 300 wide, a touch at x 75 gives 25 %. One at 360 gives 120, which setPercent() cuts
    // to 100, so moving on past the end reports nothing more.
    setPercent(convertToNodeSpace(worldPoint).x / width * 100);
    if (percent_ != before) {
        dispatchEvent(static_cast<int>(SliderEventType::PercentChanged));
    }
}

bool Slider::onTouchBegan(Touch& touch, TouchEvent& event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // A PercentChanged listener may let go of the slider during the call.
    RefPtr<Slider> keep(this);
    followTouch(touch.getLocation());
    return true;
}

void Slider::onTouchMoved(Touch& touch, TouchEvent& event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    followTouch(touch.getLocation());
}

void Slider::onLookChanged() {
    // A pressed or disabled look without a file of its own falls back to the normal ball.
    const std::string* file = &ballNormalFile_;
    if (getLook() == WidgetLook::Pressed && !ballPressedFile_.empty()) {
        file = &ballPressedFile_;
    } else if (getLook() == WidgetLook::Disabled && !ballDisabledFile_.empty()) {
        file = &ballDisabledFile_;
    }
    // The name may stand for a texture file or a sprite frame, so the image is loaded only when
    // neither matches.
    if (ball_->getTextureFile() != *file && ball_->getSpriteFrameName() != *file) {
        showImage(*ball_, *file);
    }
}

void Slider::onSizeChanged() {
    Size size = getContentSize();
    bar_->setContentSize(size);
    bar_->setPosition(size.width / 2, size.height / 2);
    showImageShare(*progress_, progressFrame_, percent_ / 100, false, size);
    progress_->setPosition(0, size.height / 2);
    ball_->setPosition(size.width * percent_ / 100, size.height / 2);
}

}  // namespace platform::ui
