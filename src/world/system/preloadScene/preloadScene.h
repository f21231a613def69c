#pragma once
// The common preload scene: a plain scene holding one loading screen. The game object keeps its class
// (sceneClassOf<preloadScene>()) as the preload scene a scene's preload setting may name; no scene of the
// game sets one, so it is never shown in play.
#include "framwork/mvc/sceneBase.h"

class preloadScene : public sceneBase {
  public:
    static NodePtr<preloadScene> create() { return sceneBase::create<preloadScene>(); }

    // Adds one preloadUI to the scene.
    void init() override;
};
