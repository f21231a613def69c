// The processor cost of a window frame that draws: a busy screen (a backdrop, 150 bubbles that all move every
// frame, a few labels) in a real window, one frame per iteration, the process's time counted (a GL that
// rasterises on the processor does it on worker threads). Frames that change nothing draw nothing, so the
// still frame is measured beside it. Needs a display (run under xvfb-run); set SDL_RENDER_DRIVER to
// compare the renderer backends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

namespace {

using namespace platform;

constexpr int kBubbles = 150;

class BusyScreen {
  public:
    bool open() {
        Director& director = Director::instance();
        director.reset();
        director.setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
        if (!window_.open({"draw bench", {1080, 1920}, {540, 960}, false, true, false})) {
            return false;
        }
        scene_ = Scene::create();
        scene_->addChild(LayerColor::create({30, 40, 80, 255}), -1);
        const char* colours[] = {"red", "blue", "green", "yellow", "purple"};
        for (int i = 0; i < kBubbles; ++i) {
            auto bubble = Sprite::create(std::string("draw_bench_bubble_") + colours[i % 5] + ".png");
            bubbles_.push_back(bubble);
            scene_->addChild(bubble);
        }
        for (int i = 0; i < 4; ++i) {
            auto label = Label::createWithSystemFont("SCORE 12345", "", 60);
            label->setPosition(540, 1700 - 120 * i);
            scene_->addChild(label);
        }
        director.runWithScene(scene_);
        director.stepFrame(1.0f / 60);
        return true;
    }
    ~BusyScreen() {
        window_.close();
        Director::instance().reset();
    }

    void move(int frame) {
        for (int i = 0; i < kBubbles; ++i) {
            const int step = (frame + i * 7) % 200;
            bubbles_[i]->setPosition(static_cast<float>(60 + (i % 15) * 64 + step),
                                     static_cast<float>(200 + (i / 15) * 120));
        }
    }

  private:
    render::Window window_;
    RefPtr<Scene> scene_;
    std::vector<RefPtr<Sprite>> bubbles_;
};

void BM_WindowFrameDrawn(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.open()) {
        state.SkipWithError("no display");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        screen.move(++frame);
        Director::instance().stepFrame(1.0f / 60);
    }
}
BENCHMARK(BM_WindowFrameDrawn)->MeasureProcessCPUTime()->Iterations(300);

void BM_WindowFrameStill(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.open()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Director::instance().stepFrame(1.0f / 60);
    }
}
BENCHMARK(BM_WindowFrameStill)->MeasureProcessCPUTime()->Iterations(300);

}  // namespace
