/*
 * Draws one of three stacked sprites at a time, with a title label that stays independent of that
 * choice. Each loader records a file name, fills the matching sprite and reruns the look hook.
 * That hook asks getShownRenderer which sprite to leave visible. The stored names, not the
 * sprites, tell whether a state has its own image.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

Button::Button() {
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    title_ = Label::createWithSystemFont("", "", 20, {}, TextHAlignment::Center, TextVAlignment::Center);
    addRenderer(normal_, kImageZ);
    addRenderer(pressed_, kImageZ);
    addRenderer(disabled_, kImageZ);
    addRenderer(title_, kOverlayZ);
    setTouchEnabled(true);
    // All three sprites must exist by now, since the hook dereferences each. With no file names
    // set, every look resolves to the normal sprite.
    onLookChanged();
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    RefPtr<Button> button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normalFile_ = file;
    showImage(*normal_, file);
    // Only the normal image is passed on for sizing; the other two loaders fit their sprite to the
    // content size the button already has.
    adaptSizeToImage(file);
    onLookChanged();
}

void Button::loadTexturePressed(const std::string& file) {
    pressedFile_ = file;
    showImage(*pressed_, file);
    onSizeChanged();
    // Loading while the button is pressed can change the shown sprite, because an empty name sends
    // that look to the normal one.
    onLookChanged();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabledFile_ = file;
    showImage(*disabled_, file);
    onSizeChanged();
    onLookChanged();
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
}

void Button::setTitleFontName(const std::string& font) {
    title_->setSystemFontName(font);
}

void Button::setTitleFontSize(float size) {
    title_->setSystemFontSize(size);
}

void Button::setTitleColor(Color3B color) {
    title_->setTextColor(Color4B(color, 255));
}

Sprite* Button::getShownRenderer() const {
    switch (getLook()) {
        case WidgetLook::Pressed:
            return pressedFile_.empty() ? normal_.get() : pressed_.get();
        case WidgetLook::Disabled:
            return disabledFile_.empty() ? normal_.get() : disabled_.get();
        case WidgetLook::Normal:
            break;
    }
    return normal_.get();
}

void Button::onLookChanged() {
    Sprite* shown = getShownRenderer();
    for (Sprite* sprite : {normal_.get(), pressed_.get(), disabled_.get()}) {
        sprite->setVisible(sprite == shown);
    }
    // The tint sits on the normal sprite, so every other look must write white back or the grey
    // would outlast the disabled state.
    bool greyed = getLook() == WidgetLook::Disabled && disabledFile_.empty();
    normal_->setColor(greyed ? kGreyed : Color3B::white());
}

void Button::onSizeChanged() {
    Size size = getContentSize();
    for (Sprite* sprite : {normal_.get(), pressed_.get(), disabled_.get()}) {
        sprite->setContentSize(size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
    // The title is only moved, not resized: a 200x80 button puts it at (100, 40).
    title_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace platform::ui
