/*
 * Packs a node, its depth and its layer id into one record and sends it on the game's event
 * center.
 */
#include "world/system/game/logic/SceneEffect.h"

#include "config/constName.h"
#include "game.h"
#include "platform/base/Value.h"
#include "world/system/game/logic/KeptEvent.h"

namespace sceneEffect {

void add(const platform::RefPtr<platform::Node>& node, int zOrder, int layerId) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        // One static object serves every call, so all three fields are set again each time.
        static KeptEvent added(g_name_event_ui_addSceneEffect);
        added.send(*g_gi->eventCenter, [&](platform::Value& record) {
            record.set("node", platform::RefPtr<platform::Ref>(node.get()));
            record.set("zOrder", zOrder);
            record.set("layerId", layerId);
        });
    }
}

}  // namespace sceneEffect
