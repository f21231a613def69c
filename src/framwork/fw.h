#pragma once
// The framework registry `fw`, built once before the game object and kept for the run. It holds the
// shared logger and framework scene manager and the component classes by registry key (what
// addComponent creates). Calling it on an object gives the object the component model. The framework's
// other classes are plain C++ classes, used directly.
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framwork/components/GameObject.h"
#include "framwork/logger/logger.h"
#include "platform/base/Ref.h"

class sceneManager;

class FrameworkRegistry : public GameObject {
  public:
    using ComponentFactory = std::function<platform::RefPtr<Component>()>;

    // Registers `com_base` and `com_event`, then gives the registry itself the event operations.
    FrameworkRegistry();
    FrameworkRegistry(const FrameworkRegistry&) = delete;
    FrameworkRegistry& operator=(const FrameworkRegistry&) = delete;

    // fw(obj): gives `target` the component model and returns it. Without an object: writes the error
    // "fw() - invalid target" and returns null.
    template <typename T>
    requires std::derived_from<T, GameObject> T* operator()(T* target) {
        if (target == nullptr) {
            return static_cast<T*>(invalidTarget());
        }
        return static_cast<T*>(GameObject::extend(target));
    }
    GameObject* operator()() { return invalidTarget(); }
    GameObject* operator()(std::nullptr_t) { return invalidTarget(); }

    // The component class under `key`; a key must be registered once only (an entry is never replaced).
    void registerComponentClass(std::string key, ComponentFactory factory);
    bool hasComponentClass(std::string_view key) const;
    // A new instance of the class under `key`; a key that names no component class stops on an
    // assertion.
    platform::RefPtr<Component> newComponent(std::string_view key) const;

    std::string textForm() const override;

    // The framework's dotted package name.
    const std::string PACKAGE_NAME = "src.framwork";
    // The shared logger, at the default threshold.
    ::logger logger;
    // The shared framework scene manager; filled when the framework builds it.
    std::shared_ptr<::sceneManager> sceneManager;

  private:
    GameObject* invalidTarget();

    std::map<std::string, ComponentFactory, std::less<>> componentClasses_;
};

extern FrameworkRegistry fw;
