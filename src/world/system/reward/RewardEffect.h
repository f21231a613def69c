#pragma once
// The one-shot effects the goal windows play over a reward: a movement of the common UI animations that
// plays once where a reward was paid or a star was won, and then goes.
#include <functional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

namespace rewardEffect {

// The delay between the end of an effect's movement and its removal.
inline constexpr float kRemoveDelay = 0.05f;

// Plays `movement` once on a new armature of the common UI animations (the first of their two files that
// holds it) placed at `at` under `parent`, scaled `scale`, at z-order `z`. When the movement completes the
// armature stops, is removed kRemoveDelay later, and `done` runs. A movement neither file holds shows
// nothing and `done` runs on the next frame, so what waits for the effect still happens. The effect dies
// with `parent`, and `done` with it.
void playOnce(platform::Node* parent, const std::string& movement, platform::Vec2 at, float scale, int z,
              std::function<void()> done = {});
// The same with armature `armature` of manifest `file`.
void playArmatureOnce(platform::Node* parent, const std::string& file, const std::string& armature,
                      const std::string& movement, platform::Vec2 at, float scale, int z,
                      std::function<void()> done = {});

}  // namespace rewardEffect
