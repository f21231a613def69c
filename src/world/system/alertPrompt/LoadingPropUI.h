#pragma once
// The waiting overlay: covers the running scene while a request waits for the server, takes every touch,
// shows a busy animation (or, for the title's start button, a loading tip) and gives up after its
// time-out, running the caller's callback and by default reporting the lost connection.
#include <functional>

#include "framwork/mvc/uiBase.h"

class LoadingPropUI : public uiBase {
  public:
    static NodePtr<LoadingPropUI> create(double outTime = 0, bool isNotShowAni = false,
                                         bool isLoginLoading = false, bool isAutoBreakNet = false,
                                         std::function<void()> callBack = {}, bool isBtnLogin = false);

    // The per-frame time-out step: acts on the first frame after the counted time reached outTime.
    void updateProgress(float dt);
    void initStartTime() { countTime = 0; }

    double outTime = 0;
    bool isNotShowAni = false;
    bool isLoginLoading = false;
    bool isAutoBreakNet = false;
    std::function<void()> callBack;
    bool isBtnLogin = false;
    double countTime = 0;
    // The loading tip shown (a c_tipstext id), 0 when none.
    int tipId = 0;

  private:
    void build();
};
