#pragma once
// The base of components (registry key `com_base`): a named part that is bound to one game object and
// can export some of its operations onto it, so that the object answers them itself. A component made
// on its own, outside any object, has no target.
#include <string>
#include <vector>

#include "platform/base/Ref.h"

class GameObject;

class Component : public platform::Ref {
  public:
    explicit Component(std::string name = {}, std::vector<std::string> depends = {});

    const std::string& getName() const { return name_; }
    const std::vector<std::string>& getDepends() const { return depends_; }
    // The object the component is bound to, or null (free-standing, or the object has died).
    GameObject* getTarget() const { return target_.get(); }

    // Installs forwarding operations of the given names on the target, in list order. A name the
    // target already answers stays the target's own and is reported with a warning. Returns the
    // component.
    Component* exportMethods_(std::vector<std::string> methods);
    // Binds the component to `target`: adds the dependencies the target lacks (depth first), then runs
    // onBind_.
    void bind_(GameObject* target);
    // Removes the operations of the last export from the target, then runs onUnbind_.
    void unbind_();

    // Called at the end of bind_ and of unbind_; subclasses set up and tear down here.
    virtual void onBind_(GameObject* target);
    virtual void onUnbind_();

    // The subclass's export of its own operation list; returns the target, so that
    // `fw(this)->addComponent(key)->exportMethods()` ends with the object in hand. A component that
    // exports nothing stops on an assertion.
    virtual GameObject* exportMethods();

  protected:
    std::string name_;
    std::vector<std::string> depends_;
    platform::WeakRef<GameObject> target_;
    std::vector<std::string> exportedMethods_;
};
