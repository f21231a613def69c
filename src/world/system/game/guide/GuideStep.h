#pragma once
// The tutorial's steps: one object for the whole game, whose steps show an overlay over the screen they
// teach on, point at the thing to tap and do it for the player.
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/guide/EndlessGuideUI.h"

class EndlessModeScene;
class StageEndlessSelPropUI;

class GuideStep : public EndlessGuideTarget {
  public:
    static GuideStep& instance() {
        static GuideStep steps;
        return steps;
    }

    // ==== Endless tutorial (GuideStepEndless.cpp) ====
    // Four steps on EndlessGuideUI overlays: the start panel's Start (endlessGuideS1 0 -> 1), the rebound
    // slot at the battle's first stop warning (1 -> 2, paused), the panel's impact prop and then Start
    // (2 -> 3), and the first bonus stage's explanation (endlessGuideS2 0 -> 1, paused). The records are
    // saved at each step, so the tutorial goes on across games and restarts.

    // The start panel has opened (its checks done): the step of endlessGuideS1 0 or 2, else nothing.
    void endlessGuideOut(StageEndlessSelPropUI& panel);
    // The panel leaves: its step's overlay, if still shown, goes with it.
    void endlessPanelLeft(StageEndlessSelPropUI& panel);
    // The endless scene reached the stop warning with endlessGuideS1 at 1: points at the rebound slot and
    // pauses the battle. Nothing without the endless HUD.
    void endlessGuideIn_prop(EndlessModeScene& scene);
    // A bonus stage's opening has ended with endlessGuideS2 at 0: explains it and pauses the battle; any
    // tap goes on. False (nothing shown) without the endless HUD: the scene checks its rows itself.
    bool endlessGuideIn_BonusStage(EndlessModeScene& scene);

    // The operations the overlay calls by name.
    void endGuideEvent_Out_Start(EndlessGuideUI& overlay);
    void endGuideEvent_Out_Prop(EndlessGuideUI& overlay);
    void endGuideEvent_IN_prop(EndlessGuideUI& overlay);
    void endGuideEvent_IN_BonusStage(EndlessGuideUI& overlay);
    bool callGuideOperation(const std::string& name, EndlessGuideUI& overlay, platform::Vec2 at) override;

    // Builds a step's overlay on `parent` (z-order 999) with its rectangle of `size` centred on the world
    // point `target`, an empty finger holder in it, and the text box's pop-in (the rectangle shows
    // after it).
    void loadUI2(platform::Node* parent, platform::Vec2 target, platform::Size size, EndlessGuideNames names,
                 const std::string& text);
    // Moves the rectangle and the finger to the world point `target`; nothing without an overlay.
    void GuideUI2ChangeAniPos(platform::Vec2 target);
    // Forgets the overlay, the finger, the scene, the stage map and the panel.
    void clean();

    EndlessGuideUI* guideUI() const;
    platform::Node* guideView() const { return _guideView.get(); }

    // Seconds of the text box's pop-in, after which the rectangle shows.
    static constexpr float kPopInTime = 0.28f;
    static constexpr int kOverlayZOrder = 999;
    static constexpr int kFingerZOrder = 10000;
    static constexpr float kFingerScale = 3;
    static constexpr int kImpactRecord = 9;
    static constexpr int kTextStart = 1001;
    static constexpr int kTextInBattleProp = 1002;
    static constexpr int kTextProp = 1003;
    static constexpr int kTextBonusStage = 1004;

  private:
    void addFinger();

    platform::WeakRef<platform::Node> _guideUI;
    platform::WeakRef<platform::Node> _guideView;
    platform::WeakRef<EndlessModeScene> _scene;
    platform::WeakRef<platform::Node> _stage;
    platform::WeakRef<platform::Node> _parent;
    // ==== end of the endless tutorial ====
};
