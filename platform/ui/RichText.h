#pragma once
// Text of mixed segments (runs of text in their own colour, font and size, images, line breaks) laid out
// left to right in lines, wrapped at the widget's width once one is set. Each segment is drawn by its own
// Label or Sprite, so the renderer needs nothing special.
#include <string>
#include <vector>

#include "platform/ui/Widget.h"

namespace platform::ui {

// One segment of rich text: a run of text, an image, or a line break.
struct RichElement {
    enum class Type { Text, Image, Newline };

    Type type = Type::Text;
    int tag = 0;
    Color3B color = Color3B::white();
    std::uint8_t opacity = 255;
    std::string text;
    std::string fontName;
    float fontSize = 20;
    std::string file;  // images

    static RichElement makeText(int tag, Color3B color, std::uint8_t opacity, std::string text,
                                std::string fontName, float fontSize);
    static RichElement makeImage(int tag, Color3B color, std::uint8_t opacity, std::string file);
    static RichElement makeNewline(int tag);
};

class RichText : public Widget {
  public:
    static RefPtr<RichText> create() { return makeRef<RichText>(); }
    RichText() = default;

    WidgetKind getKind() const override { return WidgetKind::RichText; }

    void pushBackElement(RichElement element);
    void insertElement(RichElement element, std::size_t index);
    void removeElement(std::size_t index);
    void removeAllElements();
    const std::vector<RichElement>& getElements() const { return elements_; }

    // Extra space between lines.
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return verticalSpace_; }

    // A width above 0 wraps the lines at it; the height always follows the lines.
    void setContentSize(Size size) override;
    float getWrapWidth() const { return wrapWidth_; }

    // The segments as laid out, in order (labels and sprites).
    const std::vector<RefPtr<Node>>& getSegmentRenderers() const { return segments_; }

  private:
    void formatText();

    std::vector<RichElement> elements_;
    std::vector<RefPtr<Node>> segments_;
    float verticalSpace_ = 0;
    float wrapWidth_ = 0;
};

}  // namespace platform::ui
