#pragma once
// The notice board's text layout. Notices come from the game server and activity descriptions from a
// shipped table, so the text is outside input: inline tags "<L=value>" (L one of C, S, V, R, H; the value
// a number, or "e" to end the format) set colour, size, extra space, indent and alignment line by line.
// A tag that is not well formed is plain text. Sizes, spaces and indents are held to the ranges below,
// and the lines to kMaxLines, so no text can make the board build huge labels or endless content.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/TextAlignment.h"

namespace noticeMarkup {

// The font of the laid-out lines.
inline constexpr std::string_view kFont = "CommonRes/Font/FZY3JW.ttf";

// Bounds on what a tag may ask for. A size tag outside them is held to them; a space or indent above
// its bound takes the bound.
inline constexpr float kMinFontSize = 8;
inline constexpr float kMaxFontSize = 160;
inline constexpr float kMaxSpace = 10;   // extra space above a line, in line heights
inline constexpr float kMaxIndent = 20;  // indent, in font sizes
// Lines laid out at most; the rest of a longer text is not shown.
inline constexpr std::size_t kMaxLines = 400;
// The longest tag value read as one ("<C=" + 32 characters + ">"); a longer one is plain text.
inline constexpr std::size_t kMaxValueLength = 32;

// The colours of the C tag, 1 to 5.
std::optional<platform::Color3B> colourOf(double value);

// True when the text holds "<" followed by one of C R H S V and "=".
bool hasMarkup(std::string_view text);

// One laid-out line: its text, the label's size and alignment, its colour (none: the text widget's),
// and its label's centre: `x` from the content's left, `depth` below the content's top.
struct Line {
    std::string text;
    float fontSize = 0;
    platform::TextHAlignment align = platform::TextHAlignment::Left;
    std::optional<platform::Color3B> colour;
    float x = 0;
    float depth = 0;
};

// The text widget the layout fills: its width, font size and height (the least content height).
struct Box {
    float width = 0;
    float fontSize = 0;
    float height = 0;
};

// A laid-out text: the lines of a marked-up text (none for a plain one), the content height and the
// share of it that is out of view (0 when everything fits).
struct Layout {
    std::vector<Line> lines;
    std::size_t lineCount = 0;
    // The bytes of the text the lines hold: all of it unless it has more than kMaxLines lines.
    std::size_t shownBytes = 0;
    float height = 0;
    float scrollShare = 0;
};

// The markup layout: line by line, each line a label of its own.
Layout layOutMarkup(std::string_view text, const Box& box);
// The plain layout: the text widget shows the whole text and wraps it; this counts its lines.
Layout layOutPlain(std::string_view text, const Box& box);

}  // namespace noticeMarkup
