#pragma once
// One chapter of the stage map: the chapter's fifteen stage buttons from its own layout, with the stars
// earned on each, the lock state of every button, and the gate to the next chapter in its state. A tap
// on an open stage selects it and opens its start panel (stage 1 starts at once). While drawing, the
// item tells the map where the selected and the highest stage stand, so that the map centres on the one
// and marks the other. StageMapItemLockUI is the closed-chapter piece hung over the last chapter.
#include "framwork/mvc/uiBase.h"
#include "platform/ui/ScrollView.h"
#include "world/system/login/StageSy/StageMapRules.h"

class StageUI;

class StageMapItemUI : public uiBase {
  public:
    // The item of chapter `chapterID` at height `vHeight` in the map, or null when the chapter has no
    // layout.
    static NodePtr<StageMapItemUI> create(StageUI* parentUI, platform::ui::ScrollView* scrollView,
                                          float vHeight, int chapterID);

    // Draws the labels and stars and binds the buttons when the item enters the map.
    void onEnter() override;

    // Sets the lock states of the chapter's buttons and of its gate.
    void updateMenuBtnEvent(int chapter);
    // Redraws the stars and avatars with the offset H and reports the positions again (after an unlock).
    void updateTagPos(int chapter, float H);
    // Hides the chapter's avatar anchors and takes every friend's avatar off the map.
    void updateremoveIcon(int chapter);
    // The touch on a stage's avatars: spreads its stack, or closes it; any other spread stack closes.
    void spreadOut(int stage);
    // Stands the player's figure over the player's stack when `stage` is the highest reached.
    void updateRolePos(int stage);

    int chapter() const { return chapter_; }
    // The gate's state as last drawn.
    stageMap::egg_Status eggStatus() const { return eggStatus_; }

    static constexpr int kStarTag = 7301;

  private:
    void drawStars(int stage);
    void drawAvatars(int stage, float y0);
    void updateRolePosH(int stage, const StageRankEntry& entry);
    void moveStack(std::size_t key, float distance, std::int64_t endState);
    platform::ui::Widget* anchorOf(int stage) const;
    void drawEgg(stageMap::egg_Status state);
    void reportPositions();
    void touchEgg();
    void changecp(int stage);
    StageUI* map() const;

    // The map's node says whether the map still lives; mapScreen_ is the same object as a map.
    platform::WeakRef<platform::ui::Widget> map_;
    StageUI* mapScreen_ = nullptr;
    platform::WeakRef<platform::ui::ScrollView> scrollView_;
    float offset_ = 0;
    int chapter_ = 0;
    bool bound_ = false;
    stageMap::egg_Status eggStatus_ = stageMap::egg_Status::Close;
};

class StageMapItemLockUI : public uiBase {
  public:
    static NodePtr<StageMapItemLockUI> create(StageUI* parentUI);
};
