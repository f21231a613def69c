#include "world/system/game/ShotSim.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;
// Frame budgets: for the launcher to load, for one flight, and for a shot to settle (falls included).
constexpr int kLoadFrames = 600;
constexpr int kFlightFrames = 600;
constexpr int kSettleFrames = 1800;
constexpr int kOpeningFrames = 96;

// The kinds on the board other than the plain bubble, by type: "kinds 2 FogBubble x3, 3 ClearRowBubble x1";
// empty for a board of plain bubbles only.
std::string kindCensus(const MapData& board) {
    std::map<int, int> counts;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            if (bubble && bubble->_type != 1) {
                ++counts[bubble->_type];
            }
        }
    }
    std::string line;
    for (const auto& [type, count] : counts) {
        const auto kind = BubbleFactory::TypeTable.find(type);
        const std::string_view name = kind != BubbleFactory::TypeTable.end() ? kind->second.className : "?";
        line += fmt::format("{}{} {} x{}", line.empty() ? "kinds " : ", ", type, name, count);
    }
    return line;
}

// The kinds the census names besides the colours: the stage goals (animals with their air bubbles, the
// ghost, the boss with its fillers) and the empty vine cells.
bool namedByCensus(int type) {
    return (type >= 14 && type <= 20) || type == 39;
}

// " kinds [Frog 1, AirBubble 2] frozen 1 vines 3" for what the board holds of them; empty when none.
std::string goalCensus(const MapData& board) {
    std::map<std::string_view, int> kinds;
    int frozen = 0;
    int vines = 0;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            if (!bubble) {
                continue;
            }
            frozen += bubble->_isfreeze ? 1 : 0;
            vines += bubble->_isvine || bubble->_iscore ? 1 : 0;
            if (const auto kind = BubbleFactory::TypeTable.find(bubble->_type);
                kind != BubbleFactory::TypeTable.end() && namedByCensus(bubble->_type)) {
                ++kinds[kind->second.className];
            }
        }
    }
    std::string text;
    for (const auto& [name, count] : kinds) {
        text += fmt::format("{}{} {}", text.empty() ? " kinds [" : ", ", name, count);
    }
    if (!text.empty()) {
        text += "]";
    }
    if (frozen > 0) {
        text += fmt::format(" frozen {}", frozen);
    }
    if (vines > 0) {
        text += fmt::format(" vines {}", vines);
    }
    return text;
}

std::string cellText(const std::optional<MapPos>& cell) {
    return cell ? fmt::format("({},{})", cell->row, cell->col) : std::string("-");
}

// Drives one battle on the stage: opens it, fires the aims one by one and prints what each shot did.
class ShotSimBattle {
  public:
    ShotSimBattle(game& g, const mdata::c_stage& row, std::ostream& out) : g_(g), row_(row), out_(out) {}
    ShotSimBattle(const ShotSimBattle&) = delete;
    ShotSimBattle& operator=(const ShotSimBattle&) = delete;

    bool open();
    // Fires at the angle and resolves the shot; false when the launcher had no bullet to fire.
    bool shoot(int number, double degrees);

  private:
    void frame();

    game& g_;
    const mdata::c_stage& row_;
    std::ostream& out_;
    platform::RefPtr<BattleScene> scene_;
    // The scene's battle; it lives as long as the scene runs, which is to the end of the tool.
    Battle* battle_ = nullptr;
};

bool ShotSimBattle::open() {
    // As the start panel does once the last battle has gone: the stage is chosen, and the battle system's
    // scene manager builds and shows the stage's scene with its battle on the stage's row.
    if (BattleScene* last = g_.sceneManager ? g_.sceneManager->getCurrentScene() : nullptr) {
        last->leaveBattle();
    }
    GAME_DATA_INFO.curSelStage_t.value = row_.getId();
    std::string error;
    scene_ = g_.sceneManager ? g_.sceneManager->runGameScene(row_, &error) : nullptr;
    if (!scene_ || scene_->battle() == nullptr) {
        out_ << "shot-sim: stage " << row_.getId() << " does not load: " << error << "\n";
        return false;
    }
    battle_ = scene_->battle();
    // The board scrolls its lowest rows into view first and the launcher brings its bullets out, as
    // before a player's first touch.
    for (int i = 0; i < kLoadFrames && (i < kOpeningFrames || !battle_->canFire()); ++i) {
        frame();
    }
    const MapData& board = battle_->board();
    out_ << fmt::format("shot-sim stage {} type {} layout {} rows {} cols {} colours {} moves {}\n",
                        row_.getId(), row_.getType(), row_.getMap(), board._total_row, board._total_col,
                        board._color_count, g_.gameData->getMoves());
    if (const std::string kinds = kindCensus(board); !kinds.empty()) {
        out_ << kinds << "\n";
    }
    return true;
}

// One frame of the director: the scene steps its battle, then the timed steps and actions run.
void ShotSimBattle::frame() {
    platform::Director::instance().stepFrame(kDt);
}

bool ShotSimBattle::shoot(int number, double degrees) {
    for (int i = 0; i < kLoadFrames && !battle_->canFire() && !battle_->isWon() && !battle_->isLost(); ++i) {
        frame();
    }
    if (!battle_->canFire()) {
        out_ << fmt::format("shot {} angle {:.2f}: no bullet to fire{}\n", number, degrees,
                            battle_->isWon() ? " (stage won)" : (battle_->isLost() ? " (stage lost)" : ""));
        return false;
    }
    GameData& figures = *g_.gameData;
    const BulletControllerModule& launcher = battle_->launcher();
    const int bulletId = launcher._currentBullet->getId();
    const int eliminatedBefore = figures.getTotalEliminateCount();
    const std::int64_t scoreBefore = figures.getScore();
    int dropped = 0;
    const std::string dropHandle =
        g_.eventCenter->addEventListener(g_name_event_data_drop, [&dropped](const platform::Value& e) {
            dropped = std::max(dropped, static_cast<int>(e.get("value").asInt()));
        });
    battle_->fire(degrees * std::numbers::pi / 180);
    int frames = 0;
    for (; frames < kFlightFrames && !launcher._runningBullet.empty(); ++frames) {
        frame();
    }
    for (int i = 0; i < kSettleFrames && !battle_->isSettled(); ++i) {
        frame();
    }
    g_.eventCenter->removeEventListener(dropHandle);

    const Battle::ShotRecord& record = battle_->shotRecord();
    std::string pots;
    int potTotal = 0;
    for (int score : record.pots) {
        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
        if (!pots.empty()) {
            pots += '+';
        }
        pots += std::to_string(score);
        potTotal += score;
    }
    std::string census;
    for (int count : battle_->driver()._colorTable) {
        if (!census.empty()) {
            census += ' ';
        }
        census += std::to_string(count);
    }
    out_ << fmt::format(
        "shot {} angle {:.2f} bullet {}: contact {} landing {} eliminated {} dropped {} pots {} ({}) score "
        "{} "
        "(+{}) combo {} moves {} census [{}]{}{}{}\n",
        number, degrees, bulletId,
        record.overTop        ? std::string("top")
        : record.lostAtBottom ? std::string("bottom")
                              : cellText(record.contact),
        cellText(record.landing), figures.getTotalEliminateCount() - eliminatedBefore, dropped,
        pots.empty() ? std::string("-") : pots, potTotal, figures.getScore(),
        figures.getScore() - scoreBefore, figures.getCombol(), figures.getMoves(), census,
        goalCensus(battle_->board()), battle_->isWon() ? " won" : "", battle_->isLost() ? " lost" : "");
    if (!battle_->isSettled()) {
        out_ << fmt::format("shot {} did not settle: {} bullet(s) flying, turn step {}, {} ball(s) falling\n",
                            number, launcher._runningBullet.size(), battle_->driver()._step,
                            battle_->fallingCount());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<double>> parseShotAngles(std::string_view text) {
    std::vector<double> angles;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        double value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() ||
            !std::isfinite(value)) {
            return std::nullopt;
        }
        angles.push_back(value);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
        if (text.empty()) {
            return std::nullopt;
        }
    }
    if (angles.empty()) {
        return std::nullopt;
    }
    return angles;
}

int runShotSim(const ShotSimOptions& options, std::ostream& out) {
    if (g_gi == nullptr || !g_gi->eventCenter || !g_gi->gameData) {
        out << "shot-sim: the game object is not running\n";
        return 1;
    }
    if (g_mdata_c_stage == nullptr || g_mdata_Bubble == nullptr) {
        out << "shot-sim: the config tables are not loaded\n";
        return 1;
    }
    const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(options.stage);
    if (!row) {
        out << "shot-sim: no stage " << options.stage << "\n";
        return 1;
    }
    // The launcher's own rule on the aim it fires with; a refused aim fires nothing, as on the board.
    bool refused = false;
    for (std::size_t i = 0; i < options.angles.size(); ++i) {
        const double degrees = options.angles[i];
        const double radian = degrees * std::numbers::pi / 180;
        if (!Subline::isLegalAim(radian, radian, radian, std::nullopt)) {
            out << fmt::format(
                "shot-sim: aim {} ({:.2f} degrees) refused: the launcher fires only between "
                "10 and 170 degrees, both excluded\n",
                i + 1, degrees);
            refused = true;
        }
    }
    if (refused) {
        return 1;
    }
    platform::Random::shared().setSeed(options.seed);
    ShotSimBattle battle(*g_gi, *row, out);
    if (!battle.open()) {
        return 1;
    }
    out << "seed " << options.seed << "\n";
    int status = 0;
    int number = 0;
    for (double degrees : options.angles) {
        if (!battle.shoot(++number, degrees)) {
            status = 1;
            break;
        }
    }
    out << fmt::format("# shot simulation finished: {} shots, score {}\n", number,
                       g_gi->gameData->getScore());
    return status;
}
