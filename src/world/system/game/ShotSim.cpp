#include "world/system/game/ShotSim.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/physics/PhysicsContact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/judge/PotScoreLogic.h"
#include "world/system/game/logic/GameController.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/logic/hitTestLogic.h"
#include "world/system/game/logic/walls.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/trigger/RuleServices.h"
#include "world/system/game/trigger/TriggerManager.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kGravityY = -1800;
constexpr std::string_view kResPrefix = "res.iphone5.";
// Frame budgets: for the launcher to load, for one flight, and for a shot to settle (falls included).
constexpr int kLoadFrames = 600;
constexpr int kFlightFrames = 600;
constexpr int kSettleFrames = 1800;
constexpr int kOpeningFrames = 96;
constexpr int kFireDragonType = 38;
// On release stages a falling shot is lost at the bottom limit plus the bubble radius, less 10.
constexpr float kReleaseLostLine = 720;

std::string cellText(const std::optional<MapPos>& cell) {
    return cell ? fmt::format("({},{})", cell->row, cell->col) : std::string("-");
}

// One battle on the stage, built the way a battle scene builds itself, without its screens.
class ShotSimBattle {
  public:
    ShotSimBattle(game& g, const mdata::c_stage& row, std::ostream& out)
        : g_(g), row_(row), out_(out), driver_(*g.gameController), figures_(*g.gameData) {}
    ~ShotSimBattle() { close(); }
    ShotSimBattle(const ShotSimBattle&) = delete;
    ShotSimBattle& operator=(const ShotSimBattle&) = delete;

    bool open();
    // Fires at the angle and resolves the shot; false when the launcher had no bullet to fire.
    bool shoot(int number, double degrees);

  private:
    struct ShotRecord {
        std::optional<MapPos> contact;
        std::optional<MapPos> landing;
        bool overTop = false;
        bool lostAtBottom = false;
        int dropped = 0;
        std::vector<int> pots;
    };

    void frame();
    void hitTest();
    void landPending(Bullet& bullet, Bubble& touched);
    void loseAtBottom(Bullet& bullet);
    void pushOut();
    void collectFallen();
    bool launcherReady() const;
    bool settled() const;
    int fallingCount() const;
    void close();

    game& g_;
    const mdata::c_stage& row_;
    std::ostream& out_;
    GameController& driver_;
    GameData& figures_;
    MapData board_;
    platform::RefPtr<BattleScene> scene_;
    std::unique_ptr<platform::PhysicsWorld> world_;
    std::unique_ptr<PotScoreLogic> potScore_;
    std::unique_ptr<walls> frame_;
    platform::RefPtr<platform::EventListenerPhysicsContact> contactListener_;
    hitTestLogic hitTest_;
    std::vector<std::pair<platform::RefPtr<platform::PhysicsBody>, float>> fallen_;
    ShotRecord record_;
    std::string dropHandle_;
    bool opened_ = false;
};

bool ShotSimBattle::open() {
    board_.setRandom(platform::Random::shared());
    board_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
    board_.hooks().createByTypeAndColor = [](int type, int color) {
        return BubbleFactory::createByTypeAndColor(type, color);
    };
    driver_.attachBoardHooks(board_);
    const std::string layout = std::string(kResPrefix) + row_.getMap();
    if (!board_.loadMapInfo(layout, row_.getMinthr(), row_.getMaxthr())) {
        out_ << "shot-sim: stage " << row_.getId() << " does not load: " << board_.loadError() << "\n";
        return false;
    }
    const int stageType = static_cast<int>(row_.getType());
    const int stageId = static_cast<int>(row_.getId());
    figures_.reset();
    figures_.setSceneInfo(row_);

    scene_ = BattleScene::create(stageType, stageId, &board_);
    scene_->initPosLogic();
    platform::Director::instance().replaceScene(scene_);
    platform::Director::instance().stepFrame(kDt);
    if (g_.sceneManager) {
        g_.sceneManager->setCurrentScene(scene_);
    }
    for (int r = 1; r <= board_._total_row; ++r) {
        for (int c = 1; c <= board_._total_col; ++c) {
            if (platform::RefPtr<Bubble> bubble = board_.getDataAt(r, c)) {
                board_.registerView(bubble);
                bubble->born(*scene_, scene_->getBubblePositionAt(r, c));
            }
        }
    }
    if (stageType != BattleScene::kReleaseType) {
        board_._currentRow = 0;
    }
    scene_->checkTotalRow(0);

    world_ = std::make_unique<platform::PhysicsWorld>(platform::Vec2{0, kGravityY});
    world_->bindNode(scene_.get());
    potScore_ = std::make_unique<PotScoreLogic>(figures_);
    frame_ = walls::create(*scene_, *world_, *potScore_, figures_);
    contactListener_ = platform::EventListenerPhysicsContact::create();
    contactListener_->onContactBegin = [this](platform::PhysicsContact& contact) {
        platform::PhysicsBody* a = contact.getBodyA();
        platform::PhysicsBody* b = contact.getBodyB();
        if (a->getTag() == g_physics_tag_drop_bubble && b->getTag() == g_physics_tag_recycler) {
            std::swap(a, b);
        }
        if (a->getTag() == g_physics_tag_recycler && b->getTag() == g_physics_tag_drop_bubble) {
            fallen_.emplace_back(platform::RefPtr<platform::PhysicsBody>(b), b->getPosition().x);
            return false;
        }
        return true;
    };
    world_->addContactListener(contactListener_);
    dropHandle_ =
        g_.eventCenter->addEventListener(g_name_event_scene_drop_bubble, [this](const platform::Value& e) {
            auto* bullet = dynamic_cast<Bullet*>(e.get("bubble").asHandle().get());
            if (bullet != nullptr && bullet->_physicsBody && bullet->_physicsBody->getWorld() == nullptr) {
                world_->addBody(bullet->_physicsBody);
            }
        });

    driver_.init(*scene_);
    hitTest_.init(&board_, scene_.get());
    const Ruler defaults;
    const Ruler& ruler = g_.ruler ? *g_.ruler : defaults;
    BulletController.setHooks({[this](int amount) { driver_.fairyLogic().changeCount(amount); }});
    BulletController.init(*scene_, *scene_->_bulletView, ruler.getCurrentBulletBornPosition(),
                          ruler.getNextBulletBornPosition(), stageType == BattleScene::kReleaseType);
    figures_.setMoves(board_._bullet_count);
    opened_ = true;

    out_ << fmt::format("shot-sim stage {} type {} layout {} rows {} cols {} colours {} moves {}\n", stageId,
                        stageType, row_.getMap(), board_._total_row, board_._total_col, board_._color_count,
                        figures_.getMoves());
    // The board scrolls its lowest rows into view first (0.5 s wait, 0.9 s move), as before a player's
    // first touch.
    for (int i = 0; i < kLoadFrames && (i < kOpeningFrames || !launcherReady()); ++i) {
        frame();
    }
    return true;
}

void ShotSimBattle::close() {
    if (!opened_) {
        return;
    }
    opened_ = false;
    g_.eventCenter->removeEventListener(dropHandle_);
    BulletController.clear();
    BulletController.setHooks({});
    driver_.clear();
    figures_.reset();
    if (g_.sceneManager) {
        g_.sceneManager->setCurrentScene(nullptr);
    }
    frame_.reset();
    if (world_) {
        world_->removeContactListener(contactListener_.get());
        world_->removeAllBodies();
    }
    board_.clear();
}

bool ShotSimBattle::launcherReady() const {
    return BulletController._ready && BulletController._enableShoot && BulletController._currentBullet;
}

int ShotSimBattle::fallingCount() const {
    int n = 0;
    for (const auto& body : world_->getAllBodies()) {
        n += body->getTag() == g_physics_tag_drop_bubble ? 1 : 0;
    }
    return n;
}

bool ShotSimBattle::settled() const {
    // A win ends the shot where it was declared, so the turn step stays where it stood.
    return (driver_._step == GameController::Step::IDLE || driver_._isWin) &&
           BulletController._runningBullet.empty() && fallingCount() == 0;
}

void ShotSimBattle::frame() {
    if (scene_->_pauseCount == 0) {
        BulletController.step(kDt);
        if (scene_->cs_type == BattleScene::kReleaseType) {
            pushOut();
        }
        hitTest();
        driver_.triggerManager().update(kDt);
        world_->step(kDt);
        collectFallen();
        driver_.iceController().update(kDt);
    }
    platform::Director::instance().stepFrame(kDt);
}

void ShotSimBattle::collectFallen() {
    auto fallen = std::move(fallen_);
    fallen_.clear();
    for (auto& [body, x] : fallen) {
        if (body->getWorld() == nullptr) {
            continue;
        }
        const PotScoreLogic::PotScore booked = frame_->playPotsTrigger(x);
        record_.pots.push_back(booked.score);
        platform::RefPtr<platform::Node> node(body->getNode());
        body->removeFromWorld();
        if (node) {
            node->removeFromParent();
        }
    }
}

void ShotSimBattle::landPending(Bullet& bullet, Bubble& touched) {
    const std::optional<MapPos> cell = hitTest_._bulletPosLogic.getBulletPos(
        hitTest_.worldPositionAt(touched._row, touched._col), bullet._currentPos, touched._row, touched._col,
        scene_->getMapViewRotation(), touched._type);
    if (!cell) {
        bullet._bubble.reset();
        return;
    }
    bullet._newRow = cell->row;
    bullet._newCol = cell->col;
    record_.contact = MapPos{touched._row, touched._col};
    record_.landing = cell;
    platform::RefPtr<Bullet> keep(&bullet);
    platform::RefPtr<Bubble> hit(&touched);
    g_.eventCenter->dispatchEvent(
        platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                 {"bullet", platform::RefPtr<platform::Ref>(keep)},
                                 {"bubble", platform::RefPtr<platform::Ref>(hit)}}));
    scene_->checkTotalRow(1);
}

// On release stages a bubble the wheel carries out of the playfield (left of 50, right of 1030, below 730
// or above 1720 on the board layer) leaves the board and is counted as eliminated; what no longer hangs
// on the wheel then drops.
void ShotSimBattle::pushOut() {
    const platform::Node* board = scene_->_mapView.get();
    for (int row = 1; row <= board_._total_row; ++row) {
        for (int col = 1; col <= board_._total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board_.getDataAt(row, col);
            if (!bubble || !bubble->_view || bubble->_fly || bubble->_view->getParent() == nullptr) {
                continue;
            }
            const platform::Vec2 at = board->convertToNodeSpace(
                bubble->_view->getParent()->convertToWorldSpace(bubble->_view->getPosition()));
            if (at.x >= 50 && at.x <= 1030 && at.y >= 730 && at.y <= 1720) {
                continue;
            }
            board_.setDataAt(row, col, nullptr);
            if (bubble->_type == kFireDragonType) {
                driver_.triggerManager().eliminate(bubble);
                continue;
            }
            bubble->_state = Bubble::State::disappear;
            bubble->eliminate();
            g_.eventCenter->dispatchEvent(
                platform::Value::record({{"name", g_name_event_controller_do_drop},
                                         {"eliminateList", RuleServices::listOf({bubble})}}));
        }
    }
}

// A release-stage shot that comes back down to the bottom is lost: the combo goes to 0, the fail rule is
// asked and the launcher's colours are recounted.
void ShotSimBattle::loseAtBottom(Bullet& bullet) {
    BulletController.removeRunningBullet(&bullet);
    record_.lostAtBottom = true;
    figures_.setCombol(0);
    if (driver_.judgeManager().isFail()) {
        scene_->setIsFail();
    }
    driver_.checkBubbleCount();
}

void ShotSimBattle::hitTest() {
    const platform::Node* layer = scene_->_bulletView.get();
    for (const platform::RefPtr<Bullet>& bullet : BulletController._runningBullet.snapshot()) {
        if (Bubble* touched = bullet->_bubble.get()) {
            if (board_.getDataAt(touched->_row, touched->_col).get() == touched) {
                landPending(*bullet, *touched);
                if (bullet->_bubble) {
                    continue;
                }
            } else {
                bullet->_bubble.reset();
            }
        }
        if (!bullet->isMoving()) {
            continue;
        }
        const hitTestLogic::StepArgs args = hitTestLogic::StepArgs::of(*bullet);
        const hitTestLogic::HitResult hit = hitTest_.caculateHitPoint(args, layer);
        if (hit.bubble && hit.contact) {
            bullet->_bubble = hit.bubble;
            bullet->_currentPos = *hit.contact;
            bullet->_pos = layer->convertToNodeSpace(*hit.contact);
            if (bullet->_view) {
                bullet->_view->setPosition(bullet->_pos);
            }
            continue;
        }
        if (scene_->cs_type == BattleScene::kReleaseType && std::sin(bullet->_currentRadian) < 0 &&
            bullet->_realPos.y <= kReleaseLostLine) {
            loseAtBottom(*bullet);
            continue;
        }
        const hitTestLogic::LimitResult limit = hitTest_.isHitLimitRow(args, layer);
        if (limit.reachedTop && limit.cell) {
            const int col = std::clamp(limit.cell->col, 1, board_.getColumnNumAt(1));
            const int id = bullet->getId();
            BulletController.removeRunningBullet(bullet.get());
            platform::RefPtr<Bubble> placed = driver_.createBubbleAt(1, col, id);
            record_.overTop = true;
            record_.landing = MapPos{1, col};
            if (placed) {
                g_.eventCenter->dispatchEvent(
                    platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                             {"bullet", platform::RefPtr<platform::Ref>(placed)}}));
            }
            scene_->checkTotalRow(1);
        }
    }
}

bool ShotSimBattle::shoot(int number, double degrees) {
    for (int i = 0; i < kLoadFrames && !launcherReady() && !scene_->_isWin && !scene_->_isFail; ++i) {
        frame();
    }
    if (!launcherReady()) {
        out_ << fmt::format("shot {} angle {:.2f}: no bullet to fire{}\n", number, degrees,
                            scene_->_isWin ? " (stage won)" : (scene_->_isFail ? " (stage lost)" : ""));
        return false;
    }
    record_ = {};
    const int bulletId = BulletController._currentBullet->getId();
    const int eliminatedBefore = figures_.getTotalEliminateCount();
    const std::int64_t scoreBefore = figures_.getScore();
    const std::string dropHandle =
        g_.eventCenter->addEventListener(g_name_event_data_drop, [this](const platform::Value& e) {
            record_.dropped = std::max(record_.dropped, static_cast<int>(e.get("value").asInt()));
        });
    BulletController.fire(degrees * std::numbers::pi / 180);
    int frames = 0;
    for (; frames < kFlightFrames && !BulletController._runningBullet.empty(); ++frames) {
        frame();
    }
    for (int i = 0; i < kSettleFrames && !settled(); ++i) {
        frame();
    }
    g_.eventCenter->removeEventListener(dropHandle);

    std::string pots;
    int potTotal = 0;
    for (int score : record_.pots) {
        pots += (pots.empty() ? "" : "+") + std::to_string(score);
        potTotal += score;
    }
    std::string census;
    for (int count : driver_._colorTable) {
        census += (census.empty() ? "" : " ") + std::to_string(count);
    }
    out_ << fmt::format(
        "shot {} angle {:.2f} bullet {}: contact {} landing {} eliminated {} dropped {} pots {} ({}) score "
        "{} "
        "(+{}) combo {} moves {} census [{}]{}{}\n",
        number, degrees, bulletId,
        record_.overTop        ? std::string("top")
        : record_.lostAtBottom ? std::string("bottom")
                               : cellText(record_.contact),
        cellText(record_.landing), figures_.getTotalEliminateCount() - eliminatedBefore, record_.dropped,
        pots.empty() ? std::string("-") : pots, potTotal, figures_.getScore(),
        figures_.getScore() - scoreBefore, figures_.getCombol(), figures_.getMoves(), census,
        scene_->_isWin ? " won" : "", scene_->_isFail ? " lost" : "");
    if (!settled()) {
        out_ << fmt::format("shot {} did not settle: {} bullet(s) flying, turn step {}, {} ball(s) falling\n",
                            number, BulletController._runningBullet.size(), driver_._step, fallingCount());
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
    if (g_gi == nullptr || !g_gi->eventCenter || !g_gi->gameData || !g_gi->gameController) {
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
