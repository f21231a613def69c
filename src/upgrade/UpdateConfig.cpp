#include "upgrade/UpdateConfig.h"

#include <charconv>

#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"

std::optional<GameVersion> GameVersion::parse(std::string_view text) {
    GameVersion v;
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find('.', at) : text.size();
        if (end == std::string_view::npos || end == at || end - at > 9) {
            return std::nullopt;
        }
        const std::string_view part = text.substr(at, end - at);
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v.parts[i]);
        if (ec != std::errc() || ptr != part.data() + part.size()) {
            return std::nullopt;
        }
        at = end + 1;
    }
    return v;
}

bool versionLess(std::string_view a, std::string_view b) {
    const std::optional<GameVersion> va = GameVersion::parse(a);
    const std::optional<GameVersion> vb = GameVersion::parse(b);
    if (!vb) {
        return false;
    }
    return !va || *va < *vb;
}

UpdateConfig UpdateConfig::read(const std::string& dir) {
    UpdateConfig config;
    if (dir.empty()) {
        return config;
    }
    const std::optional<std::string> text =
        platform::FileUtils::instance().getStringFromFile(dir + "/UpdateConfig.json");
    if (!text) {
        return config;
    }
    const std::optional<platform::Value> fields = platform::Value::parseJson(*text);
    if (!fields || !fields->isRecord()) {
        platform::logf(platform::LogLevel::Warning, "update: {}/UpdateConfig.json is not a JSON object", dir);
        return config;
    }
    config.versionDataAddr = fields->get("versionDataAddr").asText(config.versionDataAddr);
    config.downloadPath = fields->get("downloadPath").asText(config.downloadPath);
    if (GameVersion::parse(fields->get("currentVersion").asText())) {
        config.currentVersion = fields->get("currentVersion").asText();
    }
    return config;
}

void resetUpdateRun() {
    Update_Data.reset();
    first_load_module = false;
    hasShowUpdate = false;
    EnterGamePausedByUpdate = false;
    GLOBAL_DISABLE_CHECKUPDATE = false;
    script_check_update_flag = false;
}
