#pragma once
// A parent for many sprites of one texture (the bubble grid), so the renderer can draw them in one
// batch. A child of another texture, or one that is no sprite, is still added but logs a warning.
#include <string>
#include <utility>

#include "platform/scene/Node.h"

namespace platform {

class SpriteBatchNode : public Node {
  public:
    static RefPtr<SpriteBatchNode> create(const std::string& textureFile);
    explicit SpriteBatchNode(std::string textureFile) : texture_(std::move(textureFile)) {}

    const std::string& getTextureFile() const { return texture_; }

    // Node's addChild with the texture check. Node::addChild is not virtual: children added through a
    // plain Node pointer skip the check.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZ);
    void addChild(const RefPtr<Node>& child, int localZ, int tag);
    void addChild(const RefPtr<Node>& child, int localZ, const std::string& name);

  private:
    void checkChild(const Node* child) const;

    std::string texture_;
};

}  // namespace platform
