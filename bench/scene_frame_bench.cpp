// One frame of the scheduler and the actions over 10,000 nodes: each node has a per-frame update, a timed
// callback and a running action, as a busy battle board might.
#include <benchmark/benchmark.h>

#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

class Ticking : public Node {
  public:
    void update(float dt) override { phase_ += dt; }

  private:
    float phase_ = 0;
};

void BM_FrameOver10kNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    director.stepFrame(0);
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        auto node = makeRef<Ticking>();
        node->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 10);
        scene->addChild(node, i % 7);
        node->scheduleUpdate(i % 3);
        node->schedule([&calls](float) { ++calls; }, 0.5f);
        node->runAction(RepeatForever::create(
            Sequence::create(EaseSineInOut::create(MoveBy::create(1.0f, {20, 0})),
                             MoveBy::create(1.0f, {-20, 0}), RotateBy::create(0.5f, 90))));
    }
    for (auto _ : state) {
        director.stepFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * count);
    director.reset();
}
BENCHMARK(BM_FrameOver10kNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
