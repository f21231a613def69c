#pragma once
// What the board-effect kinds share beyond the base bubble: their armatures (each kind's manifest is read
// the first time one of its armatures is asked for), one-time end movements that take the view away, the
// falling glow, the eliminate event and the per-stage achievement counts. Free functions, so every kind
// stays a direct subclass of Bubble.
#include <string>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/Bubble.h"

namespace kindart {

// Seconds between a kind's end movement completing and its view leaving its parent.
inline constexpr float kViewRemoveDelay = 0.05f;
// Scale of a kind's armature while it is held paused by ice.
inline constexpr float kPausedScale = 0.9f;

// An armature of the kind armatures' set, from the game's pool; its manifest file is registered first.
platform::RefPtr<platform::Armature> armature(const std::string& name);
// armature(name), added to `parent` as its child.
platform::RefPtr<platform::Armature> armatureIn(platform::Node& parent, const std::string& name);
// Plays a movement when there is an armature; `once` plays it a single time whatever the manifest says.
void play(platform::Armature* armature, const std::string& movement, bool once = false);
// Plays the movement once and removes `removed` from its parent `delay` s after the movement completes or
// completes a loop; an armature without art removes it after the delay alone.
void playThenRemove(platform::Node& removed, platform::Armature& armature, const std::string& movement,
                    float delay = kViewRemoveDelay);
// The kind's end movement: playThenRemove on the bubble's view.
void playEnd(Bubble& bubble, platform::Armature& armature, const std::string& movement);
// Has the battle scene add an effect node to one of its layers (g_name_event_ui_addSceneEffect).
void addSceneEffect(const platform::RefPtr<platform::Node>& node, int zOrder, int layerId);
// The bubble's position in the coordinates of `layer` (its view's own position when either has no
// parent chain to convert through).
platform::Vec2 positionIn(const platform::Node* layer, const Bubble& bubble);
// Removes the bubble's view from its parent after the delay.
void removeViewLater(Bubble& bubble, float delay = kViewRemoveDelay);
// Stops and hides an armature; nothing without one.
void stopAndHide(platform::Armature* armature);
// The falling glow "Common_effect_sunshine.png" as `_light` (z-order 1010, tag g_tag_light), replacing
// any earlier glow.
void addGlow(Bubble& bubble, const char* frame = "Common_effect_sunshine.png");
// g_name_event_scene_eliminate_bubble {bubble} on the game's event center.
void sendEliminated(Bubble& bubble);
// One more of the stage's achievement count `id`; `always` books a silent bubble too.
void book(const Bubble& bubble, int id, bool always = false);
// The colour word of a colour 1 to 5 from a list of five; empty for any other colour.
std::string_view colourWord(int color, const std::string_view (&words)[5]);
// Breaks the bubble's ice when it is frozen.
void thaw(Bubble& bubble);
// Takes the view's falling body out of its world.
void removeBody(Bubble& bubble);

}  // namespace kindart
