#pragma once
// The armatures of the props' effects (fairy, ten more moves, score multiplier, leaf bumpers): each
// manifest file is registered the first time one of its armatures is asked for.
#include <string>

#include "platform/anim/Armature.h"
#include "platform/base/Ref.h"

namespace propart {

// An armature from the game's pool; an armature without art when its manifest does not load.
platform::RefPtr<platform::Armature> armature(const std::string& name);

}  // namespace propart
