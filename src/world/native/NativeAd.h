#pragma once
// The part `ad` of the bridge: decides where and when an ad may be offered (five entry keys with their
// plays per day and waiting times, the interstitial's every-N-th rule), asks the phone to play it, and
// grants the reward when the phone reports the play's end. Ads exist on Android only, unless the test
// switch IsTestQvAdSdk lifts that.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class NativeBridge;

class NativeAd {
  public:
    // Ad types.
    struct AdType {
        static constexpr int GameVideoAd = 1;
        static constexpr int InterstitialAd = 4;
    };
    // The interval record of an interstitial entry: the current N and the server's range.
    struct Interval {
        int interval = -1;
        int min = -1;
        int max = -1;
    };

    explicit NativeAd(NativeBridge* bridge = nullptr);

    // Whether the entry's ad may be offered now, and whether its waiting time is the only obstacle.
    std::pair<bool, bool> isShowAdEntry(const std::string& key);
    // Starts the entry's ad; `subid` is read by "Failure" only.
    void getQvAdUI(const std::string& key, std::optional<int> subid = std::nullopt);
    static std::optional<int> getIdByKey(const std::string& key);
    void setInterval_N(int id, std::optional<int> min, std::optional<int> max);
    void initAdSDK();
    void triAdPlayStatus();
    // The server's ad flag has switched ads on: the phone's video network is initialised now when the start
    // skipped it (ads were off then), and the video's readiness is read again, since the phone's reports
    // were ignored while ads were off.
    void adsSwitchedOn();
    bool isAdPlayableVungle();
    std::string playAdType(int type);

    // The phone's answers (global functions).
    void notifyisAdPlayableVungle(const std::string& isPlay);
    void notifyisAdPlayableVungleResult(const std::string& result);
    void removeUILoading();
    // The reward of the pending play.
    void rewardCallBack();

    // Class state.
    std::map<int, bool> available{{AdType::InterstitialAd, true}, {AdType::GameVideoAd, false}};
    std::optional<int> curAdId;
    std::optional<int> subAdId;
    bool stageFromLogin = false;
    std::map<int, int> skip_n{{401, 0}};
    std::map<int, Interval> interval_N{{401, {}}};
    static constexpr int randomProp[] = {145, 146, 148, 149, 150};
    static constexpr int randomProp_endless[] = {164, 165, 166};

    // Kept for callers of the earlier bridge: whether a rewarded video is ready.
    bool videoReady() const { return available.at(AdType::GameVideoAd); }

  private:
    NativeBridge* bridge_;
    bool videoInitialised_ = false;
};
