#pragma once
// The screen services every screen uses (g_gi.uiUtil): the entrance and exit motions of pop-ups, the back
// key, the click sound of buttons, text fitting and the header shine (UIUtilMotion.cpp); the waiting
// overlay and curtain calls, server choice, names, time split and the failed-stage count
// (UIUtilServices.cpp); and the tests whether the stage map has a window open (UIUtilWindows.cpp).
// The presentation services keep no state and are static; the game object holds the one instance for
// the services that do.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/constName.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "world/utils/AlertPresenter.h"

class network;
class uiBase;
namespace platform {
class Scene;
}  // namespace platform
namespace platform::ui {
class TextBase;
class Widget;
}  // namespace platform::ui

// What a pop-up may add to the screen base for the shared motions: `hasStopEvent` asks the animated
// close to call `stopEvent` before the panel is destroyed (to open a follow-up window), and `__bornPos`
// is the world point the pop-up was opened from (read by the shrinking exit only).
class PopupExtras {
  public:
    virtual ~PopupExtras() = default;
    // Called by the animated close, once the exit motion has ended and before the panel is destroyed.
    virtual void stopEvent() {}

    bool hasStopEvent = false;
    platform::Vec2 __bornPos;

  protected:
    PopupExtras() = default;
};

// Panels built once at start-up and kept for the whole run, by name ("gmiWin", "LieBiaoUI3", ...); their
// users refill a panel for each use.
inline std::map<std::string, platform::RefPtr<platform::Node>, std::less<>> preload_list_ui;

// The panel kept in preload_list_ui under `key`, built there with T::create() first when the preloader
// has not built it.
template <class T>
T* preloadedPanel(std::string_view key) {
    auto it = preload_list_ui.find(key);
    if (it == preload_list_ui.end()) {
        it = preload_list_ui.emplace(std::string(key), platform::RefPtr<platform::Node>(T::create())).first;
    }
    return dynamic_cast<T*>(it->second.get());
}

class UIUtil {
  public:
    using Callback = std::function<void()>;

    // Hours, minutes and seconds of a duration, as getTimeStamp splits it.
    struct TimeSplit {
        std::int64_t hours = 0;
        std::int64_t minutes = 0;
        std::int64_t seconds = 0;
        bool operator==(const TimeSplit&) const = default;
    };

    // The stage map's thirteen windows, by tag, in the order the open-window test walks them.
    static constexpr std::array<int, 13> stageWindowTags = {
        g_UI_tag_StrengthUI,    g_UI_tag_FriendUI,       g_UI_tag_MailUI,
        g_UI_tag_GlodCoinUI,    g_UI_tag_StarRewardUI,   g_UI_tag_AchievementUI,
        g_UI_tag_StageSetUI,    g_UI_tag_StageSigninUI,  g_UI_tag_StageCreateNewNameUI,
        g_UI_tag_PlotAnimateUI, g_UI_tag_InviteFriendUI, g_UI_tag_StageFriendSendSpriteUI,
        g_UI_tag_SquirrelTaskUI};

    UIUtil() = default;

    // Where the waiting overlay, the curtain and the touch blocker come from. Without one, the calls keep
    // their flags, log, and run a curtain's callback at once.
    void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter) { presenter_ = std::move(presenter); }
    // Where the server choice and the link switch find the network client (the owner's current one, or
    // null); until set they only record the chosen server.
    void setNetworkSource(std::function<::network*()> source) { networkSource_ = std::move(source); }

    // ---- Pop-up motions. Each returns at once; the motion runs on the engine's action runner while the
    // widget is in the running scene, and callbacks come with no arguments. ----

    // The standard pop-up entrance: the root widget drops in, and the panel's stop becomes the upward
    // exit followed by stopEvent (when hasStopEvent is set) and the screen base's close.
    static void runScaleInAction(uiBase* panel);
    // The same with the side slide: in from the right, out to the right.
    static void runScaleInAction1(uiBase* panel);
    // Drop-in from above with a squash; the widget keeps the anchor (0.5, 0) afterwards.
    static void runMoveUpInAction(platform::ui::Widget* widget, Callback callback = {});
    // Exit upward in 0.2 s; the anchor goes back to (0.5, 0.5) before the callback.
    static void runMoveUpOutAction(platform::ui::Widget* widget, Callback callback = {});
    static void runMoveRightInAction(platform::ui::Widget* widget, Callback callback = {});
    static void runMoveRightOutAction(platform::ui::Widget* widget, Callback callback = {});
    static void runMoveInAction(platform::ui::Widget* widget, Callback callback = {});
    static void runMoveOutAction(platform::ui::Widget* widget, Callback callback = {});
    // Shrinks the root widget into the panel's __bornPos in 0.6 s; the callback ends the scaling.
    static void runScaleOutAction(uiBase* panel, Callback callback);

    // ---- Back key, click sound, texts, shine ----

    // One release of the back key, while the panel is the top-most receiver, stops the key event and
    // closes the panel (its stop) or runs the callback instead; the listener answers once. A panel whose
    // animated close has begun no longer takes the key, so the next press reaches the pop-up below.
    static void registBackKeyListener(uiBase* panel, Callback callback = {});
    // Plays the click sound at every touch-down of the button, beside its other event objects.
    static void registButtonMusic(uiBase* panel, std::string_view buttonName);
    static void registButtonMusic(uiBase* panel, platform::ui::Widget* button);
    // Shrinks the label's font so that the text's characters fit its width (never grows it, never to 0
    // or below), then shows the text.
    static void reSetTextUISize(platform::ui::TextBase* label, std::string_view text);
    // Fits and shows the UI text of that id (table c_uitext).
    static void setUiText(platform::ui::TextBase* label, int textId);
    // The shine behind a dialog's header: a holder at the panel's centre, drawn behind its other
    // children, with the shining circle and the stars at positions relative to that centre.
    static void addOpenStarAnimate(platform::Node* panel, platform::Vec2 circlePos, float circleScale,
                                   platform::Vec2 starPos, float starScale);

    // ---- Waiting overlay and curtain ----

    // Marks a request in flight and shows the waiting overlay over the running scene with these
    // settings. One overlay stands for the request in flight: an overlay already shown is replaced.
    void addLoadingUI(double outTime = 0, bool isNotShowAni = false, bool isLoginLoading = false,
                      bool isAutoBreakNet = false, Callback callBack = {}, bool isBtnLogin = false);
    // Marks no request in flight and takes every waiting overlay off the running scene.
    void removeLoadingUI();
    // The curtain between systems: type 0 closes over the scene being left, 1 opens over the scene being
    // entered (only after a 0), 2 stands still; the callback gets `args` when the motion is over, or at
    // once when no curtain moves.
    void addTransitingUI(std::optional<int> type, std::function<void(const platform::Value&)> callback = {},
                         const platform::Value& args = {}, platform::Node* scene = nullptr);
    void removeTransitingUI();
    bool _isTransitingSce = false;

    // ---- Server choice and link switch ----

    // Draws one server group at random and points the network client at its login server.
    void initIpAndPort();
    // Reconnects to the chosen login server (blocking up to the client's connect time-out) and answers
    // whether the link is up.
    bool getNetConnetStatus();
    // Points the network client at another server and closes the current link.
    void changeLoginIpAndPort(const std::string& address, int port);

    // ---- Small services ----

    // A random player name from the random-name table.
    std::string randNewName() const;
    static TimeSplit getTimeStamp(double seconds);
    // The integer part, toward zero.
    static double getIntPart(double x);
    // Counts a failed stage for achievement 22 when a stage number other than 0 is given and isFail.
    void stat_gameEnd(int stage, bool isFail, std::string_view reason = {});
    // Where stat_gameEnd reports (the achievement logic's updateAchieveById); nothing is counted until
    // the achievement logic sets it.
    void setAchieveUpdater(std::function<void(int id, int value)> updater) {
        achieveUpdater_ = std::move(updater);
    }
    // The JSON text as a value; an empty record for a text that is not JSON.
    static platform::Value getAnalysisJsonTable(std::string_view text);
    // A hidden network icon on a transparent touch blocker over the running scene.
    void addWifiAnimate();
    platform::WeakRef<platform::Node> wifiview;
    bool isShowWifi = false;

    // ---- Open-window tests ----

    // Whether the running scene holds the stage map with one of its thirteen windows open.
    static bool stageOpenWindowFrame();
    // The same test, asked while a battle runs.
    static bool gameingOpenWindowFrame();

  private:
    std::function<void(int, int)> achieveUpdater_;
    std::shared_ptr<AlertPresenter> presenter_;
    std::function<::network*()> networkSource_;

    ::network* client() const { return networkSource_ ? networkSource_() : nullptr; }
};

// The running scene of the director (null before the first scene is shown).
platform::Scene* uiRunningScene();
// The smaller of visible width / 1080 and visible height / 1920.
float uiFitRatio();
// Removes the waiting overlays from the running scene without touching the in-flight flag.
void removeWaitingOverlays();
