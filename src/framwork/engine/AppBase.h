#pragma once
// An application base: a named object with an event dispatcher that enters scenes and creates views by
// name under its package root, reports going to the background and back as events, and keeps two leak
// diagnostics. Nothing in the game constructs it; start-up and the background belong to the game object.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/GameObject.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class AppBase : public GameObject {
  public:
    static constexpr std::string_view APP_ENTER_BACKGROUND_EVENT = "APP_ENTER_BACKGROUND_EVENT";
    static constexpr std::string_view APP_ENTER_FOREGROUND_EVENT = "APP_ENTER_FOREGROUND_EVENT";
    static constexpr std::string_view APP_AFTER_UPDATE = "director_after_update";

    // Scene and view classes by module path ("app.scenes.MainScene"); they get the argument list.
    using SceneFactory = std::function<platform::RefPtr<platform::Scene>(const platform::Value& args)>;
    using ViewFactory = std::function<platform::RefPtr<platform::Node>(const platform::Value& args)>;
    // What a leak snapshot records: the names of the live global objects.
    using GlobalsLister = std::function<std::set<std::string>()>;

    // Gives the object the event operations, keeps the name and package root and makes it the global
    // `app`.
    static platform::RefPtr<AppBase> create(std::string appName, std::string packageRoot = "app");
    AppBase(std::string appName, std::string packageRoot);

    static void registerScene(std::string modulePath, SceneFactory factory);
    static void registerView(std::string modulePath, ViewFactory factory);
    static void setGlobalsLister(GlobalsLister lister) { globalsLister_ = std::move(lister); }

    // Writes "update" through plain printing.
    virtual void update();
    virtual void run() {}
    // Ends the director's main loop.
    void exit();
    // Makes the scene class <packageRoot>.scenes.<sceneName> with `args` (a list; nil for none) and
    // replaces the running scene with it. Our engine has no transitions: the transition, its time and
    // its options are accepted and have no effect. An unknown class stops on an assertion.
    void enterScene(std::string_view sceneName, const platform::Value& args = {},
                    std::string_view transitionType = {}, float time = 0, const platform::Value& more = {});
    // Makes the view class <packageRoot>.views.<viewName> with `args`; an unknown class stops.
    platform::RefPtr<platform::Node> createView(std::string_view viewName, const platform::Value& args = {});

    // Takes a snapshot of the global objects, keeping the last two.
    void takeSnapshot();
    // Writes every object of the newer snapshot that the older lacks; needs two snapshots (assertion).
    void printNewObjects() const;

    void onEnterBackground();
    void onEnterForeground();

    std::string name;
    std::string packageRoot;
    std::vector<std::set<std::string>> snapshots_;

  private:
    static inline std::map<std::string, SceneFactory, std::less<>> scenes_;
    static inline std::map<std::string, ViewFactory, std::less<>> views_;
    static inline GlobalsLister globalsLister_;
};

// The application object made last, while it lives.
inline platform::WeakRef<AppBase> app;
