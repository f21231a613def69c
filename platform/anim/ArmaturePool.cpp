/*
 * Recycles armatures through one stack per name: taking pops the last one returned or builds a new
 * one, and returning detaches and resets the node before it is stacked. The reset happens on
 * return, so waiting armatures are ready to hand out.
 */
#include "platform/anim/ArmaturePool.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"

namespace platform {

ArmaturePool& ArmaturePool::instance() {
    static ArmaturePool pool;
    return pool;
}

ArmaturePool::ArmaturePool(std::size_t capacityPerName) : capacity_(capacityPerName) {}

RefPtr<Armature> ArmaturePool::get(const std::string& name) {
    auto it = idle_.find(name);
    if (it == idle_.end() || it->second.empty()) {
        return Armature::create(name);
    }
    RefPtr<Armature> armature = std::move(it->second.back());
    it->second.pop_back();
    return armature;
}

void ArmaturePool::put(Armature* armature) {
    if (armature == nullptr) {
        return;
    }
    // Holds a reference of its own, since leaving the parent may drop the last other one while the
    // node is still being reset.
    RefPtr<Armature> hold(armature);
    if (armature->isEmpty()) {
        armature->removeFromParent(false);
        return;
    }
    std::vector<RefPtr<Armature>>& list = idle_[armature->getArmatureName()];
    // A second entry for the same node would let two callers receive it.
    if (std::find(list.begin(), list.end(), hold) != list.end()) {
        return;
    }
    armature->removeFromParent(false);
    armature->resetForReuse();
    if (list.size() < capacity_) {
        list.push_back(std::move(hold));
    }
}

void ArmaturePool::preload(const std::string& name, std::size_t count) {
    if (ArmatureDataManager::instance().getArmatureData(name) == nullptr) {
        logOnce(LogLevel::Warning,
                fmt::format("armature pool: '{}' is not defined by any loaded armature file", name));
        return;
    }
    std::vector<RefPtr<Armature>>& list = idle_[name];
    // With count 10, a capacity of 4 and 3 waiting, one armature is created.
    const std::size_t target = std::min(count, capacity_);
    while (list.size() < target) {
        list.push_back(Armature::create(name));
    }
}

std::size_t ArmaturePool::idleCount(const std::string& name) const {
    auto it = idle_.find(name);
    return it == idle_.end() ? 0 : it->second.size();
}

void ArmaturePool::setCapacity(std::size_t capacityPerName) {
    capacity_ = capacityPerName;
    for (auto& [name, list] : idle_) {
        if (list.size() > capacity_) {
            // Cuts from the back, so the armatures returned most recently go first.
            list.resize(capacity_);
        }
    }
}

void ArmaturePool::clear() {
    idle_.clear();
}

}  // namespace platform
