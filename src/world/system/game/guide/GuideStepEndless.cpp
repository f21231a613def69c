// The endless tutorial's steps of GuideStep: two on the endless start panel, two in the endless battle.
#include <string>
#include <utility>

#include "config/constName.h"
#include "framwork/mvc/uiBase.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Widget.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/GameEvents.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/scene/EndlessPropTriggers.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kStartButton = "02WJGK_KaiShiYouXibutton";
constexpr const char* kImpactCountFrame = "02WJGK_ShuLiangKuang01image";
constexpr const char* kReboundSlot = "02QSJM_DaoJu00panel";
constexpr const char* kOutStart = "endGuideEvent_Out_Start";
constexpr const char* kOutProp = "endGuideEvent_Out_Prop";
constexpr const char* kInProp = "endGuideEvent_IN_prop";
constexpr const char* kInBonusStage = "endGuideEvent_IN_BonusStage";
// The pressed Start shows this long before the panel starts the game.
constexpr float kStartPressDelay = 0.02f;

// Gives an empty string when the text table is not loaded or has no row for the id, so a step can
// still be shown without its wording.
std::string tutorialText(int id) {
    if (g_mdata_c_tutorialtext != nullptr) {
        if (const auto row = g_mdata_c_tutorialtext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

// Without a user-data store only the value in memory changes: the steps still advance during this
// run, but nothing is written out here.
void saveRecord(IntRecord& record, std::int64_t value) {
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(record, value);
    } else {
        record.value = value;
    }
}

// The endless HUD shown in the scene's HUD layer, if any.
endlessModeUI* endlessHudOf(EndlessModeScene& scene) {
    platform::Node* layer = scene._view.get();
    if (layer == nullptr) {
        return nullptr;
    }
    for (const auto& child : layer->getChildren()) {
        if (auto* hud = dynamic_cast<endlessModeUI*>(child.get())) {
            return hud;
        }
    }
    return nullptr;
}

// Takes the widget's position as its lower left corner: at (100, 50) with size 80 by 40 the centre
// is (140, 70) in the parent's space, which the parent then converts to world space. A widget
// without a parent gets that point back unconverted.
platform::Vec2 centreInWorld(const platform::Node& widget) {
    const platform::Size size = widget.getContentSize();
    const platform::Vec2 at = widget.getPosition();
    const platform::Vec2 centre{at.x + size.width / 2, at.y + size.height / 2};
    const platform::Node* parent = widget.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(centre) : centre;
}

}  // namespace

// The reference is weak and typed as a plain node, so this yields null after clean and also once
// the overlay has been destroyed by other means.
EndlessGuideUI* GuideStep::guideUI() const {
    return dynamic_cast<EndlessGuideUI*>(_guideUI.get());
}

// The names compared here are the ones the steps hand to their overlay through EndlessGuideNames;
// a new step needs its constant in both places. An unknown name changes nothing and returns false.
// The tap's position is not used.
bool GuideStep::callGuideOperation(const std::string& name, EndlessGuideUI& overlay, platform::Vec2) {
    if (name == kOutStart) {
        endGuideEvent_Out_Start(overlay);
    } else if (name == kOutProp) {
        endGuideEvent_Out_Prop(overlay);
    } else if (name == kInProp) {
        endGuideEvent_IN_prop(overlay);
    } else if (name == kInBonusStage) {
        endGuideEvent_IN_BonusStage(overlay);
    } else {
        return false;
    }
    return true;
}

// Only one overlay is tracked at a time: a second call replaces the remembered overlay and holder
// without stopping the earlier overlay.
void GuideStep::loadUI2(platform::Node* parent, platform::Vec2 target, platform::Size size,
                        EndlessGuideNames names, const std::string& text) {
    NodePtr<EndlessGuideUI> overlay = EndlessGuideUI::create(
        this, {target.x, target.y, size.width, size.height}, std::move(names), text, false);
    parent->addChild(overlay, kOverlayZOrder);
    platform::ui::Widget* rect = overlay->rectangle();
    auto holder = platform::Node::create();
    holder->setPosition({size.width / 2, size.height / 2});
    rect->addChild(holder, kFingerZOrder);
    // Done after the overlay has joined the parent, because the conversion depends on where the
    // rectangle's ancestors stand on screen.
    rect->setPosition(rect->getParent()->convertToNodeSpace(target));
    _guideUI = overlay.get();
    _guideView = holder.get();

    // The text box pops in; the rectangle shows (and takes its tap) once it has.
    rect->setVisible(false);
    platform::ui::Widget* box = overlay->textBox();
    box->setScale(0.3f);
    // The overlay can be stopped before the pop-in ends, so the callback holds the rectangle
    // weakly and checks it.
    platform::WeakRef<platform::ui::Widget> shown(rect);
    // The steps add up to kPopInTime: 0.15 s up to 1.25, 0.08 s back to 1 and a 0.05 s rest make
    // 0.28 s. A change to one of them needs the constant changed too.
    box->runAction(platform::Sequence::create(
        platform::ScaleTo::create(0.15f, 1.25f), platform::ScaleTo::create(0.08f, 1),
        platform::DelayTime::create(0.05f), platform::CallFunc::create([shown] {
            if (platform::ui::Widget* r = shown.get()) {
                r->setVisible(true);
            }
        })));
}

// Needs the holder made by loadUI2, so it has to be called after it. The finger hangs below the
// rectangle and therefore stays unseen until the pop-in shows the rectangle. The bonus stage's
// step does not call this and has no finger.
void GuideStep::addFinger() {
    platform::Node* holder = _guideView.get();
    if (holder == nullptr) {
        return;
    }
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    auto finger = platform::Armature::create("Common_UI_Animation");
    finger->setScale(kFingerScale);
    finger->getAnimation()->play("UI_Teach_Click_Animation");
    holder->addChild(finger);
}

void GuideStep::GuideUI2ChangeAniPos(platform::Vec2 target) {
    EndlessGuideUI* overlay = guideUI();
    if (overlay == nullptr) {
        return;
    }
    platform::ui::Widget* rect = overlay->rectangle();
    rect->setPosition(rect->getParent()->convertToNodeSpace(target));
    // The holder is centred from the rectangle's present size, so a change of size has to come
    // before this call.
    if (platform::Node* holder = _guideView.get()) {
        const platform::Size size = rect->getContentSize();
        holder->setPosition({size.width / 2, size.height / 2});
    }
}

// Drops references only; the overlay stays in the scene tree. Callers that want it gone must stop
// it before this, while guideUI can still find it.
void GuideStep::clean() {
    _guideUI = nullptr;
    _guideView = nullptr;
    _scene = nullptr;
    _stage = nullptr;
    _parent = nullptr;
}

// ---- On the start panel ----

void GuideStep::endlessGuideOut(EndlessGuidePanel& panel) {
    platform::Node* stage = panel.mapNode();
    _stage = stage;
    // Remembered before the stage check and even when no step is due, so that endlessPanelLeft can
    // recognise this panel later.
    _parent = panel.guideScreen().node();
    if (stage == nullptr) {
        return;
    }
    const std::int64_t s1 = GAME_DATA_INFO.endlessGuideS1.value;
    // Value 1 waits for the battle's step and 3 is the end, so both fall through to the return.
    // The same happens when the panel does not know the needed position yet.
    if (s1 < 1 && panel.startButtonPos()) {
        loadUI2(stage, *panel.startButtonPos(),
                panel.guideScreen().seekWidgetByName(kStartButton)->getContentSize(),
                EndlessGuideNames::onButton(kOutStart), tutorialText(kTextStart));
    } else if (s1 == 2 && panel.propPos()) {
        const platform::Size frame =
            panel.guideScreen().seekWidgetByName(kImpactCountFrame)->getContentSize();
        // The live rectangle is twice the count frame each way, centred on the prop: a frame of 60
        // by 40 gives 120 by 80.
        loadUI2(stage, *panel.propPos(), {2 * frame.width, 2 * frame.height},
                EndlessGuideNames::onButton(kOutProp), tutorialText(kTextProp));
    } else {
        return;
    }
    addFinger();
    platform::logf(platform::LogLevel::Info, "endless guide: panel step of endlessGuideS1 {}", s1);
}

void GuideStep::endlessPanelLeft(EndlessGuidePanel& panel) {
    // A panel other than the remembered one must not take down the overlay of the panel that is
    // still open.
    if (_parent.get() != panel.guideScreen().node()) {
        return;
    }
    if (EndlessGuideUI* overlay = guideUI()) {
        overlay->stop();
    }
    clean();
}

void GuideStep::endGuideEvent_Out_Start(EndlessGuideUI& overlay) {
    GameDataInfo& d = GAME_DATA_INFO;
    // This runs for both presses of Start in the tutorial. In the first step 0 becomes 1; after
    // the prop step the record is already 3 and stays there.
    if (d.endlessGuideS1.value < 3) {
        saveRecord(d.endlessGuideS1, d.endlessGuideS1.value + 1);
    }
    platform::logf(platform::LogLevel::Info, "endless guide: Start pressed, endlessGuideS1 {}",
                   d.endlessGuideS1.value);
    overlay.visibleGuideUI(false);
    // The remembered node is cast across to the interface, which works only because the panel's
    // screen node and EndlessGuidePanel are the same object. Null means the panel has gone, and
    // the tutorial's overlay is then closed without a start.
    auto* panel = dynamic_cast<EndlessGuidePanel*>(_parent.get());
    if (panel == nullptr) {
        overlay.stop();
        clean();
        return;
    }
    platform::ui::Widget* start = panel->guideScreen().seekWidgetByName(kStartButton);
    // The button takes no further press during the short wait, while the highlight keeps it
    // looking pressed.
    start->setEnabled(false);
    start->setHighlighted(true);
    // Overlay and panel may both vanish during the delay, so the callback keeps weak references
    // and checks each before use.
    platform::WeakRef<platform::Node> closing(overlay.node());
    platform::WeakRef<platform::ui::Widget> held(panel->guideScreen().node());
    panel->guideScreen().node()->runAction(platform::Sequence::create(
        platform::DelayTime::create(kStartPressDelay), platform::CallFunc::create([this, closing, held] {
            if (auto* shown = dynamic_cast<EndlessGuideUI*>(closing.get())) {
                shown->stop();
            }
            if (auto* open = dynamic_cast<EndlessGuidePanel*>(held.get())) {
                open->btnStart();
            }
            // If btnStart has already led to endlessPanelLeft, this is a second clean, which
            // merely clears empty references again.
            clean();
        })));
}

void GuideStep::endGuideEvent_Out_Prop(EndlessGuideUI& overlay) {
    GameDataInfo& d = GAME_DATA_INFO;
    // Set outright rather than counted up: endlessGuideOut shows this step only at 2.
    saveRecord(d.endlessGuideS1, 3);
    AchieveLogic::updateAchieveById(kAchieveEndlessGuide, 1);
    auto* panel = dynamic_cast<EndlessGuidePanel*>(_parent.get());
    // The loop works on the live record by reference. The free unit is added before the record is
    // copied for saving, so the saved copy holds the new count; only the first record with the id
    // is credited.
    for (PropInfo& record : d.propInfos_t.value) {
        if (record.id != kImpactRecord) {
            continue;
        }
        ++record.freeNum;
        if (g_gi != nullptr && g_gi->_ud) {
            g_gi->_ud->setSavePropInfosTable(std::vector<PropInfo>{record});
        }
        // The impact slot opens only later in the stages: choosing the gift opens it for this panel.
        if (panel != nullptr) {
            panel->chooseProp(record.id);
        }
        break;
    }
    platform::logLine(platform::LogLevel::Info, "endless guide: impact prop given and chosen");
    if (panel == nullptr || !panel->startButtonPos()) {
        overlay.stop();
        clean();
        return;
    }
    const platform::Vec2 start = *panel->startButtonPos();
    const platform::Size size = panel->guideScreen().seekWidgetByName(kStartButton)->getContentSize();
    // The same overlay is reused for the second half of the step: its next tap calls
    // endGuideEvent_Out_Start. The rectangle and finger are moved only after the reset.
    overlay.resetEvent({start.x, start.y, size.width, size.height}, EndlessGuideNames::onButton(kOutStart));
    GuideUI2ChangeAniPos(start);
}

// ---- In the endless battle ----

void GuideStep::endlessGuideIn_prop(EndlessModeScene& scene) {
    endlessModeUI* hud = endlessHudOf(scene);
    // Leaving before the pause is announced matters: without an overlay there would be no tap to
    // resume the battle.
    if (hud == nullptr) {
        return;
    }
    _scene = &scene;
    const platform::ui::Widget* slot = hud->seekWidgetByName(kReboundSlot);
    // The slot's button sits moved left and down inside its panel: the rectangle and the finger go on the
    // button the player sees, which is where the tap answers.
    const platform::Node* button = slot;
    for (const auto& child : slot->getChildren()) {
        if (dynamic_cast<const propUI*>(child.get()) != nullptr) {
            button = child.get();
            break;
        }
    }
    // The centre comes from the button but the size from the slot panel, so the live area keeps
    // the slot's full extent around the shifted button.
    loadUI2(scene._view.get(), centreInWorld(*button), slot->getContentSize(),
            EndlessGuideNames::onButton(kInProp), tutorialText(kTextInBattleProp));
    addFinger();
    platform::logLine(platform::LogLevel::Info, "endless guide: the rebound slot at the stop warning");
    gameEvents::announce(g_name_event_scene_pause);
}

void GuideStep::endGuideEvent_IN_prop(EndlessGuideUI& overlay) {
    saveRecord(GAME_DATA_INFO.endlessGuideS1, 2);
    AchieveLogic::updateAchieveById(kAchieveEndlessGuide, 1);
    // Taken before clean empties the weak reference; the strong one keeps the scene alive through
    // the calls below.
    platform::RefPtr<EndlessModeScene> scene(_scene.get());
    overlay.stop();
    clean();
    gameEvents::announce(g_name_event_scene_resume);
    // The rebound is the tutorial's gift: the prop's stock is not touched.
    if (scene && scene->battle() != nullptr) {
        scene->props().rebind.trigger();
    }
    platform::logLine(platform::LogLevel::Info, "endless guide: rebound applied, endlessGuideS1 2");
}

bool GuideStep::endlessGuideIn_BonusStage(EndlessModeScene& scene) {
    if (endlessHudOf(scene) == nullptr) {
        return false;
    }
    _scene = &scene;
    // With a zero-sized rectangle there is no spot to press, so this step uses the onEnded names
    // instead of a button's.
    loadUI2(scene._view.get(), {0, 0}, {0, 0}, EndlessGuideNames::onEnded(kInBonusStage),
            tutorialText(kTextBonusStage));
    platform::logLine(platform::LogLevel::Info, "endless guide: the bonus stage explained");
    gameEvents::announce(g_name_event_scene_pause);
    return true;
}

void GuideStep::endGuideEvent_IN_BonusStage(EndlessGuideUI& overlay) {
    saveRecord(GAME_DATA_INFO.endlessGuideS2, 1);
    AchieveLogic::updateAchieveById(kAchieveEndlessGuide, 1);
    // Held strongly across stop, the row check and the resume, since clean forgets the scene in
    // between.
    platform::RefPtr<EndlessModeScene> scene(_scene.get());
    overlay.stop();
    // Paused still, the scene skips this check; the resume below runs it.
    if (scene) {
        scene->checkTotalRow(1);
    }
    clean();
    gameEvents::announce(g_name_event_scene_resume);
    platform::logLine(platform::LogLevel::Info, "endless guide: bonus stage goes on, endlessGuideS2 1");
}
