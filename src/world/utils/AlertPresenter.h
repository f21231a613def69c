#pragma once
// The screens a world service puts up to tell the player something: the error parser's toast and
// dialogs, and the UI utilities' waiting overlay, curtain and touch blocker. The services sit below the
// screens, so the system that owns the screens implements this and hands it to them at start; without
// one a service logs what it would have shown and goes on (headless tools).
#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"

namespace platform {
class Node;
}  // namespace platform

class AlertPresenter {
  public:
    virtual ~AlertPresenter() = default;

    // Each call makes its screen and returns it not yet placed: the service decides where it goes, at
    // which depth and under which tag, and whether an older one is replaced.

    // A fading toast with `text`; `done` runs once it has gone (closed, replaced or timed out).
    virtual platform::RefPtr<platform::Node> errorToast(const std::string& text,
                                                        std::function<void()> done) = 0;
    // The connection-failed dialog with `text`.
    virtual platform::RefPtr<platform::Node> connectionFailed(const std::string& text) = 0;
    // A confirm dialog with `text`; `answer` receives true for confirm, false for close.
    virtual platform::RefPtr<platform::Node> confirm(const std::string& text,
                                                     std::function<void(bool)> answer) = 0;
    // The overlay that stands for a request waiting for the server; after `outTime` seconds (0: never)
    // it runs `timedOut` and, when `autoBreakNet` is set, reports the link as lost.
    struct WaitingOverlay {
        double outTime = 0;
        bool isNotShowAni = false;
        bool isLoginLoading = false;
        bool isAutoBreakNet = false;
        std::function<void()> timedOut;
        bool isBtnLogin = false;
    };
    virtual platform::RefPtr<platform::Node> waitingOverlay(WaitingOverlay overlay) = 0;
    // The curtain between systems of `kind` (0 closing, 1 opening, 2 standing closed); `out` runs with
    // `args` when its motion is over.
    virtual platform::RefPtr<platform::Node> curtain(int kind,
                                                     std::function<void(const platform::Value&)> out,
                                                     const platform::Value& args) = 0;
    // A transparent screen that takes every touch.
    virtual platform::RefPtr<platform::Node> touchBlocker() = 0;
};
