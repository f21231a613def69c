#pragma once
// The battle scene of the defeat stage type, the boss stages: the base scene with the classic roof and a
// chain of caged bosses, each ringed by six filler cells. Only one boss is awake at a time; they wake from
// the last one found on the board (the lowest, and within a row the rightmost) to the first. Each beaten
// boss adds 1 to the stage's progress, drops an air bubble from its cell and, 1.5 s later, wakes the next
// one; after the last, stars carry it to the goal counter.
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/Roof.h"
#include "world/system/game/scene/BattleScene.h"

class DefeatModeScene : public BattleScene {
  public:
    // The wait between the launcher's start (or a beaten boss) and the next boss's waking.
    static constexpr float kWakeDelay = 1.5f;
    static constexpr int kStarCount = 8;
    static constexpr int kFlyZ = 1005;
    static constexpr int kGlassBreakZ = 1006;
    static constexpr float kCountScale = 0.5f;
    // The goal counter's position when the HUD gave none.
    static constexpr platform::Vec2 kDefaultGoalPosition{900, 1800};

    static platform::RefPtr<DefeatModeScene> create(int stageId, MapData* mapData = nullptr);
    explicit DefeatModeScene(int stageId, MapData* mapData = nullptr);

    // The chain: the bosses' colour cycle, the sleeping bosses in board order, each linked to its six
    // neighbour cells, and every boss and filler out of reach of the area effects while asleep.
    void onBoardPlaced() override;
    // The base launcher start, then the first passage: the last boss of the chain wakes 1.5 s later.
    void initBullet() override;
    void listenOwnEvents() override;

    // Wakes the boss: a colour of its cycle, blasts reach it and its fillers, its waking animation, and
    // the launcher recounts the board's colours.
    void createMorgana(Morgana& boss);
    // Handler of g_name_event_controller_createNextMorgana {startpos}, sent by an awake boss as it is
    // eliminated: one more beaten, an air bubble falls from its cell, and the next passage starts (or,
    // after the last boss, the star flight).
    void createNextMorgana(const platform::Value& event);
    // The passage to the next boss; without a start point it is the first wake-up.
    void moveAni(std::optional<platform::Vec2> startpos);
    // Stars carry the last beaten boss to the goal counter.
    void flyAni(platform::Vec2 startpos);
    // The beaten boss's glass flies apart at the start point.
    void glassBreakAni(platform::Vec2 startpos, const Morgana& beaten);

    // The stage's bosses in board order; the awake (or waking) one is the last entry.
    std::vector<platform::WeakRef<Morgana>> _morgana;
    platform::WeakRef<Morgana> _currentMorgana;
    // From the launcher's start until the first boss has woken.
    bool isFirst = false;
    std::unique_ptr<Roof> _roof;
    // The cells of the bosses in the order they woke (for the log and the tests).
    std::vector<MapPos> wokenOrder;

  private:
    bool passageStarted_ = false;
    // A boss has been beaten and the next has not woken yet: a second report of it changes nothing.
    bool betweenBosses_ = false;
};
