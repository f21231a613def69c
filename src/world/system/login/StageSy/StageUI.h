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
#include "world/system/MapHost.h"
#include "world/system/login/StageSy/ArrowEffect.h"
#include "world/system/login/StageSy/StageAnimationParser.h"
#include "world/system/login/StageSy/StagePromptQueue.h"

class StageImageManager;

class StageUI : public uiBase, public MapHost {
  public:
    // The screen built from the map's layout and tagged g_UI_tag_StageUI; also the one S_UI answers.
    // `images` is the stage system's image manager (none in tests that need no images).
    static NodePtr<StageUI> create(bool replay, int cpLevel, int isShowUnlock, StageImageManager* images);
    // The map screen created last while it lives; else null.
    static StageUI* S_UI();
    uiBase* mapScreen() override { return this; }
    void showMapAgain() override;

    void onEnter() override;
    void onExit() override;

    // The marker of the highest stage reached (tag 7777 on the scroll view): its shine (tag 0) and its
    // sparks (tag 1). Built once per map screen, before the chapters.
    void addCurStageTagAnimate();
    // Reported by the chapter items while they draw (positions in the chapter's coordinates).
    void saveCurStageScreenTagPos(int chapter, float y);
    void updateCurStageTagAnimatePos(int chapter, platform::ui::Widget* button);
    void saveCurStageTagAnimatePos(int chapter, float x, float y, float w, float h);
    // Stands the player's figure at a point of the map; ignored while a chapter waits.
    void updateCurRolePos(platform::Vec2 point);
    // Stands the player's figure and the marker by the chapter lock: while a chapter waits the figure
    // beside the waiting gate and the marker, without its shine, below and right of it; else the figure
    // over the highest stage reached and the shining marker on that stage.
    void setCurStageTagAnimatePos();
    platform::Node* marker() const { return csbaview_.get(); }
    std::optional<platform::Vec2> roleUnLockPos() const { return roleUnLockPos_; }
    // Asks the chapter item of `stage` to stand the figure over the player's stack.
    void updateRolePos(int stage);
    // Centres the view on the selected stage as far as the ends of the map allow.
    void updateCurStagePos();
    // Shows the lowest chapter in view and the two above it; hides the others.
    void updateChapterVisibility();
    // Scrolls by `lines` wheel steps (positive: up the map).
    void scrollByWheel(float lines) override;
    // Opens the endless start panel; null when it cannot be opened.
    uiBase* addChildSelEndlessUI() override;
    // ---- The prompt queue ----
    // Every pop-up of the map, when it closes, calls popupClosed with itself: the squirrel task is looked
    // at again and the next waiting prompt shows. A prompt opens only while no prompt the queue opened
    // and no covering pop-up stands on the map (`closing`, the pop-up on its way out, does not count).
    void popupClosed(platform::Node* closing) override;
    // Shows the waiting prompt with the lowest value, when nothing covers the map.
    void showPromptUI(platform::Node* closing = nullptr) override;
    // Queues every prompt that is due, in their fixed order.
    void initPromptStatus();
    // Picks the current squirrel task, queues its prompt when due and sets its icon.
    void isHasStageTask();
    // Queues the name choice (not for offline play without an account).
    void isHasNewNameUI() override;
    // Queues the energy-bottle guide when it is due.
    void isSpiBotGuide() override;
    // The energy-bottle guide over the map, pointing at the energy button; false when it cannot show.
    bool showSpiBotGuide();
    // Runs the follow-up a returning battle asked for, once.
    void replayShow();
    // Shows the pending login outcome once: a toast, or a dialog after a reconnect.
    void showPromptLoginStatusUI();
    // Re-arms the battle's prop-use prompts once a day.
    void isHasPromptProtUser();
    // Opens a queued prompt's pop-up over the map at `z` with `tag`, with the drop-in when asked; it counts
    // as the prompt showing until it closes. Null changes nothing.
    void openPromptPopup(const platform::RefPtr<platform::Node>& popup, int tag, int z, bool dropIn);
    // False while one of the covering pop-ups stands on the map (`closing` excepted).
    bool isShowStageTaskUI(platform::Node* closing = nullptr) const;
    StagePromptQueue& promptQueue() { return showPromptUIList_; }
    // The map stands in the scene the director runs (not while its scene is being left).
    bool isOnRunningScene() const override;

    // ---- The counters and countdowns, kept up to date while the map is shown ----
    // Each frame: a finished chapter countdown unlocks its chapter, the squirrel task counts down, the
    // sign-in button shows only online, the system-mail icon only while the link is up.
    void updateProgress(float dt);
    // Finishes a pending chapter unlock (also right after a paid unlock).
    void updateUnLockStageStatus() override;
    void updateTaskStatus();
    void updateEneryCValue(std::int64_t value);
    void updateEnerySValue(std::int64_t value);
    void showEneryTime(const platform::Value& event);
    void updateMoneySValue(const platform::Value& event);
    void updateStarCountCValue();
    void updateStarCountSValue();
    void mailrefreshUI();
    void mail_newNoti(const platform::Value& event);
    void newMailChangeStatus(const platform::Value& event);
    void freshmanTaskRefreshUI();
    void updateCountDown(const platform::Value& event);

    // ---- Answers to events, replies and other screens ----
    // The player chose avatar `index`: saved, and shown at once where the player's avatar stands.
    void changeIconCallback(std::int64_t index);
    // The squirrel task's seconds left; at 0 its result prompt opens on an uncovered map.
    void showTaskTime(const platform::Value& event);
    void sysmailCallBack(const platform::Value& event) override;
    void ticketStatusCallBack();
    void achieveState(std::int64_t value);
    void updateEndlessRewardS();
    // A rewarded video's reply: the entry's count and time saved, a toast.
    void getAdAward_CallBack(const platform::Value& frame);
    // Draws the map again after the account changed during a purchase, and queues what is due.
    void updateShowUI();
    std::int64_t getTaskCurTimeUpdate() const override { return curTaskTimeUpdate_; }
    int cpLevel() const { return cpLevel_; }
    // The chapter unlock pop-up for the chapter after `stageId` (once).
    void openUnlockOffer(int stageId);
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
    void showMenuBtnUI() override;
    // Logs that `screen` is not built yet and shows the "coming soon" toast.
    void screenNotBuilt(std::string_view screen);

    // The hint frames beside the claimable buttons; cleared when the map opens and when it closes.
    ArrowEffect& arrowEffect() { return arrowEffect_; }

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
    // Height of the chapter's bottom on the map.
    float chapterOffset(int chapter) const;
    // Switches hint frame `number` on (pulsing beside its claimable panel) or off.
    void switchHintFrame(int number, bool on);

    // Collapses every stack of friends' avatars and puts the player's own avatar at the highest stage.
    void initData();
    void initMapUI();
    // The steps of initMapUI: the scroll view's layers and the walking figure; the chapters stacked from
    // the bottom (their height, or nothing when a chapter lacks its layout or decorations); a chapter's
    // decorations parsed after `delay`; the closed-chapter piece on top at `y`.
    void addMapLayers();
    std::optional<float> addChapters(std::optional<int> current);
    void decorateLater(std::string_view decorations, float y, const std::shared_ptr<StageChapterList>& list,
                       float delay);
    void addLockPiece(float y);
    // Finds the selected and the highest stage's buttons once every chapter stands in the map.
    void locateStages();
    void placeImage(int index, int chapter);
    void listen(const std::string& event, EventListener handler);
    // Binds a tap on `widget` (with the click sound unless `sound` is false); nothing when it is absent.
    void bindButton(std::string_view widget, std::function<void()> onTap, bool sound = true);
    void openMenu();
    // The sign-in button: the board over the map (one at a time).
    void openSignIn();
    // The activity button: the activity window over the map (one at a time).
    void openActivities();
    void openExitDialog();
    // The action of one taken prompt.
    bool openPrompt(const PromptEntry& entry);
    // Gift offer, sign-in and the other tests of initPromptStatus.
    void isHasPlotAnimite();
    void isHasSigniUI();
    void isHasSendSpirit();
    void isfreshmanTaskStart();
    void isHasGongGao();
    void isShowPropBuy();
    // The steps of a chapter unlock.
    void initUnLockStageStatus();
    void updateStageUnlock();
    void saveUnLockStage();
    // Listens to the events that change the counters.
    void listenCounters();
    void listenCallbacks();
    void releaseCallbacks();
    // Takes every avatar off the map and draws them again, the player's own at the highest stage.
    void redrawAvatars();
    // The energy pop-up (once).
    void openEnergyShop();

    // The map screen created last (S_UI).
    static inline platform::WeakRef<platform::ui::Widget> current_;
    static inline StageUI* currentMap_ = nullptr;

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
    platform::RefPtr<platform::Node> csbaview_;
    std::optional<platform::Vec2> tagLockPos_;
    std::optional<platform::Vec2> roleLockPos_;
    std::optional<platform::Vec2> roleUnLockPos_;
    std::vector<std::shared_ptr<StageChapterList>> _chapterUIList;
    std::vector<float> _chapterUIPos;
    std::vector<bool> shown_;
    ArrowEffect arrowEffect_;
    StagePromptQueue showPromptUIList_;
    // The last system-mail count received.
    std::int64_t e_sysmailSize_ = 0;
    platform::ScheduleId progress_ = 0;
    // The widgets updateProgress shows or hides each frame, found once rather than sought every frame.
    platform::WeakRef<platform::ui::Widget> signInButton_;
    platform::WeakRef<platform::ui::Widget> sysMailPanel_;
    platform::WeakRef<platform::ui::Widget> sysMailCollect_;
    std::int64_t curTaskTimeUpdate_ = 0;
    // The pop-up the queue opened last, while it stands on the map.
    platform::WeakRef<platform::Node> promptShowing_;
};
