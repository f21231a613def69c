// One frame of the title as the window runs it: the game started as the executable starts it (splash,
// preloader, then the title with its drifting glows, bobbing logo and pulsing start button), each frame
// stepped at 1/60 s and drawn into an off-screen target of the window's size and format that keeps its
// pixels, as the window's own framebuffer does (only what changed is drawn). The random generator is
// seeded with 1 as the title is reached, so every run draws the same frames. Reports the drawn pixels a
// frame and the time as a fraction of a 60 Hz frame (16.7 ms).
// TITLE_FRAME_ITERATIONS=N runs N frames (default 600); under callgrind,
// --toggle-collect='*measuredFrame*' counts the timed frames only.
// With TITLE_FRAME_DUMP=DIR set, a hash of each frame's pixels is written outside the timing, one a line,
// into DIR/frames.txt, and every 100th frame as a PNG, so two builds can be shown to draw the same pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "FrameHash.h"
#include "entry.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Helper.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr double kFrameSeconds = 0.0167;
// The window's drawable size on a 1280 x 1024 screen.
constexpr platform::Size kTarget{518, 922};
// Frames from the start until the title stands, its button's shine done and the still bottom kept.
constexpr int kLoadingFrames = 200;
constexpr int kSettleFrames = 300;

int frames() {
    const char* given = std::getenv("TITLE_FRAME_ITERATIONS");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 600;
}

// Whether the running scene holds the title's start button.
bool titleShown() {
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    return scene != nullptr && platform::ui::Helper::seekWidgetByName(scene, "00DL_KaiShibutton") != nullptr;
}

// The game started on a new save in a temporary folder, drawn into the kept target.
class Title {
  public:
    Title()
        : folder_(std::filesystem::temp_directory_path() / ("title-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ::setenv("HEXPOP_WRITABLE_DIR", folder_.c_str(), 1);
        platform::setLogThreshold(platform::LogLevel::Error);
        platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
        auto& director = platform::Director::instance();
        director.reset();
        director.setFrameSize(kTarget);
        target_ = std::make_unique<platform::render::OffscreenRenderer>(kTarget, false);
        if (!target_->isValid()) {
            return;
        }
        target_->renderer()->setRetainsFrame(true);
        director.setRenderer(target_.get());
        runEntry();
        if (g_gi == nullptr) {
            return;
        }
        // The glows are placed from the generator when the title enters: started on a known seed, they
        // wander the same way in every run.
        platform::Random::shared().setSeed(1);
        for (int i = 0; i < kLoadingFrames && !titleShown(); ++i) {
            director.stepFrame(kDt);
        }
        if (!titleShown()) {
            return;
        }
        ok_ = true;
    }
    ~Title() {
        shutdownGame();
        platform::Director::instance().setRenderer(nullptr);
        platform::Director::instance().reset();
        target_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Title(const Title&) = delete;
    Title& operator=(const Title&) = delete;

    bool ok() const { return ok_; }
    void frame() { platform::Director::instance().stepFrame(kDt); }
    // A timed frame, apart from the others so a profiler can count only these (--toggle-collect).
    [[gnu::noinline]] void measuredFrame() { platform::Director::instance().stepFrame(kDt); }
    long long drawnArea() const { return target_->renderer()->drawnArea(); }
    std::uint64_t pixelHash() const { return frameHash(target_->image()); }
    bool savePng(const std::string& path) const { return target_->savePng(path); }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<platform::render::OffscreenRenderer> target_;
    bool ok_ = false;
};

void BM_TitleFrame(benchmark::State& state) {
    Title title;
    if (!title.ok()) {
        state.SkipWithError("the title did not show");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        title.frame();
    }
    const char* dumpDir = std::getenv("TITLE_FRAME_DUMP");
    std::ofstream hashes;
    if (dumpDir != nullptr && *dumpDir != '\0') {
        hashes.open(std::string(dumpDir) + "/frames.txt");
    }
    std::chrono::steady_clock::duration spent{};
    double drawn = 0;
    long long frameNumber = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        title.measuredFrame();
        spent += std::chrono::steady_clock::now() - begin;
        drawn += static_cast<double>(title.drawnArea());
        if (hashes.is_open()) {
            state.PauseTiming();
            hashes << std::hex << title.pixelHash() << '\n';
            if (frameNumber % 100 == 0) {
                title.savePng(std::string(dumpDir) + "/frame-" + std::to_string(frameNumber) + ".png");
            }
            state.ResumeTiming();
        }
        ++frameNumber;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_fraction"] =
        std::chrono::duration<double>(spent).count() / iterations / kFrameSeconds;
    state.counters["drawn_pixels_mean"] = drawn / iterations;
}
BENCHMARK(BM_TitleFrame)->Iterations(frames())->Unit(benchmark::kMicrosecond);

}  // namespace
