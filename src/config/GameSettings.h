#pragma once
// The deployment settings file: a JSON object whose known keys replace the built-in server groups, guest
// key, forum address and GM and test switches at start-up, before the player record table is built. A
// missing, unreadable or malformed file, an unknown key or a value of the wrong form is logged and
// ignored; loading never fails the game. Values are never logged, only key names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/DesktopPhone.h"

// How the desktop's phone stand-in answers: the "phone" section of the settings file.
inline platform::DesktopPhoneSettings g_phoneSettings;
// Where the hot updater finds its version index ("" for no hot update), and the public key that signs
// the index and the packages (an Ed25519 key in PEM); without either the game starts on what it has.
inline std::string g_updateIndexUrl;
inline std::string g_updatePublicKey;

// What one load did, for the caller's log and for tests.
struct GameSettingsReport {
    std::string path;
    bool fileFound = false;
    bool fileValid = false;                // the file held a JSON object
    std::vector<std::string> appliedKeys;  // in file order
    std::vector<std::string> warnings;     // each also logged as a warning
};

// The settings file: $HEXPOP_SETTINGS when set and not empty, else "settings.json" in the writable
// directory (relative to the working directory when there is none).
std::string gameSettingsPath();

// Reads the settings file at gameSettingsPath() or at the given path and applies its known keys on top of
// the current values.
GameSettingsReport loadGameSettings();
GameSettingsReport loadGameSettings(const std::string& path);
// The same for a file's text already read; `path` names it in the report and the log.
GameSettingsReport loadGameSettingsFromText(std::string_view text, const std::string& path);

// Puts every deployment setting back to its built-in value.
void resetGameSettings();
