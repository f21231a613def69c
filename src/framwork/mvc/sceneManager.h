#pragma once
// The framework's scene manager (fw.sceneManager): shows a scene by replacing the running one (scenes
// are never stacked) and adds layers and screens to the scene it showed last.
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class sceneManager {
  public:
    // Hands the scene to the engine to replace the running one.
    void display(const platform::RefPtr<platform::Scene>& scene);
    // Does nothing: a scene stays until another replaces it.
    void popScene() {}
    // Adds a layer or screen to the scene last shown; stops on "you must run a scene first" before any.
    void displayLayer(const platform::RefPtr<platform::Node>& layer);
    platform::Scene* getCurrentScene() const { return _scene.get(); }

  private:
    platform::RefPtr<platform::Scene> _scene;
};
