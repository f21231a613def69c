#include "world/system/MapHost.h"

#include "platform/base/Ref.h"

namespace {

// The map made last and its node, which says whether it still lives.
platform::WeakRef<platform::Node> currentNode;
MapHost* currentHost = nullptr;

}  // namespace

MapHost* MapHost::of(platform::Node* node) {
    return dynamic_cast<MapHost*>(node);
}

MapHost* MapHost::current() {
    return currentNode.get() != nullptr ? currentHost : nullptr;
}

void MapHost::becomeCurrent(platform::Node* node) {
    currentNode = platform::WeakRef<platform::Node>(node);
    currentHost = this;
}
