/*
 * Defines the global registry and sets it up: the constructor fills the map of component factories
 * and then adds a component to the registry itself, so registration has to come first. Asking for
 * an unknown key stops on an assertion; hasComponentClass tests a key without that.
 */
#include "framwork/fw.h"

#include <fmt/format.h>

#include <utility>

#include "framwork/components/Component.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/sceneManager.h"
#include "framwork/utils/assert.h"

FrameworkRegistry fw;

FrameworkRegistry::FrameworkRegistry() {
    // The registry lives for the run: the reference it holds on itself keeps event handles to it
    // (an event's `target`) from ever deleting it.
    retain();
    // The leading :: names the class, since the member of the same name hides it here.
    sceneManager = std::make_shared<::sceneManager>();
    registerComponentClass("com_base", [] { return platform::makeRef<Component>(); });
    registerComponentClass("com_event", [] { return platform::RefPtr<Component>(EventProtocol::create()); });
    (*this)(this)->addComponent("com_event")->exportMethods();
}

void FrameworkRegistry::registerComponentClass(std::string key, ComponentFactory factory) {
    // Without this check emplace would silently keep the old factory and drop the new one.
    fwAssert(!componentClasses_.contains(key), "fw - the registry key {} is taken", key);
    componentClasses_.emplace(std::move(key), std::move(factory));
}

bool FrameworkRegistry::hasComponentClass(std::string_view key) const {
    return componentClasses_.find(key) != componentClasses_.end();
}

platform::RefPtr<Component> FrameworkRegistry::newComponent(std::string_view key) const {
    auto it = componentClasses_.find(key);
    fwAssert(it != componentClasses_.end(), "fw - no component class under the key {}", key);
    return it->second();
}

std::string FrameworkRegistry::textForm() const {
    return fmt::format("fw: {}", fmt::ptr(this));
}

GameObject* FrameworkRegistry::invalidTarget() {
    // Error level 2 passes the default threshold of 5, so the message shows unless the logger was
    // set otherwise.
    logger.error("fw() - invalid target");
    return nullptr;
}
