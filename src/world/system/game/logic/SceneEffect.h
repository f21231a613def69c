#pragma once
// Effect nodes join the battle scene through the effect event (g_name_event_ui_addSceneEffect): the scene
// adds the node to the named layer at the depth given. Nothing while no event centre runs.
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

namespace sceneEffect {

// Has the battle scene add `node` to its layer `layerId` (SceneLayerID) at depth `zOrder`.
void add(const platform::RefPtr<platform::Node>& node, int zOrder, int layerId);

}  // namespace sceneEffect
