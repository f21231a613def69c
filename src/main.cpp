// The game's executable. Headless runs step a fixed frame clock and need no display.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDemo.h"
#include "entry.h"
#include "game.h"
#include "gameClock.h"
#include "gameClockSim.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/input/InputScript.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/scene/PacedFrameClock.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextField.h"
#include "upgrade/UpdateModule.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"
#include "world/system/MapHost.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/ShotSim.h"
#include "world/system/game/bubble/BoardDump.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

struct Options {
    bool headless = false;
    bool realtime = false;  // headless: frames paced to the wall clock
    bool demo = false;
    bool verbose = false;
    bool swapSystems = false;
    std::uint64_t frames = 600;
    std::vector<std::string> systems;     // debug: systems to run after start, in order
    std::optional<std::string> dumpSave;  // directory for a new player's save
    bool dumpTables = false;
    bool protoCatalogue = false;
    std::optional<std::string> boardDump;   // a stage layout to load and print
    std::optional<std::string> screenshot;  // PNG of the window after the frames
    bool framesGiven = false;
    std::optional<std::int64_t> clockSimSeconds;  // run the game clock headless for this many seconds
    std::optional<ShotSimOptions> shotSim;        // shots to play headless on one stage
    std::optional<std::string> script;            // a file of scripted input steps
    std::optional<int> battle;                    // a stage to play at once
    bool map = false;                             // open the stage map at once
};

const char* kUsage =
    "usage: hexpop [--headless [--realtime]] [--frames N] [--verbose] [--demo] [--system NAME]... "
    "[--swap-systems]\n"
    "  --headless       run without a window, on a fixed 1/60 s frame clock\n"
    "  --frames N       stop after N frames (headless; default 600)\n"
    "  --realtime       headless: pace the frames to the wall clock (for runs against servers)\n"
    "  --verbose        write debug lines\n"
    "  --demo           run the engine demo scene instead of the game\n"
    "  --system NAME    debug: after start, stop the running system and run NAME\n"
    "  --swap-systems   debug: run StageSystem, game and loginSystem in turn\n"
    "  --dump-save [DIR] print every key and value of a new player's save (made in DIR, default a new\n"
    "                   temporary directory)\n"
    "  --dump-tables    print each config table's row count\n"
    "  --proto-catalogue print every message of the schemas with its fields\n"
    "  --board-dump NAME load a stage layout (e.g. Stage_001) and print the board\n"
    "  --screenshot PNG with a window: save the last frame as PNG and stop (after --frames, default 120)\n"
    "  --clock-sim --seconds N run the game clock N s on a new save; print what it sent, saved, dispatched\n"
    "  --battle N       choose stage N and run the battle system at once\n"
    "  --map            run the stage system (the chapter map) at once\n"
    "  --script FILE    play the input steps of FILE (tap, drag, key back, wait, shot, expect) and stop;\n"
    "                   exits non-zero when a step fails\n"
    "  --shot-sim --stage N --seed S --angles a,b,c play shots on stage N headless, aims in degrees (90 is\n"
    "                   straight up); print each shot's cells, counts, pot scores, score, combo and census\n";

bool parse(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--realtime") {
            opt.realtime = true;
        } else if (a == "--demo") {
            opt.demo = true;
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else if (a == "--swap-systems") {
            opt.swapSystems = true;
        } else if (a == "--dump-save") {
            opt.dumpSave = (i + 1 < argc && argv[i + 1][0] != '-') ? std::string(argv[++i]) : std::string();
        } else if (a == "--screenshot" && i + 1 < argc) {
            opt.screenshot = std::string(argv[++i]);
        } else if (a == "--battle" && i + 1 < argc) {
            char* end = nullptr;
            const long stage = std::strtol(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || stage <= 0) {
                std::cerr << "hexpop: --battle takes a stage id\n";
                return false;
            }
            opt.battle = static_cast<int>(stage);
        } else if (a == "--map") {
            opt.map = true;
        } else if (a == "--script" && i + 1 < argc) {
            opt.script = std::string(argv[++i]);
        } else if (a == "--board-dump" && i + 1 < argc) {
            opt.boardDump = std::string(argv[++i]);
        } else if (a == "--proto-catalogue") {
            opt.protoCatalogue = true;
        } else if (a == "--clock-sim") {
            char* end = nullptr;
            const bool given = i + 2 < argc && std::string(argv[i + 1]) == "--seconds";
            const long long seconds = given ? std::strtoll(argv[i + 2], &end, 10) : -1;
            if (!given || end == nullptr || *end != '\0' || seconds < 0) {
                std::cerr << "hexpop: --clock-sim takes --seconds and a whole number\n";
                return false;
            }
            opt.clockSimSeconds = seconds;
            i += 2;
        } else if (a == "--shot-sim") {
            ShotSimOptions shots;
            bool anglesGiven = false;
            for (; i + 2 < argc && argv[i + 1][0] == '-' && argv[i + 1][1] == '-'; i += 2) {
                const std::string key = argv[i + 1];
                char* end = nullptr;
                if (key == "--stage") {
                    shots.stage = static_cast<int>(std::strtol(argv[i + 2], &end, 10));
                } else if (key == "--seed") {
                    shots.seed = std::strtoull(argv[i + 2], &end, 10);
                } else if (key == "--angles") {
                    const auto angles = parseShotAngles(argv[i + 2]);
                    anglesGiven = angles.has_value();
                    shots.angles = angles.value_or(std::vector<double>{});
                    continue;
                } else {
                    break;
                }
                if (end == nullptr || *end != '\0') {
                    std::cerr << "hexpop: " << key << " takes a whole number\n";
                    return false;
                }
            }
            if (!anglesGiven) {
                std::cerr << "hexpop: --shot-sim takes --stage N --seed S --angles a,b,c (degrees)\n";
                return false;
            }
            opt.shotSim = shots;
            opt.headless = true;
        } else if (a == "--dump-tables") {
            opt.dumpTables = true;
        } else if (a == "--system" && i + 1 < argc) {
            opt.systems.emplace_back(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            opt.frames = std::strtoull(argv[++i], &end, 10);
            opt.framesGiven = true;
            if (end == nullptr || *end != '\0') {
                std::cerr << "hexpop: --frames takes a whole number\n";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            std::cerr << "hexpop: unknown option " << a << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Stops the running system and runs the next, as the game's screens do.
void switchTo(const std::string& name, const platform::Value& args = {}) {
    if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
        running->stop();
    }
    g_gi->runSystem(name, args);
    std::cout << "running system " << name << std::endl;
}

// Saves the window's last frame and reads it back: a picture of one colour means nothing was drawn.
int saveCheckedScreenshot(platform::render::Window* window, const std::string& path) {
    if (window == nullptr || !window->saveScreenshot(path)) {
        std::cerr << "hexpop: no screenshot (no window)\n";
        return 1;
    }
    auto image = platform::render::loadImage(path);
    if (!image || image->pixels.empty()) {
        std::cerr << "hexpop: the screenshot " << path << " cannot be read back\n";
        return 1;
    }
    std::set<std::uint32_t> colours;
    for (const platform::Color4B& c : image->pixels) {
        colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        if (colours.size() > 64) {
            break;
        }
    }
    std::cout << "screenshot " << path << ": " << image->width << "x" << image->height << ", "
              << (colours.size() > 64 ? "more than 64" : std::to_string(colours.size())) << " colours\n";
    return colours.size() > 1 ? 0 : 1;
}

// The running scene's name, or the running system's when the scene has none.
std::string runningSceneName() {
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    if (scene != nullptr && !scene->getName().empty()) {
        return scene->getName();
    }
    return g_gi != nullptr ? g_gi->_last_run_system : std::string();
}

// The running battle takes the player's next shot: its launcher may fire and nothing of the last shot still
// flies, falls or waits on the turn driver.
bool battleReadyForShot() {
    auto* scene = dynamic_cast<BattleScene*>(platform::Director::instance().getRunningScene());
    const Battle* battle = scene != nullptr ? scene->battle() : nullptr;
    return battle != nullptr && battle->canFire() && battle->isSettled();
}

// Plays a script of input steps on the running game until it ends; 1 when a step fails or the file
// cannot be read.
int runScript(const std::string& path, platform::render::Window* window,
              platform::render::OffscreenRenderer* offscreen) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "hexpop: cannot read the script " << path << "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto steps = platform::parseInputScript(text, error);
    if (!steps) {
        std::cerr << "hexpop: " << path << ": " << error << "\n";
        return 1;
    }
    platform::InputScript::Hooks hooks;
    hooks.sceneName = runningSceneName;
    hooks.ready = battleReadyForShot;
    hooks.screenshot = [window, offscreen](const std::string& file) {
        if (window != nullptr) {
            return window->saveScreenshot(file);
        }
        if (offscreen == nullptr || !offscreen->isValid()) {
            return false;
        }
        platform::render::OffscreenRenderer shot(platform::Size{540, 960});
        shot.render(platform::Director::instance().getRunningScene());
        return shot.savePng(file);
    };
    platform::InputScript script(std::move(*steps), hooks, std::cout);
    script.start();
    auto& director = platform::Director::instance();
    director.runFrames(0);
    std::cout << "hexpop stopped after " << director.getFrameCount() << " frames in system "
              << g_gi->_last_run_system << "\n";
    return script.finished() ? script.exitCode() : 1;
}

// Steps frames while the hot updater downloads; it starts the game when it is done, or fails and starts
// it on what is installed. A closed window ends the wait.
void waitForUpdate(bool windowed) {
    auto& director = platform::Director::instance();
    while (g_gi == nullptr && updater() != nullptr && !updater()->gameStarted()) {
        if (director.runFrames(1) == 0) {
            break;
        }
        if (!windowed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// The runs that need no game: the engine demo, the clock simulation, the message catalogue and a new
// save's dump. Their exit status, or nothing when the options ask for none of them.
std::optional<int> runToolWithoutGame(const Options& opt) {
    if (opt.demo) {
        return demo::runHeadlessDemo(opt.frames, std::cout);
    }
    if (opt.clockSimSeconds) {
        return runClockSim(*opt.clockSimSeconds, std::cout);
    }
    if (opt.protoCatalogue) {
        printProtoCatalogue(std::cout);
        return 0;
    }
    if (opt.dumpSave) {
        std::string dir = *opt.dumpSave;
        if (dir.empty()) {
            char pattern[] = "/tmp/hexpop-save-XXXXXX";
            const char* made = mkdtemp(pattern);
            if (made == nullptr) {
                std::cerr << "hexpop: cannot make a temporary directory\n";
                return 1;
            }
            dir = made;
        }
        return dumpNewSave(std::cout, dir) ? 0 : 1;
    }
    return std::nullopt;
}

// The game's window, or null for a headless run: asked for, or no display, or the window would not open.
std::unique_ptr<platform::render::Window> openWindow(const Options& opt) {
    std::unique_ptr<platform::render::Window> window;
    if (!opt.headless) {
        if (!hasDisplay()) {
            std::cout
                << "hexpop needs a display for its window (DISPLAY is not set); running headless instead.\n";
        } else {
            window = std::make_unique<platform::render::Window>();
            if (!window->open()) {
                std::cout << "hexpop could not open its window; running headless instead.\n";
                window.reset();
            }
        }
    }
    return window;
}

// Text, wheel, press and visibility go from the window to the game; the sound plays.
void connectWindow(platform::render::Window& window) {
    // Typed text goes to the text field that is attached, as a phone's keyboard would.
    window.setTextInputHandler([](const std::string& text) {
        if (platform::ui::TextField* field = platform::ui::TextField::getAttached()) {
            field->insertText(text);
        }
    });
    window.setTextEditHandler([](platform::KeyCode key) {
        if (platform::ui::TextField* field = platform::ui::TextField::getAttached()) {
            if (key == platform::KeyCode::Backspace) {
                field->deleteBackward();
            } else {
                field->detachWithIME();
            }
        }
    });
    // The mouse wheel scrolls the chapter map while it is open.
    window.setWheelHandler([](float notches) {
        if (MapHost* map = MapHost::current()) {
            map->scrollByWheel(notches);
        }
    });
    // Without its display the process cannot go on: the game is taken down in order, its save flushed.
    window.setDisplayLostHandler([] { shutdownGame(); });
    window.setPressHandler([](platform::Vec2 at) { platform::ui::TextField::notifyTouchBeganAnywhere(at); });
    window.startTextInput();
    // A minimised window is the desktop's background: the engine and the game clock pause, and the
    // time away is added when it is shown again.
    window.setVisibilityHandler([](bool shown) {
        if (shown) {
            applicationWillEnterForeground();
        } else {
            applicationDidEnterBackground();
        }
    });
    platform::audio::AudioEngine::instance().init();
}

// A headless run is silent, and with --realtime its frames keep to the wall clock.
void setUpHeadless(const Options& opt) {
    platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
    if (opt.realtime) {
        platform::Director::instance().setFrameClock(std::make_unique<platform::PacedFrameClock>());
    }
}

// The runs that print from the started game and stop: the shot simulation, a board dump and the table
// sizes. Their exit status, or nothing when the options ask for none of them.
std::optional<int> runToolOnGame(const Options& opt) {
    if (opt.shotSim) {
        const int status = runShotSim(*opt.shotSim, std::cout);
        shutdownGame();
        return status;
    }
    if (opt.boardDump) {
        const int status = dumpBoard(*opt.boardDump, std::cout);
        shutdownGame();
        return status;
    }
    if (opt.dumpTables) {
        for (const ConfigTableInfo& t : g_gi->mdataManager->tables()) {
            std::cout << t.name << ": " << (t.table && t.table->_data ? t.table->_data->size() : 0)
                      << " rows\n";
        }
        shutdownGame();
        return 0;
    }
    return std::nullopt;
}

// Opens the battle or the map the options ask for; false (and the game shut down) for an unknown stage.
bool openAskedScreen(const Options& opt) {
    if (opt.battle) {
        const auto row = g_mdata_c_stage != nullptr ? g_mdata_c_stage->getById(*opt.battle) : std::nullopt;
        if (!row) {
            std::cerr << "hexpop: no stage " << *opt.battle << "\n";
            shutdownGame();
            return false;
        }
        GAME_DATA_INFO.curSelStage_t.value = *opt.battle;
        switchTo("game", GameSystem::startArgs(*opt.battle));
    }
    if (opt.map) {
        // The offline road's data: the local save, the device clock as server time.
        g_gi->dataMana->initSingLoginData();
        switchTo("StageSystem");
    }
    return true;
}

// Steps 30 frames, then each debug system for 30 frames, then the rest of the frames asked for (or until
// the window is closed).
void runFramesAndSystems(const Options& opt, bool windowed) {
    auto& director = platform::Director::instance();
    director.runFrames(30);
    std::vector<std::string> plan = opt.systems;
    if (opt.swapSystems) {
        plan.insert(plan.end(), {"StageSystem", "game", "loginSystem"});
    }
    for (const std::string& name : plan) {
        switchTo(name);
        director.runFrames(30);
    }
    const std::uint64_t used = 30 * (plan.size() + 1);
    if (windowed && !opt.framesGiven && !opt.screenshot) {
        director.runFrames(0);  // until the window is closed
    } else {
        const std::uint64_t total = (windowed && opt.screenshot && !opt.framesGiven) ? 120 : opt.frames;
        if (total > used) {
            director.runFrames(total - used);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures are large buffers that live briefly. glibc raises its mapping threshold to the size of
    // the first such buffer freed, so later ones come from the heap, whose pages stay with the process; at a
    // fixed threshold each gets a mapping of its own that goes back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options opt;
    if (!parse(argc, argv, opt)) {
        return 2;
    }
    if (opt.verbose) {
        platform::setLogThreshold(platform::LogLevel::Debug);
    }
    if (std::optional<int> status = runToolWithoutGame(opt)) {
        return *status;
    }

    // The window comes first: its renderer sizes labels and images for every scene built after it.
    std::unique_ptr<platform::render::Window> window = openWindow(opt);
    if (window) {
        connectWindow(*window);
    } else {
        setUpHeadless(opt);
    }
    // A headless script draws its screenshots off-screen; the renderer is made before any scene so that
    // pictures and labels get their sizes as they would in the window.
    std::unique_ptr<platform::render::OffscreenRenderer> offscreen;
    if (opt.script && !window) {
        offscreen = std::make_unique<platform::render::OffscreenRenderer>(platform::Size{540, 960});
    }

    runUpdaterThenEntry();
    waitForUpdate(window != nullptr);
    if (g_gi == nullptr) {
        std::cerr << "hexpop: the game did not start\n";
        return 1;
    }
    if (std::optional<int> status = runToolOnGame(opt)) {
        return *status;
    }
    auto& director = platform::Director::instance();
    std::cout << "running system " << g_gi->_last_run_system << "\n";
    if (!openAskedScreen(opt)) {
        return 1;
    }
    if (opt.script) {
        const int status = runScript(*opt.script, window.get(), offscreen.get());
        shutdownGame();
        return status;
    }
    runFramesAndSystems(opt, window != nullptr);
    int status = 0;
    if (opt.screenshot) {
        status = saveCheckedScreenshot(window.get(), *opt.screenshot);
    }
    std::cout << "hexpop stopped after " << director.getFrameCount() << " frames in system "
              << g_gi->_last_run_system << "\n";
    shutdownGame();
    return status;
}
