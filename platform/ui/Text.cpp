/*
 * Each text widget wraps one Label and takes its size from it. Setters store their value and call
 * refreshLabel(), which pushes text, colour and area into the label, then measures it. Subclasses
 * change what is drawn through shownText() and shownColor(), or swap the label through
 * replaceLabel().
 */
#include "platform/ui/Text.h"

namespace platform::ui {

TextBase::TextBase() {
    label_ = Label::createWithSystemFont("", fontName_, fontSize_);
    addRenderer(label_, kImageZ);
}

void TextBase::replaceLabel(const RefPtr<Label>& label) {
    // Alignment is stored only in the label, so it must be copied before the old one goes; text,
    // colour and area come back through refreshLabel().
    label->setAlignment(label_->getHorizontalAlignment(), label_->getVerticalAlignment());
    removeRenderer(label_.get());
    label_ = label;
    addRenderer(label_, kImageZ);
    refreshLabel();
}

void TextBase::setString(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void TextBase::setFontName(const std::string& font) {
    fontName_ = font;
    // The name is remembered for other label kinds too, but only a system font label takes it.
    if (label_->getKind() == Label::Kind::SystemFont) {
        label_->setSystemFontName(font);
    }
    refreshLabel();
}

void TextBase::setFontSize(float size) {
    fontSize_ = size;
    label_->setSystemFontSize(size);
    refreshLabel();
}

void TextBase::setTextAreaSize(Size size) {
    area_ = size;
    refreshLabel();
}

void TextBase::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
}

void TextBase::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
}

void TextBase::setTextColor(Color4B color) {
    textColor_ = color;
    refreshLabel();
}

void TextBase::setContentSize(Size size) {
    setTextAreaSize(size);
}

void TextBase::refreshLabel() {
    label_->setString(shownText());
    label_->setTextColor(shownColor());
    label_->setDimensions(area_.width, area_.height);
    // Measured last, once text and area are in. It must be resize(): setContentSize() is
    // overridden to set the text area, which would call refreshLabel() again without end.
    resize(label_->getContentSize());
}

void TextBase::onSizeChanged() {
    Size size = getContentSize();
    label_->setPosition(size.width / 2, size.height / 2);
}

RefPtr<Text> Text::create(const std::string& text, const std::string& font, float size) {
    RefPtr<Text> widget = create();
    widget->setFontName(font);
    widget->setFontSize(size);
    widget->setString(text);
    return widget;
}

RefPtr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    RefPtr<TextBMFont> widget = create();
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    // A new font changes the measured size, so the refresh has to follow it.
    getLabelRenderer()->setBMFontFilePath(fntFile);
    refreshLabel();
}

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startChar) {
    RefPtr<TextAtlas> widget = create();
    widget->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return widget;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    charMapFile_ = charMapFile;
    std::u32string start = utf8Decode(startChar);
    // Only the first code point counts: "0" gives 48, so cell 3 shows "3". An empty startChar
    // starts the map at code 0.
    int first = start.empty() ? 0 : static_cast<int>(start.front());
    // Stored directly rather than through setString(), which would first lay the new text out in
    // the old label; replaceLabel() refreshes with the new one.
    text_ = text;
    replaceLabel(Label::createWithCharMap(charMapFile, itemWidth, itemHeight, first));
}

}  // namespace platform::ui
