/*
 * Once the board is placed, one pass over its cells gathers the frogs and owls and RelativeLogic
 * links each group, while a bound event later adds each fallen animal to the stage's progress.
 */
#include "world/system/game/scene/SaveModeScene.h"

#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "game.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RelativeLogic.h"

platform::RefPtr<SaveModeScene> SaveModeScene::create(int stageId, MapData* mapData) {
    return platform::makeRef<SaveModeScene>(stageId, mapData);
}

SaveModeScene::SaveModeScene(int stageId, MapData* mapData) : BattleScene(StageType::Save, stageId, mapData) {
    _roof = Roof::hangIn(*_mapView);
}

void SaveModeScene::onBoardPlaced() {
    MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    // The scan ends before any linking starts, and the lists hold references, so the gathered
    // bubbles stay alive whatever the linking does to the board.
    std::vector<platform::RefPtr<Bubble>> frogs;
    std::vector<platform::RefPtr<Bubble>> owls;
    // Rows and columns count from 1 with both ends included; an empty cell gives null and is
    // passed over.
    for (int row = 1; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            if (bubble && bubble->_type == BubbleType::Frog) {
                frogs.push_back(bubble);
            } else if (bubble && bubble->_type == BubbleType::Owl) {
                owls.push_back(bubble);
            }
        }
    }
    RelativeLogic::setMidRelative(*board, frogs);
    RelativeLogic::setMaxRelative(*board, owls);
}

void SaveModeScene::listenOwnEvents() {
    listen(g_name_event_controller_subAnAnimal, [](BattleScene& scene, const platform::Value&) {
        static_cast<SaveModeScene&>(scene).subAnAnimal();
    });
}

void SaveModeScene::subAnAnimal() {
    // An event that arrives with no battle or no game data changes nothing.
    if (battle() != nullptr && g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->chgProgress(1);
    }
}
