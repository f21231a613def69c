#pragma once
// The fairy prop: once its turn comes in the pre-game sequence a bee turns one bubble of the visible rows
// into a helpful one (extra moves, a bomb or a line blast), and after every later shot another bee may
// come, more likely the more plain shots were fired since the last one. One object per battle, owned by
// the turn driver; it is closed until the prop opens.
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/BoardHandle.h"

class MapData;
class Bubble;

class FairyLogic {
  public:
    using CreateBubbleAt = std::function<platform::RefPtr<Bubble>(int row, int col, int id)>;
    // What the bee's show reaches in the battle; any part may be missing (a board without a scene).
    struct Stage {
        // The battle HUD the touch-blocking overlay goes on.
        std::function<platform::Node*()> hud;
        // A cell's position in world coordinates.
        std::function<platform::Vec2(int row, int col)> cellWorldPosition;
        // Binds a bubble that replaced a vine branch into that vine.
        std::function<void(Bubble&)> turnToAVine;
        // The next opening effect of the pre-game sequence.
        std::function<void()> nextOpening;
    };

    // When the bee's change happens after it has started, and the wait after its animation.
    static constexpr float kChangeDelay = 2.3f;
    static constexpr float kEndDelay = 0.05f;
    // The bee's animation length when it has no art to say so.
    static constexpr float kBeeFallback = 3.0f;
    static constexpr int kOverlayZ = 999;
    static constexpr int kDimOpacity = 130;

    // The chance in tenths that a bee comes after a shot with this counter: 2^(counter − 10) cut down to
    // tenths (never at 6 or less, 1 at 7, 2 at 8, 5 at 9, always from 10).
    static int beeChance(int counter);
    // The bubble-table id a seed turns a bubble into: 1 extra moves, 2 bomb, 3 line blast.
    static int seedBubbleId(int seed);
    // The seed of a bee: 1 to 3, and no line blast (3) on a release stage.
    static int drawSeed(platform::Random& random, int sceneType);

    // Closes the fairy and binds what the bee's show reaches.
    void init(Stage stage);
    // The prop's turn: opens the fairy on the board and sends the first bee.
    void initFairy(MapData& mapData, int sceneType);
    // Adds `value` to the counter while open: +1 per plain shot, −3 when extra moves pay out.
    void changeCount(int value);
    // After a shot that neither won nor lost: the chance roll; a bee comes when it wins.
    void judgeFairy();
    // Picks a bubble of the visible rows and sends a bee to it; false (counter kept) without a candidate.
    bool newFairy();
    // The bubbles a bee may change, in scan order over the visible rows.
    std::vector<platform::RefPtr<Bubble>> candidates() const;
    // Replaces the bubble now in the cell by the seed's new bubble; null when the cell is empty.
    platform::RefPtr<Bubble> removeOldBubble(int row, int col, int seed);
    // Closes the fairy (the scene's exit).
    void clear();

    void setCreateBubbleAt(CreateBubbleAt create) { create_ = std::move(create); }
    // Bees that are on their way now.
    int beesFlying() const { return flying_; }
    // The board the fairy opened on; null while closed and once the board is gone.
    MapData* board() const { return board_.get(); }

    bool _isopen = false;
    int _counter = 0;
    int _firststep = 1;
    int _scenetype = 0;

  private:
    void showEffect(const platform::RefPtr<Bubble>& chosen, int seed);
    void endEffect(int row, int col, int seed, const platform::RefPtr<Bubble>& created);

    Stage stage_;
    CreateBubbleAt create_;
    // Weak: the board lives in the battle and may go while a bee's timed steps wait.
    BoardHandle board_;
    int flying_ = 0;
    // Timed steps of a bee check it: gone with this object, renewed when the fairy closes.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
