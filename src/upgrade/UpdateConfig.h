#pragma once
// The hot updater's configuration and run state: the installed version (the UpdateConfig of the
// content in use wins over the shipped one), the tearing versions a hot update never reaches, and the
// record and flags of one update run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Versions are four dot-separated whole numbers, compared as numbers part by part (1.10.0.0 is above
// 1.9.0.0). A text that is not such a version is below every version.
struct GameVersion {
    unsigned parts[4] = {0, 0, 0, 0};

    static std::optional<GameVersion> parse(std::string_view text);
    friend auto operator<=>(const GameVersion&, const GameVersion&) = default;
};
// a < b, with texts that are no version below every version and equal to each other.
bool versionLess(std::string_view a, std::string_view b);

struct UpdateConfig {
    std::string versionDataAddr;             // the version index's address
    std::string downloadPath;                // where the app package's address is read
    std::string currentVersion = "1.0.0.0";  // the version of the installed data

    // The shipped values, replaced by the fields of `dir`/UpdateConfig.json when that file holds them.
    static UpdateConfig read(const std::string& dir);
};

// Versions that need a new app package, in order.
inline const std::vector<std::string> TEARING_VERSION = {"1.1.0.0", "1.2.0.0", "1.3.0.0"};

// The record of one update run, made by the first pass that finds a newer version.
struct UpdateRunData {
    std::string targetVersion;
    int versionCount = 0;
    int currentCount = 0;
    bool hasError = false;
};
inline std::optional<UpdateRunData> Update_Data;

inline bool first_load_module = false;
inline bool hasShowUpdate = false;
inline bool EnterGamePausedByUpdate = false;
inline bool GLOBAL_DISABLE_CHECKUPDATE = false;
inline bool script_check_update_flag = false;

// Puts the run record and the flags back as at the start of a run.
void resetUpdateRun();
