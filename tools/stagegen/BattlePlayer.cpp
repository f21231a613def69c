#include "tools/stagegen/BattlePlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/judge/DropLogic.h"
#include "world/system/game/judge/EliminateLogic.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SublineLogic.h"
#include "world/system/game/logic/hitTestLogic.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace stagegen::battle {

namespace {

constexpr float kDt = 1.0f / 60;
// Frame budgets: for the launcher to load, for one flight, and for a shot to settle (falls included).
constexpr int kLoadFrames = 600;
constexpr int kFlightFrames = 600;
constexpr int kSettleFrames = 1800;
constexpr int kOpeningFrames = 96;
// A defeat stage's next boss wakes 1.5 s after the last was beaten (or after the launcher's start).
constexpr int kWakeFrames = 120;
// On release stages a falling shot is lost at the bottom limit plus the bubble radius, less 10.
constexpr float kReleaseLostLine = 720;

// The aims the player sweeps (degrees), inside the launcher's legal band of 10 to 170.
constexpr double kFirstAim = 10.5;
constexpr double kLastAim = 169.5;
constexpr double kAimStep = 0.5;
// The prediction flies in steps of this many frames: each step stays shorter than the corridor, so
// it folds at one wall at most, as the hit test expects.
constexpr int kPredictFrames = 6;

// The look-ahead: how many of the best shots are weighed again with the following bullet's best
// landing after them, and what that landing is worth beside the shot's own value.
constexpr std::size_t kLookAheadChoices = 12;
constexpr double kLookAheadWeight = 0.2;
// A step of goal progress is worth more than anything else a shot does; in the look-ahead, whose open
// cells are a guess, it counts only a little more than the bubbles it takes off.
constexpr double kProgressWeight = 1000;
constexpr double kFollowUpProgressWeight = 4;
// A shot that turns the defeat stage's boss to the following bullet's colour.
constexpr double kBossTurnWeight = 800;

bool isAnimal(int type) {
    return type >= BubbleType::Mouse && type <= BubbleType::Owl;
}

// The game's run-wide objects a headless battle uses, made once per process: the config tables (read
// by the game from the source tree) and the game object with its event center, figures, ruler and
// scene manager. The layout to play is written into a folder of its own at the front
// of the search paths, so the game's board store loads it as it loads a shipped layout; the folder is
// removed again once the board is loaded.
class HeadlessGame {
  public:
    HeadlessGame() {
        auto& files = platform::FileUtils::instance();
        const char* env = std::getenv("HEXPOP_RESOURCE_DIR");
        files.setResourceRoot(env != nullptr && *env != 0 ? env : STAGEGEN_RESOURCE_DIR);
        platform::setLogThreshold(platform::LogLevel::Error);
        platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
        platform::Director::instance().reset();
        tables_ = std::make_unique<mdataManager>();
        initGameDataInfo();
        g_gi = &game_;
    }
    ~HeadlessGame() { g_gi = nullptr; }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The process's game (a forked worker goes on with the one its parent made).
    static HeadlessGame& get() {
        static HeadlessGame instance;
        return instance;
    }

    // A battle's fresh run-wide state: the same history for every battle, whatever was played before.
    game& freshGame() {
        platform::Director::instance().reset();
        game_.eventCenter = EventProtocol::create();
        game_.gameData = std::make_unique<GameData>();
        game_.ruler = std::make_unique<Ruler>();
        game_.sceneManager = std::make_unique<SceneManager>();
        return game_;
    }

    // Writes the layout under the file name the stage row names, in this process's own folder.
    bool writeLayout(const std::string& mapValue, const StageLayout& layout) {
        scratch_ = std::filesystem::temp_directory_path() / ("hexpop-stagegen-" + std::to_string(::getpid()));
        const std::filesystem::path folder = scratch_ / "res/iphone5/Stage/Data";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string name = mapValue.substr(mapValue.rfind('.') + 1);
        std::ofstream out(folder / (name + ".json"), std::ios::trunc);
        out << layoutFileText(layout);
        out.close();
        auto& files = platform::FileUtils::instance();
        files.setSearchPaths({scratch_.string() + "/", "src", "res/", ""});
        return static_cast<bool>(out);
    }
    void removeLayout() {
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }

  private:
    std::filesystem::path scratch_;
    std::unique_ptr<mdataManager> tables_;
    game game_;
};

// A copy of the battle's board for weighing candidate shots with the game's group and drop rules:
// base bubbles of the same types, colours and flags in the same cells, and rules reporting to an
// event center of their own, so the battle never hears of a trial.
class TrialBoard {
  public:
    TrialBoard() : events_(EventProtocol::create()), services_(events_), eliminate_(services_) {}

    void copy(MapData& real, int sceneType) {
        map_.clear();
        map_._total_col = real._total_col;
        map_._color_count = real._color_count;
        map_._color_table = real._color_table;
        for (int row = 1; row <= real._total_row; ++row) {
            for (int col = 1; col <= real.getColumnNumAt(row); ++col) {
                const platform::RefPtr<Bubble> from = real.getDataAt(row, col);
                if (!from) {
                    continue;
                }
                platform::RefPtr<Bubble> to = Bubble::create(from->_type, from->_color);
                to->_row = row;
                to->_col = col;
                to->_isroot = from->_isroot;
                to->_isfreeze = from->_isfreeze;
                to->_isvine = from->_isvine;
                to->_iscore = from->_iscore;
                to->_fly = from->_fly;
                map_.setDataAt(row, col, to);
            }
        }
        rows_ = map_._total_row;
        eliminate_.init(&map_);
        drop_.init(&map_, sceneType);
    }

    // What a bullet of the colour landing in the cell takes off the board: the group it completes and
    // what then no longer hangs. The board is as it was afterwards.
    struct Outcome {
        BubbleList eliminated;
        BubbleList fallen;
    };
    Outcome land(MapPos cell, int colour) {
        Outcome out;
        platform::RefPtr<Bubble> shot = Bubble::create(BubbleType::NormalBubble, colour);
        shot->_row = cell.row;
        shot->_col = cell.col;
        const int rowsBefore = map_._total_row;
        map_.setDataAt(cell.row, cell.col, shot);
        EliminateLogic::Result group = eliminate_.eliminate(shot);
        if (!group.eliminateBalls.empty()) {
            out.fallen = drop_.drop(&group.eliminateBalls, nullptr);
            out.eliminated = std::move(group.eliminateBalls);
        }
        for (const auto& bubble : out.eliminated) {
            bubble->_state = Bubble::State::normal;
        }
        for (const auto& bubble : out.fallen) {
            bubble->_state = Bubble::State::normal;
        }
        map_.setDataAt(cell.row, cell.col, nullptr);
        map_._total_row = rowsBefore;
        return out;
    }

    // A landing played out on the board, kept until undone: the shot stays where it completes no
    // group, and what it takes off is gone.
    struct Applied {
        Outcome outcome;
        platform::RefPtr<Bubble> shot;
        int rowsBefore = 0;
    };
    Applied apply(MapPos cell, int colour) {
        Applied applied;
        applied.rowsBefore = map_._total_row;
        applied.outcome = land(cell, colour);
        if (applied.outcome.eliminated.empty()) {
            applied.shot = Bubble::create(BubbleType::NormalBubble, colour);
            applied.shot->_row = cell.row;
            applied.shot->_col = cell.col;
            map_.setDataAt(cell.row, cell.col, applied.shot);
        }
        for (const auto* list : {&applied.outcome.eliminated, &applied.outcome.fallen}) {
            for (const auto& bubble : *list) {
                map_.setDataAt(bubble->_row, bubble->_col, nullptr);
            }
        }
        return applied;
    }
    void undo(const Applied& applied) {
        if (applied.shot) {
            map_.setDataAt(applied.shot->_row, applied.shot->_col, nullptr);
        }
        for (const auto* list : {&applied.outcome.eliminated, &applied.outcome.fallen}) {
            for (const auto& bubble : *list) {
                map_.setDataAt(bubble->_row, bubble->_col, bubble);
            }
        }
        map_._total_row = applied.rowsBefore;
    }

    // The free cells a shot from below can reach and stay in: those joined to the open space under
    // the board by free cells, next to a bubble or in row 1. Straight flights reach fewer; this is
    // the look-ahead's cheap stand-in for sweeping the aims again.
    std::vector<MapPos> openLandings() const {
        const int lastRow = rows_ + 1;
        std::vector<std::vector<char>> seen(static_cast<std::size_t>(lastRow + 1));
        for (int row = 1; row <= lastRow; ++row) {
            seen[static_cast<std::size_t>(row)].assign(static_cast<std::size_t>(columnsAt(row) + 1), 0);
        }
        std::vector<MapPos> todo;
        for (int col = 1; col <= columnsAt(lastRow); ++col) {
            seen[static_cast<std::size_t>(lastRow)][static_cast<std::size_t>(col)] = 1;
            todo.push_back({lastRow, col});
        }
        std::vector<MapPos> landings;
        while (!todo.empty()) {
            const MapPos cell = todo.back();
            todo.pop_back();
            bool touches = cell.row == 1;
            for (int direction = 0; direction < 6; ++direction) {
                const auto step = HexagonMapHelper::getRelativeCoordinate(
                    direction, HexagonMapHelper::lineFlagOf(cell.row, MapData::getRootLineFlag()));
                const MapPos near{cell.row + step->row, cell.col + step->col};
                if (near.row < 1 || near.row > lastRow || near.col < 1 || near.col > columnsAt(near.row)) {
                    continue;
                }
                if (at(near.row, near.col)) {
                    touches = true;
                    continue;
                }
                char& mark = seen[static_cast<std::size_t>(near.row)][static_cast<std::size_t>(near.col)];
                if (mark == 0) {
                    mark = 1;
                    todo.push_back(near);
                }
            }
            if (touches) {
                landings.push_back(cell);
            }
        }
        return landings;
    }

    platform::RefPtr<Bubble> at(int row, int col) const { return map_.getDataAt(row, col); }
    int rows() const { return rows_; }
    int columnsAt(int row) const { return map_.getColumnNumAt(row); }

  private:
    platform::RefPtr<EventProtocol> events_;
    RuleServices services_;
    EliminateLogic eliminate_;
    DropLogic drop_;
    MapData map_;
    int rows_ = 0;
};

// Where an aim ends, as the game's flight and hit test see the board now.
struct Aim {
    double degrees = 0;
    MapPos cell;
    int contactType = 0;  // the type of the bubble touched, 0 when the shot reached row 1
};

// One battle on a stage row with the layout to play, opened and driven through the game's `Battle`, and
// the greedy player on it.
class PlayedBattle {
  public:
    PlayedBattle(game& g, const mdata::c_stage& row, const PlaySetup& setup)
        : g_(g), row_(row), setup_(setup) {}
    PlayedBattle(const PlayedBattle&) = delete;
    PlayedBattle& operator=(const PlayedBattle&) = delete;

    bool open();
    PlayRun play(int shotCap);
    // The shots alone, to the goal, a loss or the cap.
    PlayRun playShots(int shotCap);

  private:
    // One frame: the battle's own work, then the director's frame (actions and timed steps).
    void frame();
    bool won() const;
    bool lost() const { return battle_->isLost(); }
    // The awake boss of a defeat stage, null between bosses.
    const Morgana* awakeBoss() const;
    bool defeatsBoss(MapPos cell, int colour) const;
    std::optional<int> bossColourAfter(MapPos cell, int colour) const;
    std::vector<Aim> sweepAims() const;
    std::optional<Aim> predict(double degrees) const;
    double weigh(const Aim& aim, int colour);
    double weighLanding(MapPos cell, int colour, double progressWeight = kProgressWeight);
    double bestFollowUp(MapPos cell, int colour, int following);
    std::optional<MapPos> focus() const;
    int progressOf(const TrialBoard::Outcome* outcome) const;
    bool shootOnce();

    game& g_;
    const mdata::c_stage& row_;
    PlaySetup setup_;
    std::unique_ptr<Battle> battle_;
    // The player's own hit test on the battle's board and scene, for predicting landings.
    hitTestLogic hitTest_;
    TrialBoard trial_;
};

bool PlayedBattle::open() {
    std::string error;
    battle_ = Battle::open(
        row_, {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
        error);
    if (!battle_) {
        return false;
    }
    hitTest_.init(&battle_->board(), &battle_->scene());
    // The board scrolls its lowest rows into view before the first shot.
    for (int i = 0; i < kLoadFrames && (i < kOpeningFrames || !battle_->canFire()); ++i) {
        frame();
    }
    return true;
}

void PlayedBattle::frame() {
    battle_->update(kDt);
    platform::Director::instance().stepFrame(kDt);
}

// The save stage's scene counts the animals saved, so the judge decides every stage type.
bool PlayedBattle::won() const {
    return battle_->isWon();
}

const Morgana* PlayedBattle::awakeBoss() const {
    const MapData& board = battle_->board();
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
            const auto* boss = dynamic_cast<const Morgana*>(board.getDataAt(row, col).get());
            if (boss != nullptr && !boss->_issleep) {
                return boss;
            }
        }
    }
    return nullptr;
}

namespace {

bool besideFiller(const MapData& board, MapPos cell, const Morgana& boss) {
    for (int direction = 0; direction < 6; ++direction) {
        const auto step = HexagonMapHelper::getRelativeCoordinate(
            direction, HexagonMapHelper::lineFlagOf(cell.row, MapData::getRootLineFlag()));
        const platform::RefPtr<Bubble> near = board.getDataAt(cell.row + step->row, cell.col + step->col);
        if (near && near->_father.get() == &boss) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A bullet of the awake boss's colour landing next to one of its fillers beats it.
bool PlayedBattle::defeatsBoss(MapPos cell, int colour) const {
    const Morgana* boss = awakeBoss();
    return boss != nullptr && boss->_color == colour && besideFiller(battle_->board(), cell, *boss);
}

// The colour the awake boss moves on to when a bullet of another colour lands next to its fillers.
std::optional<int> PlayedBattle::bossColourAfter(MapPos cell, int colour) const {
    const Morgana* boss = awakeBoss();
    if (boss == nullptr || boss->_color == colour || !boss->_colorCycle || boss->_colorCycle->empty() ||
        !besideFiller(battle_->board(), cell, *boss)) {
        return std::nullopt;
    }
    const auto& cycle = *boss->_colorCycle;
    return cycle[static_cast<std::size_t>(boss->_colorPos) % cycle.size()];
}

// Where an aim ends: the bullet's path from the launcher, computed as the bullet computes it, swept
// through the battle's hit test a few frames at a time, up to the bubble it first touches (and the
// free cell it settles in) or to row 1.
std::optional<Aim> PlayedBattle::predict(double degrees) const {
    const BulletControllerModule& launcher = battle_->launcher();
    const MapData& board = battle_->board();
    const platform::Node* layer = battle_->scene()._bulletView.get();
    const double radian = degrees * std::numbers::pi / 180;
    const platform::Vec2 born = BattleGeometry::bulletBornPosition();
    SublineLogic logic;
    logic.init(Ruler::getLeftLimit(), Ruler::getRightLimit(),
               launcher._hasTopLimit ? Ruler::getTopLimit() : -1, born.x, born.y, Ruler::getBubbleRadius());
    const platform::Vec2 start = launcher._currentBullet && launcher._currentBullet->_view
                                     ? launcher._currentBullet->_view->getPosition()
                                     : born;
    hitTestLogic::StepArgs args;
    args._currentPos = layer->convertToWorldSpace(start);
    args._currentRadian = radian;
    double timer = 0;
    double speed = Ruler::getBulletSpeed();
    const float dt = kDt * kPredictFrames;
    for (int step = 0; step * kPredictFrames < kFlightFrames; ++step) {
        args._lastPos = args._currentPos;
        args._lastRadian = args._currentRadian;
        timer += dt;
        speed += dt * Ruler::getBulletAccelerate();
        const SublineLogic::Result at = logic.imitate(speed, timer, radian);
        const platform::Vec2 real = born + platform::Vec2{static_cast<float>(at.x), static_cast<float>(at.y)};
        args._currentPos = layer->convertToWorldSpace(real);
        args._currentRadian = SublineLogic::directionAt(radian, at.reverseTimes, at.reverseTimesY);
        const hitTestLogic::HitResult hit = hitTest_.caculateHitPoint(args, layer);
        if (hit.bubble && hit.contact) {
            const Bubble& touched = *hit.bubble;
            const std::optional<MapPos> cell = hitTest_._bulletPosLogic.getBulletPos(
                hitTest_.worldPositionAt(touched._row, touched._col), *hit.contact, touched._row,
                touched._col, battle_->scene().getMapViewRotation(), touched._type);
            if (!cell) {
                return std::nullopt;
            }
            return Aim{degrees, *cell, touched._type};
        }
        if (battle_->scene().stageType() == StageType::Release && std::sin(args._currentRadian) < 0 &&
            real.y <= kReleaseLostLine) {
            return std::nullopt;
        }
        const hitTestLogic::LimitResult limit = hitTest_.isHitLimitRow(args, layer);
        if (limit.reachedTop && limit.cell) {
            const int col = std::clamp(limit.cell->col, 1, board.getColumnNumAt(1));
            if (board.getDataAt(1, col)) {
                return std::nullopt;
            }
            return Aim{degrees, MapPos{1, col}, 0};
        }
    }
    return std::nullopt;
}

// Every landing the aims reach, each with the middle aim of those that reach it.
std::vector<Aim> PlayedBattle::sweepAims() const {
    std::map<std::pair<int, int>, std::vector<Aim>> byCell;
    for (double degrees = kFirstAim; degrees <= kLastAim + 1e-9; degrees += kAimStep) {
        if (const std::optional<Aim> aim = predict(degrees)) {
            byCell[{aim->cell.row, aim->cell.col}].push_back(*aim);
        }
    }
    std::vector<Aim> result;
    for (const auto& [cell, aims] : byCell) {
        result.push_back(aims[aims.size() / 2]);
    }
    return result;
}

// The cell the goal is about: the ghost on a release stage, the lowest animal on a save stage, the
// awake boss on a defeat stage.
std::optional<MapPos> PlayedBattle::focus() const {
    if (setup_.mode == Group::Release) {
        return MapPos{kGhostRow, kGhostCol};
    }
    if (setup_.mode == Group::Defeat) {
        const Morgana* boss = awakeBoss();
        return boss != nullptr ? std::optional<MapPos>(MapPos{boss->_row, boss->_col}) : std::nullopt;
    }
    if (setup_.mode != Group::Save) {
        return std::nullopt;
    }
    std::optional<MapPos> lowest;
    for (int row = 1; row <= trial_.rows(); ++row) {
        for (int col = 1; col <= trial_.columnsAt(row); ++col) {
            const platform::RefPtr<Bubble> bubble = trial_.at(row, col);
            if (bubble && isAnimal(bubble->_type) && (!lowest || row > lowest->row)) {
                lowest = MapPos{row, col};
            }
        }
    }
    return lowest;
}

int hexDistance(MapPos a, MapPos b) {
    // Offset rows (even rows shifted right) to cube coordinates.
    auto cube = [](MapPos p) {
        const int x = p.col - (p.row - (p.row & 1)) / 2;
        return std::pair<int, int>{x, p.row};
    };
    const auto [ax, az] = cube(a);
    const auto [bx, bz] = cube(b);
    const int dx = ax - bx;
    const int dz = az - bz;
    return (std::abs(dx) + std::abs(dz) + std::abs(dx + dz)) / 2;
}

// The goal's progress on the trial board, with the outcome's bubbles gone when one is given.
int PlayedBattle::progressOf(const TrialBoard::Outcome* outcome) const {
    auto gone = [&](const Bubble* bubble) {
        if (outcome == nullptr) {
            return false;
        }
        for (const auto* list : {&outcome->eliminated, &outcome->fallen}) {
            for (const auto& b : *list) {
                if (b.get() == bubble) {
                    return true;
                }
            }
        }
        return false;
    };
    int progress = 0;
    switch (setup_.mode) {
        case Group::Classic:
            for (int col = 1; col <= trial_.columnsAt(1); ++col) {
                const platform::RefPtr<Bubble> bubble = trial_.at(1, col);
                progress += !bubble || gone(bubble.get()) ? 1 : 0;
            }
            break;
        case Group::Release:
            for (int direction = 0; direction < 6; ++direction) {
                const auto step = HexagonMapHelper::getRelativeCoordinate(
                    direction, HexagonMapHelper::lineFlagOf(kGhostRow, MapData::getRootLineFlag()));
                const platform::RefPtr<Bubble> bubble =
                    trial_.at(kGhostRow + step->row, kGhostCol + step->col);
                progress += !bubble || gone(bubble.get()) ? 1 : 0;
            }
            break;
        case Group::Save:
            if (outcome != nullptr) {
                for (const auto* list : {&outcome->eliminated, &outcome->fallen}) {
                    for (const auto& b : *list) {
                        progress += isAnimal(b->_type) ? 1 : 0;
                    }
                }
            }
            break;
        case Group::Defeat:
            break;
    }
    return progress;
}

// How much a landing with a bullet of the colour does for the goal: goal progress first, then the
// bubbles it takes off (near the top on a classic board, near the goal's cell otherwise), then for a
// shot that stays, its own colour around it and how low it hangs the board.
double PlayedBattle::weigh(const Aim& aim, int colour) {
    if (aim.contactType == BubbleType::BlackHoleBubble) {
        return 0.3;
    }
    return weighLanding(aim.cell, colour);
}

double PlayedBattle::weighLanding(MapPos cell, int colour, double progressWeight) {
    const int before = progressOf(nullptr);
    const TrialBoard::Outcome outcome = trial_.land(cell, colour);
    const int after = progressOf(&outcome);
    const std::optional<MapPos> goal = focus();
    const int rows = std::max(1, trial_.rows());
    double value = progressWeight * (after - before);
    if (setup_.mode == Group::Defeat && defeatsBoss(cell, colour)) {
        value += progressWeight;
    }
    int lowestLeft = 0;
    for (const auto* list : {&outcome.eliminated, &outcome.fallen}) {
        for (const auto& bubble : *list) {
            const MapPos at{bubble->_row, bubble->_col};
            if (setup_.mode == Group::Classic) {
                value += 1.0 + 3.0 * std::max(0.0, 1.0 - (at.row - 1) / static_cast<double>(rows));
            } else {
                value += 1.0 + (goal ? 4.0 / (1.0 + hexDistance(at, *goal)) : 0.0);
            }
            lowestLeft = std::max(lowestLeft, at.row);
        }
    }
    int specials = 0;
    int same = 0;
    for (int direction = 0; direction < 6; ++direction) {
        const auto step = HexagonMapHelper::getRelativeCoordinate(
            direction, HexagonMapHelper::lineFlagOf(cell.row, MapData::getRootLineFlag()));
        const platform::RefPtr<Bubble> near = trial_.at(cell.row + step->row, cell.col + step->col);
        if (!near) {
            continue;
        }
        specials += near->_type == BubbleType::ClearRowBubble || near->_type == BubbleType::ScreamBubble ||
                    near->_type == BubbleType::AddBubble;
        same += near->_color == colour ? 1 : 0;
    }
    value += 2.0 * specials;
    if (outcome.eliminated.empty()) {
        value += 0.6 * same;
        if (cell.row > trial_.rows()) {
            value -= 0.8;
        }
    } else if (setup_.mode == Group::Classic && lowestLeft >= trial_.rows()) {
        value += 1.5;
    }
    return value;
}

// The best the following bullet can do once a bullet of the colour has landed in the cell, over the
// cells open to it then: a shot that clears the way to a group, or drops what hides one, is worth
// what it makes possible.
double PlayedBattle::bestFollowUp(MapPos cell, int colour, int following) {
    const TrialBoard::Applied applied = trial_.apply(cell, colour);
    double best = 0;
    for (const MapPos landing : trial_.openLandings()) {
        best = std::max(best, weighLanding(landing, following, kFollowUpProgressWeight));
    }
    trial_.undo(applied);
    return best;
}

// Chooses and fires one shot, then steps frames until the battle is still; false when the launcher
// had nothing to fire or no aim lands.
bool PlayedBattle::shootOnce() {
    const BulletControllerModule& launcher = battle_->launcher();
    trial_.copy(battle_->board(), row_.getType());
    const std::vector<Aim> aims = sweepAims();
    if (aims.empty() || !launcher._currentBullet) {
        return false;
    }
    const int current = launcher._currentBullet->_color;
    const int next = launcher._nextBullet ? launcher._nextBullet->_color : current;
    // Every landing with either bullet, weighed alone; on classic and save boards the best few then
    // also by what the other bullet can do next.
    struct Choice {
        const Aim* aim;
        bool swap;
        double value;
    };
    std::vector<Choice> choices;
    for (const Aim& aim : aims) {
        choices.push_back({&aim, false, weigh(aim, current)});
        if (next != current && aim.contactType != BubbleType::BlackHoleBubble) {
            choices.push_back({&aim, true, weigh(aim, next)});
        }
    }
    // Stable, so equal values keep the sweep's order and a run never depends on the sort.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& a, const Choice& b) { return a.value > b.value; });
    // On a defeat stage a bullet of another colour beside the boss's fillers moves the boss on to its
    // next colour: worth almost a beaten boss when the following bullet has that colour.
    if (setup_.mode == Group::Defeat) {
        for (Choice& choice : choices) {
            const int fired = choice.swap ? next : current;
            const int following = choice.swap ? current : next;
            if (choice.aim->contactType != BubbleType::BlackHoleBubble &&
                bossColourAfter(choice.aim->cell, fired) == std::optional<int>(following)) {
                choice.value += kBossTurnWeight;
            }
        }
        std::stable_sort(choices.begin(), choices.end(),
                         [](const Choice& a, const Choice& b) { return a.value > b.value; });
    }
    if (setup_.mode == Group::Classic || setup_.mode == Group::Save) {
        const std::size_t ahead = std::min(choices.size(), kLookAheadChoices);
        for (std::size_t i = 0; i < ahead; ++i) {
            Choice& choice = choices[i];
            if (choice.aim->contactType == BubbleType::BlackHoleBubble) {
                continue;
            }
            const int fired = choice.swap ? next : current;
            const int following = choice.swap ? current : next;
            choice.value += kLookAheadWeight * bestFollowUp(choice.aim->cell, fired, following);
        }
        std::stable_sort(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(ahead),
                         [](const Choice& a, const Choice& b) { return a.value > b.value; });
    }
    const Aim* chosen = choices.front().aim;
    const bool swap = choices.front().swap;
    if (swap) {
        battle_->launcher().exchangeBullet();
        for (int i = 0; i < kLoadFrames && !battle_->canFire(); ++i) {
            frame();
        }
    }
    if (!battle_->canFire()) {
        return false;
    }
    battle_->fire(chosen->degrees * std::numbers::pi / 180);
    for (int i = 0; i < kFlightFrames && !battle_->launcher()._runningBullet.empty(); ++i) {
        frame();
    }
    for (int i = 0; i < kSettleFrames && !battle_->isSettled(); ++i) {
        frame();
    }
    return battle_->isSettled();
}

PlayRun PlayedBattle::play(int shotCap) {
    PlayRun run = playShots(shotCap);
    // The score counts, as the game reports it, once the last ball has fallen into its pot.
    for (int i = 0; i < kSettleFrames && battle_->fallingCount() > 0; ++i) {
        frame();
    }
    run.score = g_.gameData->getScore();
    return run;
}

PlayRun PlayedBattle::playShots(int shotCap) {
    PlayRun run;
    const int startMoves = g_.gameData->getMoves();
    for (int shot = 1; shot <= shotCap; ++shot) {
        for (int i = 0; i < kLoadFrames && !battle_->canFire() && !won() && !lost(); ++i) {
            frame();
        }
        // On a defeat stage the next boss wakes a while after the last one was beaten.
        for (int i = 0;
             i < kWakeFrames && setup_.mode == Group::Defeat && awakeBoss() == nullptr && !won() && !lost();
             ++i) {
            frame();
        }
        if (won()) {
            run.won = true;
            return run;
        }
        if (lost() || !battle_->canFire()) {
            return run;
        }
        run.budgetNeeded = std::max(run.budgetNeeded, startMoves - g_.gameData->getMoves() + 1);
        if (!shootOnce()) {
            return run;
        }
        run.shots = shot;
        if (won()) {
            run.won = true;
            return run;
        }
    }
    return run;
}

}  // namespace

bool prepareProcess() {
    HeadlessGame::get();
    return g_mdata_c_stage != nullptr;
}

PlayRun playOut(const StageLayout& layout, const PlaySetup& setup, std::uint64_t seed, int shotCap) {
    HeadlessGame& headless = HeadlessGame::get();
    if (g_mdata_c_stage == nullptr) {
        return {};
    }
    const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(setup.stage);
    if (!row) {
        return {};
    }
    StageLayout played = layout;
    played.bulletNum = shotCap;
    if (!headless.writeLayout(row->getMap(), played)) {
        return {};
    }
    game& g = headless.freshGame();
    platform::Random::shared().setSeed(seed);
    PlayedBattle battle(g, *row, setup);
    const bool opened = battle.open();
    headless.removeLayout();
    if (!opened) {
        return {};
    }
    return battle.play(shotCap);
}

PlayStats playOutMany(const StageLayout& layout, const PlaySetup& setup, std::uint64_t seedBase, int runs,
                      int shotCap) {
    PlayStats stats;
    for (int i = 0; i < runs; ++i) {
        stats.runs.push_back(
            playOut(layout, setup, seedBase + 7919ULL * static_cast<std::uint64_t>(i + 1), shotCap));
    }
    return stats;
}

}  // namespace stagegen::battle
