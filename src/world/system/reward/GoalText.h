#pragma once
// The texts the goal windows fill from the text tables: rows read by id, and numbers put into their
// "%d" places. A text of the tables is data, so a place missing or left over is shown as it stands.
#include <cstdint>
#include <string>

namespace goalText {

// The text of row `id` of c_languagetext; empty when there is no such row.
std::string language(std::int64_t id);
// `text` with its first "%d" replaced by `n`; a text without one is returned unchanged.
std::string withNumber(std::string text, std::int64_t n);
// A whole number of at least two digits, with a leading zero below 10.
std::string twoDigits(std::int64_t n);

}  // namespace goalText
