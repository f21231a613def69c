#pragma once
// The gift chest of a stage: at battle start one plain bubble may be replaced by a chest carrying the id
// of the player's first unclaimed stage gift. Whether a chest comes (the day's gift list and the battle
// count) is asked of the gift source; where it goes and the replacement are decided here.
#include <functional>
#include <optional>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"

class MapData;
class Bubble;

class GiftLogic {
  public:
    static constexpr int kBottomRows = 9;

    // Claims and returns the gift id of a chest that comes in this battle, none when no chest comes.
    using GiftSource = std::function<std::optional<int>()>;
    // Puts a bubble of a bubble-table id into a cell (the turn driver's createBubbleAt).
    using CreateBubbleAt = std::function<platform::RefPtr<Bubble>(int row, int col, int id)>;

    // Never on endless stages; otherwise asks the source and, for a gift, places the chest.
    void initGift(MapData& mapData, int stageType);
    // Replaces the chosen bubble by a chest with the gift id; false when no bubble can be chosen.
    bool newAGift(MapData& mapData, int stageType, int giftId);
    // A plain, unfrozen bubble of a stage colour: anywhere on a release board, else in the bottom nine
    // rows, else in the lowest row above them that holds one; null when there is none.
    platform::RefPtr<Bubble> getChangeBubble(MapData& mapData, int stageType) const;

    // The day's gift rule over the player record: with prop slots 3 to 5 open and the gift list received
    // on the device's today, a chest comes with chance 2 in 10 times the battle's place (1 to 5) in the
    // cycle of five battles since the list arrived; its gift is then claimed (getGiftId).
    static std::optional<int> dailyGift(platform::Random& random, const platform::WallTime& now);
    // The battle's place in the cycle of five: the count the stage HUD stores for this battle.
    static int battleInCycle();
    // The first unclaimed gift of the list, marked claimed in memory and in the save; none without one.
    static std::optional<int> getGiftId();
    // True when the stamp (epoch seconds) falls within the local day of `now`.
    static bool isGiftDated(std::int64_t stamp, const platform::WallTime& now);

    void setGiftSource(GiftSource source) { source_ = std::move(source); }
    void setCreateBubbleAt(CreateBubbleAt create) { create_ = std::move(create); }
    // Gives a placed chest its gift id (the chest kind keeps it).
    void setChestGift(std::function<void(Bubble& chest, int giftId)> give) { giveGift_ = std::move(give); }

  private:
    std::function<void(Bubble&, int)> giveGift_;
    GiftSource source_;
    CreateBubbleAt create_;
};
