/*
 * Turns a JSON settings file into the game's global settings. The text is parsed, SettingsReader
 * checks each key into a Requested, and only then does apply write the globals, so a refused value
 * leaves the current one in place. Warnings and applied keys gather in the GameSettingsReport that
 * the load functions return. Loads build on the current globals: a key that is not given keeps its
 * value until resetGameSettings. A new setting needs a key constant, a Requested field, a branch
 * in read, and a line in both apply and resetGameSettings.
 */
#include "config/GameSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "config/config.h"
#include "config/gameConfig.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::LogLevel;

// Key names exactly as a settings file spells them, odd spellings included. Changing one of these
// texts makes the key in existing files unknown, which costs a warning and the setting.
constexpr std::string_view kServerHost = "serverHost";
constexpr std::string_view kServerGroups = "g_SerPort";
constexpr std::string_view kGuestKey = "guestKey";
constexpr std::string_view kForum = "g_contect_website";
constexpr std::string_view kGameMaster = "IsGameMaster";
constexpr std::string_view kOpenAllProp = "IsOpenAllProp";
constexpr std::string_view kContactAndRecharge = "IsShowContactAndReCharge";
constexpr std::string_view kTestAdSdk = "IsTestQvAdSdk";
constexpr std::string_view kPhone = "phone";
constexpr std::string_view kUpdateIndex = "updateIndexUrl";
constexpr std::string_view kUpdateKey = "updatePublicKey";

// One group as the file gives it; a group without a host takes the file's serverHost.
struct GroupEntry {
    std::optional<std::string> host;
    int loginPort = 0;
    int gameServerPort = 0;
};

// Everything a file asks for, checked before anything is applied.
struct Requested {
    // An empty optional means the key was missing or refused, so apply leaves that global alone.
    // For the switches this keeps a given false apart from no answer at all.
    std::optional<std::string> serverHost;
    std::optional<std::vector<GroupEntry>> groups;
    std::optional<std::string> guestKey;
    std::optional<std::string> forum;
    std::optional<bool> gameMaster;
    std::optional<bool> openAllProp;
    std::optional<bool> contactAndRecharge;
    std::optional<bool> testAdSdk;
    std::optional<platform::DesktopPhoneSettings> phone;
    std::optional<std::string> updateIndex;
    std::optional<std::string> updateKey;
};

// A text field of the phone section that must be one of `names`; gives its position in the list.
std::optional<int> pick(const Json& value, std::initializer_list<std::string_view> names) {
    // Names are matched exactly, case included. readPhone casts the position to an enum, so the
    // order of each list must follow the enum's values: "ios" in android, ios, none gives 1.
    if (!value.is_string()) {
        return std::nullopt;
    }
    int index = 0;
    for (std::string_view name : names) {
        if (value.get<std::string>() == name) {
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

std::optional<int> wholeIn(const Json& value, int lowest, int highest) {
    // Both bounds are included, and the range is checked as long long before the cast, so a large
    // number cannot be cut down into range. A number written 3.0 counts as a float and is refused.
    // An unsigned value beyond long long turns negative and falls below the lowest bound, which is
    // 0 in both calls.
    if (!value.is_number_integer() || value.get<long long>() < lowest || value.get<long long>() > highest) {
        return std::nullopt;
    }
    return static_cast<int>(value.get<long long>());
}

std::optional<float> numberIn(const Json& value, double lowest, double highest) {
    if (!value.is_number() || value.get<double>() < lowest || value.get<double>() > highest) {
        return std::nullopt;
    }
    return static_cast<float>(value.get<double>());
}

// Reads one file into a report; warnings go to the log as they are found.
class SettingsReader {
  public:
    explicit SettingsReader(GameSettingsReport& report) : report_(report) {}

    void warn(std::string text) {
        // Logged first, because the next line moves the text away.
        platform::logLine(LogLevel::Warning, text);
        report_.warnings.push_back(std::move(text));
    }

    // Names the key and the reason but not the value, so the guest key stays out of the log.
    void warnKey(std::string_view key, std::string_view why) {
        warn(fmt::format("settings: key '{}' ignored: {}", key, why));
    }

    // Checks every key of the file's object; keeps the valid ones in `requested`.
    void read(const Json& object, Requested& requested) {
        // Keys are judged one by one in file order: a refused key costs only itself, and
        // appliedKeys lists the accepted ones in the same order.
        for (const auto& [key, value] : object.items()) {
            bool valid = false;
            if (key == kServerHost) {
                valid = readText(key, value, false, requested.serverHost);
            } else if (key == kGuestKey) {
                valid = readText(key, value, false, requested.guestKey);
            } else if (key == kForum) {
                // An empty text is allowed here and for the two update keys, which lets a file
                // clear them; the server host and the guest key refuse it.
                valid = readText(key, value, true, requested.forum);
            } else if (key == kGameMaster) {
                valid = readSwitch(key, value, requested.gameMaster);
            } else if (key == kOpenAllProp) {
                valid = readSwitch(key, value, requested.openAllProp);
            } else if (key == kContactAndRecharge) {
                valid = readSwitch(key, value, requested.contactAndRecharge);
            } else if (key == kTestAdSdk) {
                valid = readSwitch(key, value, requested.testAdSdk);
            } else if (key == kServerGroups) {
                valid = readGroups(value, requested.groups);
            } else if (key == kPhone) {
                valid = readPhone(value, requested.phone);
            } else if (key == kUpdateIndex) {
                valid = readText(key, value, true, requested.updateIndex);
            } else if (key == kUpdateKey) {
                valid = readText(key, value, true, requested.updateKey);
            } else {
                warn(fmt::format("settings: unknown key '{}' ignored", key));
                continue;
            }
            if (valid) {
                report_.appliedKeys.push_back(key);
            }
        }
    }

  private:
    bool readText(std::string_view key, const Json& value, bool emptyAllowed,
                  std::optional<std::string>& out) {
        if (!value.is_string()) {
            warnKey(key, "expected a text");
            return false;
        }
        std::string text = value.get<std::string>();
        if (text.empty() && !emptyAllowed) {
            warnKey(key, "expected a text that is not empty");
            return false;
        }
        out = std::move(text);
        return true;
    }

    bool readSwitch(std::string_view key, const Json& value, std::optional<bool>& out) {
        // Only JSON true and false count; 1 or "true" is refused.
        if (!value.is_boolean()) {
            warnKey(key, "expected true or false");
            return false;
        }
        out = value.get<bool>();
        return true;
    }

    // A port field of a group: a whole number in [lowest, 65535]; a missing optional field gives 0.
    std::optional<int> readPort(const Json& group, const char* field, int lowest, bool required,
                                std::string& why) {
        // `why` is filled only on failure. With a lowest of 1, a 0 is refused; with a lowest of 0
        // it is taken, and looks the same to the caller as a missing optional field.
        auto it = group.find(field);
        if (it == group.end()) {
            if (required) {
                why = fmt::format("'{}' is missing", field);
                return std::nullopt;
            }
            return 0;
        }
        if (!it->is_number_integer() || it->get<long long>() < lowest || it->get<long long>() > 65535) {
            why = fmt::format("'{}' must be a whole number from {} to 65535", field, lowest);
            return std::nullopt;
        }
        return static_cast<int>(it->get<long long>());
    }

    // The phone section: every field optional, each checked; one bad field rejects the whole section.
    bool readPhone(const Json& value, std::optional<platform::DesktopPhoneSettings>& out) {
        using Settings = platform::DesktopPhoneSettings;
        if (!value.is_object()) {
            warnKey(kPhone, "expected an object");
            return false;
        }
        // Starts from the built-in defaults, not from g_phoneSettings, and apply replaces that as
        // a whole. A file that names only "country" therefore puts the other phone fields back to
        // their defaults.
        Settings phone;
        for (const auto& [field, v] : value.items()) {
            bool ok = true;
            if (field == "platform") {
                const std::optional<int> os = pick(v, {"android", "ios", "none"});
                ok = os.has_value();
                // The 0 is only a filler: without a match ok is false, and the section is refused
                // before the value can be used.
                phone.os = static_cast<platform::PhoneOs>(os.value_or(0));
            } else if (field == "adReady") {
                // The type test comes first because get throws on another type. The comma
                // expression stores the value and then yields true, so a given false counts as a
                // good field, not as a failure.
                ok = v.is_boolean() && ((phone.adReady = v.get<bool>()), true);
            } else if (field == "adResult") {
                const std::optional<int> outcome = pick(v, {"finished", "skipped", "failed"});
                ok = outcome.has_value();
                phone.adOutcome = static_cast<Settings::AdOutcome>(outcome.value_or(0));
            } else if (field == "adSeconds") {
                const std::optional<float> seconds = numberIn(v, 0.5, 60);
                ok = seconds.has_value();
                phone.adSeconds = seconds.value_or(phone.adSeconds);
            } else if (field == "purchaseResult") {
                const std::optional<int> outcome = pick(v, {"paid", "cancelled", "refused"});
                ok = outcome.has_value();
                phone.purchase = static_cast<Settings::PurchaseOutcome>(outcome.value_or(0));
            } else if (field == "purchaseRepeat") {
                ok = v.is_boolean() && ((phone.purchaseRepeat = v.get<bool>()), true);
            } else if (field == "shareStatus") {
                const std::optional<int> status = wholeIn(v, 0, 4);
                ok = status.has_value();
                phone.shareStatus = status.value_or(0);
            } else if (field == "carrierType") {
                const std::optional<int> carrier = wholeIn(v, 0, 3);
                ok = carrier.has_value();
                phone.carrierType = carrier.value_or(0);
            } else if (field == "httpPosts") {
                ok = v.is_boolean() && ((phone.httpPosts = v.get<bool>()), true);
            } else if (field == "carrierPays") {
                ok = v.is_boolean() && ((phone.carrierPays = v.get<bool>()), true);
            } else if (field == "location") {
                ok = v.is_string() && ((phone.location = v.get<std::string>()), true);
            } else if (field == "country") {
                ok = v.is_string() && ((phone.country = v.get<std::string>()), true);
            } else if (field == "answerDelay") {
                const std::optional<float> delay = numberIn(v, 0, 10);
                ok = delay.has_value();
                phone.answerDelay = delay.value_or(phone.answerDelay);
            } else {
                // ok stays true, so an unknown field is only reported and the rest of the section
                // still counts.
                warn(fmt::format("settings: key '{}': unknown field '{}' ignored", kPhone, field));
            }
            if (!ok) {
                warnKey(kPhone, fmt::format("field '{}' has a value of the wrong form", field));
                return false;
            }
        }
        out = phone;
        return true;
    }

    bool readGroups(const Json& value, std::optional<std::vector<GroupEntry>>& out) {
        // An empty list is refused too, so a file cannot leave the game with no server group.
        if (!value.is_array() || value.empty()) {
            warnKey(kServerGroups, "expected a list of at least one server group");
            return false;
        }
        std::vector<GroupEntry> groups;
        int number = 0;
        for (const Json& group : value) {
            ++number;
            std::string why;
            if (!group.is_object()) {
                warnKey(kServerGroups, fmt::format("entry {} is not an object", number));
                return false;
            }
            GroupEntry entry;
            // This pass takes the host and reports unknown fields. The ports are only recognised
            // here and read below, because a missing login port would never turn up in a loop over
            // the fields present.
            for (const auto& [field, fieldValue] : group.items()) {
                if (field == "g_lSIp") {
                    if (!fieldValue.is_string() || fieldValue.get<std::string>().empty()) {
                        warnKey(kServerGroups,
                                fmt::format("entry {}: 'g_lSIp' must be a text that is not empty", number));
                        return false;
                    }
                    entry.host = fieldValue.get<std::string>();
                } else if (field != "g_lSPort" && field != "g_gsSPort") {
                    warn(fmt::format("settings: key '{}' entry {}: unknown field '{}' ignored", kServerGroups,
                                     number, field));
                }
            }
            // The game port is read only after a good login port, so `why` still tells of the
            // first failure. An entry with only g_lSPort 7000 gets the ports 7000 and 0.
            std::optional<int> loginPort = readPort(group, "g_lSPort", 1, true, why);
            std::optional<int> gamePort =
                loginPort ? readPort(group, "g_gsSPort", 0, false, why) : std::nullopt;
            if (!loginPort || !gamePort) {
                warnKey(kServerGroups, fmt::format("entry {}: {}", number, why));
                return false;
            }
            entry.loginPort = *loginPort;
            entry.gameServerPort = *gamePort;
            groups.push_back(std::move(entry));
        }
        out = std::move(groups);
        return true;
    }

    GameSettingsReport& report_;
};

void apply(const Requested& requested) {
    // Groups and serverHost are combined here, after all keys are read, so their order in the file
    // does not matter. With serverHost "a" and two groups, the first with host "b" and the second
    // without, the hosts become b and a. Without serverHost the fallback is g_defaultServerHost,
    // not the host now in use.
    if (requested.groups) {
        std::string fallbackHost = requested.serverHost.value_or(std::string(g_defaultServerHost));
        std::vector<ServerGroup> groups;
        for (const GroupEntry& entry : *requested.groups) {
            groups.push_back({entry.host.value_or(fallbackHost), entry.loginPort, entry.gameServerPort});
        }
        g_SerPort = std::move(groups);
    } else if (requested.serverHost) {
        // A host without groups moves every current group to it and leaves their ports as they
        // are.
        for (ServerGroup& group : g_SerPort) {
            group.g_lSIp = *requested.serverHost;
        }
    }
    if (requested.guestKey) {
        g_guestKey = *requested.guestKey;
    }
    if (requested.forum) {
        g_contect_website = *requested.forum;
    }
    if (requested.gameMaster) {
        IsGameMaster = *requested.gameMaster;
    }
    if (requested.openAllProp) {
        IsOpenAllProp = *requested.openAllProp;
    }
    if (requested.contactAndRecharge) {
        IsShowContactAndReCharge = *requested.contactAndRecharge;
    }
    if (requested.testAdSdk) {
        IsTestQvAdSdk = *requested.testAdSdk;
    }
    if (requested.phone) {
        g_phoneSettings = *requested.phone;
    }
    if (requested.updateIndex) {
        g_updateIndexUrl = *requested.updateIndex;
    }
    if (requested.updateKey) {
        g_updatePublicKey = *requested.updateKey;
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : ", " + name;
    }
    return text;
}

}  // namespace

std::string gameSettingsPath() {
    const char* fromEnv = std::getenv("HEXPOP_SETTINGS");
    // A variable that is set but empty counts as not set.
    if (fromEnv != nullptr && *fromEnv != '\0') {
        return fromEnv;
    }
    std::string dir = platform::FileUtils::instance().writablePath();
    if (dir.empty()) {
        return "settings.json";
    }
    // Avoids a double slash when the folder is the root; "/data" gives "/data/settings.json".
    return dir == "/" ? "/settings.json" : dir + "/settings.json";
}

GameSettingsReport loadGameSettings() {
    return loadGameSettings(gameSettingsPath());
}

namespace {

// Applies a settings file's text already read; the report names `path`.
void applyText(std::string_view text, const std::string& path, GameSettingsReport& report,
               SettingsReader& reader) {
    platform::JsonTextError jsonError;
    const std::optional<Json> parsed = platform::parseJsonText<Json>(text, &jsonError);
    if (!parsed) {
        // Only the position: the text around an error may hold the guest key.
        reader.warn(
            jsonError.byte > 0
                ? fmt::format("settings: {} is not valid JSON (error at byte {}); the file is ignored", path,
                              jsonError.byte)
                : fmt::format("settings: {} is not valid JSON ({}); the file is ignored", path,
                              jsonError.message));
        return;
    }
    const Json& document = *parsed;
    if (!document.is_object()) {
        reader.warn(fmt::format("settings: {} holds no JSON object; the file is ignored", path));
        return;
    }
    // Says only that the text is a JSON object; it stays true when every key in it is refused.
    report.fileValid = true;

    Requested requested;
    // Everything is read before anything is applied, so an exception while reading leaves the
    // globals untouched. One thrown inside apply keeps what was already written, which the
    // callers' warning calls the values so far.
    reader.read(document, requested);
    apply(requested);
    platform::logf(LogLevel::Info, "settings: {}: applied {}", path,
                   report.appliedKeys.empty() ? std::string("nothing") : joined(report.appliedKeys));
}

}  // namespace

GameSettingsReport loadGameSettings(const std::string& path) {
    // The report and the reader are made outside the try, so warnings gathered before an exception
    // still reach the caller.
    GameSettingsReport report;
    report.path = path;
    SettingsReader reader(report);
    try {
        std::error_code error;
        // A missing file is normal: it gives an info line and no warning, and fileFound is not
        // set. The error code keeps exists from throwing; a failed lookup counts as no file.
        if (!std::filesystem::exists(path, error)) {
            platform::logf(LogLevel::Info, "settings: no file at {}; using the built-in values", path);
            return report;
        }
        report.fileFound = true;
        std::ifstream in(path, std::ios::binary);
        // Opening a directory can succeed on some systems, so the file type is checked as well as
        // the stream.
        if (!std::filesystem::is_regular_file(path, error) || !in) {
            reader.warn(fmt::format("settings: {} cannot be read; the file is ignored", path));
            return report;
        }
        std::ostringstream text;
        text << in.rdbuf();
        applyText(text.str(), path, report, reader);
    } catch (const std::exception&) {
        reader.warn(fmt::format("settings: {} could not be applied; using the values so far", path));
    }
    return report;
}

// Takes text the caller already holds; `path` is never opened and only names the source in the
// report and the log, and fileFound is set regardless.
GameSettingsReport loadGameSettingsFromText(std::string_view text, const std::string& path) {
    GameSettingsReport report;
    report.path = path;
    report.fileFound = true;
    SettingsReader reader(report);
    try {
        applyText(text, path, report, reader);
    } catch (const std::exception&) {
        reader.warn(fmt::format("settings: {} could not be applied; using the values so far", path));
    }
    return report;
}

// Covers every global that apply writes. Call it before a load that should depend on the file
// alone, since otherwise values from an earlier load stay.
void resetGameSettings() {
    g_SerPort = defaultServerGroups();
    g_guestKey = std::string(gameConfigDefaults::guestKey);
    g_contect_website.clear();
    IsGameMaster = false;
    IsOpenAllProp = false;
    IsShowContactAndReCharge = gameConfigDefaults::IsShowContactAndReCharge;
    IsTestQvAdSdk = false;
    g_phoneSettings = {};
    g_updateIndexUrl.clear();
    g_updatePublicKey.clear();
}
