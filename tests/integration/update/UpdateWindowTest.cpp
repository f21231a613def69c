// The update screens in a real window over a real, slowed download: screenshots of the progress and of
// the update dialog are written to the build tree for a person to look at. Skipped without a display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/native/PackageArchive.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempDir.h"
#include "upgrade/UpdateModule.h"

namespace {

namespace fs = std::filesystem;

// A file server that sends each file in small slices, so that a download takes a few seconds.
constexpr const char* kSlowServer = R"(import http.server, sys, time, os
class Slow(http.server.SimpleHTTPRequestHandler):
    def copyfile(self, source, out):
        while True:
            chunk = source.read(16384)
            if not chunk:
                break
            out.write(chunk)
            out.flush()
            time.sleep(0.02)
    def log_message(self, *args):
        pass
os.chdir(sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Slow).serve_forever()
)";

void writeBytes(const fs::path& path, const platform::Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Serves two signed versions slowly, runs the updater in a visible window, and opens the update
// dialog in mid-download. The run then finishes behind the dialog, and the game may start only
// once the dialog is answered.
TEST(UpdateWindowTest, ProgressAndTheDialogShowInTheWindow) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display, just like an unset one.
    if (!display || !*display) {
        GTEST_SKIP() << "no display";
    }
    const testsupport::TempDir dir("hexpop-update-window");
    fs::create_directories(dir / "site");
    fs::create_directories(dir / "writable");
    const auto keys = platform::generateEd25519();
    ASSERT_TRUE(keys);

    // Two versions of about 1.5 MB each that do not compress, so the bar moves through both.
    std::mt19937 random(7);
    // At 16384 bytes a slice, 1,500,000 bytes take 92 slices with a pause of 0.02 s each, so a
    // package needs at least 1.8 s. That leaves many frames in which to catch the progress. The
    // fixed seed gives the same bytes on every run.
    std::string noise(1500000, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    std::string versions;
    for (const char* version : {"1.0.1.0", "1.0.2.0"}) {
        const auto zip = platform::makeArchive(
            {{"res/Sound/bundle.bin", noise},
             {"UpdateConfig.json", std::string("{\"currentVersion\": \"") + version + "\"}"}});
        ASSERT_TRUE(zip);
        const std::string name = std::string("p-") + version + ".zip";
        writeBytes(dir / "site" / name, *zip);
        writeBytes(dir / "site" / (name + ".sig"), *platform::signEd25519(keys->first, *zip));
        versions += std::string(", \"") + version + "\": {\"next\": \"" +
                    (std::string(version) == "1.0.1.0" ? "1.0.2.0" : "") + "\", \"package\": \"" + name +
                    "\", \"size\": " + std::to_string(zip->size()) + "}";
    }
    const std::string index =
        "{\"newest\": \"1.0.2.0\", \"versions\": {\"1.0.0.0\": {\"next\": \"1.0.1.0\"}" + versions + "}}";
    std::ofstream(dir / "site" / "index.json") << index;
    // Signs the string in memory, so the file written above must hold exactly the same bytes.
    writeBytes(dir / "site" / "index.json.sig",
               *platform::signEd25519(keys->first, platform::Bytes(index.begin(), index.end())));
    std::ofstream(dir / "slow_server.py") << kSlowServer;

    testsupport::LocalServer server;
    server.start([&dir](const std::string& port) {
        return std::vector<std::string>{PYTHON3_PROGRAM, (dir / "slow_server.py").string(), port,
                                        (dir / "site").string()};
    });

    auto& files = platform::FileUtils::instance();
    // The search paths belong to the whole process and are put back at the end of the test.
    const std::vector<std::string> savedPaths = files.searchPaths();
    files.setResourceRoot(HEXPOP_SOURCE_DIR);
    files.setSearchPaths({"res/", ""});
    files.setWritablePath((dir / "writable").string());
    resetUpdateRun();
    auto& director = platform::Director::instance();
    director.reset();
    platform::render::Window window;
    platform::render::WindowOptions options;
    options.designSize = {1440, 1920};
    options.windowSize = {480, 640};
    options.realTimeClock = false;
    ASSERT_TRUE(window.open(options));
    director.runWithScene(platform::Scene::create());
    director.stepFrame(1.0f / 60);

    int started = 0;
    UpdateModule::Options update;
    update.indexUrl = server.url("index.json");
    update.publicKeyPem = keys->second;
    update.root = (dir / "writable").string();
    update.startGame = [&] { ++started; };
    UpdateModule module(update);
    module.run();

    const fs::path progressShot = fs::path(BUILD_DIR) / "update-progress.png";
    const fs::path dialogShot = fs::path(BUILD_DIR) / "update-dialog.png";
    bool progressTaken = false;
    bool dialogShown = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The expected way out is EnterGamePausedByUpdate: the run is over, but the open dialog holds
    // the start back. A start without the dialog or 60 s of real time also end the loop, and the
    // checks after it then fail.
    while (started == 0 && !EnterGamePausedByUpdate && std::chrono::steady_clock::now() < end) {
        director.stepFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Fetched anew on each frame and checked for null, since the screen need not exist yet.
        UpdateUI* screen = module.screen();
        // With two packages of nearly equal size, 60 percent lies past the first one. The upper
        // bound of 95 leaves some download to go when the dialog opens, so the run ends while the
        // dialog is showing.
        if (!progressTaken && screen && screen->percent() >= 60 && screen->percent() < 95) {
            ASSERT_TRUE(window.saveScreenshot(progressShot.string()));
            progressTaken = true;
            EXPECT_NE(screen->status().find("%)"), std::string::npos) << screen->status();
            // The phone announces a new app package during the second download: the game waits for it.
            module.showUpdateDialog();
            dialogShown = true;
        }
    }
    ASSERT_TRUE(progressTaken);
    ASSERT_TRUE(dialogShown);
    // The run has ended with both versions; the game waits for the dialog's answer.
    for (int i = 0; i < 60; ++i) {
        // Sixty frames are one second of game time, enough to show that the start stays held back
        // and does not merely come a frame late.
        director.stepFrame(1.0f / 60);
    }
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(EnterGamePausedByUpdate);
    ASSERT_TRUE(module.screen());
    EXPECT_EQ(module.screen()->status(), "Update Completed");
    ASSERT_TRUE(window.saveScreenshot(dialogShot.string()));
    ASSERT_TRUE(module.dialog());
    // The answer releases the held start within the call itself: started is 1 with no frame
    // stepped in between.
    module.dialog()->answer(false);
    EXPECT_EQ(started, 1);
    // Opening the dialog in mid-download must not have cut the update short, so the second version
    // has to be the one in use.
    EXPECT_EQ(UpdateConfig::read(module.activeDir()).currentVersion, "1.0.2.0");
    EXPECT_TRUE(fs::file_size(progressShot) > 0);

    // The search paths and the update run record are shared by the process, so they are reset here
    // for whatever test runs next.
    server.stop();
    window.close();
    director.reset();
    files.setSearchPaths(savedPaths);
    resetUpdateRun();
}

}  // namespace
