#pragma once
// The root of what the director shows, and the plain full-screen layer. Both are sized to the
// director's window size and place their bottom-left corner at their position.
#include "platform/scene/Node.h"

namespace platform {

class Scene : public Node {
  public:
    static RefPtr<Scene> create() { return makeRef<Scene>(); }
    Scene();
};

class Layer : public Node {
  public:
    static RefPtr<Layer> create() { return makeRef<Layer>(); }
    Layer();
};

}  // namespace platform
