#pragma once
// Scenes of the framework. A scene is always shown by replacing the running one through fw.sceneManager
// (never stacked), optionally after its textures are preloaded behind a preload scene. sceneBase is the
// plain scene: it relays no node events, so a plain scene does all its work in init.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framwork/mvc/nodeBase.h"
#include "platform/scene/Scene.h"

// A scene class, not an instance: what a scene's preload setting names (a new instance per call).
using SceneClass = std::function<platform::RefPtr<platform::Scene>()>;

// The scene class of T (any class with a static create() returning a scene).
template <class T>
SceneClass sceneClassOf() {
    return [] { return platform::RefPtr<platform::Scene>(T::create()); };
}

// What plain and physics scenes share and the scene manager reads: the cached flag and the preload
// settings. Neither the flag nor the preload changes how a scene is replaced once it is shown.
class ScenePreload {
  public:
    virtual ~ScenePreload() = default;

    bool isCached() const { return _cached; }
    // The texture paths to load before the scene is shown; none when unset.
    const std::optional<std::vector<std::string>>& getPreloadRes() const { return _preloadRes; }
    // True once a list was set, an empty one included.
    bool isNeedPreload() const { return _preloadRes.has_value(); }
    const SceneClass& getPreloadScene() const { return _preload_scene; }

  protected:
    ScenePreload() = default;

    bool _cached = false;
    std::optional<std::vector<std::string>> _preloadRes;
    SceneClass _preload_scene;
};

// The scene operations, returning the scene itself so that creation and showing chain.
template <class Self>
class sceneOperations : public ScenePreload {
  public:
    // Shows the scene through fw.sceneManager->display and returns it.
    Self* run();
    // Calls fw.sceneManager->popScene(), which does nothing: a scene stays until another replaces it.
    virtual void stop();
    Self* setCached(bool cached) {
        _cached = cached;
        return self();
    }
    Self* setPreloadRes(std::vector<std::string> paths) {
        _preloadRes = std::move(paths);
        return self();
    }
    Self* setPreloadScene(SceneClass preloadScene) {
        _preload_scene = std::move(preloadScene);
        return self();
    }

  private:
    Self* self() { return static_cast<Self*>(this); }
};

// The plain scene: the login, stage-map and common preload scenes derive from it. It relays no node
// events; a subclass adds its first screen in init.
class sceneBase : public nodeBase<platform::Scene>, public sceneOperations<sceneBase> {
  public:
    // Makes a scene of class T (extra arguments go to its constructor), calls its init and returns it.
    template <class T = sceneBase, class... A>
    static NodePtr<T> create(A&&... args) {
        NodePtr<T> scene = makeNodeBacked<T>(std::forward<A>(args)...);
        static_cast<sceneBase&>(*scene).init();
        return scene;
    }

    sceneBase() = default;

    // Empty hook: subclasses add their first screen to themselves here.
    virtual void init() {}
};

namespace sceneDetail {
// fw.sceneManager->display(scene) and fw.sceneManager->popScene(), kept out of this header.
void display(const platform::RefPtr<platform::Scene>& scene);
void popScene();
}  // namespace sceneDetail

template <class Self>
Self* sceneOperations<Self>::run() {
    sceneDetail::display(self()->nodeRef());
    return self();
}

template <class Self>
void sceneOperations<Self>::stop() {
    sceneDetail::popScene();
}
