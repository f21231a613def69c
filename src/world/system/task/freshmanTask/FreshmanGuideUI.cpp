/*
 * Plays the flower intro and then opens the newcomer task window over the map. The steps run in a
 * fixed order, each started by the end of the one before: create() brings the flower in, arrived()
 * shows the text and accepts a tap, tapped() sends the flower off, left() announces the change and
 * waits, and openWindow() adds the window and stops the intro. The stored isGuide value moves from
 * 2 to 6 along the way, so other code can read how far the intro has come. Without the flower
 * armature the same steps run with its movements skipped.
 */
#include "world/system/task/freshmanTask/FreshmanGuideUI.h"

#include <string>

#include "config/constName.h"
#include "config/desText.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr int kTextHello = 16;

// A reference into the stored task data: assigning to it changes the shared value, not a copy.
int& guideState() {
    return GAME_DATA_INFO.freshManTasksList_t.value.isGuide;
}

}  // namespace

NodePtr<FreshmanGuideUI> FreshmanGuideUI::create(uiBase* map) {
    NodePtr<FreshmanGuideUI> intro = uiBase::create<FreshmanGuideUI>(g_name_json_05_HuaDuoTiShi);
    intro->map_ = map != nullptr ? map->node() : nullptr;
    guideState() = 2;
    auto* text = intro->seekWidgetByName<platform::ui::TextBase>("05HDTS_WenZiTiShitext");
    text->setString(std::string(descriptionText.getTextById(kTextHello)));
    text->setVisible(false);
    intro->seekWidgetByName("05HDTS_SongShuimage")->setVisible(false);

    platform::ui::Widget* panel = intro->seekWidgetByName("05HDTS_BeiJingpanel");
    const platform::Size panelSize = panel->getContentSize();
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    const float panelY = panel->convertToWorldSpace({0, 0}).y;
    // The vertical way from the panel's centre to the middle of the screen, which tapped() moves
    // the flower by. With a visible height of 1000 and a panel 200 high whose bottom is at 100, it
    // is 500 - 200 = 300.
    intro->d_ = visible.height / 2 - (panelY + panelSize.height / 2);

    platform::ui::Widget* holder = intro->seekWidgetByName("05HDTS_Huapanel");
    holder->setPosition({panelSize.width / 2, panelSize.height / 2});
    if (auto flower = platform::Armature::create("Common_UI2_Animation")) {
        const platform::Size size = holder->getContentSize();
        flower->setPosition({size.width / 2, size.height / 2});
        holder->addChild(flower);
        intro->flower_ = flower.get();
    }
    platform::ui::Widget* background = intro->seekWidgetByName("05HDTS_BeiJing01image");
    background->setScale(0);
    background->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.25f), platform::ScaleTo::create(0.5f, 1)));

    // Keeps the Back key from reaching listeners further on while the intro is up.
    auto keys = platform::KeyListener::create();
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    platform::Director::instance().input().addKeyListener(keys, intro->node());

    platform::WeakRef<platform::ui::Widget> self(intro->node());
    auto* flower = dynamic_cast<platform::Armature*>(intro->flower_.get());
    // With no movement to wait for, the intro goes straight to the state that accepts a tap;
    // otherwise it would never get there.
    if (flower == nullptr) {
        intro->arrived();
        return intro;
    }
    flower->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature* armature, platform::MovementEventType type, const std::string& movement) {
            if (type != platform::MovementEventType::Complete || movement != "UI_Sprot_FlowerCome_Ani") {
                return;
            }
            armature->getAnimation()->stop();
            if (auto* guide = dynamic_cast<FreshmanGuideUI*>(self.get())) {
                guide->arrived();
            }
        });
    flower->getAnimation()->play("UI_Sprot_FlowerCome_Ani", -1, 0);
    platform::logLine(platform::LogLevel::Info, "newcomer task: intro");
    return intro;
}

// Reached when the arrival movement completes, or directly from create() when there is no flower.
// The tap handler is registered only here, so taps during the arrival have no effect.
void FreshmanGuideUI::arrived() {
    guideState() = 3;
    if (auto* flower = dynamic_cast<platform::Armature*>(flower_.get())) {
        // Drops the arrival callback before the resting movement starts, as that movement needs no
        // follow-up.
        flower->getAnimation()->setMovementEventCallFunc({});
        flower->getAnimation()->play("UI_Sprot_FlowerStatic_Ani");
    }
    seekWidgetByName("05HDTS_WenZiTiShitext")->setVisible(true);
    seekWidgetByName("05HDTS_SongShuimage")->setVisible(true);
    regEvent("05HDTS_Genroot", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { tapped(); }));
}

void FreshmanGuideUI::tapped() {
    // The first tap sets 4, so further taps return here and the departure runs once.
    if (guideState() != 3) {
        return;
    }
    guideState() = 4;
    seekWidgetByName("05HDTS_WenZiTiShitext")->setVisible(false);
    seekWidgetByName("05HDTS_SongShuimage")->setVisible(false);
    seekWidgetByName("05HDTS_Huapanel")->runAction(platform::MoveBy::create(1.0f, {0, d_}));
    seekWidgetByName("05HDTS_BeiJing01image")->runAction(platform::ScaleTo::create(0.5f, 0));
    auto* flower = dynamic_cast<platform::Armature*>(flower_.get());
    // The departure movement's end is what calls left(); without a flower it is called directly,
    // while the panel and background actions are still running.
    if (flower == nullptr) {
        left();
        return;
    }
    flower->getAnimation()->stop();
    platform::WeakRef<platform::ui::Widget> self(node());
    flower->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature* armature, platform::MovementEventType type, const std::string& movement) {
            if (type != platform::MovementEventType::Complete || movement != "UI_Sprot_FlowerGo_Ani") {
                return;
            }
            armature->getAnimation()->stop();
            if (auto* guide = dynamic_cast<FreshmanGuideUI*>(self.get())) {
                guide->left();
            }
        });
    flower->getAnimation()->play("UI_Sprot_FlowerGo_Ani", -1, 0);
}

void FreshmanGuideUI::left() {
    // Set before the event goes out, so that listeners refreshing their view already read 5.
    guideState() = 5;
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_freshmanTask_refreshUI)}}));
    }
    if (platform::Node* flower = flower_.get()) {
        flower->setVisible(false);
    }
    // The delay runs as an action on the intro's own node, and the weak reference is checked again
    // when it ends, so no window opens for an intro that is gone.
    platform::WeakRef<platform::ui::Widget> self(node());
    node()->runAction(platform::Sequence::create(
        platform::DelayTime::create(kOpenDelay), platform::CallFunc::create([self] {
            if (auto* guide = dynamic_cast<FreshmanGuideUI*>(self.get())) {
                guide->openWindow();
            }
        })));
}

void FreshmanGuideUI::openWindow() {
    if (auto* flower = dynamic_cast<platform::Armature*>(flower_.get())) {
        flower->getAnimation()->stop();
    }
    seekWidgetByName<platform::ui::Layout>("05HDTS_Genroot")->setBackGroundColorOpacity(0);
    // The window becomes a child of the map, not of the intro, so it does not depend on the
    // intro's node. If the map is gone no window is made, yet the state still reaches 6 and the
    // intro stops.
    if (platform::Node* map = map_.get()) {
        NodePtr<FreshmanTaskUI> window = FreshmanTaskUI::create();
        map->addChild(window, 0, g_UI_tag_FreshManTaskUI);
    }
    guideState() = 6;
    stop();
}

void FreshmanGuideUI::onExit() {
    platform::logLine(platform::LogLevel::Info, "newcomer task: intro done");
}
