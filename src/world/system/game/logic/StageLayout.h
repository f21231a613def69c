#pragma once
// The stage layout files as the game reads them: one JSON record per file in res/iphone5/Stage/Data,
// named by its dotted module path ("res.iphone5.Stage.Data.Stage_001" is the file
// res/iphone5/Stage/Data/Stage_001.json). A layout is data only; nothing in it is ever run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The module path of every layout's folder, with the dot that precedes the layout name.
inline constexpr std::string_view kStageLayoutModulePrefix = "res.iphone5.Stage.Data.";
// The same folder as a path below the resource root.
inline constexpr std::string_view kStageLayoutFolder = "res/iphone5/Stage/Data";

// The fields of one layout record. `data` is the cells' Base64 text as written; `property` the
// substituted JSON text of the cell properties, when the record has one.
struct StageLayout {
    std::string modulePath;
    std::string file;  // the file it was read from
    std::string name;
    int width = 0;
    int height = 0;
    int colorNum = 0;
    int bulletNum = 0;
    std::string data;
    std::optional<std::string> property;
};

// The path below the resource root of the layout a module path names, or none (with the reason in
// `error`) when the path does not name a layout of the stage folder: anything but the folder's prefix
// followed by one name of letters, digits and "_".
std::optional<std::string> stageLayoutFileOf(std::string_view modulePath, std::string* error = nullptr);

// Reads and checks the record of the layout a module path names: the file must exist in the stage folder
// (a link is refused), hold a JSON object with whole numbers `width` (1 to 255), `height` (1 to 1000),
// `colorNum` (1 to 5) and `bulletNum` (0 or more), a text `data` and, when present, texts `name` and
// `property`. Fields of other names are ignored. None, with the reason in `error`, otherwise.
std::optional<StageLayout> readStageLayout(std::string_view modulePath, std::string* error = nullptr);
// The same checks on a record's text already read; `file` names it in the layout and in messages.
std::optional<StageLayout> parseStageLayout(std::string_view text, std::string_view modulePath,
                                            const std::string& file, std::string* error = nullptr);
// The record checks alone, for a tool that names the file itself: the reason in `why`, without the layout's
// names; `otherFields`, when given, gets the names of the fields the game ignores. Without `gameRanges` the
// numbers are only whole (a size at least 1), for a checker that judges their ranges by rules of its own.
std::optional<StageLayout> parseStageLayoutRecord(std::string_view text, std::string& why,
                                                  std::vector<std::string>* otherFields = nullptr,
                                                  bool gameRanges = true);
