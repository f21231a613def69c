#pragma once
// The battle scene of the save stage type, whose goal is to save the animals held in the board: the base
// scene with the classic roof, and the animals linked to the air bubbles around them (a frog to the two
// cells below it, an owl to its six neighbours), so that freeing one of those cells releases the whole
// animal. Every animal that falls, whatever its size, adds 1 to the stage's progress.
#include <memory>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Roof.h"
#include "world/system/game/scene/BattleScene.h"

class SaveModeScene : public BattleScene {
  public:
    static platform::RefPtr<SaveModeScene> create(int stageId, MapData* mapData = nullptr);
    explicit SaveModeScene(int stageId, MapData* mapData = nullptr);

    // Links every frog to its two lower cells and every owl to its six neighbours, in board order.
    void onBoardPlaced() override;
    void listenOwnEvents() override;
    // Handler of g_name_event_controller_subAnAnimal, which an animal sends as it falls: one more saved.
    void subAnAnimal();

    std::unique_ptr<Roof> _roof;
};
