#pragma once
// The base of the scenes with a physics world (the battle and the transit scene that restarts it). It
// has the operations of sceneBase and, unlike it, relays node events to its five hooks, which the battle
// scenes override. The engine scene carries no physics world yet: the physics module will add it here.
#include <utility>

#include "framwork/mvc/nodeBase.h"
#include "framwork/mvc/sceneBase.h"
#include "platform/scene/Scene.h"

class psceneBase : public nodeBase<platform::Scene>,
                   public sceneOperations<psceneBase>,
                   public NodeEventHooks {
  public:
    // Makes a scene of class T (extra arguments go to its constructor), registers the node-event relay,
    // calls init and returns it.
    template <class T = psceneBase, class... A>
    static NodePtr<T> create(A&&... args) {
        NodePtr<T> scene = makeNodeBacked<T>(std::forward<A>(args)...);
        psceneBase& base = *scene;
        base.relayNodeEvents(base.node());
        base.init();
        return scene;
    }

    psceneBase() = default;

    // Empty hook: subclasses add their first layers and screens here.
    virtual void init() {}
};
