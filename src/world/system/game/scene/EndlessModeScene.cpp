/*
 * Runs an endless battle in which a drawn layout sinks row by row towards a death line until its
 * goal pieces are beaten or it has come too far down. readMap() loads a stage, startMode() sets it
 * in play, and afterBattleUpdate() then shows rows, moves the board and grades the distance on
 * each frame. Beating the chain of pieces leads through checkTotalRow() to StageSuccess(), which
 * goes to the next stage or first to a timed bonus stage loaded a few rows per frame. The parts
 * share _total_row and the map view's height, from which getDiffRow() measures the distance, and
 * the flags _gameRunning, _isBonusStage and _stopMoving, which decide what a frame does. Delayed
 * steps hold the scene weakly and check that its battle still exists.
 */
#include "world/system/game/scene/EndlessModeScene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/DeadlineEffect.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/RelativeLogic.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/EndlessPropTriggers.h"
#include "world/system/game/scene/SceneTutorial.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::string_view kLayoutPrefix = "res.iphone5.Stage.Data.";
// readMap() leaves this many of the lowest rows visible and hides those above until the scroll
// reaches them.
constexpr int kVisibleRowsAtLoad = 10;
constexpr int kStageAniZ = 1000;
constexpr int kPieceMarkerZ = 1005;
constexpr int kGlassBreakZ = 1006;
constexpr int kBonusTimeZ = 999;
constexpr platform::Vec2 kBonusTimePosition{860, 760};
constexpr float kGlassRemoveDelay = 0.05f;
// A downward move of the board smaller than this per frame is not reported to the hit test.
constexpr float kReportedMove = -4;
// At the bonus stage's end what remains of it leaves upwards.
constexpr double kBonusLeaveRows = 11;
constexpr float kBonusLeaveTime = 0.4f;
// The board window of a bonus stage.
constexpr int kBonusWindow = 9;

// Plays the movement once and runs fn when it completes, or at once when the armature has nothing to play
// under that name.
void playThen(platform::Armature& armature, const std::string& movement, std::function<void()> fn) {
    // An armature without content skips straight to fn, so a missing animation cannot stall the
    // chain of steps waiting on it.
    if (!armature.isEmpty()) {
        armature.getAnimation()->setMovementEventCallFunc(
            [fn](platform::Armature*, platform::MovementEventType type, const std::string&) {
                if (type == platform::MovementEventType::Complete && fn) {
                    fn();
                }
            });
        armature.getAnimation()->play(movement, -1, 0);
        if (armature.getAnimation()->isPlaying()) {
            return;
        }
        // The callback is taken off again when nothing started; otherwise a later movement on the
        // same armature, such as the reused _stageAni, would run this fn as well.
        armature.getAnimation()->setMovementEventCallFunc({});
    }
    // Here fn runs inside the call to playThen(), so callers must have finished their own set-up
    // before calling it.
    if (fn) {
        fn();
    }
}

// A value that is not a number becomes -1, the mark that readBonusMap() leaves out of its draw.
int limitOf(const platform::Value& value) {
    return value.isNumber() ? static_cast<int>(value.asInt()) : -1;
}

}  // namespace

// The height of one row, the unit that turns row counts into map positions and back throughout the
// scroll code.
double EndlessModeScene::pitch() {
    return Ruler::getVerticalDistanceY();
}

// Gives null while there is no running game or it has no data, so callers test the result before
// using it.
GameData* EndlessModeScene::figures() {
    return g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
}

// ---- Figures ----

EndlessModeScene::RowState EndlessModeScene::rowStateFor(double d) {
    // The limits are tried from the smallest state upwards and the comparison is strict, so a
    // distance exactly on a limit already belongs to the next state. The table needs an entry for
    // each state up to DEATH, in rising order. IMPACT never comes from here.
    for (int state = 0; state <= static_cast<int>(RowState::DEATH); ++state) {
        if (d < DiffRowLimit[static_cast<std::size_t>(state)]) {
            return static_cast<RowState>(state);
        }
    }
    return RowState::GO_DIE;
}

// Growth is compounded: stage 2 runs at kBaseSpeed * grownSpeed * grownSpeed. The row state's
// factor is applied later, in moveMap().
double EndlessModeScene::baseMapSpeed(int stage) {
    return kBaseSpeed * std::pow(grownSpeed, stage);
}

// Both numbers are padded to two digits: band 3, number 7 gives "Endless_03_07". The name must
// match the resource's, since readMap() appends it to kLayoutPrefix.
std::string EndlessModeScene::layoutName(int band, int number) {
    return fmt::format("Endless_{:02d}_{:02d}", band, number);
}

// The band takes three digits here and the number two: band 12, number 7 gives "Relaxed_012_07".
std::string EndlessModeScene::bonusLayoutName(int band, int number) {
    return fmt::format("Relaxed_{:03d}_{:02d}", band, number);
}

const char* EndlessModeScene::rowStateName(RowState state) {
    // Indexed by the enum's value, so the names must stay in the order of RowState and a new state
    // needs its name at the same place.
    static constexpr const char* kNames[] = {"EMPTY", "SAFE",  "WARN",   "DANGER",
                                             "STOP",  "DEATH", "GO_DIE", "IMPACT"};
    return kNames[static_cast<int>(state)];
}

// ---- Construction and start ----

platform::RefPtr<EndlessModeScene> EndlessModeScene::create(int stageId, MapData* mapData) {
    return platform::makeRef<EndlessModeScene>(stageId, mapData);
}

EndlessModeScene::EndlessModeScene(int stageId, MapData* mapData)
    : BattleScene(StageType::Endless, stageId, mapData), props_(std::make_unique<EndlessProps>(*this)) {
    state().cs_level = 0;
    _view_moving = true;
    hud.propGuide = [this] { sceneTutorial::endlessStopWarning(*this); };
    // When the tutorial returns false, the hook itself makes the checkTotalRow(1) call that
    // realStartBonus() leaves out whenever it uses this hook. Both lambdas hold a bare this, so
    // they must not outlive the scene.
    hud.bonusGuide = [this] {
        if (!sceneTutorial::endlessBonusStage(*this)) {
            checkTotalRow(1);
        }
    };
}

EndlessModeScene::~EndlessModeScene() = default;

platform::Vec2 EndlessModeScene::designCentre() const {
    return {g_resolutionSize.width / 2, g_resolutionSize.height / 2};
}

void EndlessModeScene::setButtonsEnabled(bool enabled) {
    // Disabling counts up but enabling clears the whole count: after two disables a single enable
    // brings the buttons back. Callers therefore cannot nest their holds on the buttons as they
    // can with stopMoving().
    buttonsDisabled = enabled ? 0 : buttonsDisabled + 1;
    if (hud.setButtonsEnabled) {
        hud.setButtonsEnabled(enabled);
    }
}

void EndlessModeScene::setShootEnabled(bool enabled) {
    // Does nothing while there is no battle, which lets delayed steps and early set-up call it
    // freely. No count is kept here: the last call decides.
    if (Battle* owner = battle()) {
        if (enabled) {
            owner->launcher().enableShoot();
        } else {
            owner->launcher().disableShoot();
        }
    }
}

// The scroll hold is counted, so each call with true needs its own call with false; an extra hold
// would leave the board standing.
void EndlessModeScene::holdForOpening(bool held) {
    setButtonsEnabled(!held);
    setShootEnabled(!held);
    if (held) {
        stopMoving();
    } else {
        resumeMoving();
    }
}

void EndlessModeScene::onBoardPlaced() {
    if (started_) {
        return;
    }
    // Set before loading, so a board that failed to load is not tried again by a second call.
    started_ = true;
    if (!readMap()) {
        return;
    }
    placeBoard(startMargin);
    if (GameData* data = figures()) {
        data->setMoves(kEndlessMoves);
    }
    platform::logf(platform::LogLevel::Info, "analytics: event {}", g_name_analytics_EndlessMode_enter);
    // The HUD's start banner (which announces g_name_event_ui_startUIFinish), then the start animation.
    platform::WeakRef<EndlessModeScene> self(this);
    // Run as an action of the view instead of directly, so the scene or its battle may be gone by
    // then; hence the weak reference and the checks in each nested step.
    _view->runAction(platform::CallFunc::create([self] {
        EndlessModeScene* scene = self.get();
        if (scene == nullptr || scene->battle() == nullptr) {
            return;
        }
        auto started = [self] {
            EndlessModeScene* shown = self.get();
            if (shown == nullptr || shown->battle() == nullptr) {
                return;
            }
            // Input stays off through the start animation; firstMoveDone() is what turns both back
            // on.
            shown->setButtonsEnabled(false);
            shown->setShootEnabled(false);
            shown->_stageAni = platform::ArmaturePool::instance().get(kStageArmature);
            shown->_stageAni->setPosition(shown->designCentre());
            shown->_displayView->addChild(shown->_stageAni, kStageAniZ);
            AudioUtil.playEffect(g_name_music_readygo);
            platform::WeakRef<platform::Armature> ani(shown->_stageAni.get());
            playThen(*shown->_stageAni, "Endless_Start_Ani", [self, ani] {
                if (platform::Armature* played = ani.get()) {
                    played->getAnimation()->stop();
                    played->setVisible(false);
                }
                if (EndlessModeScene* done = self.get()) {
                    done->firstMoveDone();
                }
            });
        };
        // Without a HUD banner the scene announces the banner's end itself, so listeners waiting
        // for that event still get it, and goes on to the animation at once.
        if (scene->hud.startMode) {
            scene->hud.startMode(started);
        } else {
            gameEvents::announce(g_name_event_ui_startUIFinish);
            started();
        }
    }));
}

void EndlessModeScene::initBullet() {
    BattleScene::initBullet();
    Battle* owner = battle();
    if (owner == nullptr) {
        return;
    }
    if (GameData* data = figures()) {
        // Written after the base start so that the endless figure is the one that stands when the
        // launcher is ready.
        data->setMoves(kEndlessMoves);
    }
    // Without a start point and with isFirst set, this times the waking of the last piece in the
    // chain and removes nothing from it.
    moveAni(std::nullopt, true);
    owner->launcher().setAssistantPause();
}

void EndlessModeScene::bulletInitOver() {
    BattleScene::bulletInitOver();
    // Shooting waits for the start animation, unless it has already ended.
    if (!firstMoveDone_) {
        setShootEnabled(false);
    }
}

void EndlessModeScene::firstMoveDone() {
    // The opening ends once: a repeated call would dispatch the start events again and reset the
    // stage's speed and moves.
    if (firstMoveDone_ || battle() == nullptr) {
        return;
    }
    firstMoveDone_ = true;
    battle()->enableWalls();
    setButtonsEnabled(true);
    setShootEnabled(true);
    startMode(true);
}

void EndlessModeScene::startMode(bool isFirst) {
    gameEvents::dispatch(
        platform::Value::record({{"name", std::string(g_name_event_ui_show_stage)}, {"value", _stage}}));
    if (GameData* data = figures()) {
        data->setMoves(kEndlessMoves);
    }
    gameEvents::dispatch(
        platform::Value::record({{"name", std::string(g_name_event_ui_banPropUi)}, {"state", false}}));
    _baseMapSpeed = baseMapSpeed(_stage);
    // The HUD is told that the bonus stage is over only if one was on, so this test has to come
    // before the flag is cleared.
    if (_isBonusStage && hud.bonusStage) {
        hud.bonusStage(false);
    }
    _isBonusStage = false;
    // From here on afterBattleUpdate() scrolls the board and grades its distance.
    _gameRunning = true;
    platform::logf(platform::LogLevel::Debug, "endless: stage {} ({}) in play at {:.2f} px/s", _stage,
                   _layoutName, _baseMapSpeed);
    // The first stage was already placed by onBoardPlaced(), so only its prop effects are due;
    // later stages have a fresh layout that still has to be moved to its starting height.
    if (!isFirst) {
        placeBoard(restartMargin);
    } else if (Battle* owner = battle()) {
        owner->propSequence().showPropEffect();
    }
}

void EndlessModeScene::getNextStage() {
    // The number goes up before the lookup, so each readMap() call that has a board moves on by
    // one stage, even if its layout then fails to load. Without a table, _stageData stays empty
    // and readMap() falls back to layout number 1 without thresholds.
    ++_stage;
    _stageData.reset();
    if (g_mdata_c_endless != nullptr) {
        _stageData = g_mdata_c_endless->getById(bandOf(_stage));
    }
}

// ---- Loading ----

void EndlessModeScene::clearLayout(MapData& board) {
    // The views must go first: removeBoardViews() finds them through the board's cells, which the
    // next line empties.
    removeBoardViews();
    board.clearWithoutViewData();
    _morgana.clear();
    _midbubble.clear();
    _maxbubble.clear();
    // Wake-ups already timed by moveAni() carry the old number and so do nothing on the new
    // layout.
    ++layoutGeneration;
}

void EndlessModeScene::removeBoardViews() {
    MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    for (int row = 1; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            if (platform::RefPtr<Bubble> bubble = board->getDataAt(row, col); bubble && bubble->_view) {
                // The views still on the board leave the view registry too; falling ones stay in it.
                board->_viewData.erase(bubble->_view.get());
                bubble->_view->removeFromParent();
            }
        }
    }
}

// Expects the bubble to be in its cell already, since the position is taken from its _row and
// _col. The hidden case is for rows above the visible window; updateBubbleVisible() undoes it when
// the row scrolls in.
void EndlessModeScene::placeBubble(const platform::RefPtr<Bubble>& bubble, bool hidden) {
    MapData* board = getMapData();
    board->registerView(bubble);
    bubble->born(*this, getBubblePositionAt(bubble->_row, bubble->_col));
    if (hidden) {
        if (bubble->_view) {
            bubble->_view->setVisible(false);
        }
        // A bubble that is already paused is left alone unless its pause is a forced one, in which
        // case pauseAni() is called again.
        if (!bubble->_ispauseani || bubble->isForcePauseAni()) {
            bubble->pauseAni();
        }
    }
    // Goes up by one per bubble, so the loaders set it to 0 before placing the first one.
    ++state().bubblesAndShots;
    if (bubble->_type == BubbleType::Frog) {
        _midbubble.push_back(bubble);
    } else if (bubble->_type == BubbleType::Owl) {
        _maxbubble.push_back(bubble);
    } else if (bubble->_id == BubbleId::SleepingMorgana) {
        if (auto* boss = dynamic_cast<Morgana*>(bubble.get())) {
            // The cell is stored beside the weak reference because it is still needed once the
            // boss is gone: createNextMorgana() puts the air bubble there and checkTotalRow()
            // watches it for the end of the stage.
            _morgana.push_back({platform::WeakRef<Morgana>(boss), {bubble->_row, bubble->_col}});
        }
    }
}

// Links pieces that cover or touch several cells, so it must wait until the last row has been
// placed; the bonus loader calls it only after its final portion. The frog and owl lists merely
// gather work for this step and are emptied at its end.
void EndlessModeScene::setUpPieces() {
    MapData* board = getMapData();
    RelativeLogic::setMidRelative(*board, _midbubble);
    RelativeLogic::setMaxRelative(*board, _maxbubble);
    std::vector<platform::RefPtr<Bubble>> bosses;
    for (const Piece& piece : _morgana) {
        if (Morgana* boss = piece.boss.get()) {
            bosses.emplace_back(boss);
        }
    }
    Morgana::relateBosses(*board, bosses);
    // The pieces were gathered row by row, so the back of the list is the last one found on the
    // board, and it wakes first.
    _currentMorgana = _morgana.empty() ? platform::WeakRef<Morgana>() : _morgana.back().boss;
    _midbubble.clear();
    _maxbubble.clear();
}

bool EndlessModeScene::readMap() {
    MapData* board = getMapData();
    if (board == nullptr) {
        return false;
    }
    // The old layout is cleared before the draw, so a failed load leaves no pieces of the previous
    // stage in the lists.
    clearLayout(*board);
    getNextStage();
    const int band = bandOf(_stage);
    const int low = _stageData ? static_cast<int>(_stageData->getMinstage()) : 1;
    const int high = _stageData ? static_cast<int>(_stageData->getMaxstage()) : 1;
    const std::optional<double> minthr =
        _stageData ? std::optional<double>(_stageData->getMinthr()) : std::nullopt;
    const std::optional<double> maxthr =
        _stageData ? std::optional<double>(_stageData->getMaxthr()) : std::nullopt;
    // The upper bound is held at or above low: a table row with low 5 and high 3 draws 5. Both
    // ends of the range can be drawn.
    const int drawn = static_cast<int>(platform::Random::shared().nextInt(low, std::max(low, high)));
    // A layout that does not load is replaced by the band's first one; without that the run cannot go on.
    bool loaded = false;
    for (const int number : {drawn, low}) {
        _layoutName = layoutName(band, number);
        if (board->loadMapInfo(std::string(kLayoutPrefix) + _layoutName, minthr, maxthr)) {
            loaded = true;
            break;
        }
        platform::logf(platform::LogLevel::Error, "endless: stage {}: layout {} does not load: {}", _stage,
                       _layoutName, board->loadError());
    }
    if (!loaded) {
        // Stopping the run keeps afterBattleUpdate() idle; startNextStageNow() turns the false
        // result into a fail.
        _gameRunning = false;
        return false;
    }
    _max_row = _min_row + board->_total_row;
    Morgana::initColorTable(*board);
    state().bubblesAndShots = 0;
    const int rows = board->_total_row;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            if (platform::RefPtr<Bubble> bubble = board->getDataAt(row, col)) {
                // With 30 rows the test is row < 21: rows 1 to 20 start hidden and the ten rows 21
                // to 30 are shown. A board of ten rows or fewer hides none.
                placeBubble(bubble, row < rows - (kVisibleRowsAtLoad - 1));
            }
        }
    }
    // Set to the lowest row, not to the top visible one, so the first pass of
    // updateBubbleVisible() covers the whole window; bubbles that were never paused are skipped
    // there.
    _visibleLimitRow = rows;
    setUpPieces();
    _total_row = rows;
    // Forgets the old height, so the jump to the new layout's position is not reported as a board
    // movement.
    _lastMapPosY.reset();
    platform::logf(platform::LogLevel::Debug, "endless: stage {} loads {} ({} rows, {} boss pieces)", _stage,
                   _layoutName, rows, _morgana.size());
    return true;
}

// ---- Scroll ----

void EndlessModeScene::placeBoard(double rows) {
    // While _max_row equals _total_row, getDiffRow() gives back exactly the rows passed in: placed
    // with 3 rows, the board measures 3, and after sinking by one pitch it measures 4.
    _mapView->setPositionY(static_cast<float>(pitch() * (_max_row - rows) + kTopLimit));
}

double EndlessModeScene::getDiffRow() const {
    // The distance in rows, with fractions, by which the board has come down below the top limit.
    // It grows as the map view's y falls and shrinks when _total_row does.
    return (_total_row * pitch() + kTopLimit - _mapView->getPositionY()) / pitch();
}

void EndlessModeScene::moveMap(float dt) {
    double v = _baseMapSpeed * speedFactor(_rowState);
    // The pause ball is looked at before the halt at the death line, so while it lasts
    // _stopStateTime does not advance and the halt keeps its full length. In the frame in which
    // either timer runs out v is not zeroed, and the board moves again at once.
    if (_usePauseBall) {
        _pauseTimer += dt;
        if (_pauseTimer >= kPauseBallTime) {
            _usePauseBall = false;
            gameEvents::dispatch(platform::Value::record(
                {{"name", std::string(g_name_event_ui_banPropUi)}, {"state", false}}));
            // The id is cleared after stopping, since a nonzero id is what tells the other places
            // that a sound is still playing.
            if (_pausePropAudio != 0) {
                platform::audio::AudioEngine::instance().stopEffect(_pausePropAudio);
                _pausePropAudio = 0;
            }
        } else {
            v = 0;
        }
    } else if (_stopState) {
        _stopStateTime += dt;
        if (_stopStateTime >= kStopStateTime) {
            _stopState = false;
        } else {
            v = 0;
        }
    }
    // Subtracting moves the board down: v is in pixels per second, so at 50 and a frame of 0.02 s
    // it sinks by 1 pixel.
    _mapView->setPositionY(static_cast<float>(_mapView->getPositionY() - v * dt));
    if (_rowState == RowState::IMPACT) {
        props_->impact.trigger();
    }
}

// The effect is stored and handed on even when it repeats; only the log line is limited to
// changes. The stored value is also kept when there is no line of this scene to drive.
void EndlessModeScene::deadline(int effect) {
    if (effect != deadlineEffect) {
        platform::logf(platform::LogLevel::Debug, "endless: death line effect {}", effect);
    }
    deadlineEffect = effect;
    // Only this scene's own line: a line made by a later endless scene is that scene's to drive.
    const platform::Node* line = deathLine_.container();
    if (line != nullptr && line->getParent() == _displayView.get()) {
        deathLine_.playAni(effect);
    }
}

void EndlessModeScene::checkRowState() {
    const double d = getDiffRow();
    const RowState before = _rowState;
    // IMPACT is held for as long as its prop is in use, whatever the distance says; after that the
    // state is taken from the distance again.
    if (!(_rowState == RowState::IMPACT && isUseProp(ImpactTrigger::kPropId))) {
        _rowState = rowStateFor(d);
    }
    if (_rowState != before) {
        platform::logf(platform::LogLevel::Debug, "endless: stage {} rows shown {:.2f}: {} -> {}", _stage, d,
                       rowStateName(before), rowStateName(_rowState));
        // The halt belongs to DEATH alone: entering it starts the halt, and a change to any other
        // state drops what is left of it.
        _stopState = _rowState == RowState::DEATH;
        switch (_rowState) {
            case RowState::DANGER:
                deadline(1);
                break;
            case RowState::STOP:
                if (GAME_DATA_INFO.endlessGuideS1.value == 1 && hud.propGuide) {
                    hud.propGuide();
                }
                deadline(2);
                break;
            case RowState::DEATH:
                deadline(2);
                // The timer starts afresh at each entry, so a board pushed back and sinking again
                // gets the full halt.
                _stopStateTime = 0;
                break;
            case RowState::GO_DIE:
                deadline(3);
                // This need not end the run: with the shield prop in use setIsFail() spends it
                // instead.
                setIsFail();
                break;
            case RowState::IMPACT:
                break;
            default:
                deadline(0);
                break;
        }
    }
    // Refreshed on each call, not just on a change of state. With 30 rows and a distance of 10.4
    // the display row is 11 and the current row 20.
    if (MapData* board = getMapData()) {
        board->_display_row = static_cast<int>(std::ceil(d));
        board->_currentRow = board->_total_row - static_cast<int>(std::floor(d));
    }
}

void EndlessModeScene::updateBubbleVisible() {
    MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    // The last row still above the window. With 30 rows and a distance of 10.4 this is 19, so row
    // 20, of which only a part shows, is already made visible.
    const int c = static_cast<int>(std::floor(board->_total_row - getDiffRow()));
    // The limit only moves up the board: rows once shown are not hidden again when the board is
    // pushed back.
    if (c >= _visibleLimitRow) {
        return;
    }
    for (int row = std::max(c + 1, 1); row <= _visibleLimitRow; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            if (!bubble || !bubble->_ispauseani) {
                continue;
            }
            if (bubble->_view) {
                bubble->_view->setVisible(true);
            }
            // A bubble under a forced pause becomes visible but keeps its animation stopped.
            if (!bubble->isForcePauseAni()) {
                bubble->resumeAni();
            }
        }
    }
    _visibleLimitRow = c;
}

// Gives the board's downward movement since the previous call: a change of -6 is returned as it
// is, while -3 and any upward movement give 0. The stored height is updated even then, so small
// steps do not add up to a reported one. The first call after a reset gives 0.
float EndlessModeScene::getMapMoveY() {
    const float now = _mapView->getPositionY();
    const float last = _lastMapPosY.value_or(now);
    _lastMapPosY = now;
    const float move = now - last;
    return move > kReportedMove ? 0 : move;
}

void EndlessModeScene::checkTotalRow(int code) {
    MapData* board = getMapData();
    // The board's first placement is the scene's own (onBoardPlaced), not the base's opening scroll.
    if (state().pauseCount > 0 || board == nullptr || code == 0) {
        return;
    }
    if (_isBonusStage) {
        if (!state().bonusGameRunning) {
            return;
        }
        // The base does the counting for a bonus stage, and an empty board ends it before its time
        // is up.
        BattleScene::checkTotalRow(code);
        if (board->_total_row == 0) {
            bonusStageFinish();
        }
        return;
    }
    const int n = board->checkTotalRow();
    if (!_morgana.empty()) {
        // The front piece is the last to wake, and its entry stays in the list to the end. The
        // stage counts as cleared when its cell is empty, so an air bubble still standing there
        // holds the success back until it has left.
        const MapPos goal = _morgana.front().cell;
        if (!board->getDataAt(goal.row, goal.col)) {
            StageSuccess();
        }
    }
    // Only this code carries the new count into _total_row, the figure the scroll is measured by.
    // A fall from 30 to 28 rows lowers the distance by 2 although the map view has not moved.
    if (code == 10) {
        _total_row = n;
    }
}

void EndlessModeScene::stopMoving() {
    // Holds are counted: after two stops the board needs two resumes before it moves again.
    _stopMoving = _stopMoving.value_or(0) + 1;
}

void EndlessModeScene::resumeMoving() {
    // A resume without a matching stop is ignored. The value is removed at zero because
    // afterBattleUpdate() asks only whether there is one, not how large it is.
    if (!_stopMoving) {
        return;
    }
    if (--*_stopMoving <= 0) {
        _stopMoving.reset();
    }
}

// Scrolls so that getDiffRow() equals row, then waits delaytime before giving control back. Input
// and the normal scroll are held meanwhile, since moveMap() would otherwise shift the view while
// the action moves it. The holds are released before the callback, which may therefore set its
// own.
void EndlessModeScene::moveMapToDisplayRow(double row, float delaytime, float movetime,
                                           std::function<void()> callback) {
    setButtonsEnabled(false);
    setShootEnabled(false);
    stopMoving();
    platform::WeakRef<EndlessModeScene> self(this);
    const auto y = static_cast<float>(pitch() * (_total_row - row) + kTopLimit);
    _mapView->runAction(platform::Sequence::create(
        platform::MoveTo::create(movetime, {_mapView->getPositionX(), y}),
        platform::DelayTime::create(delaytime), platform::CallFunc::create([self, callback] {
            EndlessModeScene* scene = self.get();
            if (scene == nullptr || scene->battle() == nullptr) {
                return;
            }
            scene->setButtonsEnabled(true);
            scene->setShootEnabled(true);
            scene->resumeMoving();
            if (callback) {
                callback();
            }
        })));
}

void EndlessModeScene::useAPauseBubble() {
    gameEvents::dispatch(
        platform::Value::record({{"name", std::string(g_name_event_ui_banPropUi)}, {"state", true}}));
    // The running sound is stopped before its id is overwritten, for afterwards nothing could stop
    // it. Using a second ball during the first restarts the time instead of adding to it.
    if (_pausePropAudio != 0) {
        platform::audio::AudioEngine::instance().stopEffect(_pausePropAudio);
    }
    _pausePropAudio =
        platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_item_static), true);
    _usePauseBall = true;
    _pauseTimer = 0;
}

void EndlessModeScene::afterBattleUpdate(float dt) {
    // A hold on the scroll freezes the bonus clock and the bonus loading too, since both are
    // driven from here.
    if (!_gameRunning || _stopMoving) {
        return;
    }
    if (_isBonusStage) {
        if (state().bonusGameRunning) {
            _bonusTimeCount += dt;
            if (hud.showBonusTime) {
                hud.showBonusTime(std::max(0.0f, timeLimit - _bonusTimeCount));
            }
            if (_bonusTimeCount >= timeLimit) {
                bonusStageFinish();
            }
            // Bonus rows are all placed hidden, so they appear only through this call once play
            // has begun.
            updateBubbleVisible();
        } else if (_loadingBonusMap) {
            readBonusMap(false);
        }
        return;
    }
    // Rows are shown by the position of the previous frame, then the board moves, and the state is
    // graded last so that a fail is decided on the new position.
    updateBubbleVisible();
    moveMap(dt);
    checkRowState();
}

// ---- Stage change ----

void EndlessModeScene::StageSuccess() {
    // The front cell stays empty after the last piece, so later checks come here again; this test
    // lets just one of them change the stage.
    if (!_gameRunning) {
        return;
    }
    const GameData* data = figures();
    platform::logf(platform::LogLevel::Debug, "endless: stage {} cleared", _stage);
    saveStageRecords(data != nullptr ? data->getScore() : 0, _stage);
    deadline(0);
    // In the bonus branch _gameRunning stays true, because afterBattleUpdate() has to keep running
    // to load the bonus rows. Repeated successes are held off there by _isBonusStage, which sends
    // checkTotalRow() down its other path.
    if (_stage % BonusStage == 0) {
        enterBonusStage();
    } else {
        _gameRunning = false;
        StartNextStage();
    }
}

void EndlessModeScene::StartNextStage() {
    // Needed for the way in from a bonus stage, where the run was still on; it ends the per-frame
    // work until startMode().
    _gameRunning = false;
    setShootEnabled(false);
    platform::WeakRef<EndlessModeScene> self(this);
    runAction(platform::Sequence::create(
        platform::DelayTime::create(kNextStageDelay), platform::CallFunc::create([self] {
            EndlessModeScene* scene = self.get();
            if (scene == nullptr || scene->battle() == nullptr) {
                return;
            }
            // The next stage waits for both the HUD's banner and the animation, in whichever order
            // they end. The count is set before either starts, because both may report at once:
            // without a banner it goes from 2 to 1 here, and the animation's end brings it to 0.
            scene->nextStageWaits_ = 2;
            const auto oneDone = [self] {
                EndlessModeScene* shown = self.get();
                if (shown != nullptr && --shown->nextStageWaits_ == 0) {
                    shown->startNextStageNow();
                }
            };
            AudioUtil.playEffect(g_name_music_switch);
            if (!scene->_stageAni) {
                scene->_stageAni = platform::ArmaturePool::instance().get(kStageArmature);
                scene->_displayView->addChild(scene->_stageAni, kStageAniZ);
            }
            scene->_stageAni->setPosition(scene->designCentre());
            scene->_stageAni->setVisible(true);
            platform::WeakRef<platform::Armature> ani(scene->_stageAni.get());
            if (scene->hud.restartMode) {
                scene->hud.restartMode(scene->_stage + 1, oneDone);
            } else {
                oneDone();
            }
            playThen(*scene->_stageAni, "Endless_ReStart_Ani", [ani, oneDone] {
                if (platform::Armature* played = ani.get()) {
                    played->getAnimation()->stop();
                    played->setVisible(false);
                }
                oneDone();
            });
        })));
}

void EndlessModeScene::startNextStageNow() {
    Battle* owner = battle();
    if (owner == nullptr) {
        return;
    }
    // Bullets in flight go before the board is exchanged, so none of them arrives in the new
    // layout.
    owner->launcher().removeAllRunningBullet();
    if (!readMap()) {
        setIsFail();
        return;
    }
    owner->driver().resetLevel();
    // Has to come before checkTotalRow(10): it clears _isBonusStage, without which the check would
    // take the bonus path and leave _total_row as it was.
    startMode(false);
    checkTotalRow(10);
    moveAni(std::nullopt, true);
    setShootEnabled(true);
    // startMode() has just moved the board to its starting height; without this reset that jump
    // could be reported as scrolling.
    _lastMapPosY.reset();
}

// ---- Bonus stages ----

void EndlessModeScene::enterBonusStage() {
    // Set at once, before the delay, so that during the wait the frame update no longer sinks the
    // old board and checkTotalRow() no longer looks for its goal cell.
    _isBonusStage = true;
    if (hud.bonusStage) {
        hud.bonusStage(true);
    }
    setShootEnabled(false);
    platform::logf(platform::LogLevel::Debug, "endless: bonus stage after stage {}", _stage);
    platform::WeakRef<EndlessModeScene> self(this);
    runAction(platform::Sequence::create(
        platform::DelayTime::create(kBonusDelay), platform::CallFunc::create([self] {
            EndlessModeScene* scene = self.get();
            Battle* owner = scene != nullptr ? scene->battle() : nullptr;
            if (owner == nullptr) {
                return;
            }
            gameEvents::dispatch(
                platform::Value::record({{"name", std::string(g_name_event_ui_banPropUi)}, {"state", true}}));
            owner->launcher().removeAllRunningBullet();
            scene->readBonusMap(true);
            scene->stopBoardScroll();
            // The same height as placeBoard(0.5): the layout starts with half a row below the top
            // limit. Any scroll still running is stopped first, or it would carry the map away
            // from here.
            scene->_mapView->setPositionY(static_cast<float>(pitch() * (scene->_max_row - 0.5) + kTopLimit));
            if (MapData* board = scene->getMapData()) {
                board->_currentRow = scene->_max_row;
                board->_display_row = kBonusWindow;
            }
            scene->_lastMapPosY.reset();
        })));
}

// Called once with true to draw and open a layout, then with false on each frame to place the next
// portion of rows, until the last portion starts the bonus. The parameter hides the state()
// method, hence the qualified call further down.
void EndlessModeScene::readBonusMap(bool state) {
    MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    if (state) {
        clearLayout(*board);
        const int band =
            static_cast<int>(platform::Random::shared().nextInt(kBonusBandFirst, kBonusBandLast));
        _stageData.reset();
        if (g_mdata_c_endless != nullptr) {
            _stageData = g_mdata_c_endless->getById(band);
        }
        const int low = _stageData ? static_cast<int>(_stageData->getMinstage()) : 1;
        const int high = _stageData ? static_cast<int>(_stageData->getMaxstage()) : 1;
        _layoutName = bonusLayoutName(
            band, static_cast<int>(platform::Random::shared().nextInt(low, std::max(low, high))));
        _loadingBonusMap = true;
        _loadingBonusMapRow = 1;
        _loadingBonusMapInterval = kBonusRowsPerFrame;
        _readerCoroutine = board->loadMapInfoCoroutine(
            std::string(kLayoutPrefix) + _layoutName,
            _stageData ? std::optional<double>(_stageData->getMinthr()) : std::nullopt,
            _stageData ? std::optional<double>(_stageData->getMaxthr()) : std::nullopt, 0,
            _loadingBonusMapInterval);
        if (!_readerCoroutine) {
            // Without its layout the bonus stage is skipped: the next stage follows.
            platform::logf(platform::LogLevel::Error, "endless: bonus layout {} does not load: {}",
                           _layoutName, board->loadError());
            _loadingBonusMap = false;
            _max_row = 0;
            _total_row = 0;
            // With no rows to load, realStartBonus() would never be reached; ending the bonus here
            // is what leads on to the next stage.
            bonusStageFinish();
            return;
        }
        // The row count is already needed here, before any row is placed, for the board's starting
        // height and the visible limit.
        _max_row = board->_total_row;
        Morgana::initColorTable(*board);
        _visibleLimitRow = board->_total_row;
        BattleScene::state().bubblesAndShots = 0;
        platform::logf(platform::LogLevel::Debug, "endless: bonus layout {} ({} rows) loads {} rows a frame",
                       _layoutName, _max_row, _loadingBonusMapInterval);
        return;
    }
    if (!_loadingBonusMap || !_readerCoroutine) {
        return;
    }
    // The last portion may be shorter: with 4 rows a frame a layout of 10 is placed as rows 1 to
    // 4, 5 to 8 and 9 to 10.
    const int last = std::min(_loadingBonusMapRow + _loadingBonusMapInterval - 1, board->_total_row);
    // The reader has to advance before the loop, which takes the bubbles of this portion from the
    // board's cells.
    _readerCoroutine->resume();
    for (int row = _loadingBonusMapRow; row <= last; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            if (platform::RefPtr<Bubble> bubble = board->getDataAt(row, col)) {
                placeBubble(bubble, true);
            }
        }
    }
    _loadingBonusMapRow = last + 1;
    if (last < board->_total_row) {
        return;
    }
    _loadingBonusMap = false;
    _readerCoroutine.reset();
    setUpPieces();
    _total_row = board->_total_row;
    std::vector<int> limits;
    if (_stageData) {
        for (const int id : {limitOf(_stageData->getLimit1()), limitOf(_stageData->getLimit2()),
                             limitOf(_stageData->getLimit3())}) {
            // Entries of -1 are left out, so the draw is even among the remaining ids. If none
            // remain, bonusBulletId stays 0 and the launcher keeps its normal bubbles.
            if (id != -1) {
                limits.push_back(id);
            }
        }
    }
    bonusBulletId = 0;
    if (!limits.empty()) {
        // The upper bound can itself be drawn, so it is one less than the number of entries.
        bonusBulletId = limits[static_cast<std::size_t>(
            platform::Random::shared().nextInt(0, static_cast<std::int64_t>(limits.size()) - 1))];
        if (Battle* owner = battle()) {
            owner->launcher().startBonusBubble(bonusBulletId);
        }
    }
    realStartBonus();
}

void EndlessModeScene::realStartBonus() {
    if (!_morgana.empty()) {
        moveAni(std::nullopt, true);
    }
    if (!_stageAni) {
        _stageAni = platform::ArmaturePool::instance().get(kStageArmature);
        _displayView->addChild(_stageAni, kStageAniZ);
        _stageAni->setPosition(designCentre());
    }
    _stageAni->setVisible(true);
    AudioUtil.playEffect(g_name_music_showtime);
    // Prepared before playThen(), whose completion may run inside that call and expects to find
    // this armature.
    _bonusTimeAni = platform::ArmaturePool::instance().get(kStageArmature);
    _bonusTimeAni->setPosition(kBonusTimePosition);
    _displayView->addChild(_bonusTimeAni, kBonusTimeZ);
    platform::WeakRef<EndlessModeScene> self(this);
    platform::WeakRef<platform::Armature> ani(_stageAni.get());
    playThen(*_stageAni, "Endless_ShowTime_Ani", [self, ani] {
        if (platform::Armature* played = ani.get()) {
            played->getAnimation()->stop();
            played->setVisible(false);
        }
        EndlessModeScene* scene = self.get();
        Battle* owner = scene != nullptr ? scene->battle() : nullptr;
        if (owner == nullptr) {
            return;
        }
        // Shots, the running flag and the clock start together at the animation's end, so the time
        // limit covers playing time and not the announcement.
        scene->setShootEnabled(true);
        scene->state().bonusGameRunning = true;
        // Switched off for the length of the bonus play; bonusStageFinish() sets it again.
        scene->_view_moving = false;
        owner->driver().resetLevel();
        scene->_bonusTimeCount = 0;
        platform::logf(platform::LogLevel::Debug, "endless: bonus stage {} in play, {} s, bullets {}",
                       scene->_layoutName, timeLimit, scene->bonusBulletId);
        if (scene->_bonusTimeAni) {
            platform::WeakRef<platform::Armature> countdown(scene->_bonusTimeAni.get());
            playThen(*scene->_bonusTimeAni, "Endless_ShowTime_01_Ani", [self, countdown] {
                if (platform::Armature* played = countdown.get()) {
                    played->getAnimation()->stop();
                    played->removeFromParent();
                }
                if (EndlessModeScene* shown = self.get()) {
                    // Dropped when finished, so pauseBattle() and resumeBattle() no longer touch
                    // it.
                    shown->_bonusTimeAni.reset();
                }
            });
        }
        // Until the guide has been seen, the first row check is left to the hook; otherwise it is
        // made here directly.
        if (GAME_DATA_INFO.endlessGuideS2.value < 1 && scene->hud.bonusGuide) {
            scene->hud.bonusGuide();
        } else {
            scene->checkTotalRow(1);
        }
    });
}

void EndlessModeScene::bonusStageFinish() {
    // Cleared first: the time limit and an empty board can both lead here, and with the flag down
    // neither of them does so again.
    state().bonusGameRunning = false;
    _view_moving = true;
    platform::logf(platform::LogLevel::Debug, "endless: bonus stage ends after {:.2f} s", _bonusTimeCount);
    StartNextStage();
    // A scroll still under way is stopped before the board is sent upwards, since two actions
    // would otherwise move the same view at once.
    stopBoardScroll();
    _mapView->runAction(
        platform::MoveBy::create(kBonusLeaveTime, {0, static_cast<float>(kBonusLeaveRows * pitch())}));
    if (Battle* owner = battle(); owner != nullptr && bonusBulletId != 0) {
        owner->launcher().finishBonusBubble();
    }
    bonusBulletId = 0;
}

void EndlessModeScene::pauseBattle() {
    if (_bonusTimeAni) {
        _bonusTimeAni->getAnimation()->pause();
    }
    props_->pause.pauseAni();
    BattleScene::pauseBattle();
}

void EndlessModeScene::resumeBattle() {
    if (_bonusTimeAni) {
        _bonusTimeAni->getAnimation()->resume();
    }
    props_->pause.resumeAni();
    BattleScene::resumeBattle();
    // The base call must come first, as the pause count is tested after it. A revive accepted
    // during a pause starts its movement here once no pause is left, unless the run has failed
    // again.
    if (state().pauseCount == 0 && reviveMoveDue_ && battle() != nullptr && !state().failed) {
        startReviveMove();
    }
}

// ---- Goal pieces ----

void EndlessModeScene::createMorgana(Morgana& boss) {
    AudioUtil.playEffect(g_name_music_mode_boss_fly);
    boss.wake();
    // From now on a report of a beaten piece counts again; createNextMorgana() ignores them
    // between a defeat and this point.
    betweenPieces_ = false;
    platform::logf(platform::LogLevel::Debug, "endless: boss piece at ({}, {}) wakes in colour {}", boss._row,
                   boss._col, boss._color);
    if (Battle* owner = battle()) {
        // Counted after wake(), so that the count is made with the piece already awake in its
        // colour.
        owner->driver().checkBubbleCount(true);
    }
}

void EndlessModeScene::moveAni(std::optional<platform::Vec2> startpos, bool isFirst) {
    AudioUtil.playEffect(g_name_music_mode_boss_fly);
    if (_morgana.empty()) {
        return;
    }
    if (!isFirst && startpos) {
        if (Morgana* finished = _morgana.back().boss.get()) {
            // The flying glass goes first, as it reads the colour name of the beaten piece, and
            // only then is the piece's own glass broken.
            glassBreakAni(*startpos, *finished);
            finished->breakGlass();
        }
    }
    // An empty node that serves as the timer for the wake-up and removes itself afterwards.
    auto marker = platform::Node::create();
    gameEvents::dispatch(platform::Value::record({{"name", std::string(g_name_event_ui_addSceneEffect)},
                                                  {"node", platform::RefPtr<platform::Ref>(marker)},
                                                  {"zOrder", kPieceMarkerZ},
                                                  {"layerId", SceneLayerID.MAP_LAYER}}));
    // If no listener of the event gave the node a parent, the scene adds it itself; outside the
    // scene tree its actions would not run and the next piece would never wake.
    if (marker->getParent() == nullptr) {
        _mapView->addChild(marker, kPieceMarkerZ);
    }
    platform::WeakRef<EndlessModeScene> self(this);
    const int generation = layoutGeneration;
    marker->runAction(platform::Sequence::create(
        platform::DelayTime::create(kWakeDelay), platform::CallFunc::create([self, generation, isFirst] {
            EndlessModeScene* scene = self.get();
            // A wake-up timed for an earlier layout does nothing.
            if (scene == nullptr || scene->battle() == nullptr || scene->layoutGeneration != generation ||
                scene->_morgana.empty()) {
                return;
            }
            // The beaten piece stays at the back of the list during the delay and leaves it only
            // here. With three pieces, the third is removed and the second wakes. On the first
            // wake-up there is nothing to remove.
            if (!isFirst) {
                scene->_morgana.pop_back();
                if (scene->_morgana.empty()) {
                    return;
                }
            }
            scene->_currentMorgana = scene->_morgana.back().boss;
            Morgana* boss = scene->_currentMorgana.get();
            const MapData* board = scene->getMapData();
            // The piece may have left the board during the delay; then it is not woken.
            if (boss == nullptr || board == nullptr || !boss->standsOn(*board)) {
                return;
            }
            scene->createMorgana(*boss);
        }),
        platform::RemoveSelf::create()));
}

void EndlessModeScene::createNextMorgana(const platform::Value& event) {
    Battle* owner = battle();
    // A second report of the same defeat is ignored until the next piece wakes; without that it
    // would drop a further bubble and remove an extra piece from the chain.
    if (owner == nullptr || _morgana.empty() || betweenPieces_) {
        return;
    }
    betweenPieces_ = true;
    const MapPos cell = _morgana.back().cell;
    // The air bubble takes the beaten piece's cell and is reported as dropped at once, so the cell
    // is emptied by the usual drop handling. If none could be made, no drop is sent.
    if (platform::RefPtr<Bubble> air =
            owner->driver().createBubbleAt(cell.row, cell.col, BubbleId::AirBubble)) {
        gameEvents::dispatch(
            platform::Value::record({{"name", std::string(g_name_event_controller_bubbleDrop)},
                                     {"dropList", RuleServices::listOf({air})}}));
    }
    // After the last piece there is no passage: its entry stays in the list, and checkTotalRow()
    // ends the stage once the cell is empty.
    if (_morgana.size() > 1) {
        const platform::Value& at = event.get("startpos");
        moveAni(platform::Vec2{static_cast<float>(at.get("x").asNumber()),
                               static_cast<float>(at.get("y").asNumber())},
                false);
    }
}

void EndlessModeScene::glassBreakAni(platform::Vec2 startpos, const Morgana& finished) {
    auto node = platform::Node::create();
    auto armature = platform::ArmaturePool::instance().get(Morgana::kArmature);
    node->addChild(armature);
    gameEvents::dispatch(platform::Value::record({{"name", std::string(g_name_event_ui_addSceneEffect)},
                                                  {"node", platform::RefPtr<platform::Ref>(node)},
                                                  {"zOrder", kGlassBreakZ},
                                                  {"layerId", SceneLayerID.DISPLAY_LAYER}}));
    const float visibleWidth = platform::Director::instance().getVisibleSize().width;
    // Shifts x by half the difference between design and visible width: with 1080 and 1000 the
    // node moves 40 to the right. The y value is used as it comes.
    node->setPosition(startpos.x + (g_resolutionSize.width - visibleWidth) / 2, startpos.y);
    platform::WeakRef<platform::Node> held(node.get());
    platform::WeakRef<platform::Armature> played(armature.get());
    platform::WeakRef<EndlessModeScene> self(this);
    playThen(*armature, "Mode_Boss_" + finished._colorName + "_Fly_Animation", [held, played, self] {
        if (platform::Armature* ani = played.get()) {
            ani->getAnimation()->stop();
        }
        EndlessModeScene* scene = self.get();
        if (scene == nullptr) {
            return;
        }
        // The node is removed a moment later by an action of the scene's view, not from within the
        // callback of the armature it holds.
        scene->_view->runAction(platform::Sequence::create(platform::DelayTime::create(kGlassRemoveDelay),
                                                           platform::CallFunc::create([held] {
                                                               if (platform::Node* done = held.get()) {
                                                                   done->removeFromParent();
                                                               }
                                                           })));
    });
}

// ---- Fail, revive, records ----

void EndlessModeScene::setIsFail() {
    // A shield in use takes the place of the fail: one use is booked and its effect triggered, and
    // neither the failed flag nor the run's state changes.
    if (isUseProp(ShieldTrigger::kPropId)) {
        props_->shield.updateUseCount(1);
        props_->shield.trigger(ShieldTrigger::kDisplayRow);
        return;
    }
    GameData* data = figures();
    state().stageLog.set("lastball", data != nullptr ? data->getMoves() : 0);
    if (state().failed) {
        return;
    }
    state().failed = true;
    _gameRunning = false;
    if (Battle* owner = battle()) {
        owner->launcher().removeAllRunningBullet();
    }
    platform::audio::AudioEngine::instance().stopMusic();
    setButtonsEnabled(false);
    logOutcome("fail");
    const Battle* owner = battle();
    // While bubbles are still falling the result is held back, and a later call of failEffect()
    // has to show it. Without a battle the last known count decides.
    if ((owner != nullptr ? owner->fallingCount() : state().lastFallingCount) == 0) {
        failEffect();
    }
}

void EndlessModeScene::failEffect() {
    // Shows the result once per fail and does nothing for a run that has not failed, so it can be
    // called whenever falling bubbles come to an end.
    if (state().failShown || !state().failed) {
        return;
    }
    removeSubline();
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_affair_game_lost));
    GameData* data = figures();
    if (data != nullptr) {
        // Raised before the comparison below, so the present fail is included: with kMaxRevives at
        // 1 the first fail still offers a revive and the second does not.
        data->chgFailCount(1);
    }
    state().failShown = true;
    hero().failAni();
    logOutcome(data != nullptr && data->getFailCount() <= kMaxRevives ? "result lost: revive offered"
                                                                      : "result lost: run over");
    if (resultCallBack) {
        resultCallBack(false);
    }
}

void EndlessModeScene::continueGame(int) {
    // The argument is ignored and the base always gets 0; the endless number of moves is written
    // afterwards.
    BattleScene::continueGame(0);
    if (GameData* data = figures()) {
        data->setMoves(kEndlessMoves);
    }
    if (hud.continueMode) {
        hud.continueMode();
    }
    // During a pause the board's movement is only noted, and resumeBattle() starts it when the
    // last pause ends.
    if (state().pauseCount > 0) {
        reviveMoveDue_ = true;
        return;
    }
    startReviveMove();
}

void EndlessModeScene::startReviveMove() {
    reviveMoveDue_ = false;
    platform::WeakRef<EndlessModeScene> self(this);
    // The target height leaves kReviveRows rows of distance, measured as in getDiffRow().
    const auto y = static_cast<float>(pitch() * (_total_row - kReviveRows) + kTopLimit);
    _mapView->runAction(platform::Sequence::create(
        platform::MoveTo::create(kReviveMove, {_mapView->getPositionX(), y}),
        platform::DelayTime::create(kReviveWait), platform::CallFunc::create([self] {
            EndlessModeScene* scene = self.get();
            if (scene == nullptr || scene->battle() == nullptr || scene->state().failed) {
                return;
            }
            // The run resumes only after the movement and the wait, so the scroll and the fail
            // check cannot act on the old position.
            scene->_gameRunning = true;
            scene->setButtonsEnabled(true);
            scene->setShootEnabled(true);
            scene->logOutcome("play again");
        })));
}

// The current score and stage are overwritten each time, while the best values only ever go up.
// Without a save object the records are still kept in memory.
void EndlessModeScene::saveStageRecords(std::int64_t score, int stage) {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData* save = g_gi != nullptr ? g_gi->_ud.get() : nullptr;
    d.endlessCurScroe_t.value = score;
    d.endlessCurLevel_t.value = stage;
    const auto store = [save](IntRecord& record, std::int64_t value) {
        record.value = value;
        if (save != nullptr) {
            save->setInteger_Value(record, value);
        }
    };
    if (d.endlessCurScroe_t.value > d.endlessMaxScroe_t.value) {
        store(d.endlessMaxScroe_t, d.endlessCurScroe_t.value);
    }
    if (d.endlessCurLevel_t.value > d.endlessMaxLevel_t.value) {
        store(d.endlessMaxLevel_t, d.endlessCurLevel_t.value);
    }
    const auto today = d.endlessDayMaxStageS.value.find(1);
    // The day's best stage is kept under key 1; a missing entry counts as lower than any stage.
    // With 7 stored, stage 8 replaces it and stage 7 does not.
    if (today == d.endlessDayMaxStageS.value.end() || today->second < stage) {
        if (save != nullptr) {
            save->setInteger_Array_ud(d.endlessDayMaxStageS, {{1, stage}});
        } else {
            d.endlessDayMaxStageS.value[1] = stage;
        }
    }
    if (d.endlessDayMaxScore.value < d.endlessCurScroe_t.value) {
        store(d.endlessDayMaxScore, d.endlessCurScroe_t.value);
    }
    if (d.endlessDayMaxLevel.value < stage) {
        store(d.endlessDayMaxLevel, stage);
    }
}

// Endless play has no win: a cleared stage goes through StageSuccess(), so a win reported here is
// merely logged and changes nothing.
void EndlessModeScene::setIsWin(bool win, bool) {
    if (win) {
        platform::logLine(platform::LogLevel::Error, "xxxx  why  this mode could win?");
    }
}

// ---- Entry and exit ----

void EndlessModeScene::listenOwnEvents() {
    // The death line, hidden until the board reaches the stop line (the effect event needs the
    // listeners just registered).
    deathLine_.init(Ruler::getVerticalDistanceY());
    listen(g_name_event_controller_createNextMorgana, [](BattleScene& scene, const platform::Value& event) {
        // The cast is unchecked, so this handler must be given an EndlessModeScene and no other
        // battle scene.
        static_cast<EndlessModeScene&>(scene).createNextMorgana(event);
    });
}

void EndlessModeScene::onExit() {
    BattleScene::onExit();
    deadline(0);
    // The pause ball's sound is normally ended by moveMap(), which no longer runs after the exit,
    // so it has to be stopped here.
    if (_pausePropAudio != 0) {
        platform::audio::AudioEngine::instance().stopEffect(_pausePropAudio);
        _pausePropAudio = 0;
    }
    props_->exitScene();
}

// Returns true only for the two props that have an opening effect here; false tells the caller
// that nothing was started.
bool EndlessModeScene::startPropOpening(int propId) {
    switch (propId) {
        case ImpactTrigger::kPropId:
            props_->impact.startEffect();
            return true;
        case ShieldTrigger::kPropId:
            props_->shield.effect();
            return true;
        default:
            return false;
    }
}

// Handles the props used during play. The impact and shield props are started by
// startPropOpening() instead, and an id not listed is ignored.
void EndlessModeScene::useEndlessProp(int propId) {
    switch (propId) {
        case PauseTrigger::kPropId:
            props_->pause.trigger();
            break;
        case RebindTrigger::kPropId:
            props_->rebind.trigger();
            break;
        case MeteorTrigger::kPropId:
            props_->meteor.trigger();
            break;
        default:
            break;
    }
}
