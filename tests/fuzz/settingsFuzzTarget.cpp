// Fuzz target of the deployment settings reader. The input is a settings file's text, applied on top of
// the built-in values. Whatever the text:
// - a text that is no JSON object applies nothing and warns; every warning reaches the log;
// - each key is applied at most once, and only a known key with a value of its form;
// - an applied key holds the file's value, a key not applied keeps its built-in value, and the server
//   groups are whole (a host, a login port of 1 to 65535, a game-server port of 0 to 65535);
// - the guest key given in the file never reaches the log.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/GameSettings.h"
#include "config/config.h"
#include "config/gameConfig.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

using Json = nlohmann::ordered_json;
using readerFuzz::require;

const std::string kPath = "fuzz/settings.json";

bool applied(const GameSettingsReport& report, std::string_view key) {
    return std::find(report.appliedKeys.begin(), report.appliedKeys.end(), key) != report.appliedKeys.end();
}

void collectKeys(const Json& value, std::vector<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            keys.push_back(key);
            collectKeys(item, keys);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            collectKeys(item, keys);
        }
    }
}

void checkGroups(const GameSettingsReport& report, const Json& document) {
    if (!applied(report, "g_SerPort")) {
        const std::string host = applied(report, "serverHost") ? document["serverHost"].get<std::string>()
                                                               : std::string(g_defaultServerHost);
        require(g_SerPort == defaultServerGroups(host));
        return;
    }
    const Json& groups = document["g_SerPort"];
    const std::string fallbackHost = applied(report, "serverHost") ? document["serverHost"].get<std::string>()
                                                                   : std::string(g_defaultServerHost);
    require(!g_SerPort.empty() && g_SerPort.size() == groups.size());
    for (std::size_t i = 0; i < g_SerPort.size(); ++i) {
        const ServerGroup& group = g_SerPort[i];
        require(!group.g_lSIp.empty());
        require(group.g_lSPort >= 1 && group.g_lSPort <= 65535);
        require(group.g_gsSPort >= 0 && group.g_gsSPort <= 65535);
        require(group.g_lSPort == groups[i]["g_lSPort"].get<int>());
        require(group.g_gsSPort == groups[i].value("g_gsSPort", 0));
        require(group.g_lSIp ==
                (groups[i].contains("g_lSIp") ? groups[i]["g_lSIp"].get<std::string>() : fallbackHost));
    }
}

void checkApplied(const GameSettingsReport& report, const Json& document) {
    static const std::set<std::string, std::less<>> known = {
        "serverHost",   "g_SerPort",     "guestKey",     "g_contect_website",
        "IsGameMaster", "IsOpenAllProp", "IsTestQvAdSdk"};
    std::set<std::string, std::less<>> seen;
    for (const std::string& key : report.appliedKeys) {
        require(known.count(key) == 1 && seen.insert(key).second);
    }
    checkGroups(report, document);
    require(g_guestKey == (applied(report, "guestKey") ? document["guestKey"].get<std::string>()
                                                       : std::string(gameConfigDefaults::guestKey)));
    require(!g_guestKey.empty());
    require(g_contect_website ==
            (applied(report, "g_contect_website") ? document["g_contect_website"].get<std::string>() : ""));
    require(IsGameMaster == (applied(report, "IsGameMaster") && document["IsGameMaster"].get<bool>()));
    require(IsOpenAllProp == (applied(report, "IsOpenAllProp") && document["IsOpenAllProp"].get<bool>()));
    require(IsTestQvAdSdk == (applied(report, "IsTestQvAdSdk") && document["IsTestQvAdSdk"].get<bool>()));

    // A guest key long enough not to occur in the messages by chance must not be in any log line. The
    // line naming the applied keys is the reader's own text: a key that is part of it proves nothing.
    std::string appliedLine = "applied ";
    for (std::size_t i = 0; i < report.appliedKeys.size(); ++i) {
        appliedLine += (i == 0 ? "" : ", ") + report.appliedKeys[i];
    }
    if (applied(report, "guestKey") && g_guestKey.size() >= 12 &&
        kPath.find(g_guestKey) == std::string::npos && appliedLine.find(g_guestKey) == std::string::npos) {
        std::vector<std::string> keys;
        collectKeys(document, keys);
        const bool inKeys = std::any_of(keys.begin(), keys.end(), [](const std::string& k) {
            return k.find(g_guestKey) != std::string::npos;
        });
        if (!inKeys) {
            for (const std::string& line : readerFuzz::logLines()) {
                require(line.find(g_guestKey) == std::string::npos);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    resetGameSettings();
    readerFuzz::logLines().clear();
    const GameSettingsReport report = loadGameSettingsFromText(text, kPath);
    require(report.path == kPath && report.fileFound);
    for (const std::string& warning : report.warnings) {
        const auto& lines = readerFuzz::logLines();
        require(std::find(lines.begin(), lines.end(), warning) != lines.end() || lines.size() >= 1000);
    }

    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception&) {
        require(!report.fileValid && report.appliedKeys.empty() && !report.warnings.empty());
        return 0;
    }
    if (!document.is_object()) {
        require(!report.fileValid && report.appliedKeys.empty() && !report.warnings.empty());
        return 0;
    }
    require(report.fileValid);
    checkApplied(report, document);
    return 0;
}
