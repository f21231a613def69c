/*
 * Ties a component to one game object and undoes that tie. Binding comes first, since exporting
 * asserts that a target exists. The exported name list is kept so that unbinding can take the same
 * names off the target again.
 */
#include "framwork/components/Component.h"

#include <utility>

#include "framwork/components/GameObject.h"
#include "framwork/fw.h"
#include "framwork/utils/assert.h"

Component::Component(std::string name, std::vector<std::string> depends)
    : name_(std::move(name)), depends_(std::move(depends)) {}

Component* Component::exportMethods_(std::vector<std::string> methods) {
    exportedMethods_ = std::move(methods);
    GameObject* target = getTarget();
    fwAssert(target != nullptr, "Component:exportMethods_() - component {} has no target", name_);
    for (const std::string& method : exportedMethods_) {
        if (target->hasMember(method)) {
            fw.logger.warning("Component:exportMethods_() - method %s cannot set on target %s", method,
                              target->textForm());
            continue;
        }
        target->installExport(method, this);
    }
    return this;
}

void Component::bind_(GameObject* target) {
    target_ = target;
    for (const std::string& key : depends_) {
        // Components that name the same dependency share the one already on the target.
        if (!target->checkComponent(key)) {
            target->addComponent(key);
        }
    }
    onBind_(target);
}

void Component::unbind_() {
    // The target is held weakly and may already be gone; onUnbind_ still runs then.
    if (GameObject* target = getTarget()) {
        for (const std::string& method : exportedMethods_) {
            // The list still holds names skipped during export, so the component passes itself
            // along with each name.
            target->removeExport(method, this);
        }
    }
    onUnbind_();
}

void Component::onBind_(GameObject*) {}

void Component::onUnbind_() {}

GameObject* Component::exportMethods() {
    fwAssert(false, "Component:exportMethods() - component {} has nothing to export", name_);
    return nullptr;
}
