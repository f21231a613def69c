#pragma once
// The single bridge to the phone's native layer. On the desktop the phone is a stand-in: device facts
// that Linux has are real, every phone service answers as "nothing" for now, and crash reports go to a
// log file in the writable directory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Clock.h"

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
        // Notes the moment the game goes to the background (on the desktop: the monotonic clock).
        void initGameTime() { backgroundSince = platform::Clocks::monotonic().seconds(); }
        // The whole seconds spent in the background since the last note (0 without one); uses the note up.
        std::int64_t getServiceBackGroundTime() {
            if (!backgroundSince) {
                return 0;
            }
            const double away = platform::Clocks::monotonic().seconds() - *backgroundSince;
            backgroundSince.reset();
            return away > 0 ? static_cast<std::int64_t>(away) : 0;
        }
        std::optional<double> backgroundSince;
        std::string getUuid() const { return {}; }

        // Device facts for the channel SDK's analytics: a text on Android ("" where the desktop has no
        // such fact), nothing on other platforms. The OS version and the total memory are this
        // machine's; the SDK's app id, the SDK version, brand, model, address and network state are "".
        std::optional<std::string> getDorvikSDKAppId() const;
        std::optional<std::string> getOSVersion() const;
        std::optional<std::string> getMemTotal() const;
        std::optional<std::string> getSDKVersion() const;
        std::optional<std::string> getDeviceBrand() const;
        std::optional<std::string> getDeviceModel() const;
        std::optional<std::string> getDeviceIp() const;
        std::optional<std::string> getNetworkState() const;
    };
    // The phone's HTTP post. On the desktop nothing leaves the machine: on Android a post is kept in a
    // short queue of what would have been sent, which tests read back; other platforms ignore it.
    struct Http {
        struct Post {
            std::string url;
            std::string body;
        };
        // The most posts kept; the oldest is dropped beyond it.
        static constexpr std::size_t kMaxKept = 64;

        // Hands the URL and the body to the phone. Android: whether the phone accepted the request
        // (see setAccepting); other platforms: nothing.
        std::optional<bool> post(const std::string& url, const std::string& body);
        // Whether the stand-in phone accepts posts (true at start); a refused post is not kept.
        void setAccepting(bool accept) { accepting_ = accept; }
        // The accepted posts, oldest first, and the queue emptied.
        std::deque<Post> takePosts();
        const std::deque<Post>& posts() const { return posts_; }

      private:
        std::deque<Post> posts_;
        bool accepting_ = true;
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
    Http http;

  private:
    std::uint64_t gameClock_ = 0;
};

// The one bridge, created when the entry loads.
extern NativeBridge native;
