// The tutorial's answers to the battle scenes (scene/SceneTutorial.h).
#include "world/system/game/scene/SceneTutorial.h"

#include "world/system/game/guide/Guide.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/EndlessModeScene.h"

namespace sceneTutorial {

bool lessonDue(int stage) {
    return Guide::isDue(stage);
}

std::unique_ptr<SceneLesson> startLesson(int stage, BattleScene& scene) {
    Guide::markRun(stage);
    auto guide = std::make_unique<Guide>();
    guide->init(stage, scene);
    guide->runGuide();
    return guide;
}

bool giveStageGift(BattleScene& scene) {
    return GuideStep::giveStageGift(scene);
}

void endlessStopWarning(EndlessModeScene& scene) {
    GuideStep::instance().endlessGuideIn_prop(scene);
}

bool endlessBonusStage(EndlessModeScene& scene) {
    return GuideStep::instance().endlessGuideIn_BonusStage(scene);
}

}  // namespace sceneTutorial
