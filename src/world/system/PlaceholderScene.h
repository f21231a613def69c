#pragma once
// A plain scene naming the system that shows it, for systems whose own screens come later.
#include <string>

#include "platform/scene/Scene.h"

platform::RefPtr<platform::Scene> makePlaceholderScene(const std::string& title);
