#pragma once
// What the systems below the battle ask of it: the stage played last and the battle figures' achievement
// reports. Declared here and defined by the battle system, so the achievements and the sharing include no
// header of the battle.
#include <cstdint>
#include <functional>

namespace battleLink {

// The stage of the battle started last (kept after it); 0 before the first or without the battle's scene
// manager.
int lastStage();
// Hands the battle figures the achievements' reporter (nothing without figures).
void setFiguresAchieveReporter(std::function<void(int achieveId, std::int64_t value)> reporter);
// Has the battle figures report their best combo, burst and drop counts through that reporter.
void reportFiguresAchievements();

}  // namespace battleLink
