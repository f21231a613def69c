/*
 * Builds the three kinds of label and keeps the content size in step with the text and settings.
 * The factories fill in the fields first and size the label last; later setters that can alter the
 * size run updateContentSize() again. That takes a char map's size from its cells and the other
 * kinds' from measureBox(), which asks measureText(). The measurer behind it is shared by all
 * labels, and replacing it does not resize labels already made.
 */
#include "platform/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {
namespace {

// A function-local static is built on first use, so a measurer can be installed during static
// initialisation of another source file.
Label::TextMeasurer& currentMeasurer() {
    static Label::TextMeasurer measurer;
    return measurer;
}

// The views point into the caller's text, which must outlive them. A trailing newline yields a
// final empty line: "a\n" gives "a" and "", while empty text gives no lines at all.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// For "ab\nabc" at size 10 the longest line has 3 code points, giving 3 * 0.6 * 10 = 18 wide and 2
// * 1.2 * 10 = 24 high.
Size approximateText(const std::string& text, float size) {
    auto lines = splitLines(text);
    std::size_t longest = 0;
    for (std::string_view line : lines) {
        longest = std::max(longest, utf8Length(line));
    }
    return {static_cast<float>(longest) * 0.6f * size, static_cast<float>(lines.size()) * 1.2f * size};
}

}  // namespace

bool isWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

Label::TextMeasurer Label::setTextMeasurer(TextMeasurer measurer) {
    TextMeasurer previous = std::move(currentMeasurer());
    currentMeasurer() = std::move(measurer);
    return previous;
}

Size Label::measureText(const std::string& text, const std::string& font, float size) {
    return currentMeasurer() ? currentMeasurer()(text, font, size) : approximateText(text, size);
}

RefPtr<Label> Label::create() {
    return makeRef<Label>();
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                          Size dimensions, TextHAlignment hAlignment,
                                          TextVAlignment vAlignment) {
    auto label = makeRef<Label>();
    label->kind_ = Kind::SystemFont;
    label->font_ = font;
    label->fontSize_ = size;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    // Comes last because it measures the text with the font, size and dimensions set above.
    label->setString(text);
    return label;
}

RefPtr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                      TextHAlignment hAlignment) {
    auto label = makeRef<Label>();
    label->kind_ = Kind::BMFont;
    label->font_ = fntFile;
    label->hAlignment_ = hAlignment;
    label->setString(text);
    return label;
}

RefPtr<Label> Label::createWithCharMap(const std::string& file, int itemWidth, int itemHeight,
                                       int startChar) {
    auto label = makeRef<Label>();
    label->kind_ = Kind::CharMap;
    label->font_ = file;
    label->itemWidth_ = itemWidth;
    label->itemHeight_ = itemHeight;
    label->startChar_ = startChar;
    // No text is set yet, so the label starts 0 wide but already one cell high.
    label->updateContentSize();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void Label::setSystemFontName(const std::string& font) {
    kind_ = Kind::SystemFont;
    font_ = font;
    updateContentSize();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    updateContentSize();
}

void Label::setBMFontFilePath(const std::string& fntFile) {
    kind_ = Kind::BMFont;
    font_ = fntFile;
    updateContentSize();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {width, height};
    updateContentSize();
}

// Marks the label changed itself, because setContentSize() returns early on an equal size and new
// text may measure the same as the old.
void Label::updateContentSize() {
    markChanged();
    if (kind_ == Kind::CharMap) {
        setContentSize({static_cast<float>(getStringLength() * itemWidth_), static_cast<float>(itemHeight_)});
    } else {
        setContentSize(measureBox());
    }
}

Size Label::measureBox() const {
    // A box fixed on both sides needs no measuring.
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        return dimensions_;
    }
    float size = kind_ == Kind::BMFont ? 0 : fontSize_;
    // Empty text takes no room whatever the measurer would say about it.
    Size whole = text_.empty() ? Size{} : measureText(text_, font_, size);
    // Without a fixed width nothing wraps, so the measured width stands and only the height may be
    // overridden.
    if (dimensions_.width <= 0) {
        return {whole.width, dimensions_.height > 0 ? dimensions_.height : whole.height};
    }
    // A fixed width wraps each line into as many rows as its measured width needs.
    auto lines = splitLines(text_);
    if (lines.empty()) {
        return {dimensions_.width, 0};
    }
    // From here the width is fixed and the height follows the text.
    float rows = 0;
    for (std::string_view line : lines) {
        float width = measureText(std::string(line), font_, size).width;
        // The small tolerance stops rounding noise from adding a row: 200.001 in a width of 100
        // still takes 2. An empty line keeps one row.
        rows += std::max(1.0f, std::ceil(width / dimensions_.width - 1e-4f));
    }
    // The average line height times the rows: two lines measuring 48 together, wrapped into 3
    // rows, give 24 * 3 = 72.
    return {dimensions_.width, whole.height / static_cast<float>(lines.size()) * rows};
}

}  // namespace platform
