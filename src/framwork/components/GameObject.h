#pragma once
// The component model: an object that named components can be added to, and that answers the
// operations its components export. Calling fw on an object switches the model on; the game uses it to
// give objects an event dispatcher (`com_event`) whose six event operations the object then answers.
// Game objects are reference counted and always owned through RefPtr (events hold their target).
#include <map>
#include <string>
#include <string_view>

#include "framwork/components/Component.h"
#include "framwork/components/EventRecord.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class EventProtocol;

class GameObject : public platform::Ref {
  public:
    GameObject() = default;
    ~GameObject() override;

    // Gives `target` an empty component map and the component operations; returns `target`.
    static GameObject* extend(GameObject* target);

    // Creates the registry's component class under `name`, stores it under `name` (an earlier one is
    // dropped without unbinding), binds it and returns it. An unknown key stops on an assertion, as
    // does any component operation on an object that fw was never called on.
    Component* addComponent(std::string_view name);
    // Unbinds and drops the component under `name`, if there is one.
    void removeComponent(std::string_view name);
    Component* getComponent(std::string_view name) const;
    bool checkComponent(std::string_view name) const;

    // The operations exported by `com_event`; each forwards to the component that exported it, and
    // stops on an assertion when nothing exported it. A class that has its own version overrides it
    // and names it in hasOwnMember, so that the export leaves it alone.
    virtual std::string addEventListener(std::string_view eventName, EventListener listener,
                                         std::string_view tag = {});
    virtual GameObject* dispatchEvent(const platform::Value& event);
    virtual GameObject* removeEventListener(std::string_view handle);
    virtual GameObject* removeAllEventListenersForEvent(std::string_view eventName);
    virtual GameObject* removeAllEventListeners();
    virtual GameObject* dumpAllEventListeners();

    // True when the object answers `name`: one of its own operations, or one a component exported.
    bool hasMember(std::string_view name) const;
    // The names of the object's own operations that exports must not replace. Called while a
    // component exports, so a class that lists names here runs the idiom in its own constructor.
    virtual bool hasOwnMember(std::string_view name) const;
    // The object's text form in diagnostics.
    virtual std::string textForm() const;

    // Used by Component::exportMethods_ and unbind_: the component that answers `name` for the object.
    void installExport(std::string_view name, Component* component);
    void removeExport(std::string_view name, const Component* component);
    Component* exportedBy(std::string_view name) const;

  protected:
    std::map<std::string, platform::RefPtr<Component>, std::less<>> components_;

  private:
    EventProtocol& eventReceiver(std::string_view name) const;
    void requireComponentModel(std::string_view operation) const;

    bool extended_ = false;
    std::map<std::string, platform::RefPtr<Component>, std::less<>> exports_;
};
