#pragma once
// The fail panel: shown in the result frame after a lost stage of types 1 to 4. A short fail banner,
// then the plain body or, while a squirrel task runs, the task body with what this stage added to it;
// each body carries the friends' ranking of the stage (asked for while online); close and retry lead back
// to the stage map, two video buttons offer a restart. Filling it counts the
// failure, the squirrel task and the failed mission, and asks the battle scene to send the stage log.
// Built once and kept in preload_list_ui under "gmifail".
#include <cstdint>
#include <string>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/uiBase.h"
#include "platform/input/EventListener.h"
#include "platform/scene/Node.h"
#include "world/system/game/gameui/gmiTaskSlots.h"
#include "world/utils/GameDataRows.h"

class gmiResoutFrame;

class FailUI : public uiBase {
  public:
    static constexpr const char* kPreloadKey = "gmifail";
    static constexpr int kRetryCaption = 106;  // c_uitext
    static constexpr int kVideoCaption = 145;  // c_uitext
    static constexpr int kTitleText = 157;     // c_uitext: on the banner's and both bodies' ribbons
    static constexpr int kFailLine = 158;      // c_uitext: under the plain body's title
    static constexpr int kFailuresAchievement = 22;
    static constexpr float kBannerUnitTime = 0.07f;
    // The stage map's follow-up of a retry: the stage's start panel again.
    static constexpr int kRetryMode = 2;
    static constexpr const char* kFailReason = "没有球了";

    static NodePtr<FailUI> create();
    // The panel of preload_list_ui, built there first when the preloader has not.
    static FailUI* shared();
    // Fills the panel for one loss and starts its entrance; returns it for the frame to host.
    FailUI* preinit(gmiResoutFrame* frame, int level);

    // A running squirrel task (active, unfinished, more than 3 seconds left) shows the task body.
    static bool isTasking();
    // Close (retry false) and retry, as the buttons run them once the curtain has closed.
    void enterStage(bool retry);
    // The props a real-money offer may sell after a loss: the player's active rainbow, fire, wand, lava
    // and ten-moves props.
    static std::vector<std::int64_t> propOfferCandidates();
    // Pops up the real-money offer of one of them, each equally likely; nothing without one.
    void showBuyPropUI();

    bool isShowTaskUI = false;
    double displayedSchedule() const { return progress_.shown(); }
    // The ranking shown now (empty until the friends' reply).
    const std::vector<RankRow>& rankList() const { return rankList_; }
    // The ranking's reply: the friends' rows with the player's stored best (resultRank::failRows). Only
    // the reply to this use's query counts.
    void rankReply(const platform::Value& event);

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void entrance();
    void showTaskUI();
    void upAdUi();
    void updateProgress(float dt);
    void onButton(bool retry);
    std::string body(std::string_view plain, std::string_view task) const;
    void showRanking(const std::vector<RankRow>& rows);
    void removeListeners();

    int level_ = 0;
    platform::WeakRef<platform::ui::Widget> frame_;
    taskslots::ProgressCountUp progress_{"02RWSB_", {"JinDuShuZi01text", "JinDuShuZi03text", "JinDuTiaobar"}};
    bool leaving_ = false;
    std::vector<RankRow> rankList_;
    bool rankQueryPending_ = false;
    platform::RefPtr<platform::KeyListener> backKey_;
    platform::ScheduleId update_{};
};
