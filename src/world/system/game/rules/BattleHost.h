#pragma once
// What the battle asks of the scene that shows it, beyond what its rules ask (BattleView): to be bound to
// the battle's board, state and hooks, to lay out the board and the playfield, the mode scene's part of the
// battle's frame, the falling-ball bookkeeping, the props that only a mode has, and the HUD's part in a
// prop's opening. The battle scene implements it, so the battle needs no header of the scene; and the
// battle scene manager, which makes the scenes and knows the running one, is reached the same way.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Ref.h"
#include "world/system/game/logic/BattleState.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/Bubble.h"

class Battle;
class Bullet;
class MapData;
namespace platform {
class Node;
class PhysicsWorld;
}  // namespace platform

class BattleHost : public BattleView {
  public:
    // ---- Binding ----

    // The battle as it is built into the scene: its board, a weak handle to it, and its state, which
    // takes over what the scene kept so far and is what the scene shows from now on.
    virtual void bindBattle(MapData* board, std::weak_ptr<Battle> battle, BattleState& battleState) = 0;
    // The battle closes: the scene keeps a copy of its last state and shows that.
    virtual void keepState(const BattleState& battleState) = 0;
    // The hooks that the bubbles born in the scene call; the battle owns them, the scene only looks.
    virtual void setBubbleHooks(std::weak_ptr<const Bubble::Hooks> hooks) = 0;

    // ---- The board and the playfield ----

    // The cell positions for the board as loaded.
    virtual void initPosLogic() = 0;
    // The stage's backdrop, the frame behind the board, the launcher base and the pots.
    virtual void showPlayfieldArt(const std::string& backdrop) = 0;
    // The board's bubbles are placed and the opening row check is scheduled.
    virtual void onBoardPlaced() = 0;

    // ---- The mode scene's part of the battle's frame ----

    // The battle's physics world exists, before the walls are built.
    virtual void initPhysicsWorld(platform::PhysicsWorld& world) = 0;
    // A shot's landing cell has been confirmed next to the bubble it touched, before the turn driver hears.
    virtual void bulletHitBubble(Bullet& bullet, Bubble& touched) = 0;
    // Every unpaused frame, right after the hit test.
    virtual void hitTestBubble(float dt) = 0;
    // Every unpaused frame, after the battle's own work.
    virtual void afterBattleUpdate(float dt) = 0;
    // The board still moves by itself; the battle is not settled then.
    virtual bool boardTurning() const = 0;
    // The board's downward move since the last frame (0 or less), by which the hit test corrects the
    // flying bullets.
    virtual float getMapMoveY() = 0;
    // The falling-ball bookkeeping of one frame: the balls falling, the combo and the pots' values.
    virtual void updateDropBubble(int falling, int combo, const std::array<int, 5>& values) = 0;

    // ---- Props ----

    // The opening of a prop chosen before play that only the mode has; false leaves the turn to the next.
    virtual bool startPropOpening(int propId) = 0;
    // A prop of the mode used during play.
    virtual void useEndlessProp(int propId) = 0;
    // The battle HUD's launcher panel (the stage HUD's or the endless one's); null without a HUD.
    virtual platform::Node* hudLauncherPanel() const = 0;
    // Holds (or gives back) the HUD's buttons and the shooting while a prop's opening plays.
    virtual void holdForOpening(bool held) = 0;
};

// What the battle tells the battle scene manager it is opened with: which scene shows the running battle.
// The scene manager implements it.
class BattleHostRegistry {
  public:
    virtual ~BattleHostRegistry() = default;
    // The scene that shows the running battle; null forgets the one kept.
    virtual void setRunningHost(BattleHost* host) = 0;
};

// An unshown scene of the stage type (1 to 5) and stage id, for a battle standing alone. Declared here and
// defined by the scene manager (scene/SceneManager.cpp), which holds the scene of each stage type.
platform::RefPtr<BattleHost> makeBattleHost(int stageType, int stageId);
