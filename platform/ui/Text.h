#pragma once
// The text widgets: a label in a system font (Text), in a bitmap font (TextBMFont), and in a char map
// image of equal cells (TextAtlas: score digits). Each draws one Label. The widget's size follows the
// text unless a text area is set, which fixes the size and wraps the text inside it.
#include <string>

#include "platform/scene/Label.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

// What the text kinds share (the label, the text area, alignment and colour); not a kind of its own.
class TextBase : public Widget {
  public:
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // In code points, not bytes.
    std::size_t getStringLength() const { return utf8Length(text_); }

    void setFontName(const std::string& font);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Both sides 0: the size follows the text. A width alone wraps the text at that width.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }

    // Setting the size sets the text area.
    void setContentSize(Size size) override;

    Label* getLabelRenderer() const { return label_.get(); }

  protected:
    TextBase();
    // Puts the text (or what a kind shows instead of it) into the label and resizes the widget.
    void refreshLabel();
    virtual std::string shownText() const { return text_; }
    virtual Color4B shownColor() const { return textColor_; }
    void replaceLabel(const RefPtr<Label>& label);
    void onSizeChanged() override;

    std::string text_;

  private:
    RefPtr<Label> label_;
    std::string fontName_;
    float fontSize_ = 20;
    Size area_;
    Color4B textColor_;
};

// A label in a system (TrueType) font: most of the game's texts.
class Text : public TextBase {
  public:
    static RefPtr<Text> create() { return makeRef<Text>(); }
    static RefPtr<Text> create(const std::string& text, const std::string& font, float size);
    Text() = default;
    WidgetKind getKind() const override { return WidgetKind::Text; }
};

// A label in a bitmap font (.fnt file), for styled digits and titles.
class TextBMFont : public TextBase {
  public:
    static RefPtr<TextBMFont> create() { return makeRef<TextBMFont>(); }
    static RefPtr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    TextBMFont() = default;
    WidgetKind getKind() const override { return WidgetKind::TextBMFont; }

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }

  private:
    std::string fntFile_;
};

// A label drawn from a char map image of equal cells (score digits); its text is the "string value".
class TextAtlas : public TextBase {
  public:
    static RefPtr<TextAtlas> create() { return makeRef<TextAtlas>(); }
    // Cell i of the char map image shows the character startChar + i.
    static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startChar);
    TextAtlas() = default;
    WidgetKind getKind() const override { return WidgetKind::TextAtlas; }

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    // The text as atlas widgets call it.
    void setStringValue(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }

  private:
    std::string charMapFile_;
};

}  // namespace platform::ui
