/*
 * Reads rows of the language table by id and puts numbers into their text; a table that is not
 * loaded reads as an empty text.
 */
#include "world/system/reward/GoalText.h"

#include <fmt/format.h>

#include "world/mdata/mdataManager.h"

namespace goalText {

std::string language(std::int64_t id) {
    if (g_mdata_c_languagetext == nullptr) {
        return {};
    }
    const auto row = g_mdata_c_languagetext->getById(id);
    return row ? row->getText() : std::string{};
}

std::string withNumber(std::string text, std::int64_t n) {
    // One place is filled per call: "%d/%d" with 3 becomes "3/%d", and a second call fills the
    // other.
    if (const std::size_t at = text.find("%d"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(n));
    }
    return text;
}

std::string twoDigits(std::int64_t n) {
    return fmt::format("{:02}", n);
}

}  // namespace goalText
