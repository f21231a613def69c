#pragma once
// The win panel's stage progress: winning the last stage of a chapter starts the countdown after which
// the next chapter opens by itself (the game clock runs it).
class gmiWin {
  public:
    // When the stage won is the highest one reached and the last of its chapter (and not the last stage
    // of the game), sets the next chapter's lock from its stage row: the chapter, whether it is locked,
    // its price and its countdown of unlock hours × 3600 starting at serverTimeCount; all saved. Stage
    // rows the stage table lacks change nothing.
    void updateStageInfo();
};
