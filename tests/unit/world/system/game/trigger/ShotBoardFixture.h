#pragma once
// A classic battle on a small drawn board for the trigger tests that go through the turn driver: the real
// scene, driver, factory kinds and figures on the frame clock. Cells are drawn as rows of tokens; a shot
// is a bullet fixed to its landing cell and sent as the hit test sends it; sounds are recorded.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/BattleScene.h"

class ShotBoardFixture : public BoardFixture {
  protected:
    static constexpr float kDt = 1.0f / 60;
    static constexpr int kClassicStage = 1;

    void SetUp() override {
        BoardFixture::SetUp();
        stages_ =
            std::make_unique<mdata::c_stageContainer>((boardSourceRoot() / "data/c_stage.json").string());
        savedStages_ = g_mdata_c_stage;
        g_mdata_c_stage = stages_.get();
        platform::Director::instance().reset();
        events_ = EventProtocol::create();
        // The kinds report bursts and the extra moves on the game's event center and figures.
        g_.eventCenter = events_;
        g_.gameData = std::make_unique<GameData>();
        savedGame_ = g_gi;
        g_gi = &g_;
        driver_ = std::make_unique<GameController>(events_, launcher_);
        driver_->ruleServices().playEffectHook = [this](std::string_view sound) {
            sounds.emplace_back(sound);
        };
        random_.setSeed(7);
        platform::Random::shared().setSeed(7);
        map_.setRandom(random_);
        map_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        map_._total_col = 11;
        figures().reset();
        figures().setMoves(20);
    }
    void TearDown() override {
        driver_->clear();
        driver_.reset();
        platform::Director::instance().reset();
        g_gi = savedGame_;
        g_mdata_c_stage = savedStages_;
        BoardFixture::TearDown();
    }

    GameData& figures() { return *g_.gameData; }

    // Draws the board, row 1 first, one token per cell: "." empty, r y b g p the plain colours 1 to 5, or a
    // bubble-table id, optionally followed by flags f frozen, v vine branch, y flying. Then builds and runs
    // the scene and starts the driver. Odd rows hold 11 cells, even rows 10.
    void start(const std::vector<std::string>& rows) {
        figures().setSceneInfo(g_mdata_c_stage->getById(kClassicStage));
        scene_ = BattleScene::create(1, kClassicStage, &map_);
        scene_->setBubbleHooks(std::make_shared<Bubble::Hooks>());
        scene_->initPosLogic();
        platform::Director::instance().runWithScene(scene_);
        platform::Director::instance().stepFrame(kDt);
        static const std::string colours = "rybgp";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::istringstream line(rows[r]);
            std::string token;
            int col = 0;
            while (line >> token) {
                ++col;
                if (token == ".") {
                    continue;
                }
                std::size_t end = 0;
                int id = 0;
                if (const auto pos = colours.find(token[0]); pos != std::string::npos) {
                    id = 101 + static_cast<int>(pos);
                    end = 1;
                } else {
                    while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) {
                        ++end;
                    }
                    id = std::stoi(token.substr(0, end));
                }
                const int row = static_cast<int>(r) + 1;
                map_.createTestBubbleAt(row, col, id);
                platform::RefPtr<Bubble> bubble = at(row, col);
                ASSERT_TRUE(bubble) << "token " << token;
                bubble->born(*scene_, scene_->getBubblePositionAt(row, col));
                for (const char flag : token.substr(end)) {
                    if (flag == 'f') {
                        bubble->initWithIce();
                    }
                    bubble->_isvine |= flag == 'v';
                    bubble->_fly |= flag == 'y';
                }
            }
        }
        driver_->init(*scene_);
    }
    // A bullet of the id fixed to (row, col) next to the bubble it hit, sent as the hit test does; then
    // frames until the shot is over.
    void shoot(int id, int row, int col, int hitRow, int hitCol) {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(id);
        bullet->_newRow = row;
        bullet->_newCol = col;
        bullet->_currentRadian = std::numbers::pi / 2;
        events_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                     {"bullet", platform::RefPtr<platform::Ref>(bullet)},
                                     {"bubble", platform::RefPtr<platform::Ref>(at(hitRow, hitCol))}}));
        for (int i = 0; i < 60 && driver_->_step != GameController::Step::IDLE; ++i) {
            frames(1);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    platform::RefPtr<Bubble> at(int row, int col) const { return map_.getDataAt(row, col); }
    int typeAt(int row, int col) const {
        const platform::RefPtr<Bubble> bubble = at(row, col);
        return bubble ? bubble->_type : 0;
    }
    int count(std::string_view sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    game g_;
    game* savedGame_ = nullptr;
    std::unique_ptr<mdata::c_stageContainer> stages_;
    const mdata::c_stageContainer* savedStages_ = nullptr;
    platform::RefPtr<EventProtocol> events_;
    BulletControllerModule launcher_;
    platform::Random random_;
    MapData map_;
    platform::RefPtr<BattleScene> scene_;
    std::unique_ptr<GameController> driver_;
    std::vector<std::string> sounds;
};
