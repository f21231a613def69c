#pragma once
// The confirm dialog (alert kind 3): asks a yes-or-no question and reports the answer to its callback,
// then closes. The back key does nothing on it and does not reach the screens below. Removed without an
// answer (replaced by the next alert, its scene gone), it answers false on the next frame.
#include <functional>
#include <string>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"
#include "platform/input/EventListener.h"

class bindAccountAlertUI : public uiBase {
  public:
    static NodePtr<bindAccountAlertUI> create(const std::string& text,
                                              std::function<void(bool)> callback = {});

    void onEnter() override;
    void onExit() override;
    void onCleanup() override;

  private:
    void build(const std::string& text);
    void answer(bool confirmed);

    std::function<void(bool)> callback_;
    bool answered_ = false;
    platform::RefPtr<platform::KeyListener> keyListener_;
};
