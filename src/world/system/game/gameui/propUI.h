#pragma once
// One prop button of a battle HUD over one live prop record: locked, free today, in stock with its
// count, or to buy. A touch loads the prop into the launcher, or opens the in-battle prop shop when none
// is left (the in-battle prop purchase); the battle bans and relabels the slot through two events.
#include <cstdint>
#include <optional>
#include <string>

#include "framwork/mvc/uiBase.h"
#include "world/utils/GameDataRows.h"

class GameMainUI;

class propUI : public uiBase {
  public:
    enum class Look { Locked, Free, Count, Buy };
    // The text of a prop the launcher cannot load yet (c_uitext).
    static constexpr int kPropNotReadyText = 154;
    // The count's font in the layout; a count too wide for its badge is drawn smaller.
    static constexpr float kCountFontSize = 30;

    // `record` is the player's own prop record (not a copy); it must outlive the slot.
    static NodePtr<propUI> create(GameMainUI* hud, PropInfo* record);

    Look look() const;
    bool banned() const { return _isBaned; }
    // The count the badge shows.
    std::string countText() const;
    // What a touch does (all five touch widgets call it).
    void tap();

    void onExit() override;

  private:
    void build();
    void draw();
    void refresh(const platform::Value& event);
    void ban(bool state);
    void openShop();
    void toast(const std::string& text) const;

    platform::WeakRef<platform::ui::Widget> hud_;
    PropInfo* record_ = nullptr;
    bool _isBaned = false;
    std::string banHandle_;
    std::string refreshHandle_;
};
