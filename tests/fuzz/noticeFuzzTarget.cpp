// Fuzz target of the notice board's text layout, whose texts come from the game server. Whatever the
// text, in two widget shapes:
// - at most the line limit is laid out, every line's size, indent and place within the bounds the layout
//   promises, lines going down the content in order, the content at least the widget's height;
// - the lines' bytes are bytes of the text in its order, without line-end bytes, and a text of valid
//   UTF-8 gives lines of valid UTF-8;
// - the plain layout counts at most the line limit and shows no byte beyond the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Utf8.h"
#include "world/system/GongGao/NoticeMarkup.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkMarkup(std::string_view text, const noticeMarkup::Box& box) {
    const noticeMarkup::Layout layout = noticeMarkup::layOutMarkup(text, box);
    require(layout.lines.size() <= noticeMarkup::kMaxLines && layout.lineCount == layout.lines.size());
    require(layout.shownBytes <= text.size());
    require(std::isfinite(layout.height) && layout.height >= box.height);
    require(layout.scrollShare >= 0 && layout.scrollShare < 1);
    const bool valid = platform::utf8Valid(text);
    std::size_t at = 0;
    float depth = 0;
    for (const noticeMarkup::Line& line : layout.lines) {
        require(
            (line.fontSize >= noticeMarkup::kMinFontSize && line.fontSize <= noticeMarkup::kMaxFontSize) ||
            line.fontSize == box.fontSize);
        require(line.x >= box.width / 2 + 40 &&
                line.x <= box.width / 2 + 40 + noticeMarkup::kMaxIndent * noticeMarkup::kMaxFontSize);
        require(line.depth > depth && line.depth <= layout.height);
        depth = line.depth;
        require(line.text.find_first_of("\r\n") == std::string::npos);
        for (char c : line.text) {
            at = text.find(c, at);
            require(at != std::string_view::npos);
            ++at;
        }
        require(!valid || platform::utf8Valid(line.text));
    }
}

void checkPlain(std::string_view text, const noticeMarkup::Box& box) {
    const noticeMarkup::Layout layout = noticeMarkup::layOutPlain(text, box);
    require(layout.lines.empty() && layout.lineCount <= noticeMarkup::kMaxLines);
    require(layout.shownBytes <= text.size());
    require(layout.lineCount == noticeMarkup::kMaxLines || layout.shownBytes == text.size());
    require(std::isfinite(layout.height) && layout.height >= box.height);
    require(layout.scrollShare >= 0 && layout.scrollShare < 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const noticeMarkup::Box& box : {noticeMarkup::Box{700, 40, 960}, noticeMarkup::Box{60, 30, 20}}) {
        checkMarkup(text, box);
        checkPlain(text, box);
    }
    return 0;
}
