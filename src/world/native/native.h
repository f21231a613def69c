#pragma once
// The single bridge `native` from the game to the phone's native layer. It knows once, when it is
// loaded, on which platform the game runs (the platform flags), reaches the phone through the two
// static-call conventions, holds the seven parts that group the phone's services, and receives the
// phone's answers: calls of the game's named global functions and callbacks handed over by handle.
// A phone operation that fails, or that the platform lacks, gives a fixed value and shows nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/native/Phone.h"
#include "world/native/NativeAd.h"
#include "world/native/NativeCharge.h"
#include "world/native/NativeGameServices.h"
#include "world/native/NativeServices.h"
#include "world/native/PersonalData.h"

// The platform flags, set when the bridge loads and never changed afterwards.
inline bool PLATFORM_IOS = false;
inline bool PLATFORM_ANDROID = false;
inline std::string OS_NAME = "unknown";

class NativeBridge : public platform::PhoneHost {
  public:
    using PersonalData = ::PersonalData;
    using Http = NativeHttpUtil;
    // A global function of the game that the phone calls, with no argument or one text.
    using GlobalFunction = std::function<void(const std::optional<std::string>&)>;
    using Callback = std::function<void(const platform::ValueList&)>;

  private:
    // Before the parts: their constructors define globals.
    struct Kept {
        Callback callback;
        bool repeated = false;
    };

    std::unique_ptr<platform::Phone> phone_;
    std::map<std::string, GlobalFunction> globals_;
    std::map<int, Kept> callbacks_;
    int nextHandle_ = 1;
    std::uint64_t gameClock_ = 0;

  public:
    NativeBridge();
    ~NativeBridge() override;
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    // Sets the platform flags from the phone and creates the seven parts anew, dropping the old ones and
    // the callbacks handed to the old phone; the game's globals stay defined.
    // Without a phone, the desktop stand-in driven by the settings' "phone" section serves.
    void load(std::unique_ptr<platform::Phone> phone = nullptr);

    // Asks the engine to end its main loop, tells the Android phone, then runs `callback` once.
    void exitGame(const std::function<void()>& callback = nullptr);
    // Passes a script error's title and stack trace to the crash-report service.
    void logException(const std::string& title, const std::string& exception);
    void openWebURL(const std::string& url);
    // The app's version code (0 when the call fails) and name ("" then); absent off Android.
    std::optional<int> getVersionCode();
    std::optional<std::string> getVersionName();

    // The per-second game clock of the native side: calls `tick` once a second of frame time (between
    // frames, on the main thread) until stopped. Starting again replaces the callback.
    void startGameClock(std::function<void(float)> tick);
    void stopGameClock();

    // Static calls under the wrapper rule: a failed call is logged and answered with ok false.
    platform::PhoneAnswer callAndroid(const std::string& classPath, const std::string& method,
                                      const platform::ValueList& arguments, const std::string& signature);
    platform::PhoneAnswer callIos(const std::string& className, const std::string& method,
                                  const platform::Value& arguments = {});

    // Hands a callback to the phone: the handle to pass in its integer position (or field `callback`).
    // A callback kept for repeated answers stays until dropped; otherwise it runs at most once.
    int keepCallback(Callback callback, bool repeated = false);
    void dropCallback(int handle);

    // The game's global functions the phone may call; defining one again replaces it.
    void defineGlobal(const std::string& name, GlobalFunction function);
    bool hasGlobal(const std::string& name) const { return globals_.count(name) != 0; }
    void callGlobal(const std::string& name, const std::optional<std::string>& argument) override;
    void runCallback(int handle, const platform::ValueList& values) override;

    platform::Phone& phone() { return *phone_; }

    // What the bridge needs of the game, set by the game at start (tests set their own).
    NativeGameServices services;

    PersonalData personalData;
    NativeShare share;
    NativeAnalytics analytics;
    NativeHttpUtil http;
    NativeUpdate update;
    NativeCharge charge;
    NativeAd ad;
};

// The one bridge, loaded by the entry (or by the hot updater before it).
extern NativeBridge native;
