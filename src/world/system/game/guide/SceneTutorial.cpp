// The tutorial's answers to the battle scenes (scene/SceneTutorial.h) and to the triggers
// (trigger/HudFlights.h).
#include "world/system/game/scene/SceneTutorial.h"

#include <optional>

#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/guide/Guide.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/trigger/HudFlights.h"

namespace sceneTutorial {

bool lessonDue(int stage) {
    return Guide::isDue(stage);
}

std::unique_ptr<SceneLesson> startLesson(int stage, BattleScene& scene) {
    // The stage is marked before the guide is built and run, so the mark does not depend on how
    // the lesson ends. The caller owns the returned guide.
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

namespace hudFlights {

// False means there is no current HUD and nothing was started, so the caller can tell that case
// from a prize on its way.
bool flyGiftChestPrize(int propId, platform::Vec2 from) {
    GameMainUI* hud = GuideStep::currentHud();
    if (hud == nullptr) {
        return false;
    }
    // No target point is passed for a chest prize, unlike the free prop, whose caller names one.
    GuideStep::showReward(GuideStep::RewardKind::GiftChest, *hud, propId, from, std::nullopt);
    return true;
}

bool playLongLineOpening() {
    GameMainUI* hud = GuideStep::currentHud();
    if (hud == nullptr) {
        return false;
    }
    GuideStep::showSublineProp(*hud);
    return true;
}

bool flyFreePropReward(const BattleView& scene, int propId, platform::Vec2 from, platform::Vec2 to) {
    // The HUD is taken from the scene passed in, not from the current one. A view that is not a
    // BattleScene casts to null and gives false, as does a scene without a HUD.
    const auto* shown = dynamic_cast<const BattleScene*>(&scene);
    GameMainUI* hud = shown != nullptr ? GuideStep::hudOf(*shown) : nullptr;
    if (hud == nullptr) {
        return false;
    }
    GuideStep::showReward(GuideStep::RewardKind::FreeProp, *hud, propId, from, to);
    return true;
}

}  // namespace hudFlights
