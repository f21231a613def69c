// One physics step (1/60 s) with 300 falling balls between the battle's walls and over its five pots:
// the worst moment of a win, when every bubble drops at once. The scene is built anew every two seconds
// of play so that the balls are always falling or landing. With nodes, each ball carries a node in a
// running scene, as the game's bubbles do.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

constexpr int kBalls = 300;
constexpr int kStepsPerDrop = 120;

std::unique_ptr<PhysicsWorld> buildDrop(Scene* scene) {
    auto world = std::make_unique<PhysicsWorld>(Vec2{0, -1800});
    for (float x : {20.0f - 400, 1060.0f + 400}) {
        auto wall = PhysicsBody::createBox({800, 50000}, {1, 1, 0});
        wall->setDynamic(false);
        wall->setPosition({x, 0});
        world->addBody(wall);
    }
    auto ground = PhysicsBody::createBox({1240, 800}, {1, 0, 0.5f});
    ground->setDynamic(false);
    ground->setPosition({620, -300});
    ground->setContactTestBitmask(kPhysicsAllBits);
    world->addBody(ground);
    for (int pot = 0; pot < 5; ++pot) {
        for (float side : {-1.0f, 1.0f}) {
            auto wall = PhysicsBody::createPolygon({{-17, 120}, {17, 110}, {17, -120}, {-17, -120}},
                                                   {1, 0.92f, 0.2f});
            wall->setDynamic(false);
            wall->setPosition({111.0f + 212 * static_cast<float>(pot) + side * 90, 300});
            world->addBody(wall);
        }
    }
    for (int i = 0; i < kBalls; ++i) {
        auto ball = PhysicsBody::createCircle(30, {1, 0.9f, 0.05f});
        ball->setMass(1000);
        const Vec2 place{80.0f + static_cast<float>(i % 15) * 65, 700.0f + static_cast<float>(i / 15) * 65};
        ball->setPosition(place);
        ball->setVelocity({static_cast<float>((i * 37) % 400 - 200), 0});
        if (scene != nullptr) {
            // Attaching puts the body where the node is.
            auto node = Node::create();
            node->setPosition(place);
            scene->addChild(node);
            ball->attach(node.get());
        }
        world->addBody(ball);
    }
    auto listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [](PhysicsContact&) { return true; };
    world->addContactListener(listener);
    return world;
}

void BM_StepWith300FallingBalls(benchmark::State& state) {
    const bool withNodes = state.range(0) != 0;
    Director& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    director.stepFrame(0);
    std::unique_ptr<PhysicsWorld> world;
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % kStepsPerDrop == 0) {
            state.PauseTiming();
            world.reset();
            scene->removeAllChildren();
            world = buildDrop(withNodes ? scene.get() : nullptr);
            state.ResumeTiming();
        }
        world->step(1.0f / 60);
    }
    world.reset();
    director.reset();
}
BENCHMARK(BM_StepWith300FallingBalls)->ArgName("nodes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
