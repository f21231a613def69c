/*
 * Turns each alert request into the matching screen and returns it without adding it to a scene,
 * which is left to the caller. Callbacks are moved on into the screen, so the presenter keeps no
 * state and one instance can serve both of its users.
 */
#include "world/system/alertPrompt/AlertPromptPresenter.h"

#include <utility>

#include "world/system/alertPrompt/ErrorAlertTextUI.h"
#include "world/system/alertPrompt/LoadingPropUI.h"
#include "world/system/alertPrompt/bindAccountAlertUI.h"
#include "world/system/alertPrompt/conSerFailAlert.h"
#include "world/system/alertPrompt/nullUI.h"
#include "world/system/alertPrompt/transitingUI.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

platform::RefPtr<platform::Node> AlertPromptPresenter::errorToast(const std::string& text,
                                                                  std::function<void()> done) {
    return ErrorAlertTextUI::create(text, std::move(done));
}

platform::RefPtr<platform::Node> AlertPromptPresenter::connectionFailed(const std::string& text) {
    return conSerFailAlert::create(text);
}

platform::RefPtr<platform::Node> AlertPromptPresenter::confirm(const std::string& text,
                                                               std::function<void(bool)> answer) {
    return bindAccountAlertUI::create(text, std::move(answer));
}

// The flags are neighbouring bools that the compiler cannot tell apart, and isBtnLogin comes last,
// after the callback: keep this order in step with LoadingPropUI::create.
platform::RefPtr<platform::Node> AlertPromptPresenter::waitingOverlay(WaitingOverlay overlay) {
    return LoadingPropUI::create(overlay.outTime, overlay.isNotShowAni, overlay.isLoginLoading,
                                 overlay.isAutoBreakNet, std::move(overlay.timedOut), overlay.isBtnLogin);
}

// The curtain gets no in function, and preinit runs before the screen is returned, so its leaves
// are placed before it can enter a scene.
platform::RefPtr<platform::Node> AlertPromptPresenter::curtain(
    int kind, std::function<void(const platform::Value&)> out, const platform::Value& args) {
    NodePtr<transitingUI> screen = transitingUI::create();
    screen->preinit(kind, {}, {}, std::move(out), args);
    return screen;
}

platform::RefPtr<platform::Node> AlertPromptPresenter::touchBlocker() {
    return nullUI::create();
}

// The parser gets its copy before the pointer is moved from.
void installAlertPrompt(errorParser& parser, UIUtil& ui) {
    auto presenter = std::make_shared<AlertPromptPresenter>();
    parser.setAlertPresenter(presenter);
    ui.setAlertPresenter(std::move(presenter));
}
