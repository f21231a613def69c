/*
 * Builds the pointing-finger hints shown over the battle HUD. One path dims the board, covers the
 * HUD with an overlay and puts a tapping armature at the requested point; the other works straight
 * on the launcher's open prop panel, with no overlay of its own. Both look the HUD up among the
 * children of the scene's view and call continueMode on it. No state is kept between calls: the
 * dimming layer is found again by its name on the board panel.
 */
#include "world/system/game/guide/GuideStep.h"

#include <string>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Widget.h"
#include "resList.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/PropUseUI.h"
#include "world/system/game/scene/BattleScene.h"

namespace {

constexpr const char* kFingerArmature = "Common_UI_Animation";
constexpr const char* kFingerMovement = "UI_Teach_Click_Animation";
constexpr const char* kCancelButton = "100DJSY_QuXiaobutton";
constexpr const char* kUseButton = "100DJSY_ShiYongbutton";
// Where the finger stands on the Use button, as shares of its size.
constexpr float kWandFingerAcross = 0.85f;
constexpr float kWandFingerUp = 0.5f;

platform::RefPtr<platform::Armature> tappingFinger(float scale) {
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    auto finger = platform::Armature::create(kFingerArmature);
    finger->setScale(scale);
    finger->getAnimation()->play(kFingerMovement);
    return finger;
}

}  // namespace

GameMainUI* GuideStep::hudOf(const BattleScene& scene) {
    if (!scene._view) {
        return nullptr;
    }
    for (const auto& child : scene._view->getChildren()) {
        if (auto* hud = dynamic_cast<GameMainUI*>(child.get())) {
            return hud;
        }
    }
    return nullptr;
}

platform::Vec2 GuideStep::worldPosToNodePos(platform::Vec2 world, const platform::Node& panel) {
    // The overlays are spread over the visible screen, so the panel's own conversion places the point
    // where it shows.
    return panel.convertToNodeSpace(world);
}

platform::Node* GuideStep::dimLayer(BattleScene& scene) {
    platform::Node* board = scene.boardPanel();
    return board != nullptr ? board->getChildByName(kDimName) : nullptr;
}

platform::RefPtr<platform::Armature> GuideStep::forcingTouch(BattleScene& scene, GuideUI::Range range,
                                                             GuideUI::EventNames names) {
    if (platform::Node* board = scene.boardPanel()) {
        // A layer left by an earlier call goes first, so dims never stack: one at opacity 120 of
        // 255 lets about 53% of the light through, two would let only 28% through.
        if (platform::Node* old = board->getChildByName(kDimName)) {
            old->removeFromParent();
        }
        platform::Size size = board->getContentSize();
        if (size.width <= 0 || size.height <= 0) {
            size = {BattleScene::kBoardPanelWidth, BattleScene::kBoardPanelTop};
        }
        auto dim =
            platform::LayerColor::create(platform::Color4B{0, 0, 0, kDimOpacity}, size.width, size.height);
        dim->setName(kDimName);
        board->addChild(dim, kDimZ);
    }
    // The board is dimmed by now, so a null return from here on still leaves the dimming layer in
    // place.
    GameMainUI* hud = hudOf(scene);
    if (hud == nullptr) {
        return nullptr;
    }
    NodePtr<GuideUI> overlay = GuideUI::create(range, std::move(names));
    hud->node()->addChild(overlay, kForcingZ);
    platform::ui::Widget* inner = overlay->innerPanel();
    auto holder = platform::Node::create();
    holder->setName(kFingerName);
    // The holder is a child of the inner panel, so the world point has to be turned into that
    // panel's space.
    holder->setPosition(worldPosToNodePos({range.x, range.y}, *inner));
    platform::RefPtr<platform::Armature> finger = tappingFinger(kFingerScale);
    holder->addChild(finger);
    inner->addChild(holder, kHolderZ, kHolderTag);
    hud->continueMode();
    return finger;
}

void GuideStep::magicGuide(BattleScene& scene, BulletControllerModule& launcher) {
    auto* panel = dynamic_cast<PropUseUI*>(launcher._magicUI.get());
    if (panel == nullptr) {
        return;
    }
    // Comes before the greyed test, so continueMode is called whether or not the finger is shown.
    if (GameMainUI* hud = hudOf(scene)) {
        hud->continueMode();
    }
    // A Use with nothing to act on leaves Cancel as the way on.
    if (panel->useGreyed()) {
        return;
    }
    platform::ui::Widget* cancel = panel->seekWidgetByName(kCancelButton);
    cancel->setOpacity(kCancelOpacity);
    cancel->setEnabled(false);
    platform::ui::Widget* use = panel->seekWidgetByName(kUseButton);
    const platform::Size size = use->getContentSize();
    auto holder = platform::Node::create();
    // Measured in the button's own space, since the holder is its child: a 200 by 80 button puts
    // the finger at (170, 40).
    holder->setPosition({kWandFingerAcross * size.width, kWandFingerUp * size.height});
    holder->addChild(tappingFinger(kWandFingerScale));
    use->addChild(holder, kHolderZ, kHolderTag);
}
