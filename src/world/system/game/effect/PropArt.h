#pragma once
// The armatures of the props' effects (fairy, ten more moves, score multiplier, leaf bumpers): each
// manifest file is registered the first time one of its armatures is asked for.
#include <cstddef>
#include <string>

#include "platform/anim/Armature.h"
#include "platform/base/Ref.h"

namespace propart {

// An armature from the game's pool; an armature without art when its manifest does not load.
platform::RefPtr<platform::Armature> armature(const std::string& name);
// Makes `count` armatures of the name wait in the pool, so the first ones asked for build nothing; does
// nothing when the manifest does not load.
void preload(const std::string& name, std::size_t count);

}  // namespace propart
