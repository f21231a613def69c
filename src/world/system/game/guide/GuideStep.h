#pragma once
// The tutorial's reusable steps: the forced touch and the magic-wand pointer of the level guides, the
// reward fly-in of stage gifts, gift chests and a rewarded restart's free prop, and the long-aim-line
// prop's opening. Each step builds its own overlay and animations over the battle HUD; nothing is kept
// between steps but what a step credits or loads.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/guide/GuideUI.h"

class BattleScene;
class BulletControllerModule;
class GameMainUI;
namespace platform {
class Node;
}

class GuideStep {
  public:
    // ---- Level guides and battle rewards ----

    // The dimming layer's look and place on the board panel (the magic wand's panel uses the same one).
    static constexpr std::uint8_t kDimOpacity = 120;
    static constexpr int kDimZ = 2;
    static constexpr const char* kDimName = "_layerColor";
    // Depths on the HUD of the forced touch's overlay and of the reward overlays above it.
    static constexpr int kForcingZ = 10;
    static constexpr int kRewardZ = 999;
    static constexpr int kHolderTag = 999;
    // The name of the forced touch's finger holder (scripts tap it).
    static constexpr const char* kFingerName = "guideFinger";
    static constexpr int kHolderZ = 10000;
    static constexpr float kFingerScale = 3;
    static constexpr float kWandFingerScale = 4;
    static constexpr std::uint8_t kCancelOpacity = 160;

    // The stage HUD shown in the battle scene, or null (a headless scene has none).
    static GameMainUI* hudOf(const BattleScene& scene);
    // A world point in the space of a panel of an overlay.
    static platform::Vec2 worldPosToNodePos(platform::Vec2 world, const platform::Node& panel);

    // Dims the board, covers the HUD with an overlay whose only live spot is the square, shows a tapping
    // finger on the square and enables the pause button. Returns the finger, null without a HUD.
    static platform::RefPtr<platform::Armature> forcingTouch(BattleScene& scene, GuideUI::Range range,
                                                             GuideUI::EventNames names);
    // On the launcher's open magic-wand panel: Cancel greyed and disabled, a tapping finger on Use, and
    // the pause button enabled. Nothing without the panel.
    static void magicGuide(BattleScene& scene, BulletControllerModule& launcher);
    // The board's dimming layer, if one is shown.
    static platform::Node* dimLayer(BattleScene& scene);
};
