#pragma once
// The leaf bumpers of a battle: up to six leaves in eight slots above the pots. Every shot that raises the
// combo adds a leaf (with six standing it upgrades one), every shot that does not takes two away; falling
// bubbles bouncing off a leaf score or, on a green leaf, are copied. One object per battle.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/spider/Spider.h"

class SpiderController {
  public:
    static constexpr int kMaxLeaves = 6;
    static constexpr int kSlots = 8;
    static constexpr int AddSequence[6] = {1, 1, 2, 1, 2, 3};
    static constexpr int UpgradeSequence[4] = {2, 2, 2, 3};
    // Seconds within which a copy's second hit on a green leaf copies nothing.
    static constexpr double kCopyGap = 0.05;
    static constexpr int kFlightZ = 1006;

    // A falling thing a leaf meets: a board bubble, a bullet or a copy.
    struct Faller {
        int* spidernum = nullptr;
        platform::PhysicsBody* body = nullptr;
        platform::Node* view = nullptr;
        int type = 0;
        int color = 0;
        Bubble* copy = nullptr;  // set for a copy made by a green leaf
    };
    // What the leaves reach in the battle; any part may be missing.
    struct Context {
        AtomDisplay* display = nullptr;  // where leaves are born (the bullet layer)
        platform::PhysicsWorld* world = nullptr;
        // Finds the falling board bubble or bullet of a view.
        std::function<std::optional<Faller>(platform::Node* view)> findFaller;
        // The layer copies are born in (the board, or the release wheel), and the score taker.
        std::function<platform::Node*()> copyLayer;
        std::function<platform::RefPtr<Bubble>(int type, int color)> makeBubble;
        std::function<void(std::int64_t score)> addScore;
        std::function<double()> timesForScore;
        std::function<platform::RefPtr<platform::Node>(int score)> scoreLabel;
        std::function<void(std::string_view sound)> playSound;
        // Readies a sound ahead of its first play (each of the leaves' sounds, at init).
        std::function<void(std::string_view sound)> preloadSound;
    };

    // Keeps the battle, empties every list, both sequence positions to 0, and adds two yellow leaves.
    void init(Context context, platform::Random& random);
    // One leaf of the colour (none: the next of the add sequence, with its sound), or an upgrade when six
    // stand. The new leaf flies in and lands on its slot.
    void addASpider(std::optional<int> color = std::nullopt);
    // Takes one leaf away (green first, then red, then yellow) and resets both sequences.
    void subASpider();
    // A free slot, drawn at random.
    int getPosLogic();
    // Raises one leaf of the lowest colour present.
    void upGradeASpider();
    // A combo change: growth adds one leaf, anything else takes two.
    void dealSpider(int old, int value);
    // A falling body's node met a leaf's node; true when the leaf counted the contact.
    bool onContact(platform::Node* fallingView, platform::Node* leafView);
    void update(float dt);
    void setFallerLookUp(std::function<std::optional<Faller>(platform::Node* view)> find) {
        context_.findFaller = std::move(find);
    }
    // Forgets every leaf and copy.
    void clear();

    // The score of a bubble's n-th hit (from 1) on a leaf with the factor, times the multiplier, rounded up.
    static std::int64_t hitScore(int hits, int multi, double times);
    // The kind a green leaf's copy of a bubble type is made as.
    static int copyType(int type);
    static platform::Vec2 slotPoint(int slot);

    const std::vector<platform::RefPtr<Spider>>& leaves() const { return _spiderlist; }
    int addSeqPos() const { return _addSeqPos; }
    int upSeqPos() const { return _upSeqPos; }
    std::size_t copies() const { return _bubbleViewData.size(); }

  private:
    void fallAni(int color, platform::Vec2 place, int slot, Spider& leaf);
    void makeCopy(const Faller& object);

    struct Copy {
        platform::RefPtr<Bubble> bubble;
        double time = 0;
    };

    bool started_ = false;
    Context context_;
    platform::Random* random_ = nullptr;
    std::vector<platform::RefPtr<Spider>> _spiderlist;
    std::map<const platform::Node*, platform::RefPtr<Spider>> _viewData;
    std::map<const platform::Node*, Copy> _bubbleViewData;
    int _addSeqPos = 0;
    int _upSeqPos = 0;
    // The battle's clock for the copies' hit gap: the sum of the frames' dt.
    double clock_ = 0;
};
