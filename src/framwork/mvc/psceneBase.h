#pragma once
// The base of the scenes with a physics world (the battle and the transit scene that restarts it). It
// has the operations of sceneBase and owns the physics world of its scene, bound to the scene so that a
// node in it finds the world (PhysicsWorld::findFor); whoever plays on the scene steps the world.
//
// Unlike the plain scene and the screens, a physics scene is an engine scene itself rather than a class
// carried by one: the battle scenes build their layers as they are made and the battle uses them as scene
// nodes. Its hooks are therefore the engine scene's: onEnter and onExit are the engine's own (an override
// calls the base first, as for every engine node), and the end of the entering transition, the start of
// the leaving one and the clean-up call the three empty hooks below.
#include <memory>
#include <utility>

#include "framwork/mvc/sceneBase.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

class psceneBase : public platform::Scene, public sceneOperations<psceneBase> {
  public:
    // Makes a scene of class T (extra arguments go to its constructor), calls init and returns it.
    template <class T = psceneBase, class... A>
    static platform::RefPtr<T> create(A&&... args) {
        platform::RefPtr<T> scene = platform::makeRef<T>(std::forward<A>(args)...);
        static_cast<psceneBase&>(*scene).init();
        return scene;
    }

    psceneBase();
    ~psceneBase() override;

    // Empty hook: subclasses add their first layers and screens here.
    virtual void init() {}

    // The scene's physics world, made with the scene and bound to it; it lives as long as the scene.
    platform::PhysicsWorld& getPhysicsWorld() const { return *physicsWorld_; }

    // The scene as the engine node it is (what the scene operations hand to the scene manager).
    platform::Scene* node() { return this; }
    platform::RefPtr<platform::Scene> nodeRef() { return platform::RefPtr<platform::Scene>(this); }

    // Empty hooks, called after the engine's own work for the event.
    virtual void onEnterTransitionFinish() {}
    virtual void onExitTransitionStart() {}
    virtual void onCleanup() {}

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;

  private:
    std::unique_ptr<platform::PhysicsWorld> physicsWorld_;
};
