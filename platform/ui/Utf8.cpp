/*
 * Finds character starts from the lead bytes, checking each longer sequence with utf8Length, and
 * cuts prefixes at those offsets.
 */
#include "platform/ui/Utf8.h"

#include <algorithm>

#include "platform/scene/Label.h"

namespace platform::ui {

std::vector<std::size_t> utf8CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        std::size_t len = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xE0) == 0xC0) {
            len = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4;
        }
        // A sequence that does not decode to one character is a malformed lead byte on its own.
        if (len > 1 && utf8Length(text.substr(i, std::min(len, text.size() - i))) != 1) {
            // Stepping one byte lets the bytes after a bad lead be examined on their own.
            len = 1;
        }
        i += len;
    }
    return starts;
}

std::string utf8Prefix(std::string_view text, std::size_t count) {
    std::vector<std::size_t> starts = utf8CharacterStarts(text);
    // Starts 0, 1 and 3 with a count of 2 keep the first 3 bytes.
    return std::string(count >= starts.size() ? text : text.substr(0, starts[count]));
}

}  // namespace platform::ui
