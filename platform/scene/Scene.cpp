/*
 * Both constructors read the director's window size once, when the node is made; nothing here
 * follows a later change of it.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Director.h"

namespace platform {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

}  // namespace platform
