#pragma once
// The chapter map: a vertical scroll view of the chapters stacked from the bottom up, each chapter an
// item of stage buttons over its two background images and its decorations, the closed-chapter piece on
// top, and the counters and the endless button over it. Only the lowest chapter in view and the two
// above it are shown. The map centres on the selected stage, marks the highest stage reached, and after
// a battle opens the follow-up the battle asked for. Every pop-up of the map is its child.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "platform/ui/ScrollView.h"
#include "world/system/login/StageSy/StageAnimationParser.h"

class StageImageManager;

class StageUI : public uiBase {
  public:
    // The screen built from the map's layout and tagged g_UI_tag_StageUI; also the one S_UI answers.
    // `images` is the stage system's image manager (none in tests that need no images).
    static NodePtr<StageUI> create(bool replay, int cpLevel, int isShowUnlock, StageImageManager* images);
    // The map screen created last while it lives; else null.
    static StageUI* S_UI();

    void onEnter() override;
    void onExit() override;

    // Reported by the chapter items while they draw (positions in the chapter's coordinates).
    void saveCurStageScreenTagPos(int chapter, float y);
    void updateCurStageTagAnimatePos(int chapter, platform::ui::Widget* button);
    void saveCurStageTagAnimatePos(int chapter, float x, float y, float w, float h);
    // Stands the player's figure at a point of the map; ignored while a chapter waits.
    void updateCurRolePos(platform::Vec2 point);
    // Asks the chapter item of `stage` to stand the figure over the player's stack.
    void updateRolePos(int stage);
    // Centres the view on the selected stage as far as the ends of the map allow.
    void updateCurStagePos();
    // Shows the lowest chapter in view and the two above it; hides the others.
    void updateChapterVisibility();
    // Scrolls by `lines` wheel steps (positive: up the map).
    void scrollByWheel(float lines);
    // Opens the endless start panel; null when it cannot be opened.
    uiBase* addChildSelEndlessUI();
    // Runs the follow-up a returning battle asked for, once.
    void showPromptUI();
    // The chapter unlock pop-up for the chapter after `stageId` (once).
    void openUnlockOffer(int stageId);
    // Finishes an unlock asked for by switchLock_t (a paid unlock or an ended countdown): the lock
    // records reset and saved, the stage buttons and gates redrawn; nothing otherwise.
    void updateUnLockStageStatus();
    // Places the side columns, the menu button and the endless widgets for the visible size.
    void initUI();
    // Fills the counters, countdowns and hints with the player's values.
    void showUI();
    // Restarts the function buttons' idle timelines.
    void playAnimata();
    // Binds every button of the map.
    void menuBtn();
    // The back key released over `layer` (the map) opens the exit dialog, once.
    void registBackKeyListener(uiBase* layer);
    // Shows the menu button again (the map menu hides it while it is open).
    void showMenuBtnUI();
    // Logs that `screen` is not built yet and shows the "coming soon" toast.
    void screenNotBuilt(std::string_view screen);

    platform::ui::ScrollView* scrollView() const { return scrollView_; }
    const std::vector<float>& chapterBottoms() const { return _chapterUIPos; }
    float mapHeight() const { return mapHeight_; }
    float screenY() const { return screenY_; }
    bool isInit() const { return isInit_; }
    // Whether chapter c (from 1) is shown.
    bool chapterShown(int chapter) const;
    // The chapter items by chapter, lowest first.
    std::vector<uiBase*> chapterItems() const;

    static constexpr float kWheelStep = 120;

  private:
    // Collapses every stack of friends' avatars and puts the player's own avatar at the highest stage.
    void initData();
    void initMapUI();
    // Finds the selected and the highest stage's buttons once every chapter stands in the map.
    void locateStages();
    void placeImage(int index, int chapter);
    void listen(const std::string& event, EventListener handler);
    // Binds a tap on `widget` (with the click sound unless `sound` is false); nothing when it is absent.
    void bindButton(std::string_view widget, std::function<void()> onTap, bool sound = true);
    void openMenu();
    void openExitDialog();
    // The energy pop-up (once).
    void openEnergyShop();

    // The map screen created last (S_UI).
    static inline platform::WeakRef<platform::ui::Widget> current_;

    bool replay_ = false;
    int cpLevel_ = 0;
    int isShowUnlock_ = 0;
    bool isInit_ = false;
    bool starLabelLowered_ = false;
    float screenY_ = 0;
    float mapHeight_ = 0;
    StageImageManager* images_ = nullptr;
    platform::ui::ScrollView* scrollView_ = nullptr;
    platform::RefPtr<platform::Node> imageLayer_;
    platform::RefPtr<platform::Node> armatureLayer_;
    platform::RefPtr<platform::Node> particleLayer_;
    platform::RefPtr<platform::Node> figure_;
    std::vector<std::shared_ptr<StageChapterList>> _chapterUIList;
    std::vector<float> _chapterUIPos;
    std::vector<bool> shown_;
    std::vector<std::string> _event_handler;
};
