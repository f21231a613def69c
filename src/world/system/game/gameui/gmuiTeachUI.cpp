/*
 * Teaches a stage's new element before play begins. Building the panel loads the stage's own
 * animation if there is one, fills in the text, adds a hero figure and zooms the body in. The
 * start button and the back key both lead to start(), which acts once: it frees the HUD's buttons,
 * removes the panel and announces the start. The animation file that was loaded is remembered so
 * that onExit() can release it.
 */
#include "world/system/game/gameui/gmuiTeachUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kElementFolder = "CommonRes/Animation/";
constexpr const char* kArmatureExtension = ".ExportJson";

// An armature of that name in a new holder at the point of the panel.
platform::Armature* addArmature(platform::ui::Widget* panel, const std::string& armature, platform::Vec2 at,
                                const std::string& movement) {
    auto holder = platform::ui::Widget::create();
    holder->setPosition(at);
    auto figure = platform::Armature::create(armature);
    figure->getAnimation()->play(movement);
    holder->addChild(figure);
    panel->addChild(holder);
    // The holder owns the figure and the panel owns the holder, so the returned pointer is good
    // only while they stay in the tree.
    return figure.get();
}

}  // namespace

NodePtr<gmuiTeachUI> gmuiTeachUI::create(GameMainUI* hud, const mdata::c_stage& row) {
    NodePtr<gmuiTeachUI> panel = uiBase::create<gmuiTeachUI>(g_name_json_02_YinDao);
    panel->hud_ = platform::WeakRef<platform::ui::Widget>(hud != nullptr ? hud->node() : nullptr);
    panel->getRoot()->setPositionX(GameMainUI::layoutShift());
    panel->build(row);
    return panel;
}

void gmuiTeachUI::build(const mdata::c_stage& row) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    auto& armatures = platform::ArmatureDataManager::instance();
    // A project named "Foo" gives "CommonRes/Animation/Foo.ExportJson".
    elementFile_ = std::string(kElementFolder) + row.getAniproject() + kArmatureExtension;
    // The tests run from left to right, so loading is tried only for a named file that exists.
    const bool element = !row.getAniproject().empty() &&
                         platform::FileUtils::instance().isFileExist(elementFile_) &&
                         armatures.addArmatureFileInfo(elementFile_);
    if (!element) {
        // The panel still teaches with its text; the stage row names an animation that is not shipped.
        platform::logf(platform::LogLevel::Warning, "teaching panel: no animation '{}' for stage {}",
                       elementFile_, row.getId());
        // Left empty so that onExit() does not release a file that was not registered.
        elementFile_.clear();
    }
    // Loaded whether or not the stage has its own animation, because both hero figures below are
    // built from it.
    armatures.addArmatureFileInfo(std::string(g_name_animation_Role_Animation));

    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02YD_KaiShitext"), kStartCaption);
    // Stays empty when the table or the row is missing; setString() then still replaces whatever
    // text the layout held.
    std::string text;
    if (g_mdata_c_tutorialtext != nullptr) {
        if (auto tutorial = g_mdata_c_tutorialtext->getById(static_cast<std::int64_t>(row.getGuideid()))) {
            text = tutorial->getText();
        }
    }
    seekWidgetByName<platform::ui::TextBase>("02YD_YinDaoWenZitext")->setString(text);

    if (element) {
        platform::ui::Widget* panel = seekWidgetByName("02YD_DongHuapanel");
        const platform::Size size = panel->getContentSize();
        addArmature(panel, row.getAniproject(), {size.width / 2, size.height / 2}, row.getAniname());
    }
    platform::ui::Widget* heroPanel = seekWidgetByName("02YD_JiaoSepanel");
    const platform::Size heroSize = heroPanel->getContentSize();
    // Centred across the panel and at 60 percent of its height: 240 in a panel 400 high.
    const platform::Vec2 heroAt{heroSize.width / 2, heroSize.height * 0.6f};
    platform::Armature* hero = addArmature(heroPanel, "Role_Animation", heroAt, "Teach_Role_Ani");
    // The callback is stored in the hero's own animation, so a strong reference to the hero would
    // make it keep itself alive.
    platform::WeakRef<platform::Node> weakHero(hero);
    platform::WeakRef<platform::ui::Widget> weakPanel(heroPanel);
    hero->getAnimation()->setMovementEventCallFunc(
        [weakHero, weakPanel, heroAt](platform::Armature*, platform::MovementEventType type,
                                      const std::string&) {
            // Other movement events are ignored; the change of figure waits for the teaching
            // movement to complete.
            if (type != platform::MovementEventType::Complete || weakPanel.get() == nullptr) {
                return;
            }
            // The second figure is put at the same point before the first is hidden, so the hero
            // does not vanish between the two movements.
            addArmature(weakPanel.get(), "Role_Animation", heroAt, "Role_Normal_Animation");
            if (auto* first = dynamic_cast<platform::Armature*>(weakHero.get())) {
                first->getAnimation()->stop();
                // Hidden and not removed, because this callback is being run by that figure's own
                // animation.
                first->setVisible(false);
            }
        });

    // The body zooms in; the start button reacts once it has.
    getRoot()->getTimeline()->play("02YD_KaiShiYouXi_Animation");
    platform::ui::Widget* body = seekWidgetByName("02YD_YinDaopanel");
    const platform::Vec2 corner = body->getPosition();
    const platform::Size bodySize = body->getContentSize();
    // Scaling works around the anchor, so the anchor moves to the centre and the position moves by
    // half the size to match. A body with its corner at (100, 50) and a size of 600 by 400 is
    // placed at (400, 250) and so covers the same area at full scale.
    body->setAnchorPoint({0.5f, 0.5f});
    body->setPosition(corner.x + bodySize.width / 2, corner.y + bodySize.height / 2);
    body->setScale(kZoomFrom);
    platform::WeakRef<platform::ui::Widget> self(node());
    // ScaleBy multiplies the current scale, so the body ends at 1: a start at 0.5, for instance,
    // would be multiplied by 2.
    body->runAction(platform::Sequence::create(
        platform::ScaleBy::create(kZoomSeconds, 1 / kZoomFrom), platform::CallFunc::create([self] {
            auto* teach = dynamic_cast<gmuiTeachUI*>(self.get());
            if (teach == nullptr) {
                return;
            }
            teach->startReady_ = true;
            teach->regEvent("02YD_KaiShibutton",
                            ccClick::create([self](platform::ui::Widget*, WidgetEventKind) {
                                if (auto* t = dynamic_cast<gmuiTeachUI*>(self.get())) {
                                    t->start();
                                }
                            }));
        })));
    UIUtil::registButtonMusic(this, "02YD_KaiShibutton");
    // The back key takes the same way as the button, and start() lets only the first of them
    // through.
    UIUtil::registBackKeyListener(this, [self] {
        if (auto* teach = dynamic_cast<gmuiTeachUI*>(self.get())) {
            teach->start();
        }
    });
}

void gmuiTeachUI::start() {
    if (started_) {
        return;
    }
    // Set before anything else happens, so a second tap or a back key cannot announce the start
    // twice.
    started_ = true;
    // dtor() takes the panel out of the tree; this reference keeps the object alive until the
    // method returns.
    platform::RefPtr<platform::Node> keep = nodeRef();
    // The HUD may already be gone; the panel is then still removed and the event still sent.
    if (auto* hud = dynamic_cast<GameMainUI*>(hud_.get())) {
        hud->enableAllButton();
    }
    dtor();
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", g_name_event_ui_startUIFinish}}));
    }
}

void gmuiTeachUI::onExit() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    auto& armatures = platform::ArmatureDataManager::instance();
    if (!elementFile_.empty()) {
        armatures.removeArmatureFileInfo(elementFile_);
        // Cleared after the release, so leaving again does not release the same file twice.
        elementFile_.clear();
    }
}
