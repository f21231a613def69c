#pragma once
// Turns an error code into what the player sees (g_gi.errorParser): a fading toast, the connection-failed
// dialog or a confirm dialog with the code's text, and for a few codes a change of the link state or the
// play mode. At most one alert stands on the running scene; each code replaces it unless it is pinned.
// The alerts themselves come from the AlertPresenter its owner hands it; link changes are broadcast on
// the event center it is created with.
#include <functional>
#include <memory>
#include <string>

#include "framwork/components/EventProtocol.h"
#include "framwork/components/GameObject.h"
#include "platform/base/Ref.h"
#include "world/utils/AlertPresenter.h"

// While set, the current alert stays when the next code arrives; a toast that closes clears it.
inline bool g_GameModelTypeAlert = false;

class errorParser : public GameObject {
  public:
    // The alert kinds (the parser's table alert_Type).
    struct AlertTypes {
        static constexpr int alertTypeErr = 1;      // the toast ErrorAlertTextUI
        static constexpr int alertTypeConSer = 2;   // the connection-failed dialog conSerFailAlert
        static constexpr int alertTypeBinding = 3;  // the confirm dialog bindAccountAlertUI
    };
    static constexpr AlertTypes alert_Type{};

    // What an alert reports back: `done` for a toast (once it has gone), `answer` for a confirm dialog
    // (true confirm, false close); a confirm dialog given only `done` calls that.
    struct AlertCallback {
        std::function<void()> done;
        std::function<void(bool)> answer;
        explicit operator bool() const { return done || answer; }
    };

    // `eventCenter` receives the link-down broadcasts (g_name_event_netStatus); it may be null.
    static platform::RefPtr<errorParser> create(platform::RefPtr<EventProtocol> eventCenter = {}) {
        return platform::makeRef<errorParser>(std::move(eventCenter));
    }
    explicit errorParser(platform::RefPtr<EventProtocol> eventCenter);

    // Where the alerts come from. Without one an alert is logged instead, and its caller is released at
    // once: a toast's callback runs, a confirm dialog answers false.
    void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter) { presenter_ = std::move(presenter); }

    // Shows the code's alert and performs its side effects. A toast code calls `callback` once the toast
    // has gone (also when it was replaced or closed early); the codes that never call back ignore it.
    void parse(int code, std::function<void()> callback = {});
    // The same for the two confirm codes, whose callback receives the player's answer.
    void parse(int code, std::function<void(bool)> answer);
    // Creates the alert of that kind with the text, tags it and adds it to the running scene at the
    // alert depth. Kind 2 takes no callback.
    void addAlertUi(int alertType, const std::string& mesStr, AlertCallback callBack = {});
    // Removes the current alert from the running scene unless the pin is set.
    void removeAlertUI();
    // The error text of that row of c_errortext; a missing row gives "" and a warning.
    std::string idToStr(int index) const;

  private:
    void parseWith(int code, AlertCallback callback);
    void showToast(const std::string& text, AlertCallback callback);
    void breakModel(bool pin);
    void notNet();
    void broadcastLinkDown();

    platform::RefPtr<EventProtocol> eventCenter_;
    std::shared_ptr<AlertPresenter> presenter_;
};
