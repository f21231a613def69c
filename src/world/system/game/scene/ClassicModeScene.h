#pragma once
// The battle scene of the classic stage type, whose goal is to free cells of the top row: the base scene
// with a roof bar above row 1, which scrolls with the board, and a turning star marker over every empty
// cell of row 1. A marker made while the top of the board is in view, once the launcher has its first
// bullets, sends a star flying to the goal counter.
#include <map>
#include <memory>
#include <string>

#include "world/system/game/logic/Roof.h"
#include "world/system/game/scene/BattleScene.h"

class ClassicModeScene : public BattleScene {
  public:
    static constexpr const char* kStarPicture = "Battle/Image/Battle_icon_liangguang_00.png";
    static constexpr float kStarTurnSeconds = 2;
    // The goal counter's position when the HUD gave none.
    static constexpr platform::Vec2 kDefaultGoalPosition{900, 1800};

    static platform::RefPtr<ClassicModeScene> create(int stageId, MapData* mapData = nullptr);
    explicit ClassicModeScene(int stageId, MapData* mapData = nullptr);

    // The marker's scale: the star picture is drawn larger than a cell.
    static constexpr float kStarScale = 0.7f;

    void onBoardPlaced() override;
    // The base win, then every marker goes (flying stars finish their flight).
    void setIsWin(bool win, bool allFallen) override;
    void listenOwnEvents() override;

    // Redraws the markers from the board's row 1 (the classic judge's progress announcement).
    void onProgress();
    void showStar(int col);
    void hideStar(int col);
    void showFlyStar(int col);

    std::unique_ptr<Roof> _roof;
    // Column of row 1 → its marker.
    std::map<int, platform::RefPtr<platform::Node>> _starAniList;
    // Stars sent flying so far (a count the tests read).
    int flyingStarsSent = 0;
};
