#pragma once
// The game's executable run on a script as a child process, as the script tests drive it against the
// development servers: its save, its settings file and the folder it runs in (where its pictures land)
// given by the test, its whole output (standard error included) and its exit status kept. The target
// that includes this defines HEXPOP_PROGRAM, the executable's path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

struct GameRun {
    std::string output;
    int status = -1;

    // The script ran to its end and the program exited 0.
    bool finished() const {
        return status == 0 && output.find("script failed") == std::string::npos &&
               output.find("script finished") != std::string::npos;
    }
};

// Where one run keeps what.
struct GameRunPlace {
    std::filesystem::path workDir;   // the folder the program runs in; none: the test's own
    std::filesystem::path save;      // the writable folder (HEXPOP_WRITABLE_DIR)
    std::filesystem::path settings;  // the settings file (HEXPOP_SETTINGS)
};

inline bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0';
}

// The mode of a script run: in a window when a display exists, else headless on the paced clock.
inline std::string displayOrHeadless() {
    return haveDisplay() ? "" : "--headless --realtime ";
}

// The arguments that run `script` in `mode` ("" for a window, "--headless --realtime " for the paced
// headless clock).
inline std::string scriptArguments(const std::filesystem::path& script, const std::string& mode) {
    const std::string gap = mode.empty() || mode.back() == ' ' ? "" : " ";
    return mode + gap + "--script '" + script.string() + "'";
}

// A script of the source tree, by its path under the repository.
inline std::filesystem::path sourceScript(std::string_view underRoot) {
    return std::filesystem::path(HEXPOP_SOURCE_ROOT) / underRoot;
}

// Writes a settings file pointing the game at the login server on `loginPort`; `extra` holds further
// members of the file's object ("\"phone\": {...}"), none when empty.
inline void writeServerSettings(const std::filesystem::path& file, int loginPort,
                                const std::string& extra = {}) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort << "}]"
                        << (extra.empty() ? "" : ", ") << extra << "}\n";
}

// Runs the executable with `arguments` in `place`; waits for it to exit.
inline GameRun runGame(const GameRunPlace& place, const std::string& arguments) {
    const std::string cd = place.workDir.empty() ? std::string() : "cd '" + place.workDir.string() + "' && ";
    const std::string command = cd + "HEXPOP_WRITABLE_DIR='" + place.save.string() + "' HEXPOP_SETTINGS='" +
                                place.settings.string() + "' SDL_AUDIODRIVER=dummy '" + HEXPOP_PROGRAM +
                                "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        run.output.append(chunk, n);
    }
    run.status = ::pclose(pipe);
    return run;
}

// Each of `steps` is found in `output` after the one before it.
inline void expectInOrder(const std::string& output, const std::vector<std::string>& steps) {
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = output.find(step, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the steps before it in:\n"
                                            << output;
        at = found + step.size();
    }
}

// How often `part` stands in `text`, counted without overlaps.
inline int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}
