#include "framwork/components/GameObject.h"

#include <fmt/format.h>

#include <utility>

#include "framwork/components/EventProtocol.h"
#include "framwork/fw.h"
#include "framwork/utils/assert.h"

GameObject::~GameObject() = default;

GameObject* GameObject::extend(GameObject* target) {
    target->components_.clear();
    target->extended_ = true;
    return target;
}

void GameObject::requireComponentModel(std::string_view operation) const {
    fwAssert(extended_, "GameObject:{}() - {} has no component model: call fw on it first", operation,
             textForm());
}

Component* GameObject::addComponent(std::string_view name) {
    requireComponentModel("addComponent");
    platform::RefPtr<Component> component = fw.newComponent(name);
    components_.insert_or_assign(std::string(name), component);
    component->bind_(this);
    return component.get();
}

void GameObject::removeComponent(std::string_view name) {
    requireComponentModel("removeComponent");
    auto it = components_.find(name);
    if (it == components_.end()) {
        return;
    }
    platform::RefPtr<Component> component = it->second;
    component->unbind_();
    components_.erase(std::string(name));
}

Component* GameObject::getComponent(std::string_view name) const {
    requireComponentModel("getComponent");
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

bool GameObject::checkComponent(std::string_view name) const {
    requireComponentModel("checkComponent");
    return components_.find(name) != components_.end();
}

EventProtocol& GameObject::eventReceiver(std::string_view name) const {
    auto* receiver = dynamic_cast<EventProtocol*>(exportedBy(name));
    fwAssert(receiver != nullptr, "GameObject - {} does not answer {}: no event component exported it",
             textForm(), name);
    return *receiver;
}

std::string GameObject::addEventListener(std::string_view eventName, EventListener listener,
                                         std::string_view tag) {
    return eventReceiver("addEventListener").addEventListener(eventName, std::move(listener), tag);
}

GameObject* GameObject::dispatchEvent(const platform::Value& event) {
    return eventReceiver("dispatchEvent").dispatchEvent(event);
}

GameObject* GameObject::removeEventListener(std::string_view handle) {
    return eventReceiver("removeEventListener").removeEventListener(handle);
}

GameObject* GameObject::removeAllEventListenersForEvent(std::string_view eventName) {
    return eventReceiver("removeAllEventListenersForEvent").removeAllEventListenersForEvent(eventName);
}

GameObject* GameObject::removeAllEventListeners() {
    return eventReceiver("removeAllEventListeners").removeAllEventListeners();
}

GameObject* GameObject::dumpAllEventListeners() {
    return eventReceiver("dumpAllEventListeners").dumpAllEventListeners();
}

bool GameObject::hasMember(std::string_view name) const {
    return hasOwnMember(name) || exports_.find(name) != exports_.end();
}

bool GameObject::hasOwnMember(std::string_view) const {
    return false;
}

std::string GameObject::textForm() const {
    return fmt::format("GameObject: {}", fmt::ptr(this));
}

void GameObject::installExport(std::string_view name, Component* component) {
    exports_.insert_or_assign(std::string(name), platform::RefPtr<Component>(component));
}

void GameObject::removeExport(std::string_view name, const Component* component) {
    auto it = exports_.find(name);
    if (it != exports_.end() && it->second.get() == component) {
        exports_.erase(it);
    }
}

Component* GameObject::exportedBy(std::string_view name) const {
    auto it = exports_.find(name);
    return it == exports_.end() ? nullptr : it->second.get();
}
