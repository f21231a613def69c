#pragma once
// The alert presenter of the game: builds this folder's screens (the toast, the connection-failed and
// confirm dialogs, the waiting overlay, the curtain and the touch blocker) for the world services that
// show them but may not know them.
#include <memory>

#include "world/utils/AlertPresenter.h"

class errorParser;
class UIUtil;

class AlertPromptPresenter final : public AlertPresenter {
  public:
    platform::RefPtr<platform::Node> errorToast(const std::string& text, std::function<void()> done) override;
    platform::RefPtr<platform::Node> connectionFailed(const std::string& text) override;
    platform::RefPtr<platform::Node> confirm(const std::string& text,
                                             std::function<void(bool)> answer) override;
    platform::RefPtr<platform::Node> waitingOverlay(WaitingOverlay overlay) override;
    platform::RefPtr<platform::Node> curtain(int kind, std::function<void(const platform::Value&)> out,
                                             const platform::Value& args) override;
    platform::RefPtr<platform::Node> touchBlocker() override;
};

// Hands one presenter to the error parser and the UI utilities: the game's start calls it once both exist.
void installAlertPrompt(errorParser& parser, UIUtil& ui);
