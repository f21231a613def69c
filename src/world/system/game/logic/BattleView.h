#pragma once
// What the battle's rules ask of the scene that shows the battle: the stage, the win, fail and pause
// state, cell positions, the layers to show a view on, the row check, the stage log record and the
// bubble hooks. The battle scene implements it; the rules, the bubbles, the physics frame, the hit test
// and the aiming line hold it weakly (it is a scene node) and never see the scene class itself. It is a
// physics scene, whose world the battle plays in.
#include <memory>

#include "framwork/mvc/psceneBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "world/atom/Atom.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class MapData;

class BattleView : public psceneBase {
  public:
    // ---- The stage and the outcome ----

    // The stage type (1 to 5) and stage id (0 in endless mode).
    virtual int stageType() const = 0;
    virtual int stageId() const = 0;
    virtual bool isWon() const = 0;
    virtual bool isFailed() const = 0;
    // Win state; the first argument true declares the win, the second says whether every bubble has
    // fallen already. Later calls change nothing more.
    virtual void setIsWin(bool win, bool allFallen) = 0;
    // Fail state, once per battle.
    virtual void setIsFail() = 0;
    // The endless mode's bonus game is running (the launcher's census stands still).
    virtual bool bonusGameRunning() const = 0;
    // The board layer is scrolling.
    virtual bool boardMoving() const = 0;

    // ---- The board ----

    // The board the scene shows; null once it is gone.
    virtual MapData* getMapData() const = 0;
    // The centre of a cell in the board layer (on the wheel node in the release type).
    virtual platform::Vec2 getBubblePositionAt(int row, int col) const = 0;
    // The cell under a world point; no legality test.
    virtual MapPos getMapPosAt(platform::Vec2 worldPoint) const = 0;
    // 0, or the wheel's rotation in degrees (clockwise positive) in the release type.
    virtual float getMapViewRotation() const = 0;
    // Trims the board and keeps its lowest occupied row in view; the code says who asks.
    virtual void checkTotalRow(int code) = 0;

    // ---- Layers ----

    // The HUD node, which also runs the turn driver's timed steps.
    virtual platform::Node* hudLayer() const = 0;
    // The panel that holds the board, bullet, fire and display layers.
    virtual platform::Node* boardPanel() const = 0;
    virtual platform::Node* boardLayer() const = 0;
    // The release wheel on the board layer; null in the other types.
    virtual platform::Node* wheelLayer() const = 0;
    virtual platform::Node* bulletLayer() const = 0;
    // Adds a bubble's view to the board layer (the wheel in the release type).
    virtual void displayBubbleView(const platform::RefPtr<platform::Node>& view) = 0;
    // Where objects born in the battle (bullets, spiders) show their views.
    virtual AtomDisplay& atomDisplay() = 0;

    // ---- Records and hooks ----

    // Stage log record {roleid, begintime_, stageid, lastball, itemlist = [{id, num}]}.
    virtual platform::Value& battleStatistics() = 0;
    // Balls of the id given at a revival and not yet fired.
    virtual int givenBalls(int id) const = 0;
    // One ball of the id given at a revival was fired.
    virtual void spendGivenBall(int id) = 0;
    // The hooks of the battle for the bubbles born in the scene; null when there are none.
    virtual std::shared_ptr<const Bubble::Hooks> bubbleHooks() const = 0;
};

// The view of the battle that runs now (the battle scene manager's scene); null outside a battle.
BattleView* runningBattleView();
