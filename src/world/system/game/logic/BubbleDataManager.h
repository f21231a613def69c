#pragma once
// The bubble counters of the battle being played: how many bubbles of each bubble-table id were
// eliminated, fell from the board, and fell at all (board bubbles, bumper copies and bullets alike). The
// squirrel and newcomer tasks read them after a battle; the next battle's set-up empties them.
#include <map>
#include <string>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "world/system/BubbleCounts.h"

// The counter kinds are BubbleCounts' (ELIMINATE, DROP_BUBBLE, ENTER_BUCKET).
class BubbleDataManager : public BubbleCounts {
  public:
    // Listens to falls and bursts on the event center for its whole life, and reports every count there.
    explicit BubbleDataManager(platform::RefPtr<EventProtocol> eventCenter);
    ~BubbleDataManager() override;
    BubbleDataManager(const BubbleDataManager&) = delete;
    BubbleDataManager& operator=(const BubbleDataManager&) = delete;

    // One empty counter map per kind (every battle's set-up).
    void init();
    // Adds count to the id's counter of a kind and reports it (`g_name_event_data_bubble_data_changed`
    // with dataType, subType and count); a kind outside DataType changes nothing.
    void addData(int dataType, int subType, int count = 1);
    // The counter, 0 when the kind or the id has none.
    int getLevelDataByType(int dataType, int subType) const override;

    // A ball starts to fall {bubble, isBubble, isClone}: a board bubble that is not a bumper's copy counts
    // as dropped; every ball counts as having entered a pot.
    void countDropBubble(const platform::Value& event);
    // A bubble burst {bubble}.
    void countEliminateBubble(const platform::Value& event);

    std::map<int, std::map<int, int>> _level_data;

  private:
    platform::RefPtr<EventProtocol> eventCenter_;
    std::string dropHandle_;
    std::string eliminateHandle_;
};

// Two fixed key names of the task and reward records.
struct DataAdpt {
    static constexpr const char* getNumberString() { return "num"; }
    static constexpr const char* getPicPathString() { return "pic"; }
};
