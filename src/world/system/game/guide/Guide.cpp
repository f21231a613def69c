/*
 * Runs the one-off lessons of six stages, driven by a table that maps a stage to its prop and
 * target cell. init() registers two touch events and sets the step to 1; runGuide() then sends the
 * prop to the launcher and picks a lesson, which moves the step to 2. The swap and aimed lessons
 * put up a forced touch and wait: the touch comes back as an event to guideChange() or
 * guidePropAim(), which clears the overlay, performs the move and removes the listeners. The wand
 * and ten-shot lessons wait for neither event and remove them at once.
 */
#include "world/system/game/guide/Guide.h"

#include <array>
#include <cmath>
#include <numbers>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/system/GameEvents.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using Lesson = Guide::Lesson;
using Kind = Guide::Kind;

// Columns follow Lesson: stage, entry, kind, prop, first-use flag, row, column. The second row
// reads: stage 9, entry 2, hand over lava with the flag true, aim at cell (11,6). Stages and
// entries must stay unique, since lessonOf() takes the first match and the entry is the key of the
// saved flag.
const std::array<Lesson, 6> kLessons{{
    {4, 1, Kind::Operate, 0, std::nullopt, 0, 0},
    {9, 2, Kind::Prop, PropId::Lava, true, 11, 6},
    {12, 3, Kind::Prop, PropId::Rainbow, std::nullopt, 15, 6},
    {14, 4, Kind::Prop, PropId::Fire, std::nullopt, 18, 6},
    {18, 5, Kind::Prop, PropId::Magic, std::nullopt, 0, 0},
    {20, 6, Kind::Prop, PropId::TenMoves, true, 0, 0},
}};

// Expects a value with numeric x and y, as carried in the "pos" of the aim event.
platform::Vec2 pointOf(const platform::Value& value) {
    return {static_cast<float>(value.get("x").asNumber()), static_cast<float>(value.get("y").asNumber())};
}

}  // namespace

const Lesson* Guide::lessonOf(int stage) {
    for (const Lesson& lesson : kLessons) {
        if (lesson.stage == stage) {
            return &lesson;
        }
    }
    return nullptr;
}

// A missing entry counts as not yet run, so a save without any flags still gets its lessons.
// Reading with find() avoids creating entries in the map.
bool Guide::isDue(int stage) {
    const Lesson* lesson = lessonOf(stage);
    if (lesson == nullptr) {
        return false;
    }
    const auto& flags = GAME_DATA_INFO.guideInBattle_level.value;
    const auto it = flags.find(lesson->entry);
    return it == flags.end() || it->second == 0;
}

void Guide::markRun(int stage) {
    const Lesson* lesson = lessonOf(stage);
    if (lesson == nullptr) {
        return;
    }
    // The flag is set in memory first and then saved. Without user data to save to, the guide
    // still counts as run for this session.
    GAME_DATA_INFO.guideInBattle_level.value[lesson->entry] = 1;
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setGuideInBattle();
    }
}

// Yields null both when the scene has no lesson and when its lesson is of another type.
Guide* Guide::of(const BattleScene& scene) {
    return dynamic_cast<Guide*>(scene.lesson());
}

// The listeners capture a raw this, so they must be gone before the object is.
Guide::~Guide() {
    removeEvent();
}

void Guide::init(int stage, BattleScene& scene) {
    // Dropping earlier listeners first makes a repeated init() harmless: otherwise one touch would
    // run the handler twice.
    removeEvent();
    _currentLevel = stage;
    _scene = platform::WeakRef<BattleScene>(&scene);
    _ani = {};
    if (g_gi != nullptr && g_gi->eventCenter) {
        _event_handler.push_back(g_gi->eventCenter->addEventListener(
            g_name_event_guide_guidePropAim, [this](const platform::Value& e) { guidePropAim(e); }));
        _event_handler.push_back(g_gi->eventCenter->addEventListener(
            g_name_event_guide_guideChange, [this](const platform::Value& e) { guideChange(e); }));
    }
    // Each lesson starts only from step 1 and moves to 2, so calling runGuide() again does nothing
    // to the lesson until init() runs again.
    _step = 1;
}

void Guide::removeEvent() {
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : _event_handler) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    _event_handler.clear();
}

// Looked up anew on each call through the weak scene reference, so the result is null once the
// scene or its battle is gone. Callers check it and should not store it.
BulletControllerModule* Guide::launcher() const {
    BattleScene* scene = _scene.get();
    Battle* battle = scene != nullptr ? scene->battle() : nullptr;
    return battle != nullptr ? &battle->launcher() : nullptr;
}

void Guide::runGuide() {
    const Lesson* lesson = lessonOf(_currentLevel);
    BattleScene* scene = _scene.get();
    if (lesson == nullptr || scene == nullptr) {
        return;
    }
    platform::logf(platform::LogLevel::Info, "guide: stage {} lesson starts", _currentLevel);
    // The prop is sent before the lesson starts, because the lessons below work with the launcher:
    // transformate(), for one, reads its current bullet.
    if (lesson->kind == Kind::Prop) {
        platform::Value event =
            platform::Value::record({{"name", g_name_event_bulletController_changeCurrentBullet},
                                     {"id", lesson->prop},
                                     {"isPropTech", true}});
        if (GameMainUI* hud = GuideStep::hudOf(*scene)) {
            event.set("MainUi", platform::Value(platform::RefPtr<platform::Ref>(hud->node())));
        }
        // The key is left out altogether when the table has no value, so a receiver can tell
        // "absent" from false. Stages 9 and 20 send it.
        if (lesson->isFirst) {
            event.set("isFirst", *lesson->isFirst);
        }
        gameEvents::dispatch(event);
    }
    // Prop 0 is the swap lesson of stage 4. The default branch takes the balls of stages 9, 12 and
    // 14, the rows that have a target cell.
    switch (lesson->prop) {
        case 0:
            changeBulletGuide();
            break;
        case PropId::Magic:
            magicGuide();
            break;
        case PropId::TenMoves:
            tenStepGuide();
            break;
        default:
            propAimGuide(*lesson);
            break;
    }
}

void Guide::changeBulletGuide() {
    BattleScene* scene = _scene.get();
    GameMainUI* hud = scene != nullptr ? GuideStep::hudOf(*scene) : nullptr;
    if (_step != 1 || hud == nullptr) {
        return;
    }
    _step = 2;
    platform::ui::Widget* panel = hud->getGameBulletPanel();
    const platform::Size size = panel->getContentSize();
    // The panel's middle is taken in its own space and converted to world space, which gives the
    // right point wherever the HUD has put the panel. The square's side is the panel's width.
    const platform::Vec2 centre = panel->convertToWorldSpace({size.width / 2, size.height / 2});
    platform::logf(platform::LogLevel::Info, "guide: stage {} square around the launcher at ({:.0f},{:.0f})",
                   _currentLevel, centre.x, centre.y);
    // The event name passed along is the one init() listens for, which is how the touch gets back
    // to guideChange(). The finger is held weakly, so it may vanish with the scene.
    _ani = platform::WeakRef<platform::Armature>(
        GuideStep::forcingTouch(*scene, {centre.x, centre.y, size.width},
                                {std::string(g_name_event_guide_guideChange), ""})
            .get());
}

void Guide::propAimGuide(const Lesson& lesson) {
    BattleScene* scene = _scene.get();
    if (_step != 1 || scene == nullptr) {
        return;
    }
    _step = 2;
    // Ratio 1 gives the cell itself. The point is computed once, here, so the square stays where
    // the cell was at this moment.
    const platform::Vec2 target = transformate(lesson.row, lesson.col, 1);
    _ani = platform::WeakRef<platform::Armature>(
        GuideStep::forcingTouch(*scene, {target.x, target.y, kTargetSide},
                                {std::string(g_name_event_guide_guidePropAim), ""})
            .get());
    platform::logf(platform::LogLevel::Info, "guide: stage {} square around cell ({},{}) at ({:.0f},{:.0f})",
                   _currentLevel, lesson.row, lesson.col, target.x, target.y);
}

void Guide::magicGuide() {
    BattleScene* scene = _scene.get();
    BulletControllerModule* gun = launcher();
    if (_step != 1 || scene == nullptr || gun == nullptr) {
        return;
    }
    _step = 2;
    GuideStep::magicGuide(*scene, *gun);
    // The wand's steps are handed to GuideStep entirely, so this object has no more events to wait
    // for.
    removeEvent();
}

void Guide::tenStepGuide() {
    if (_step != 1) {
        return;
    }
    // The step is taken even if the scene or the HUD turns out to be missing; in that case nothing
    // is continued.
    _step = 2;
    removeEvent();
    BattleScene* scene = _scene.get();
    if (g_gi != nullptr && g_gi->gameData) {
        platform::logf(platform::LogLevel::Info, "guide: stage {} ten shots join {} moves", _currentLevel,
                       g_gi->gameData->getMoves());
    }
    if (GameMainUI* hud = scene != nullptr ? GuideStep::hudOf(*scene) : nullptr) {
        hud->continueMode();
    }
}

// Removes the dimming layer but merely hides the finger, so finger() can still return it for as
// long as its node lives. Both may already be absent.
void Guide::endForcedTouch() {
    if (BattleScene* scene = _scene.get()) {
        if (platform::Node* dim = GuideStep::dimLayer(*scene)) {
            dim->removeFromParent();
        }
    }
    if (platform::Armature* finger = _ani.get()) {
        finger->setVisible(false);
    }
}

void Guide::guideChange(const platform::Value&) {
    endForcedTouch();
    BulletControllerModule* gun = launcher();
    // The two bullets are held by counted references before the exchange, so that afterwards they
    // can be compared with what the launcher holds: swapped means each is now in the other's
    // place.
    const platform::RefPtr<Bullet> loaded = gun != nullptr ? gun->_currentBullet : nullptr;
    const platform::RefPtr<Bullet> next = gun != nullptr ? gun->_nextBullet : nullptr;
    gameEvents::dispatch(platform::Value::record({{"name", g_name_event_bulletController_exchangeBullet}}));
    removeEvent();
    if (gun != nullptr && loaded && next) {
        const bool swapped = gun->_currentBullet == next && gun->_nextBullet == loaded;
        platform::logf(platform::LogLevel::Info,
                       "guide: stage {} bullets {}: loaded colour {}, next colour {}", _currentLevel,
                       swapped ? "swapped" : "not swapped", gun->_currentBullet->_color,
                       gun->_nextBullet->_color);
    }
}

void Guide::guidePropAim(const platform::Value& event) {
    BattleScene* scene = _scene.get();
    if (scene == nullptr) {
        return;
    }
    const platform::Vec2 world = pointOf(event.get("pos"));
    GameMainUI* hud = GuideStep::hudOf(*scene);
    // The draw-line events carry a position in the map panel's space, so the world point from the
    // event is converted first. Without a HUD the scene's board panel serves instead.
    const platform::Vec2 at = hud != nullptr ? hud->getGameMapPanel()->convertToNodeSpace(world)
                                             : scene->boardPanel()->convertToNodeSpace(world);
    // The overlay goes before the shot is made, so the dimming layer is no longer in the scene
    // when the draw-line events are handled.
    endForcedTouch();
    BulletControllerModule* gun = launcher();
    // Taken before the events, since the launcher's current bullet may be a different one once the
    // shot is away. The report below is about this bullet.
    const platform::RefPtr<Bullet> shot = gun != nullptr ? gun->_currentBullet : nullptr;
    const platform::Value position = platform::Value::record({{"x", at.x}, {"y", at.y}});
    // A start and an end at the same point imitate a press and release there, which aims and fires
    // through the same events. The start must come first.
    gameEvents::dispatch(
        platform::Value::record({{"name", g_name_event_ui_startdrawline}, {"position", position}}));
    gameEvents::dispatch(
        platform::Value::record({{"name", g_name_event_ui_endeddrawline}, {"position", position}}));
    removeEvent();
    // The log says where the shot went against where the cell lies now.
    const Lesson* lesson = lessonOf(_currentLevel);
    if (lesson == nullptr || gun == nullptr) {
        return;
    }
    // A speed of zero or less after the release means the bullet did not leave.
    if (!shot || shot->getSpeed() <= 0) {
        platform::logf(platform::LogLevel::Info, "guide: stage {} shot was not fired", _currentLevel);
        return;
    }
    const platform::Vec2 cellWorld = transformate(lesson->row, lesson->col, 1);
    const platform::Vec2 cell = hud != nullptr ? hud->getGameMapPanel()->convertToNodeSpace(cellWorld)
                                               : scene->boardPanel()->convertToNodeSpace(cellWorld);
    // The expected angle runs from the launcher's position to the cell, both in the same panel
    // space as the shot. A difference of 0.1 radians is logged as 5.7 degrees.
    const double toCell = std::atan2(cell.y - gun->_currentPos.y, cell.x - gun->_currentPos.x);
    platform::logf(platform::LogLevel::Info,
                   "guide: stage {} shot heads for cell ({},{}) off by {:.1f} degrees", _currentLevel,
                   lesson->row, lesson->col, std::fabs(shot->getRadian() - toCell) * 180 / std::numbers::pi);
}

platform::Vec2 Guide::transformate(int row, int col, float ratio) const {
    BattleScene* scene = _scene.get();
    if (scene == nullptr) {
        return {};
    }
    platform::Node* board = scene->stageType() == StageType::Release && scene->wheelLayer() != nullptr
                                ? scene->wheelLayer()
                                : scene->boardLayer();
    const platform::Vec2 cell = board->convertToWorldSpace(scene->getBubblePositionAt(row, col));
    BulletControllerModule* gun = launcher();
    // With no loaded bullet on view there is no start for the line, so the cell is returned
    // whatever the ratio.
    if (gun == nullptr || !gun->_currentBullet || !gun->_currentBullet->_view) {
        return cell;
    }
    platform::Node* view = gun->_currentBullet->_view.get();
    const platform::Vec2 bullet = view->convertToWorldSpace({0, 0});
    return bullet + (cell - bullet) * ratio;
}
