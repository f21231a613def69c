/*
 * Warns about children that do not fit the batch's one texture. Each addChild overload runs
 * checkChild and then passes the child to the matching Node::addChild, so the check has no say in
 * what gets added.
 */
#include "platform/scene/SpriteBatchNode.h"

#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"

namespace platform {

RefPtr<SpriteBatchNode> SpriteBatchNode::create(const std::string& textureFile) {
    return makeRef<SpriteBatchNode>(textureFile);
}

// The texture is compared at the moment of adding, so a sprite that switches texture afterwards is
// not noticed here. A null child is passed over without a warning and left to Node::addChild.
void SpriteBatchNode::checkChild(const Node* child) const {
    if (!child) {
        return;
    }
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (!sprite) {
        logOnce(LogLevel::Warning, fmt::format("sprite batch '{}': a child that is not a sprite", texture_));
    } else if (sprite->getTextureFile() != texture_) {
        logOnce(LogLevel::Warning, fmt::format("sprite batch '{}': child sprite uses texture '{}'", texture_,
                                               sprite->getTextureFile()));
    }
}

void SpriteBatchNode::addChild(const RefPtr<Node>& child) {
    checkChild(child.get());
    Node::addChild(child);
}

void SpriteBatchNode::addChild(const RefPtr<Node>& child, int localZ) {
    checkChild(child.get());
    Node::addChild(child, localZ);
}

void SpriteBatchNode::addChild(const RefPtr<Node>& child, int localZ, int tag) {
    checkChild(child.get());
    Node::addChild(child, localZ, tag);
}

void SpriteBatchNode::addChild(const RefPtr<Node>& child, int localZ, const std::string& name) {
    checkChild(child.get());
    Node::addChild(child, localZ, name);
}

}  // namespace platform
