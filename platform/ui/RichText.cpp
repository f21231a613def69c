/*
 * Turns the list of elements into positioned labels and sprites. Each change to the elements, the
 * line spacing or the width runs formatText, which throws away the old segments and builds all of
 * them anew. It works in two passes: the first splits the elements into lines and notes each
 * segment's x, the second measures the line heights and places the lines from the top down.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Utf8.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace platform::ui {

RichElement RichElement::makeText(int tag, Color3B color, std::uint8_t opacity, std::string text,
                                  std::string fontName, float fontSize) {
    RichElement e;
    e.type = Type::Text;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.text = std::move(text);
    e.fontName = std::move(fontName);
    e.fontSize = fontSize;
    return e;
}

RichElement RichElement::makeImage(int tag, Color3B color, std::uint8_t opacity, std::string file) {
    RichElement e;
    e.type = Type::Image;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.file = std::move(file);
    return e;
}

RichElement RichElement::makeNewline(int tag) {
    RichElement e;
    e.type = Type::Newline;
    e.tag = tag;
    return e;
}

// Lays out the whole text again on each call, so adding many elements one by one repeats the work
// for those already there.
void RichText::pushBackElement(RichElement element) {
    elements_.push_back(std::move(element));
    formatText();
}

void RichText::insertElement(RichElement element, std::size_t index) {
    index = std::min(index, elements_.size());
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    formatText();
}

void RichText::removeElement(std::size_t index) {
    if (index < elements_.size()) {
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
        formatText();
    }
}

void RichText::removeAllElements() {
    elements_.clear();
    formatText();
}

void RichText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    formatText();
}

void RichText::setContentSize(Size size) {
    // Only the width is used, and zero or less turns wrapping off. It is kept apart from the
    // content size, which formatText computes.
    wrapWidth_ = std::max(0.0f, size.width);
    formatText();
}

void RichText::formatText() {
    for (const RefPtr<Node>& segment : segments_) {
        removeRenderer(segment.get());
    }
    segments_.clear();

    // Segments per line, each with the x where it starts.
    std::vector<std::vector<std::pair<RefPtr<Node>, float>>> lines(1);
    float x = 0;
    float widest = 0;
    auto newLine = [&] {
        widest = std::max(widest, x);
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](const RefPtr<Node>& node) {
        lines.back().emplace_back(node, x);
        x += node->getContentSize().width;
    };
    bool wraps = wrapWidth_ > 0;
    for (const RichElement& e : elements_) {
        if (e.type == RichElement::Type::Newline) {
            newLine();
            continue;
        }
        if (e.type == RichElement::Type::Image) {
            RefPtr<Sprite> sprite = Sprite::create();
            showImage(*sprite, e.file);
            sprite->setColor(e.color);
            sprite->setOpacity(e.opacity);
            // The x > 0 test lets an image wider than the wrap width stay on an empty line,
            // instead of leaving a blank line above it.
            if (wraps && x > 0 && x + sprite->getContentSize().width > wrapWidth_) {
                newLine();
            }
            place(sprite);
            continue;
        }
        std::string rest = e.text;
        while (!rest.empty()) {
            std::size_t count = utf8CharacterStarts(rest).size();
            std::size_t fit = count;
            if (wraps) {
                // The longest start of the rest that still fits on this line.
                while (fit > 0 &&
                       x + Label::measureText(utf8Prefix(rest, fit), e.fontName, e.fontSize).width >
                           wrapWidth_ + 1e-3f) {
                    --fit;
                }
                // Nothing fits behind what is already on the line, so the same text is tried again
                // from x = 0.
                if (fit == 0 && x > 0) {
                    newLine();
                    continue;
                }
                // On an empty line at least one character is taken, however narrow the width, or
                // the loop would never end.
                fit = std::max<std::size_t>(fit, 1);
            }
            std::string segment = utf8Prefix(rest, fit);
            rest.erase(0, segment.size());
            RefPtr<Label> label = Label::createWithSystemFont(segment, e.fontName, e.fontSize);
            label->setTextColor(Color4B(e.color, e.opacity));
            place(label);
            if (!rest.empty()) {
                newLine();
            }
        }
    }
    // The last line is not closed by newLine, so its width is counted here.
    widest = std::max(widest, x);

    std::vector<float> heights;
    float total = 0;
    for (const auto& line : lines) {
        // A line without segments keeps height 0, so two breaks in a row add only verticalSpace_.
        float h = 0;
        for (const auto& [node, px] : line) {
            h = std::max(h, node->getContentSize().height);
        }
        heights.push_back(h);
        total += h;
    }
    total += verticalSpace_ * static_cast<float>(lines.size() - 1);
    // Not setContentSize, which would store this width as the wrap width and call formatText
    // again.
    resize({wraps ? wrapWidth_ : widest, total});

    float top = total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Segments share the line's lower edge, so shorter ones stand at its bottom. With heights
        // 20 and 30 and a space of 5, total is 55, the first line's bottom is 35 and the second's
        // is 0.
        float bottom = top - heights[i];
        for (const auto& [node, px] : lines[i]) {
            node->setAnchorPoint({0, 0});
            node->setPosition(px, bottom);
            addRenderer(node, kImageZ);
            segments_.push_back(node);
        }
        top = bottom - verticalSpace_;
    }
}

}  // namespace platform::ui
