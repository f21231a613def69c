/*
 * A text widget that the input method can type into. g_attached names the one field that has the
 * input: releasing a touch on a field attaches it, and a touch elsewhere, a line break or leaving
 * the scene lets go. Typed text arrives through insertText() and deleteBackward(), which change
 * text_ and report events. text_ holds the real text, while shownText() decides what the label
 * draws.
 */
#include "platform/ui/TextField.h"

#include <limits>

#include "platform/base/Utf8.h"

namespace platform::ui {

namespace {

// The one field the input method types into; engine state, not the game's.
WeakRef<TextField> g_attached;

}  // namespace

TextField::TextField() {
    setTouchEnabled(true);
}

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font, float size) {
    RefPtr<TextField> field = create();
    field->setFontName(font);
    field->setFontSize(size);
    field->setPlaceHolder(placeholder);
    return field;
}

std::size_t TextField::room() const {
    // A maximum of 0 or less means no limit, even when the limit is enabled.
    if (!maxLengthEnabled_ || maxLength_ <= 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    std::size_t length = utf8CharacterStarts(text_).size();
    auto max = static_cast<std::size_t>(maxLength_);
    // Counted in characters, not bytes: with a maximum of 10 and 7 characters present, 3 more fit.
    // Text already over the limit leaves 0 rather than wrapping round.
    return length >= max ? 0 : max - length;
}

void TextField::setString(const std::string& text) {
    if (maxLengthEnabled_ && maxLength_ > 0) {
        TextBase::setString(utf8Prefix(text, static_cast<std::size_t>(maxLength_)));
    } else {
        TextBase::setString(text);
    }
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(Color4B color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // Setting the current text again cuts it to the limit now in force. What was cut doesn't
    // return when the limit is turned off.
    setString(text_);
}

void TextField::setMaxLength(int length) {
    maxLength_ = length;
    setMaxLengthEnabled(true);
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refreshLabel();
}

void TextField::setPasswordStyleText(const std::string& bullet) {
    bullet_ = bullet;
    refreshLabel();
}

std::string TextField::shownText() const {
    if (text_.empty()) {
        return placeholder_;
    }
    if (!password_) {
        return text_;
    }
    std::string bullets;
    // One bullet for each character, not each byte, so the mask has the length the user typed. The
    // placeholder, returned above, isn't masked.
    for (std::size_t i = utf8CharacterStarts(text_).size(); i > 0; --i) {
        bullets += bullet_;
    }
    return bullets;
}

Color4B TextField::shownColor() const {
    return text_.empty() ? placeholderColor_ : getTextColor();
}

bool TextField::hitTest(Vec2 worldPoint) const {
    if (!touchAreaEnabled_ || touchSize_.width <= 0 || touchSize_.height <= 0) {
        return TextBase::hitTest(worldPoint);
    }
    Size size = getContentSize();
    Vec2 local = convertToNodeSpace(worldPoint);
    // The touch area is centred on the field: 200 by 60 over a field of 100 by 30 starts at (-50,
    // -15).
    Rect area((size.width - touchSize_.width) / 2, (size.height - touchSize_.height) / 2, touchSize_.width,
              touchSize_.height);
    return area.containsPoint(local);
}

bool TextField::insertText(const std::string& text) {
    RefPtr<TextField> keep(this);
    std::size_t lineBreak = text.find('\n');
    // Only the part before the first line break is typed, cut to the room left: "ab\ncd" adds
    // "ab", then detaches, and "cd" is dropped. A lone line break detaches but returns false.
    std::string typed = utf8Prefix(text.substr(0, lineBreak), room());
    bool changed = !typed.empty();
    if (changed) {
        TextBase::setString(text_ + typed);
        dispatchEvent(static_cast<int>(TextFieldEventType::InsertText));
    }
    if (lineBreak != std::string::npos) {
        detachWithIME();
    }
    return changed;
}

bool TextField::deleteBackward() {
    if (text_.empty()) {
        return false;
    }
    RefPtr<TextField> keep(this);
    // Cutting at the start of the last character removes all its bytes. The check above matters,
    // since empty text has no last start to take.
    TextBase::setString(text_.substr(0, utf8CharacterStarts(text_).back()));
    dispatchEvent(static_cast<int>(TextFieldEventType::DeleteBackward));
    return true;
}

void TextField::attachWithIME() {
    if (g_attached.get() == this) {
        return;
    }
    RefPtr<TextField> keep(this);
    if (TextField* other = g_attached.get()) {
        // The other field must detach while g_attached still names it; otherwise its
        // detachWithIME() would return early and report nothing.
        other->detachWithIME();
    }
    g_attached = WeakRef<TextField>(this);
    dispatchEvent(static_cast<int>(TextFieldEventType::AttachWithIme));
}

void TextField::detachWithIME() {
    if (g_attached.get() != this) {
        return;
    }
    // Cleared before the event, so a listener sees the field detached and can attach one without
    // having it undone here.
    g_attached.reset();
    dispatchEvent(static_cast<int>(TextFieldEventType::DetachWithIme));
}

bool TextField::isAttachedWithIME() const {
    return g_attached.get() == this;
}

TextField* TextField::getAttached() {
    return g_attached.get();
}

void TextField::notifyTouchBeganAnywhere(Vec2 scenePoint) {
    TextField* field = g_attached.get();
    // A touch on the attached field itself leaves the input where it is.
    if (field != nullptr && !field->hitTest(scenePoint)) {
        field->detachWithIME();
    }
}

void TextField::onExit() {
    // A field that leaves the screen lets go of the input method without reporting it.
    if (g_attached.get() == this) {
        g_attached.reset();
    }
    TextBase::onExit();
}

void TextField::releaseUpEvent() {
    TextBase::releaseUpEvent();
    // A field that is off the scene by now must not take the input, which onExit() has given up.
    if (isRunning()) {
        attachWithIME();
    }
}

}  // namespace platform::ui
