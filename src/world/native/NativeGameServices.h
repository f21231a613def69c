#pragma once
// What the phone bridge needs of the game: its clock, link, overlays, alerts, events, messages and the
// few screen operations that a phone answer leads to. The game fills these in at start; each one left
// empty does nothing (or answers its fallback), so the bridge also runs before the game exists.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Value.h"

class userDefaultData;

struct NativeGameServices {
    // serverTimeCount, and adding seconds to it.
    std::function<std::int64_t()> serverTime;
    std::function<void(std::int64_t)> addServerTime;
    // g_connetNetStatus unless replaced.
    std::function<bool()> linkUp;
    // The waiting overlay (time-out in seconds, without animation) and its removal.
    std::function<void(double, bool)> showLoading;
    std::function<void()> removeLoading;
    // An alert by error code of ERROE_SERVER_CODE.
    std::function<void(int)> alert;
    // Dispatches an event of that name with the payload's fields on the event center.
    std::function<void(const std::string&, const platform::Value&)> dispatch;
    // Sends a request of the protocol registry by key with its plain table of fields.
    std::function<void(const std::string&, const platform::Value&)> send;
    // Runs `what` after `seconds` as an action of the running scene (dropped when that scene goes).
    std::function<void(float, std::function<void()>)> delayed;
    // The local save, where records are written at once; none before the game has one.
    std::function<userDefaultData*()> userDefault;
    // A row of c_errortext.
    std::function<std::string(int)> errorText;

    // Ads: one energy more (GameMainUI addWinSpirit); whether the running battle is a free one; a failed
    // play of the stage for the achievements; the transit restart with an optional free prop.
    std::function<void()> addWinSpirit;
    std::function<bool()> isFreeBattle;
    std::function<void(int)> statStageFailed;
    std::function<void(int mode, std::optional<int> prop, int stage)> restartWithProp;

    // Store: the shop's completed-charge report, and a credit run after the next completed shop login.
    std::function<void()> logChargeSuccess;
    std::function<void(std::function<void()>)> afterShopLogin;

    // Calls helpers: each runs the function when set, else answers the fallback.
    std::int64_t now() const { return serverTime ? serverTime() : 0; }
    bool isLinkUp() const;
    void call(const std::function<void()>& f) const {
        if (f) {
            f();
        }
    }
};
