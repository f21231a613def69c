#pragma once
// A board of 11 columns in a headless battle scene with the bubble table loaded, for the hit test, the
// aiming line and the aim hint. The scene is not run: its layers already convert positions. In the
// hanging types row 1's centres stand on screen y 1702.5 and column 1 of an odd row on x 65; the
// launcher stands at (534, 621).
#include <gtest/gtest.h>

#include <cmath>

#include "config/GameNumbers.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Geometry.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/BattleScene.h"

class FlightFixture : public BoardFixture {
  protected:
    static constexpr int kColumns = 11;
    static constexpr int kPlainBlue = 103;
    static constexpr int kPlainRed = 101;

    void SetUp() override {
        BoardFixture::SetUp();
        g.eventCenter = EventProtocol::create();
        g_gi = &g;
        board.setRandom(random_);
        makeScene(1);
    }
    void TearDown() override {
        scene.reset();
        g_gi = nullptr;
        BoardFixture::TearDown();
    }

    // A scene of the stage type over the board; the release type gets a 17 × 17 board.
    void makeScene(int stageType) {
        board._total_col = stageType == StageType::Release ? 17 : kColumns;
        if (stageType == StageType::Release) {
            board._total_row = 17;
        }
        scene = BattleScene::create(stageType, 1, &board);
        scene->initPosLogic();
    }
    // A bubble of the bubble-table id in a cell.
    platform::RefPtr<Bubble> put(int row, int col, int id = kPlainBlue) {
        board.createTestBubbleAt(row, col, id);
        return board.getDataAt(row, col);
    }
    platform::Vec2 centre(int row, int col) const {
        return BattleGeometry::cellWorldPosition(*scene, row, col);
    }
    static platform::Vec2 along(platform::Vec2 from, double radian, double length) {
        return from + platform::Vec2{static_cast<float>(length * std::cos(radian)),
                                     static_cast<float>(length * std::sin(radian))};
    }
    static double distance(platform::Vec2 a, platform::Vec2 b) {
        return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    }

    game g;
    MapData board;
    platform::RefPtr<BattleScene> scene;
};
