#pragma once
// The toast (alert kind 1): shows a text for two seconds, fades for half a second and closes by itself,
// then calls its callback. Closed earlier (back key, replaced by the next alert, its scene gone) it still
// calls the callback once, on the next frame, so that no caller waits for ever.
#include <functional>
#include <string>

#include "framwork/mvc/uiBase.h"

class ErrorAlertTextUI : public uiBase {
  public:
    static constexpr float showSeconds = 2.0f;
    static constexpr float fadeSeconds = 0.5f;

    static NodePtr<ErrorAlertTextUI> create(const std::string& text, std::function<void()> callback = {});

    void onCleanup() override;

  private:
    void build(const std::string& text);
    void timedClose();

    std::function<void()> callback_;
    bool finished_ = false;
};
