#pragma once
// The magic wand's panel that the launcher opens over the battle HUD. Declared here and defined by the HUD's
// folder (gameui/PropUseUI.cpp), which sits above the battle, so the battle needs no header of the HUD.
#include <functional>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

// A new panel; `isPropTech` says whether the launcher holds a tutorial's hand-over.
platform::RefPtr<platform::Node> makeMagicWandPanel(std::function<bool()> isPropTech);
