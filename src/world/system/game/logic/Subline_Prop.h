#pragma once
// The extended aiming line of prop 161: it starts with 20 dots and grows, within a frame, up to 70 until
// the path meets something; its spacing follows the aim (0.6 s of travel straight up to 0.9 s flat); every
// dot is tested against the board in every stage type; it runs 10000 past the first wall rebound, ends at
// the board's top line or below the launcher, and marks the cell where the shot would land. Its dots are
// bigger white-glowing dots that blink together.
#include <optional>

#include "platform/anim/Armature.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/logic/hitTestLogic.h"

class Subline_Prop : public Subline {
  public:
    static constexpr int kStartDots = 20;
    static constexpr int kMaxDots = 70;
    static constexpr double kMinInterval = 0.6;
    static constexpr double kIntervalRange = 0.3;
    static constexpr double kCut = 10000;
    static constexpr float kGlowScale = 2.1f;
    static constexpr float kBlinkTime = 0.5f;

    // A line for the bullet type (the fire ball's line has no marker and ends at its first wall).
    static platform::RefPtr<Subline_Prop> create(MapData* mapdata, int color, double rlength, int type,
                                                 BattleView* scene = nullptr);

    void _init(MapData* mapdata, double rlength) override;
    void initNodes(double radian) override;
    void updateDraw(float dt) override;
    platform::RefPtr<platform::Sprite> getNewNode() override;
    void cleanResult() override;

    // The spacing of the dots for an aim, in seconds of travel: 0.6 + 0.3 × (1 − cos|aim − π/2|).
    static double getInterval(double radian);
    // Makes one glowing dot and appends it at the far end.
    platform::RefPtr<platform::Sprite> addNewNode();
    platform::RefPtr<platform::Sprite> createNode();
    // Shows the landing marker at the world position, unless the landing is already known.
    void showAttachView(platform::Vec2 nodePos);

    double interval() const { return interval_; }
    bool attachShown() const { return _attachPointView && _attachPointView->isVisible(); }
    int dotCount() const { return static_cast<int>(_usingNodes.size()); }

    int _bulletType = 1;
    hitTestLogic _hitTestLogic;
    platform::RefPtr<platform::Node> _attachPointView;
    bool _isAttachCaculated = false;

  private:
    // Tests dot i (placed already) against the board; true when it stops the line.
    bool testDot(int index, const SublineLogic::Result& at);

    platform::RefPtr<platform::Node> dots_;
    double interval_ = kMinInterval;
};
