#pragma once
// The energy-bottle hint on the chapter map: a shaded touch layer over the whole map with a tapping
// finger on the energy button. Its first touch ends it; released on the button while energy is below the
// maximum, the hint is recorded as used and the energy pop-up opens, where the hint goes on to the bottle.
// The back key does nothing while it stands.
#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class MapHost;

class SpiritBottleGuide : public uiBase {
  public:
    // The release counts within this share of half the energy button's larger side around its centre.
    static constexpr float kHitReach = 1.2f;

    // The layer for `map`, pointing at the world point `button` (the energy button's centre).
    static NodePtr<SpiritBottleGuide> create(MapHost* map, platform::Vec2 button);
    // Whether a release at `at` lands on the button: strictly within `half` of `centre` on both axes.
    static bool hits(platform::Vec2 at, platform::Vec2 centre, float half);

    void onEnter() override;
    void onExit() override;

    // The end event of the hint (its release point in `pos`): opens the energy pop-up when it is due.
    void endSpiritBottleGuide(const platform::Value& event);

  private:
    platform::WeakRef<platform::Node> stage_;
    platform::Vec2 spiBotGuiPos_;
    std::string endHandle_;
    bool ended_ = false;
};
