/*
 * Breaks a notice into lines and works out the content's height and how much of it is out of view.
 * The markup path runs MarkupReader over the bytes: tagAt recognises a tag, apply stores it in a
 * slot, and layOutLine turns the gathered characters and the slots into one Line. The plain path
 * only counts lines and leaves the drawing to the text widget. Both measure characters with charAt
 * in units of the font size and stop at kMaxLines.
 */
#include "world/system/GongGao/NoticeMarkup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/base/Utf8.h"

namespace noticeMarkup {
namespace {

// The values index MarkupReader's slots_, and kFormats, kept last, is the array's size.
enum Format { kColour, kSize, kSpace, kIndent, kAlign, kFormats };

int formatOf(char letter) {
    switch (letter) {
        case 'C':
            return kColour;
        case 'S':
            return kSize;
        case 'V':
            return kSpace;
        case 'R':
            return kIndent;
        case 'H':
            return kAlign;
        default:
            return -1;
    }
}

// One format's state: open while its tag is in force; `count` lines still take `value` after the end tag.
struct Slot {
    bool open = false;
    int count = 0;
    double value = 0;
};

// A number as the tag values write it: an optional sign, digits, an optional fraction.
std::optional<double> readNumber(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    double whole = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        whole = whole * 10 + (s[i] - '0');
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            whole += (s[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // At least one digit is needed and nothing may follow the number: "1." and ".5" are read,
    // while "", "-" and "2x" are refused.
    if (!digits || i != s.size()) {
        return std::nullopt;
    }
    return negative ? -whole : whole;
}

// A tag starting at `at`: its format, its value (none for "e") and the position after its ">".
struct Tag {
    int format = -1;
    std::optional<double> value;
    std::size_t next = 0;
};

// For an S=30 tag at position 0, the value starts at 3, the closing bracket is at 5 and next is 6.
// Anything malformed gives no tag, and the caller then shows the opening bracket as text.
std::optional<Tag> tagAt(std::string_view text, std::size_t at) {
    if (at + 3 >= text.size() || text[at] != '<' || text[at + 2] != '=') {
        return std::nullopt;
    }
    const int format = formatOf(text[at + 1]);
    if (format < 0) {
        return std::nullopt;
    }
    const std::size_t start = at + 3;
    // The search covers the longest value plus its closing bracket, so a value of 33 characters
    // finds no end. It also bounds the work spent on each opening bracket.
    const std::size_t limit = std::min(text.size(), start + kMaxValueLength + 1);
    const std::size_t close = text.substr(0, limit).find('>', start);
    if (close == std::string_view::npos || close == start) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(start, close - start);
    Tag tag{format, std::nullopt, close + 1};
    // "e" leaves the value empty, which apply takes as the end of the format. A value that is
    // neither "e" nor a number refuses the whole tag.
    if (value != "e") {
        tag.value = readNumber(value);
        if (!tag.value) {
            return std::nullopt;
        }
    }
    return tag;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// One character of the text: its bytes and its width in font sizes. A lead byte from 176 to 254 makes a
// wide character (width 1) of three bytes (fewer before a line end), or of its UTF-8 sequence's length
// when one starts there, so a line never ends inside a character; any other byte is a narrow character (width
// 0.5) of its own.
struct Char {
    std::size_t size = 1;
    float width = 0.5f;
};

Char charAt(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 176 || b > 254) {
        return {};
    }
    if (const platform::Utf8CodePoint point = platform::utf8At(text, at); point.valid) {
        return {point.size, 1.0f};
    }
    // Not UTF-8: the lead byte takes up to two more, but never a line end.
    std::size_t size = 1;
    while (size < 3 && at + size < text.size() && !isLineEnd(text[at + size])) {
        ++size;
    }
    return {size, 1.0f};
}

// The board's line capacity test: the running width has reached the line's room.
bool lineFull(float w, float fontSize, float boxWidth, float indent) {
    // A box 400 wide with font size 20 has room for 20. A width of 19 gives 20 and still fits,
    // 19.5 gives 21 and is full; an indent of 2 lowers the room to 18. The test runs after a
    // character is added, so that character stays on the line.
    return std::ceil(w + 1) > std::floor(boxWidth / fontSize) - std::ceil(indent);
}

// Reads one text once, since run moves the layout out. The slots decide how a finished line looks,
// while size_ and indent_ are the values used to measure the line being read.
class MarkupReader {
  public:
    MarkupReader(std::string_view text, const Box& box)
        : text_(text), box_(box), baseSize_(std::max(box.fontSize, 1.0f)), size_(baseSize_) {}

    Layout run() {
        std::size_t i = 0;
        while (i < text_.size() && layout_.lines.size() < kMaxLines) {
            if (text_[i] == '<') {
                if (const std::optional<Tag> tag = tagAt(text_, i)) {
                    apply(*tag);
                    i = tag->next;
                    // Lines otherwise end at a character, so a tag that closes the text must lay
                    // out what was gathered before it.
                    if (i == text_.size()) {
                        layOutLine();
                    }
                    continue;
                }
            }
            const Char c = charAt(text_, i);
            if (c.size == 1 && isLineEnd(text_[i])) {
                // Lays out a line even when nothing was gathered, so blank lines keep their
                // height.
                layOutLine();
                i += 1;
                continue;
            }
            line_.append(text_.substr(i, c.size));
            width_ += c.width;
            i += c.size;
            if (lineFull(width_, size_, box_.width, indent_) || i >= text_.size()) {
                layOutLine();
            }
        }
        // Less than the text's size only when the loop stopped at kMaxLines.
        layout_.shownBytes = i;
        finish();
        return std::move(layout_);
    }

  private:
    void apply(const Tag& tag) {
        Slot& slot = slots_[tag.format];
        if (!tag.value) {
            // Only the open flag goes; value and count stay, so the line holding the end tag still
            // gets the format. With S=30, some text and S=e on one line, that line is laid out at
            // 30 and the next at the base size.
            slot.open = false;
            return;
        }
        slot.open = true;
        // A space lasts one line longer than the other formats: after its end tag it still applies
        // to the current line and the one after.
        slot.count = tag.format == kSpace ? 2 : 1;
        double v = *tag.value;
        // Zero and negative values skip the bounds and are stored as they are; evaluate then
        // returns its fallback, so S=0 means the base size. S=500 becomes 160 and S=3 becomes 8.
        if (v > 0) {
            switch (tag.format) {
                case kSize:
                    v = std::clamp<double>(v, kMinFontSize, kMaxFontSize);
                    break;
                case kSpace:
                    v = std::min<double>(v, kMaxSpace);
                    break;
                case kIndent:
                    v = std::min<double>(v, kMaxIndent);
                    break;
                default:
                    break;
            }
        }
        slot.value = v;
        if (tag.format == kSize) {
            // Takes effect at once for measuring, so the rest of the current line already wraps by
            // the new size. The line's look comes from the slot at its end, so the last size tag
            // on a line sets all of it.
            size_ = v > 0 ? static_cast<float>(v) : baseSize_;
        } else if (tag.format == kIndent) {
            indent_ = v > 0 ? static_cast<float>(v) : 0;
        }
    }

    // The slot's value while it applies, else `fallback`; a closed slot uses up one of its lines.
    double evaluate(int format, double fallback) {
        Slot& slot = slots_[format];
        const double result = slot.count > 0 && slot.value > 0 ? slot.value : fallback;
        if (!slot.open && slot.count > 0) {
            --slot.count;
        }
        return result;
    }

    void layOutLine() {
        Line line;
        line.fontSize = static_cast<float>(evaluate(kSize, baseSize_));
        const double align = evaluate(kAlign, 1);
        line.align = align == 2   ? platform::TextHAlignment::Center
                     : align == 3 ? platform::TextHAlignment::Right
                                  : platform::TextHAlignment::Left;
        line.colour = colourOf(evaluate(kColour, 0));
        const auto indent = static_cast<float>(evaluate(kIndent, 0));
        line.x = box_.width / 2 + 40 + indent * line.fontSize;
        // Depth is the line's centre. At font size 20 the first line lies at 10 and the next at
        // 35, or at 55 with a space of 1. The first line does not read the space slot, so it uses
        // up none of its count.
        if (layout_.lines.empty()) {
            line.depth = line.fontSize / 2;
        } else {
            const auto space = static_cast<float>(evaluate(kSpace, 0));
            line.depth = layout_.lines.back().depth + 1.25f * line.fontSize + line.fontSize * space;
        }
        // Size and indent are read a second time, now for measuring the next line. This must
        // follow the reads above, which belong to the line just finished.
        size_ = static_cast<float>(evaluate(kSize, baseSize_));
        indent_ = static_cast<float>(evaluate(kIndent, 0));
        line.text = std::move(line_);
        // A moved-from string has no guaranteed content, so it is cleared before the next line
        // gathers.
        line_.clear();
        width_ = 0;
        layout_.lines.push_back(std::move(line));
    }

    void finish() {
        layout_.lineCount = layout_.lines.size();
        float h = layout_.lines.empty() ? 0 : layout_.lines.back().depth;
        // Content that ends above the box's height is raised to it, and longer content gets one
        // more font size; both then get half a size. With a box height of 200, a last depth of 310
        // and size 20, the height is 340 and the share 140/340, about 0.41.
        h = h < box_.height ? box_.height : h + size_;
        h += size_ / 2;
        layout_.height = h;
        layout_.scrollShare = h > 0 ? (h - box_.height) / h : 0;
    }

    std::string_view text_;
    Box box_;
    float baseSize_;
    float size_;
    float indent_ = 0;
    std::array<Slot, kFormats> slots_{};
    std::string line_;
    float width_ = 0;
    Layout layout_;
};

}  // namespace

std::optional<platform::Color3B> colourOf(double value) {
    static constexpr std::array<platform::Color3B, 5> kColours = {
        {{0, 0, 0}, {167, 49, 8}, {198, 127, 51}, {100, 163, 198}, {255, 139, 158}}};
    for (std::size_t k = 0; k < kColours.size(); ++k) {
        // Only the exact whole numbers 1 to 5 match. 2.5 or the fallback 0 gives no colour, and
        // the line then takes the text widget's.
        if (value == static_cast<double>(k + 1)) {
            return kColours[k];
        }
    }
    return std::nullopt;
}

bool hasMarkup(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // The value is not checked here, so C=zz in brackets still selects the markup layout,
        // where tagAt refuses it and it appears as text.
        if (at + 2 < text.size() && formatOf(text[at + 1]) >= 0 && text[at + 2] == '=') {
            return true;
        }
    }
    return false;
}

Layout layOutMarkup(std::string_view text, const Box& box) {
    return MarkupReader(text, box).run();
}

Layout layOutPlain(std::string_view text, const Box& box) {
    const float size = std::max(box.fontSize, 1.0f);
    Layout layout;
    float w = 0;
    std::size_t i = 0;
    while (i < text.size() && layout.lineCount < kMaxLines) {
        const Char c = charAt(text, i);
        i += c.size;
        // i has already moved past the character, so a one-byte character is at i - 1.
        if (c.size == 1 && isLineEnd(text[i - 1])) {
            // A new line starts empty, as in the markup layout.
            ++layout.lineCount;
            w = 0;
            continue;
        }
        w += c.width;
        // The same capacity test as lineFull without an indent. The end of the text closes the
        // last line, unless a line end already did.
        if (std::ceil(w + 1) > std::floor(box.width / size) || i >= text.size()) {
            ++layout.lineCount;
            w = 0;
        }
    }
    layout.shownBytes = i;
    const auto lines = static_cast<float>(layout.lineCount);
    // Lines plus a quarter-size gap between them: 4 lines at size 20 give 95. A box height of 80
    // makes that 115 and one of 200 raises it to 200. An empty text gives -5, which the box height
    // replaces.
    float h = size * lines + 0.25f * size * (lines - 1);
    h = h < box.height ? box.height : h + size;
    layout.height = h;
    layout.scrollShare = h > 0 ? (h - box.height) / h : 0;
    return layout;
}

}  // namespace noticeMarkup
