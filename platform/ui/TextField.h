#pragma once
// A one-field text input. A click on it attaches it to the input method (at most one field at a time);
// the window then feeds typed text through insertText and deleteBackward on the attached field, and the
// field reports the text-field events. It shows a placeholder while empty and bullets in password mode.
#include <string>

#include "platform/ui/Text.h"

namespace platform::ui {

class TextField : public TextBase {
  public:
    static RefPtr<TextField> create() { return makeRef<TextField>(); }
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& font, float size);
    TextField();

    WidgetKind getKind() const override { return WidgetKind::TextField; }

    // Cut to the maximum length when one is set; reports no event.
    void setString(const std::string& text) override;

    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B color);
    Color4B getPlaceHolderColor() const { return placeholderColor_; }

    // A length (in characters) of 0 or less, or switching it off, means no limit.
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // Also switches the limit on.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }
    // Shown once per character in password mode ("*" by default).
    void setPasswordStyleText(const std::string& bullet);

    // A touch area of its own, centred on the field, instead of the shown text's size.
    void setTouchAreaEnabled(bool enabled) { touchAreaEnabled_ = enabled; }
    bool isTouchAreaEnabled() const { return touchAreaEnabled_; }
    void setTouchSize(Size size) { touchSize_ = size; }
    Size getTouchSize() const { return touchSize_; }
    bool hitTest(Vec2 worldPoint) const override;

    // Typing. Inserted text is cut to what the maximum length leaves room for; a line break ends the
    // typing (the part before it goes in, then the field detaches). Each reports its event when the text
    // changed; they return whether it did.
    bool insertText(const std::string& text);
    bool deleteBackward();

    // Opens the input method on this field (closing it on another field first); reports AttachWithIme.
    void attachWithIME();
    // Closes it; reports DetachWithIme. Nothing happens when the field is not attached.
    void detachWithIME();
    bool isAttachedWithIME() const;

    // The field the input method types into, if any.
    static TextField* getAttached();
    // For the window on every press: a press outside the attached field closes the input method.
    static void notifyTouchBeganAnywhere(Vec2 scenePoint);

    void onExit() override;

  protected:
    void releaseUpEvent() override;
    std::string shownText() const override;
    Color4B shownColor() const override;

  private:
    std::size_t room() const;

    std::string placeholder_;
    Color4B placeholderColor_{128, 128, 128, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool password_ = false;
    std::string bullet_ = "*";
    bool touchAreaEnabled_ = false;
    Size touchSize_;
};

}  // namespace platform::ui
