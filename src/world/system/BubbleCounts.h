#pragma once
// The bubble counters of the last battle as the tasks read them: how many bubbles of each bubble-table id
// were eliminated, fell from the board, and fell at all. The battle's counters (BubbleDataManager) are
// these, so the tasks need no header of the battle.
class BubbleCounts {
  public:
    // Counter kinds.
    enum DataType { ELIMINATE = 1, DROP_BUBBLE = 2, ENTER_BUCKET = 3 };

    virtual ~BubbleCounts() = default;
    // The counter, 0 when the kind or the id has none.
    virtual int getLevelDataByType(int dataType, int subType) const = 0;
};
