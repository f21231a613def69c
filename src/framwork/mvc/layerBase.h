#pragma once
// A plain layer base with the show and close operations of a screen: run() adds it to the running scene,
// stop() removes it. It relays node events to its five hooks. The game derives nothing from it; it is
// part of the framework for screens built in code rather than from a layout.
#include <utility>

#include "framwork/mvc/nodeBase.h"
#include "platform/scene/Scene.h"

class layerBase : public nodeBase<platform::Layer>, public NodeEventHooks {
  public:
    // Makes a layer of class T (extra arguments go to its constructor), registers the node-event relay,
    // calls init and returns it.
    template <class T = layerBase, class... A>
    static NodePtr<T> create(A&&... args) {
        NodePtr<T> layer = makeNodeBacked<T>(std::forward<A>(args)...);
        layerBase& base = *layer;
        base.relayNodeEvents(base.node());
        base.init();
        return layer;
    }

    layerBase() = default;

    // Empty hook.
    virtual void init() {}
    // Adds the layer to the running scene through fw.sceneManager->displayLayer and returns it.
    layerBase* run();
    // dtor(): removes the layer from its parent with clean-up.
    void stop() { dtor(); }
    void dtor();
};
