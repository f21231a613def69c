#pragma once
// Text on screen in one of three kinds: a system (TrueType) font, a bitmap font file, or a char map
// (a texture of equal cells, one per character from a start character: score digits). The node keeps
// the text and its settings for the renderer and sizes itself so the game lays out headless.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Utf8.h"
#include "platform/scene/Node.h"
#include "platform/scene/TextAlignment.h"

namespace platform {

// A character drawn a full em wide: CJK ideographs, kana, hangul, CJK punctuation, full-width forms.
bool isWideCharacter(char32_t c);

// Labels are made all through play (score pop-ups, a pot's score): their memory is kept in the block pool.
class Label : public Node, public PooledMemory {
  public:
    enum class Kind { SystemFont, BMFont, CharMap };

    // Measures text (lines split at \n) in a font at a size. The render module installs the real one;
    // bitmap-font labels ask it with the .fnt file as the font and size 0 ("the font's own size").
    using TextMeasurer = std::function<Size(const std::string& text, const std::string& font, float size)>;
    // Installs the measurer; an empty function restores the headless default. Returns the previous one.
    static TextMeasurer setTextMeasurer(TextMeasurer measurer);
    // The installed measurer, or the headless default: 0.6 x size per code point of the longest line,
    // 1.2 x size per line; empty text is 0x0 (labels never ask about empty text).
    static Size measureText(const std::string& text, const std::string& font, float size);

    // An empty system-font label.
    static RefPtr<Label> create();
    // Dimensions of 0 follow the text; a set width wraps lines (headless: by measured width).
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                              Size dimensions = {},
                                              TextHAlignment hAlignment = TextHAlignment::Left,
                                              TextVAlignment vAlignment = TextVAlignment::Top);
    static RefPtr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                          TextHAlignment hAlignment = TextHAlignment::Left);
    // Content size: code points x itemWidth by itemHeight. Cell i of the texture shows startChar + i.
    static RefPtr<Label> createWithCharMap(const std::string& file, int itemWidth, int itemHeight,
                                           int startChar);
    Label();

    Kind getKind() const { return kind_; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // In code points, not bytes.
    std::size_t getStringLength() const { return utf8Length(text_); }

    // System font; setting the name makes the label a system-font label.
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }

    // Bitmap font; setting the file makes the label a bitmap-font label.
    void setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return kind_ == Kind::BMFont ? font_ : empty_; }

    const std::string& getCharMapFile() const { return kind_ == Kind::CharMap ? font_ : empty_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }

    // The text box; a 0 side follows the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }

    void setAlignment(TextHAlignment h) {
        hAlignment_ = h;
        markChanged();
    }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlignment_ = h;
        vAlignment_ = v;
        markChanged();
    }
    void setHorizontalAlignment(TextHAlignment h) {
        hAlignment_ = h;
        markChanged();
    }
    void setVerticalAlignment(TextVAlignment v) {
        vAlignment_ = v;
        markChanged();
    }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The glyph colour of system and bitmap fonts; the node colour still tints on top of it.
    void setTextColor(Color4B color) {
        textColor_ = color;
        markChanged();
    }
    Color4B getTextColor() const { return textColor_; }

  private:
    void updateContentSize();
    Size measureBox() const;

    inline static const std::string empty_;

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string font_;  // system font name, .fnt file or char map texture, by kind
    float fontSize_ = 12;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_;
};

}  // namespace platform
