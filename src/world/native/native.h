#pragma once
// The single bridge to the phone's native layer. On the desktop the phone is a stand-in: device facts
// that Linux has are real, every phone service answers as "nothing" for now, and crash reports go to a
// log file in the writable directory.
#include <cstdint>
#include <functional>
#include <string>

// The platform flags, set once when the bridge loads.
inline bool PLATFORM_IOS = false;
inline bool PLATFORM_ANDROID = false;
inline std::string OS_NAME = "unknown";

class NativeBridge {
  public:
    // The device and account facts of the phone.
    struct PersonalData {
        // The device's country name; "" when the phone does not say.
        std::string getCountry() const { return {}; }
        void onInitChannelId(const std::string&) {}
        void registerIOSCallback() {}
        // Notes the moment the game goes to the background.
        void initGameTime() {}
        void getServiceBackGroundTime() {}
        std::string getUuid() const { return {}; }
    };
    // The rewarded-video network.
    struct Ad {
        void initAdSDK() {}
        // Asks whether a rewarded video is ready; none is while video ads are off.
        void triAdPlayStatus() { videoReady = false; }
        bool videoReady = false;
    };

    // Sets the platform flags; called once by the entry. The desktop poses as an Android phone.
    void load();

    // Passes a script error's title and trace to the crash-report service: appended to crash.log in
    // the writable directory.
    void logException(const std::string& title, const std::string& trace);

    // The per-second game clock of the native side: calls `tick` once a second of frame time (between
    // frames, on the main thread) until stopped. Starting again replaces the callback.
    void startGameClock(std::function<void(float)> tick);
    void stopGameClock();

    PersonalData personalData;
    Ad ad;

  private:
    std::uint64_t gameClock_ = 0;
};

// The one bridge, created when the entry loads.
extern NativeBridge native;
