/*
 * Takes wall-clock readings and cuts text at separator characters.
 */
#include "framwork/utils/helper.h"

#include <algorithm>

#include "platform/base/Clock.h"

ClockReading helper::getTime() {
    // One now() call supplies all fields, so they belong to the same instant.
    const platform::WallTime now = platform::Clocks::wall().now();
    return ClockReading{now.weekday, now.month, now.day, now.hour, now.minute, now.second};
}

namespace string {

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(separators, pos);
        if (start == std::string_view::npos) {
            break;
        }
        // The last piece has no separator behind it; the npos found then is capped to the text
        // length, which also ends the loop.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    return pieces;
}

}  // namespace string
