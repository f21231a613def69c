#pragma once
// The achievements window of the stage map: every shown achievement with its progress, stars and next
// reward, claimable ones first. The window and its rows are built once and kept in preload_list_ui;
// every opening refills them, so an opening loads no layout.
#include <memory>

#include "framwork/mvc/uiBase.h"
#include "platform/input/EventListener.h"
#include "world/system/achievement/AchievementController.h"

class AchievementUI : public uiBase {
  public:
    static constexpr const char* kPreloadKey = "AchievementUI";

    static NodePtr<AchievementUI> create();
    // The window of preload_list_ui, built there first when the preloader has not.
    static AchievementUI* shared();

    void onEnter() override;
    void onExit() override;

    AchievementController& controller() { return *controller_; }

  private:
    std::unique_ptr<AchievementController> controller_ = std::make_unique<AchievementController>();
    platform::RefPtr<platform::KeyListener> backKey_;
};
