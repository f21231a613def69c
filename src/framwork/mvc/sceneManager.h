#pragma once
// The framework's scene manager (fw.sceneManager): shows a scene by replacing the running one (scenes
// are never stacked), first loading the scene's textures behind its preload scene when it asks for a
// preload, and adds layers and screens to the scene it showed last.
#include <memory>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class sceneManager {
  public:
    // Hands the scene to the engine to replace the running one (from the next frame). A framework scene
    // that needs a preload (ScenePreload::isNeedPreload) must name a preload scene, or this stops on
    // "you must set a prelaod scene to display when loading res": a new preload scene is shown at once,
    // the textures load one by one, and then the scene itself is shown. An empty list completes inside
    // this call.
    void display(const platform::RefPtr<platform::Scene>& scene);
    // Does nothing: a scene stays until another replaces it.
    void popScene() {}
    // Adds a layer or screen to the scene last handed to the engine, which is the running scene from the
    // next frame on. Before any display it stops on "you must run a scene first".
    void displayLayer(const platform::RefPtr<platform::Node>& layer);
    // The scene last handed to the engine; the preload scene while a preload runs. Null before the first
    // display, and once that scene is gone: the manager does not keep a scene alive after the engine has
    // let it go (a scene the engine was given directly replaced it).
    platform::Scene* getCurrentScene() const { return _scene.get(); }

  private:
    void show(const platform::RefPtr<platform::Scene>& scene);

    platform::WeakRef<platform::Scene> _scene;
    // Preload completions that arrive after this manager is gone do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
