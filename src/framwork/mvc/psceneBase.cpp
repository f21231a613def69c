/*
 * Gives an engine scene its own physics world, bound as the scene is made, and passes three engine
 * scene events to hooks after the engine's handling.
 */
#include "framwork/mvc/psceneBase.h"

psceneBase::psceneBase() : physicsWorld_(std::make_unique<platform::PhysicsWorld>()) {
    physicsWorld_->bindNode(this);
}

psceneBase::~psceneBase() = default;

void psceneBase::onEnterTransitionDidFinish() {
    platform::Scene::onEnterTransitionDidFinish();
    onEnterTransitionFinish();
}

void psceneBase::onExitTransitionDidStart() {
    platform::Scene::onExitTransitionDidStart();
    onExitTransitionStart();
}

void psceneBase::cleanup() {
    platform::Scene::cleanup();
    onCleanup();
}
