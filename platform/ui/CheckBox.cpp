/*
 * Stacks three background sprites and two tick sprites, showing one background and at most one
 * tick. Loaders, setSelected and clicks all end in onLookChanged, which derives visibility and
 * tint afresh from the look, the selected flag and which file names are empty. Background and tick
 * choose their fallbacks separately, so either can have a disabled image without the other.
 */
#include "platform/ui/CheckBox.h"

namespace platform::ui {

CheckBox::CheckBox() {
    background_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    tick_ = Sprite::create();
    tickDisabled_ = Sprite::create();
    for (Sprite* sprite : {background_.get(), pressed_.get(), disabled_.get()}) {
        addRenderer(RefPtr<Node>(sprite), kImageZ);
    }
    addRenderer(tick_, kOverlayZ);
    addRenderer(tickDisabled_, kOverlayZ);
    setTouchEnabled(true);
    // Runs last because it dereferences all five sprites. The box starts unselected, so both ticks
    // are hidden here.
    onLookChanged();
}

RefPtr<CheckBox> CheckBox::create(const std::string& background, const std::string& tick) {
    RefPtr<CheckBox> box = create();
    box->loadTextureBackGround(background);
    box->loadTextureFrontCross(tick);
    return box;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundPressed,
                            const std::string& tick, const std::string& backgroundDisabled,
                            const std::string& tickDisabled) {
    loadTextureBackGround(background);
    loadTextureBackGroundSelected(backgroundPressed);
    loadTextureFrontCross(tick);
    loadTextureBackGroundDisabled(backgroundDisabled);
    loadTextureFrontCrossDisabled(tickDisabled);
}

void CheckBox::loadTextureBackGround(const std::string& file) {
    backgroundFile_ = file;
    showImage(*background_, file);
    // The background alone is passed on for sizing; the pressed, disabled and tick images are
    // stretched to the size the box already has.
    adaptSizeToImage(file);
    onLookChanged();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file) {
    pressedFile_ = file;
    showImage(*pressed_, file);
    onSizeChanged();
    onLookChanged();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& file) {
    disabledFile_ = file;
    showImage(*disabled_, file);
    onSizeChanged();
    onLookChanged();
}

void CheckBox::loadTextureFrontCross(const std::string& file) {
    tickFile_ = file;
    showImage(*tick_, file);
    onSizeChanged();
    onLookChanged();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& file) {
    tickDisabledFile_ = file;
    showImage(*tickDisabled_, file);
    onSizeChanged();
    onLookChanged();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    onLookChanged();
}

// The base handler runs first, so a selection change made during it is what gets flipped here. The
// flag changes before the event goes out: a box at false becomes true, then reports Selected, and
// a listener calling isSelected() reads true.
void CheckBox::releaseUpEvent() {
    // Holds a reference until the end of the call, in case a listener drops the last other one
    // while members are still needed.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    setSelected(!selected_);
    dispatchEvent(static_cast<int>(selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected));
}

Sprite* CheckBox::getShownBackGround() const {
    switch (getLook()) {
        case WidgetLook::Pressed:
            return pressedFile_.empty() ? background_.get() : pressed_.get();
        case WidgetLook::Disabled:
            return disabledFile_.empty() ? background_.get() : disabled_.get();
        case WidgetLook::Normal:
            break;
    }
    return background_.get();
}

Sprite* CheckBox::getShownCross() const {
    if (!selected_) {
        return nullptr;
    }
    // Without a disabled tick file the ordinary tick stays in use, and onLookChanged greys it.
    bool disabledLook = getLook() == WidgetLook::Disabled && !tickDisabledFile_.empty();
    return disabledLook ? tickDisabled_.get() : tick_.get();
}

void CheckBox::onLookChanged() {
    Sprite* shown = getShownBackGround();
    for (Sprite* sprite : {background_.get(), pressed_.get(), disabled_.get()}) {
        sprite->setVisible(sprite == shown);
    }
    Sprite* cross = getShownCross();
    // A null cross equals neither sprite, so an unselected box hides both ticks.
    tick_->setVisible(cross == tick_.get());
    tickDisabled_->setVisible(cross == tickDisabled_.get());
    bool disabled = getLook() == WidgetLook::Disabled;
    background_->setColor(disabled && disabledFile_.empty() ? kGreyed : Color3B::white());
    // Separate from the background's tint: with a disabled background file but no disabled tick
    // file, the background stays white and only the tick turns grey. White is written back for the
    // other looks.
    tick_->setColor(disabled && tickDisabledFile_.empty() ? kGreyed : Color3B::white());
}

void CheckBox::onSizeChanged() {
    Size size = getContentSize();
    for (Sprite* sprite :
         {background_.get(), pressed_.get(), disabled_.get(), tick_.get(), tickDisabled_.get()}) {
        // Ticks fill the whole box too: at 40x40 each tick is 40x40, placed at (20, 20), so any
        // margin has to be part of the tick image.
        sprite->setContentSize(size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
}

}  // namespace platform::ui
