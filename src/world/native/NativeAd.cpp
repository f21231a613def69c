/*
 * Runs each ad from offer to reward around one pending play. isShowAdEntry answers whether an
 * entry key may be offered, getQvAdUI stores that entry's id in curAdId and asks the phone to
 * play, and the phone reports back through the global functions that the constructor registers. A
 * "true" result leads to rewardCallBack, which uses up curAdId. The play counts and times it
 * writes for "Energy" and "Failure" to GAME_DATA_INFO are the ones the next isShowAdEntry checks.
 * With the test switch on, getQvAdUI grants the reward at once and leaves the phone out.
 */
#include "world/native/NativeAd.h"

#include <iterator>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "world/native/native.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kClass = "nativeutils/PersonalData";
// The reward runs this long after the phone reports the end of a play.
constexpr float kRewardDelay = 0.6f;
// The highest stage from which the "Failure" video is offered.
constexpr std::int64_t kFailureFromStage = 28;

// The id ties an entry to its other records: it keys AdTimes_t, AdTimestamp_t, skip_n and
// interval_N, and selects the reward.
struct Entry {
    const char* key;
    int id;
    int type;
    int limit;     // plays per day, -1 without limit ("Charge": conf_chargeadcount when set)
    int interval;  // seconds between plays
};

// "Stage" is the only interstitial; its limit and interval are not consulted, since isShowAdEntry
// goes by interval_N for that type.
constexpr Entry kEntries[] = {
    {"Stage", 401, NativeAd::AdType::InterstitialAd, -1, 0},
    {"Charge", 501, NativeAd::AdType::GameVideoAd, 1, 3600},
    {"Chapter", 502, NativeAd::AdType::GameVideoAd, -1, 0},
    {"Energy", 503, NativeAd::AdType::GameVideoAd, -1, 3600},
    {"Failure", 504, NativeAd::AdType::GameVideoAd, -1, 0},
};

// The result points into the static table, so it stays valid; an unknown key gives null, which
// callers must check.
const Entry* entryByKey(const std::string& key) {
    for (const Entry& e : kEntries) {
        if (key == e.key) {
            return &e;
        }
    }
    return nullptr;
}

const Entry* entryById(int id) {
    for (const Entry& e : kEntries) {
        if (id == e.id) {
            return &e;
        }
    }
    return nullptr;
}

// A negative configured count also means no limit, because isShowAdEntry tests for limit < 0.
int limitOf(const Entry& e) {
    return e.id == 501 ? conf_chargeadcount.value_or(1) : e.limit;
}

}  // namespace

// The registered functions hold the bridge and reach this part through bridge->ad at each call, so
// the bridge must outlive them. A missing text becomes "", which counts as not "true".
NativeAd::NativeAd(NativeBridge* bridge) : bridge_(bridge) {
    if (!bridge_) {
        return;
    }
    bridge_->defineGlobal("notifyisAdPlayableVungle", [bridge](const std::optional<std::string>& text) {
        bridge->ad.notifyisAdPlayableVungle(text.value_or(""));
    });
    bridge_->defineGlobal("notifyisAdPlayableVungleResult", [bridge](const std::optional<std::string>& text) {
        bridge->ad.notifyisAdPlayableVungleResult(text.value_or(""));
    });
    // The end of the ad only clears the overlay; the reward waits for the separate result report.
    bridge_->defineGlobal("notifyisAdPlayableVungleAdEnd",
                          [bridge](const std::optional<std::string>&) { bridge->ad.removeUILoading(); });
    bridge_->defineGlobal("notifyisAdPlayableVungleRemoveUILoading",
                          [bridge](const std::optional<std::string>&) { bridge->ad.removeUILoading(); });
}

std::optional<int> NativeAd::getIdByKey(const std::string& key) {
    const Entry* e = entryByKey(key);
    return e ? std::optional<int>(e->id) : std::nullopt;
}

void NativeAd::setInterval_N(int id, std::optional<int> min, std::optional<int> max) {
    // find, unlike [], adds no record for an unknown id. Only the range changes here: the current
    // N stays until isShowAdEntry next draws one.
    auto it = interval_N.find(id);
    if (it == interval_N.end() || !min || !max || *min > *max) {
        return;
    }
    it->second.min = *min;
    it->second.max = *max;
}

std::pair<bool, bool> NativeAd::isShowAdEntry(const std::string& key) {
    const Entry* e = entryByKey(key);
    if (!IsShowAdSDK || !e) {
        return {false, false};
    }
    if (!PLATFORM_ANDROID && !IsTestQvAdSdk) {
        return {false, false};
    }
    const NativeGameServices& s = bridge_->services;
    if (!IsTestQvAdSdk && !(available[e->type] && s.isLinkUp())) {
        return {false, false};
    }
    bool show = true;
    bool isWait = false;
    GameDataInfo& d = GAME_DATA_INFO;
    if (e->type == AdType::InterstitialAd) {
        // Asking has side effects: each ask that gets here counts towards N. With the range 2 to 2
        // and N still -1, the first ask shows nothing and draws N = 2, the second counts 1 and is
        // refused, the third counts 2, is offered and starts the count again.
        Interval& n = interval_N[e->id];
        const bool fromLogin = stageFromLogin;
        int& count = skip_n[e->id];
        ++count;
        if (n.interval < 0 && !fromLogin) {
            show = false;
        }
        if (count < n.interval) {
            if (!fromLogin) {
                show = false;
            }
        } else {
            count = 0;
            // A negative min is taken over as N, which keeps the interstitial off, except straight
            // after login, until a range has been set.
            n.interval =
                n.min < 0 ? n.min : static_cast<int>(platform::Random::shared().nextInt(n.min, n.max));
        }
        // The login exemption covers one ask, whatever its result.
        stageFromLogin = false;
    } else {
        const int limit = limitOf(*e);
        const std::int64_t played = d.AdTimes_t.value[e->id];
        if (limit < 0 || played < limit) {
            // With a last play at 10000 and 3600 seconds between plays, 13599 still waits and
            // 13600 is offered. A used-up limit, in the branch below, is refused without isWait.
            if (d.AdTimestamp_t.value[e->id] + e->interval > s.now()) {
                show = false;
                isWait = true;
            }
        } else {
            show = false;
        }
    }
    if (e->id == 503 && d.curEnergy_t.value >= max_spirit) {
        show = false;
    }
    // Stage 28 itself qualifies, 27 does not. Without an isFreeBattle service the battle counts as
    // not free.
    if (e->id == 504 && ((s.isFreeBattle && s.isFreeBattle()) || d.curMaxStage_t.value < kFailureFromStage)) {
        show = false;
    }
    return {show, isWait};
}

void NativeAd::getQvAdUI(const std::string& key, std::optional<int> subid) {
    const Entry* e = entryByKey(key);
    if (!IsShowAdSDK || !e) {
        return;
    }
    // The phone's result carries no entry id, so the pending play must be noted before the ad
    // starts; a new start replaces the earlier note.
    curAdId = e->id;
    subAdId = subid;
    if (IsTestQvAdSdk) {
        rewardCallBack();
        return;
    }
    if (PLATFORM_ANDROID) {
        const NativeGameServices& s = bridge_->services;
        if (e->type == AdType::GameVideoAd && s.showLoading) {
            s.showLoading(g_LoadingOutTime, true);
        }
        playAdType(e->type);
    }
}

void NativeAd::initAdSDK() {
    if (IsShowAdSDK && PLATFORM_ANDROID) {
        // Set before the call and regardless of its answer, so adsSwitchedOn does not initialise a
        // second time.
        videoInitialised_ = true;
        bridge_->callAndroid(kClass, "AdVungleVideo_Init", {}, "()V");
    }
}

void NativeAd::adsSwitchedOn() {
    if (!IsShowAdSDK) {
        return;
    }
    // Initialisation comes before the readiness query below. Off Android the flag stays false and
    // both steps have no effect on the phone.
    if (!videoInitialised_) {
        initAdSDK();
    }
    triAdPlayStatus();
}

void NativeAd::triAdPlayStatus() {
    available[AdType::GameVideoAd] = isAdPlayableVungle();
}

bool NativeAd::isAdPlayableVungle() {
    if (!IsShowAdSDK || !PLATFORM_ANDROID) {
        return false;
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, "isAdPlayableVungle", {}, "()I");
    return answer.ok && answer.result.asInt() != 0;
}

std::string NativeAd::playAdType(int type) {
    if (!PLATFORM_ANDROID) {
        return {};
    }
    const platform::PhoneAnswer answer = bridge_->callAndroid(kClass, "playAdType", {type}, "(I)V");
    return answer.ok ? answer.result.asText() : std::string();
}

// Only the exact text "true" means ready. The event carries no fields, so a listener has to query
// the state itself.
void NativeAd::notifyisAdPlayableVungle(const std::string& isPlay) {
    if (!IsShowAdSDK) {
        return;
    }
    available[AdType::GameVideoAd] = isPlay == "true";
    if (bridge_->services.dispatch) {
        bridge_->services.dispatch(std::string(g_name_event_ui_Qvadgv_showstatus), platform::Value::record());
    }
}

void NativeAd::removeUILoading() {
    bridge_->services.call(bridge_->services.removeLoading);
}

void NativeAd::notifyisAdPlayableVungleResult(const std::string& result) {
    // Done before the switch is checked, so the overlay also goes when ads were switched off
    // during the play.
    removeUILoading();
    if (!IsShowAdSDK) {
        return;
    }
    NativeGameServices& s = bridge_->services;
    // The result is captured by value because the delayed run comes after this method has
    // returned; this object must still exist then.
    auto after = [this, result] {
        if (result == "true") {
            rewardCallBack();
        } else if (bridge_->services.alert) {
            bridge_->services.alert(ERROE_SERVER_CODE.ERR_AD_VIDEO_NOT_COMPLETED);
        }
    };
    if (s.delayed) {
        s.delayed(kRewardDelay, after);
    } else {
        after();
    }
}

void NativeAd::rewardCallBack() {
    const std::optional<int> id = curAdId;
    // Cleared before anything is granted, so a repeated "true" report finds no pending play and
    // one start gives at most one reward.
    curAdId.reset();
    const Entry* e = id ? entryById(*id) : nullptr;
    if (!e || e->type == AdType::InterstitialAd) {
        return;
    }
    NativeGameServices& s = bridge_->services;
    GameDataInfo& d = GAME_DATA_INFO;
    platform::logf(platform::LogLevel::Info, "ad reward: \"{}\" (id {})", e->key, e->id);
    // For these two the server is asked for the award by ad id, and the return skips the local
    // play count and time below.
    if (e->id == 501 || e->id == 502) {
        if (s.isLinkUp()) {
            if (s.send) {
                s.send("gsErrGetAdAward", platform::Value::record({{"adid", e->id}}));
            }
        } else if (s.alert) {
            s.alert(ERROE_SERVER_CODE.ERR_NOT_NET);
        }
        return;
    }
    if (e->id == 504) {
        const int stage = static_cast<int>(d.curSelStage_t.value);
        std::optional<int> prop;
        int mode = 0;
        auto draw = [](const auto& list) {
            // The index runs from 0 to size - 1, so 0 to 4 for the five entries of randomProp.
            return list[platform::Random::shared().nextInt(0,
                                                           static_cast<std::int64_t>(std::size(list)) - 1)];
        };
        // Sub-id 0 also reports the failed stage, 1 only draws a prop, and 2 draws from the
        // endless list and restarts in mode 1. Any other value, or none, restarts in mode 0
        // without a prop.
        switch (subAdId.value_or(-1)) {
            case 0:
                if (s.statStageFailed) {
                    s.statStageFailed(stage);
                }
                prop = draw(randomProp);
                break;
            case 1:
                prop = draw(randomProp);
                break;
            case 2:
                prop = draw(randomProp_endless);
                mode = 1;
                break;
            default:
                break;
        }
        if (s.restartWithProp) {
            s.restartWithProp(mode, prop, stage);
        }
    } else {
        // Only "Energy" (503) gets here, the other ids having been handled or returned above.
        s.call(s.addWinSpirit);
        if (s.alert) {
            s.alert(ERROE_SERVER_CODE.ERR_AD_ADD_LEFE_SUC);
        }
    }
    const std::int64_t played = d.AdTimes_t.value[e->id] + 1;
    // With a local save the new values go through it; without one they change in memory only.
    if (userDefaultData* ud = s.userDefault ? s.userDefault() : nullptr) {
        ud->setInteger_Array_ud(d.AdTimes_t, {{e->id, played}});
        ud->setInteger_Array_ud(d.AdTimestamp_t, {{e->id, s.now()}});
    } else {
        d.AdTimes_t.value[e->id] = played;
        d.AdTimestamp_t.value[e->id] = s.now();
    }
    // Comes after the records, so a listener that asks isShowAdEntry again sees the new count and
    // time.
    if (s.dispatch) {
        s.dispatch(std::string(g_name_event_ui_Qvadgv_showstatus), platform::Value::record());
    }
}
