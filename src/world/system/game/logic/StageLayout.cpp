/*
 * Turns a dotted module path into a checked layout record. A read goes through fixed stages: the
 * path is mapped to a file name, the file is located and read, its JSON is checked, and the module
 * path and file are added to the result. The first failing stage ends the read with no layout and
 * one reason, so a caller never gets a half-filled record. The record checks stand apart from the
 * file access, so text from elsewhere can go through the same rules. The functions keep no state
 * between calls.
 */
#include "world/system/game/logic/StageLayout.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"

namespace {

// Accepts 1 to 64 ASCII letters, digits or underscores. Dots and slashes are refused, so the name
// cannot step into another folder or bring its own extension: "../Stage_001" fails at its first
// character. The ranges are spelled out so that the result does not depend on the locale.
bool isLayoutName(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A null pointer means the caller does not want the reason; the refusal itself is shown by the
// empty optional.
void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// A whole number field within [lo, hi]; the reason in `why` otherwise.
std::optional<int> wholeField(const platform::Value& record, std::string_view field, long lo, long hi,
                              std::string& why) {
    const platform::Value& v = record.get(field);
    if (v.isNil()) {
        why = fmt::format("has no field {}", field);
        return std::nullopt;
    }
    // A value such as 5.0 counts as whole. Not-a-number fails here, as it differs even from its
    // own truncation, while an infinity passes this test and is refused by the range below.
    const double number = v.asNumber(-1e300);
    if (!v.isNumber() || number != std::trunc(number)) {
        why = fmt::format("field {} is not a whole number", field);
        return std::nullopt;
    }
    // Compared as a real, so a number beyond every integer type is refused like any other.
    if (number < static_cast<double>(lo) || number > static_cast<double>(hi)) {
        why = fmt::format("field {} is {}, outside {} to {}", field, number, lo, hi);
        return std::nullopt;
    }
    // The cast must come after the range test, since converting a real beyond int's range is
    // undefined. The bounds of every call here lie within int.
    return static_cast<int>(number);
}

}  // namespace

std::optional<std::string> stageLayoutFileOf(std::string_view modulePath, std::string* error) {
    // The order matters: substr throws when its start lies beyond the end, and the prefix test
    // rules that out. A path that is just the prefix leaves an empty name, which isLayoutName
    // refuses.
    if (!modulePath.starts_with(kStageLayoutModulePrefix) ||
        !isLayoutName(modulePath.substr(kStageLayoutModulePrefix.size()))) {
        setError(error,
                 fmt::format("stage layout \"{}\" refused: it does not name a layout of the stage folder {}",
                             modulePath, kStageLayoutFolder));
        return std::nullopt;
    }
    return fmt::format("{}/{}.json", kStageLayoutFolder, modulePath.substr(kStageLayoutModulePrefix.size()));
}

std::optional<StageLayout> readStageLayout(std::string_view modulePath, std::string* error) {
    // On failure the reason is already in `error`, so it is not written again.
    const std::optional<std::string> file = stageLayoutFileOf(modulePath, error);
    if (!file) {
        return std::nullopt;
    }
    auto& files = platform::FileUtils::instance();
    const std::string full = files.fullPathForFilename(*file);
    if (full.empty()) {
        setError(error, fmt::format("stage layout \"{}\" refused: no file {}", modulePath, *file));
        return std::nullopt;
    }
    std::error_code ec;
    // symlink_status looks at the entry itself, whereas status would follow a link and report on
    // its target. With `ec` given, a failed query does not throw and does not count as a link; the
    // read that follows then decides.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(full, ec))) {
        setError(error, fmt::format("stage layout \"{}\" refused: {} is a link", modulePath, full));
        return std::nullopt;
    }
    const std::optional<std::string> text = files.getStringFromFile(full);
    if (!text) {
        setError(error, fmt::format("stage layout \"{}\" refused: {} cannot be read", modulePath, full));
        return std::nullopt;
    }
    return parseStageLayout(*text, modulePath, full, error);
}

std::optional<StageLayout> parseStageLayout(std::string_view text, std::string_view modulePath,
                                            const std::string& full, std::string* error) {
    std::string why;
    std::optional<StageLayout> layout = parseStageLayoutRecord(text, why);
    if (!layout) {
        // The reasons in `why` are worded to follow the file's name, as in "... Stage_001.json has
        // no field width". New reasons should keep that form.
        setError(error, fmt::format("stage layout \"{}\" refused: {} {}", modulePath, full, why));
        return std::nullopt;
    }
    layout->modulePath = std::string(modulePath);
    layout->file = full;
    return layout;
}

std::optional<StageLayout> parseStageLayoutRecord(std::string_view text, std::string& why,
                                                  std::vector<std::string>* otherFields, bool gameRanges) {
    std::string parseError;
    const std::optional<platform::Value> record = platform::Value::parseJson(text, &parseError);
    // Broken JSON brings the parser's message along; valid JSON of another kind, such as a list,
    // gives the plain reason alone.
    if (!record || !record->isRecord()) {
        why = fmt::format("is not a JSON object{}{}", parseError.empty() ? "" : ": ", parseError);
        return std::nullopt;
    }

    StageLayout layout;
    // Without the game's ranges a field is any whole number an int holds (a size at least 1).
    constexpr long kLeast = std::numeric_limits<int>::min();
    constexpr long kMost = std::numeric_limits<int>::max();
    // The four numbers are checked as a chain: once one fails, the later ones are skipped and
    // `why` keeps the first reason. bulletNum therefore has a value only if all four passed, and
    // testing it alone is enough before the others are dereferenced.
    const auto width = wholeField(*record, "width", 1, gameRanges ? 255 : kMost, why);
    const auto height =
        width ? wholeField(*record, "height", 1, gameRanges ? 1000 : kMost, why) : std::nullopt;
    const auto colorNum =
        height ? wholeField(*record, "colorNum", gameRanges ? 1 : kLeast, gameRanges ? 5 : kMost, why)
               : std::nullopt;
    const auto bulletNum = colorNum ? wholeField(*record, "bulletNum", gameRanges ? 0 : kLeast,
                                                 gameRanges ? 1'000'000'000 : kMost, why)
                                    : std::nullopt;
    if (!bulletNum) {
        return std::nullopt;
    }
    const platform::Value& data = record->get("data");
    const platform::Value& name = record->get("name");
    const platform::Value& property = record->get("property");
    // A missing `data` is nil, hence not text, and gets this same reason. The text is not decoded
    // here, nor is its length compared with width and height.
    if (!data.isText()) {
        why = "has no text field data";
    } else if (!name.isNil() && !name.isText()) {
        why = "field name is not a text";
    } else if (!property.isNil() && !property.isText()) {
        why = "field property is not a text";
    } else {
        layout.width = *width;
        layout.height = *height;
        layout.colorNum = *colorNum;
        layout.bulletNum = *bulletNum;
        layout.data = data.textRef();
        layout.name = name.asText();
        // Left unset when the record has no property, so an absent property can be told from an
        // empty text.
        if (property.isText()) {
            layout.property = property.textRef();
        }
        // Names are appended to whatever the list already holds, and only once every check has
        // passed; a refused record adds none.
        if (otherFields != nullptr) {
            for (const auto& [key, value] : record->fields()) {
                if (key != "width" && key != "height" && key != "colorNum" && key != "bulletNum" &&
                    key != "data" && key != "name" && key != "property") {
                    otherFields->push_back(key);
                }
            }
        }
        return layout;
    }
    return std::nullopt;
}
