#pragma once
// The curtain between systems: two leaves that close over the scene being left (type 0, 0.7 s), open
// over the scene being entered (type 1, 0.3 s) or stand closed (type 2). The out function runs when the
// motion is over. Leaving the scene after opening onto the stage map, it may start the map's
// interstitial ad.
#include <functional>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Value.h"

class transitingUI : public uiBase {
  public:
    using Step = std::function<void(const platform::Value& args)>;

    // The phone's ad entry as the curtain asks it (the bridge's isShowAdEntry and getQvAdUI with the key
    // "Stage"), set by the game at start; empty, no interstitial is asked for.
    struct AdEntry {
        std::function<bool(const char* key)> isShowAdEntry;
        std::function<void(const char* key, int subId)> getQvAdUI;
    };
    static inline AdEntry adEntry{};

    static constexpr float closeSeconds = 0.5f;
    static constexpr float closeDelay = 0.1f;
    static constexpr float openSeconds = 0.3f;
    static constexpr float adDelay = 0.2f;

    static NodePtr<transitingUI> create();
    // Stores the type and the two functions with their arguments, and places the leaves.
    void preinit(int type, Step infuc = {}, const platform::Value& args1 = {}, Step outfuc = {},
                 const platform::Value& args2 = {});

    void onEnter() override;
    void onExit() override;

    int _type = 2;
    Step _infuc;
    platform::Value _args1;
    Step _outfuc;
    platform::Value _args2;
    float _dif = 0;

  private:
    void runOut();
    float leafWidth_ = 0;
};
