#pragma once
// The phone on the desktop: every service of the phone's native layer answers as a phone would, the way
// the settings say (ads ready or not and how a play ends, purchases paid, cancelled or refused, the share
// status, the SIM's carrier, the location), and calls the game back on a later frame. Device facts that
// Linux has are real: the OS version, the memory and a device id kept in the writable directory.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/native/Phone.h"

namespace platform {

struct DesktopPhoneSettings {
    enum class AdOutcome { Finished, Skipped, Failed };
    enum class PurchaseOutcome { Paid, Cancelled, Refused };

    PhoneOs os = PhoneOs::Android;
    bool adReady = true;                        // a rewarded video is ready to play
    AdOutcome adOutcome = AdOutcome::Finished;  // how the ad screen ends (see AdScreen)
    float adSeconds = 5;                        // length of the ad screen's countdown
    PurchaseOutcome purchase = PurchaseOutcome::Paid;
    bool purchaseRepeat = false;  // the store reports a paid order twice
    int shareStatus = 0;          // 0 shared, 1 to 4 the share failures
    int carrierType = 0;          // 0 none, 1 China Mobile, 2 China Unicom, 3 China Telecom
    bool carrierPays = true;      // the carrier's billing answers success
    std::string location;         // "latitude:longitude", or "" for no fix
    std::string country;          // the country text the phone answers
    float answerDelay = 0.2f;     // seconds before an asynchronous answer
    bool httpPosts = false;       // the phone's HTTP posts really go out (libcurl)
};

class DesktopPhone : public Phone {
  public:
    // A phone with settings of its own.
    explicit DesktopPhone(DesktopPhoneSettings settings = {});
    // A phone that reads `live` at every call, so that a settings file read later still applies.
    explicit DesktopPhone(const DesktopPhoneSettings* live);
    DesktopPhone(const DesktopPhone&) = delete;
    DesktopPhone& operator=(const DesktopPhone&) = delete;

    PhoneOs os() const override { return settings().os; }
    PhoneAnswer callAndroid(const std::string& classPath, const std::string& method,
                            const ValueList& arguments, const std::string& signature) override;
    PhoneAnswer callIos(const std::string& className, const std::string& method,
                        const Value& arguments) override;

    const DesktopPhoneSettings& settings() const { return *settings_; }

    // The files the share stand-in wrote, oldest first.
    const std::vector<std::string>& sharedFiles() const { return sharedFiles_; }

  private:
    // Runs `what` on a later frame, after the answer delay.
    void later(std::function<void()> what, float delay = -1);
    void global(const std::string& name, std::optional<std::string> argument);
    void callback(int handle, ValueList values);

    PhoneAnswer personalData(const std::string& method, const ValueList& arguments);
    PhoneAnswer share(const std::string& method, const ValueList& arguments);
    PhoneAnswer payment(const std::string& classPath, const std::string& method, const ValueList& arguments);
    void playAd(int type);
    void purchase(const std::string& productCode);
    std::string deviceId();

    DesktopPhoneSettings own_;
    const DesktopPhoneSettings* settings_ = &own_;
    std::optional<double> backgroundSince_;
    std::string deviceId_;
    std::uint64_t orders_ = 0;
    std::vector<std::string> sharedFiles_;
    // Answers scheduled for later frames hold this weakly: a phone replaced or gone before they fire
    // answers nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
