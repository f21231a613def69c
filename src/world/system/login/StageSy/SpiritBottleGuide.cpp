/*
 * Lays a touch layer with an animated finger over the map and decides, from where the touch is
 * released, whether to open the energy pop-up. The root's handler does not decide itself: it
 * dispatches an end event with the release point, and endSpiritBottleGuide(), registered in
 * onEnter(), judges it. ended_ makes that judgement happen once. The map is held weakly and looked
 * up again at each use, and onExit() tells it that the hint has closed.
 */
#include "world/system/login/StageSy/SpiritBottleGuide.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenDoor.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr float kFingerScale = 2.3f;
constexpr const char* kEnergyButton = "01JM_TiLi00button";

}  // namespace

NodePtr<SpiritBottleGuide> SpiritBottleGuide::create(MapHost* map, platform::Vec2 button) {
    auto guide = uiBase::create<SpiritBottleGuide>(g_name_json_100_HuanChong);
    guide->stage_ = map != nullptr ? map->mapScreen()->node() : nullptr;
    guide->spiBotGuiPos_ = button;
    return guide;
}

bool SpiritBottleGuide::hits(platform::Vec2 at, platform::Vec2 centre, float half) {
    // The area is a square, not a circle, and its edge is outside: with half = 60 and the centre
    // at (300, 200), a release at (350, 250) hits and one at (360, 200) misses.
    return std::fabs(at.x - centre.x) < half && std::fabs(at.y - centre.y) < half;
}

void SpiritBottleGuide::onEnter() {
    if (g_gi != nullptr && g_gi->eventCenter) {
        endHandle_ = g_gi->eventCenter->addEventListener(
            g_name_event_guide_spiritBottleGuidet_end,
            [this](const platform::Value& event) { endSpiritBottleGuide(event); });
    }
    // The waiting overlay's layer keeps its shade and drops its caption: the finger says it all.
    if (platform::ui::Widget* caption = seekWidgetByName("100HC_WenZiTiShitext")) {
        caption->setVisible(false);
    }
    // The animation file is registered before the armature is created, as creation looks its data
    // up by name.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    auto finger = platform::Armature::create("Common_UI_Animation");
    finger->setScale(kFingerScale);
    // The button's point is in world coordinates while the finger is a child of the root, so it is
    // converted into the root's space first.
    finger->setPosition(getRoot()->convertToNodeSpace(spiBotGuiPos_));
    finger->getAnimation()->play("UI_Teach_Click_Animation");
    getRoot()->addChild(finger, 10000);

    regEvent("100HC_Genroot", ccEnded::create([this](platform::ui::Widget* root, WidgetEventKind) {
                 if (ended_ || g_gi == nullptr || !g_gi->eventCenter) {
                     return;
                 }
                 // The release point travels in the event as a record with x and y, the form in
                 // which endSpiritBottleGuide() reads it back.
                 const platform::Vec2 at = root->getTouchEndPosition();
                 g_gi->eventCenter->dispatchEvent(platform::Value::record(
                     {{"name", std::string(g_name_event_guide_spiritBottleGuidet_end)},
                      {"pos", platform::Value::record({{"x", at.x}, {"y", at.y}})}}));
                 stop();
             }));
    // The back key stops at the hint and does nothing.
    platform::RefPtr<platform::KeyListener> keys = platform::KeyListener::create();
    // The handler captures nothing, so it needs no weak reference to the guide.
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    platform::Director::instance().input().addKeyListener(keys, node());
    platform::logLine(platform::LogLevel::Info, "stage map: energy-bottle guide shows");
}

void SpiritBottleGuide::onExit() {
    // The handle is already empty if the end event came, since endSpiritBottleGuide() removes the
    // listener itself. This covers a hint closed in another way.
    if (!endHandle_.empty() && g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->removeEventListener(endHandle_);
    }
    endHandle_.clear();
    // The hint was a prompt of the map: the next one may show (not over the energy pop-up it opened).
    if (auto* map = MapHost::of(stage_.get())) {
        map->popupClosed(node());
    }
}

void SpiritBottleGuide::endSpiritBottleGuide(const platform::Value& event) {
    if (ended_) {
        return;
    }
    // Set before any other work, so a second end event returns at the top, even when the first one
    // found no map.
    ended_ = true;
    if (!endHandle_.empty() && g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->removeEventListener(endHandle_);
        endHandle_.clear();
    }
    auto* map = MapHost::of(stage_.get());
    if (map == nullptr) {
        return;
    }
    platform::ui::Widget* button = map->mapScreen()->seekWidgetByName(kEnergyButton);
    const platform::Size size = button != nullptr ? button->getContentSize() : platform::Size{};
    // The larger side counts, so a wide button is as easy to hit from above as from the side: 100
    // by 80 gives 1.2 * 100 / 2 = 60. If the button is not found, the size is zero, half is 0 and
    // no release can hit.
    const float half = kHitReach * std::max(size.width, size.height) / 2;
    const platform::Value pos = event.get("pos");
    const platform::Vec2 at{static_cast<float>(pos.get("x").asNumber()),
                            static_cast<float>(pos.get("y").asNumber())};
    GameDataInfo& d = GAME_DATA_INFO;
    // A miss or full energy ends the hint without marking it as used.
    if (d.curEnergy_t.value >= max_spirit || !hits(at, spiBotGuiPos_, half)) {
        platform::logLine(platform::LogLevel::Info, "stage map: energy-bottle guide passed by");
        return;
    }
    // The hint is marked as used before the check for an open pop-up, so it counts as used even
    // when the energy pop-up is already there.
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.spiritBottle_guide, 1);
    } else {
        d.spiritBottle_guide.value = 1;
    }
    platform::logLine(platform::LogLevel::Info, "stage map: energy-bottle guide opens the energy pop-up");
    // The pop-up is added below under this same tag, which is how a second copy is kept off the
    // map.
    if (map->mapScreen()->node()->getChildByTag(g_UI_tag_StrengthUI) != nullptr) {
        return;
    }
    DoorScreen shop = door::energyShop(map->mapScreen()->node());
    map->mapScreen()->node()->addChild(shop.node, 0, g_UI_tag_StrengthUI);
    UIUtil::runScaleInAction(shop.screen);
}
