#pragma once
// A headless battle on a small board for the special kinds: the turn driver with its rules, ice and vines
// on a base battle scene, the game object's event centre (which the bubbles report on), the shipped bubble
// and stage tables, the special kinds' armatures, and helpers that land a shot or report an elimination
// the way the hit test and the blasts do.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RelativeLogic.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/utils/AudioUtil.h"

// A cell to fill before the battle starts, by bubble-table id.
struct SpecialCell {
    int row;
    int col;
    int id;
};

namespace special {
constexpr int kRed = 101;
constexpr int kYellow = 102;
constexpr int kBlue = 103;
constexpr int kGreen = 104;
constexpr int kPurple = 105;
constexpr int kMouse = 133;
constexpr int kFrog = 134;
constexpr int kOwl = 135;
constexpr int kAir = 136;
constexpr int kGhost = 137;
constexpr int kBoss = 138;
constexpr int kBossFill = 144;
constexpr int kVineFill = 163;
// Stage rows of the shipped table by type.
constexpr int kClassicStage = 1;
constexpr int kReleaseStage = 5;
constexpr int kSaveStage = 10;
constexpr int kDefeatStage = 15;
}  // namespace special

class SpecialShotFixture : public BoardFixture {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        BoardFixture::SetUp();
        stages_ =
            std::make_unique<mdata::c_stageContainer>((boardSourceRoot() / "data/c_stage.json").string());
        savedStages_ = g_mdata_c_stage;
        g_mdata_c_stage = stages_.get();
        // Start from no armature data: a file an earlier test loaded under the same name would be kept.
        platform::ArmaturePool::instance().clear();
        auto& armatures = platform::ArmatureDataManager::instance();
        armatures.clear();
        for (std::string_view file : BubbleFactory::kKindArmatureFiles) {
            std::ifstream in(boardSourceRoot() / "res" / file);
            std::stringstream text;
            text << in.rdbuf();
            armatures.addArmatureFileText(std::string(file), text.str());
        }
        platform::Director::instance().reset();
        platform::Random::shared().setSeed(3);
        events_ = EventProtocol::create();
        g_.eventCenter = events_;
        g_gi = &g_;
        savedPlayer_ = AudioUtil.setPlayer([this](std::string_view sound) { sounds_.emplace_back(sound); });
        events_->addEventListener(g_name_event_controller_subAnAnimal, [this](const platform::Value&) {
            ++saved_;
            // What the save stage's scene does with a rescue.
            figures_.chgProgress(1);
        });
        driver_ = std::make_unique<GameController>(events_, launcher_);
        driver_->setGameData(&figures_);
        random_.setSeed(7);
        map_.setRandom(random_);
        map_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        map_._total_col = 11;
        figures_.reset();
        figures_.setMoves(20);
    }
    void TearDown() override {
        driver_->clear();
        driver_.reset();
        platform::Director::instance().reset();
        AudioUtil.setPlayer(savedPlayer_);
        AudioUtil.clear();
        platform::ArmaturePool::instance().clear();
        platform::ArmatureDataManager::instance().clear();
        g_gi = nullptr;
        g_mdata_c_stage = savedStages_;
        BoardFixture::TearDown();
    }

    // Builds and runs the scene of the stage, shows the cells, links the frogs, owls and bosses to the
    // bubbles of their other cells as the stage scenes do, and starts the driver.
    void start(const std::vector<SpecialCell>& cells, int stageType = 1,
               int stageId = special::kClassicStage) {
        figures_.setSceneInfo(g_mdata_c_stage->getById(stageId));
        scene_ = BattleScene::create(stageType, stageId, &map_);
        scene_->setBubbleHooks(bubbleHooks_);
        scene_->initPosLogic();
        platform::Director::instance().runWithScene(scene_);
        platform::Director::instance().stepFrame(kDt);
        BubbleList middle;
        BubbleList big;
        for (const SpecialCell& cell : cells) {
            map_.createTestBubbleAt(cell.row, cell.col, cell.id);
            platform::RefPtr<Bubble> bubble = map_.getDataAt(cell.row, cell.col);
            bubble->born(*scene_, scene_->getBubblePositionAt(cell.row, cell.col));
            if (cell.id == special::kFrog) {
                middle.push_back(bubble);
            } else if (cell.id == special::kOwl || cell.id == special::kBoss) {
                big.push_back(bubble);
            }
        }
        RelativeLogic::setMidRelative(map_, middle);
        RelativeLogic::setMaxRelative(map_, big);
        // What every board load does: the trigger classes forget the earlier board.
        driver_->triggerManager().exitSceneClear();
        driver_->init(*scene_);
    }
    // A bullet of the id fixed to its landing cell next to the bubble it hit, sent as the hit test does.
    platform::RefPtr<Bullet> land(int id, int row, int col, const platform::RefPtr<Bubble>& hit) {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(id);
        bullet->_newRow = row;
        bullet->_newCol = col;
        bullet->_currentRadian = std::numbers::pi / 2;
        events_->dispatchEvent(platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                                        {"bullet", platform::RefPtr<platform::Ref>(bullet)},
                                                        {"bubble", platform::RefPtr<platform::Ref>(hit)}}));
        return bullet;
    }
    // Lands the shot and lets the shot run to its close.
    void shoot(int id, int row, int col, const platform::RefPtr<Bubble>& hit) {
        land(id, row, col, hit);
        settle();
    }
    // What a blast reports: the bubbles listed for elimination, then the elimination-and-drop pass.
    void blast(const BubbleList& bubbles) {
        events_->dispatchEvent(platform::Value::record({{"name", g_name_event_controller_bubbleEliminate},
                                                        {"eliminateList", RuleServices::listOf(bubbles)}}));
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    // Frames until the driver is idle (at most a second).
    void settle() {
        for (int i = 0; i < 60 && (i < 2 || driver_->_step != GameController::Step::IDLE); ++i) {
            frames(1);
        }
    }
    platform::RefPtr<Bubble> at(int row, int col) const { return map_.getDataAt(row, col); }
    int soundCount(std::string_view constant) const {
        const auto file = resListValue(constant);
        int count = 0;
        for (const auto& sound : sounds_) {
            count += file && sound == *file ? 1 : 0;
        }
        return count;
    }

    game g_;
    std::unique_ptr<mdata::c_stageContainer> stages_;
    const mdata::c_stageContainer* savedStages_ = nullptr;
    std::shared_ptr<Bubble::Hooks> bubbleHooks_ = std::make_shared<Bubble::Hooks>();
    platform::RefPtr<EventProtocol> events_;
    GameData figures_;
    BulletControllerModule launcher_;
    platform::Random random_;
    MapData map_;
    platform::RefPtr<BattleScene> scene_;
    std::unique_ptr<GameController> driver_;
    AudioUtilModule::Player savedPlayer_;
    std::vector<std::string> sounds_;
    int saved_ = 0;
};
