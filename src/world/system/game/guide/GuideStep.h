#pragma once
// The tutorial's steps: one object for the whole game. The level guides' forced touch and magic-wand
// pointer, the reward fly-in of stage gifts, gift chests and a rewarded restart's free prop, and the long
// aiming line's opening build their own overlay over the battle HUD; the endless tutorial's steps show an
// overlay over the screen they teach on, point at the thing to tap and do it for the player.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/guide/EndlessGuideUI.h"
#include "world/system/game/guide/GuideUI.h"

class BattleScene;
class BulletControllerModule;
class EndlessModeScene;
class GameMainUI;
class uiBase;

// What the endless tutorial's steps on the endless start panel use of that panel. The panel implements it,
// so the tutorial needs no header of the stage map's screens.
class EndlessGuidePanel {
  public:
    virtual ~EndlessGuidePanel() = default;
    // The panel's screen: its node and widgets.
    virtual uiBase& guideScreen() = 0;
    // The stage map screen the panel opened on, while it lives.
    virtual platform::Node* mapNode() const = 0;
    // World positions of the Start button and of the second prop's background, once the panel knows them.
    virtual std::optional<platform::Vec2> startButtonPos() const = 0;
    virtual std::optional<platform::Vec2> propPos() const = 0;
    // The Start button's press.
    virtual void btnStart() = 0;
    // Chooses the prop of record `id` as its slot's tap does.
    virtual void chooseProp(std::int64_t id) = 0;
};

class GuideStep : public EndlessGuideTarget {
  public:
    static GuideStep& instance() {
        static GuideStep steps;
        return steps;
    }

    // ---- Level guides and battle rewards ----

    // The dimming layer's look and place on the board panel (the magic wand's panel uses the same one).
    static constexpr std::uint8_t kDimOpacity = 120;
    static constexpr int kDimZ = 2;
    static constexpr const char* kDimName = "_layerColor";
    // Depths on the HUD of the forced touch's overlay and of the reward overlays above it.
    static constexpr int kForcingZ = 10;
    static constexpr int kRewardZ = 999;
    static constexpr int kHolderTag = 999;
    // The name of the forced touch's finger holder (scripts tap it).
    static constexpr const char* kFingerName = "guideFinger";
    static constexpr int kHolderZ = 10000;
    static constexpr float kFingerScale = 3;
    static constexpr float kWandFingerScale = 4;
    static constexpr std::uint8_t kCancelOpacity = 160;

    // The stage HUD shown in the battle scene, or null (a headless scene has none).
    static GameMainUI* hudOf(const BattleScene& scene);
    // A world point in the space of a panel of an overlay.
    static platform::Vec2 worldPosToNodePos(platform::Vec2 world, const platform::Node& panel);

    // Dims the board, covers the HUD with an overlay whose only live spot is the square, shows a tapping
    // finger on the square and enables the pause button. Returns the finger, null without a HUD.
    static platform::RefPtr<platform::Armature> forcingTouch(BattleScene& scene, GuideUI::Range range,
                                                             GuideUI::EventNames names);
    // On the launcher's open magic-wand panel: Cancel greyed and disabled, a tapping finger on Use, and
    // the pause button enabled. Nothing without the panel.
    static void magicGuide(BattleScene& scene, BulletControllerModule& launcher);
    // The board's dimming layer, if one is shown.
    static platform::Node* dimLayer(BattleScene& scene);

    // Reward kinds of showReward: a stage's gift, a gift chest's prop (both credited to the player's
    // stock) and a rewarded restart's free prop (loaded into the launcher).
    enum class RewardKind { StageGift = 0, GiftChest = 1, FreeProp = 2 };
    // Over a blocking overlay on the HUD, the prop's icon opens with the give animation and flies from
    // `start` (default: the visible centre) to `end` (default: the prop's slot on the HUD); then the kind's
    // end: locGivProp_End for the gifts, adFreeProp_end for the free prop. Nothing without a HUD.
    static void showReward(RewardKind kind, GameMainUI& parent, int propId,
                           std::optional<platform::Vec2> start, std::optional<platform::Vec2> end);
    // The world centre of the HUD slot a gift of the prop flies to: the slot of its place among the stock
    // entries of the three battle props (145, 146, 147); a prop that is none of them takes the third.
    static platform::Vec2 rewardSlotCentre(const GameMainUI& hud, int propId);
    // The slot index (0 to 2) of that rule.
    static int rewardSlotIndex(int propId);
    // One unit of the prop given by the tutorial: the first stock entry of the prop counts one more, is
    // saved, and its slot shows the new total (an unknown prop: the refresh carries no count).
    static void locGivProp_End(int propId);
    // The free prop of a rewarded restart is loaded as a guided prop while the figures still hold its free
    // use; the opening sequence goes on in every case.
    static void adFreeProp_end(int propId, GameMainUI* parent);
    // The long aiming line's opening over a shade-less blocking overlay on the HUD: its first animation at
    // `start` (default: the visible centre), then its second one on the battle's display layer; at the end
    // the opening sequence goes on.
    static void showSublineProp(GameMainUI& parent, std::optional<platform::Vec2> start = std::nullopt);
    // The stage HUD of the running battle scene, or null.
    static GameMainUI* currentHud();
    // The gift of the stage, on the first entry to the player's newest stage (the one after the last with a
    // score) whose row names a gift: the stage's gift record is set and saved, and the gift flies in.
    // False when no gift was due.
    static bool giveStageGift(BattleScene& scene);
    // The raise of the stage gift's and the free prop's start above the visible centre.
    static constexpr float kRewardStartRaise = 60;

    // ==== Endless tutorial (GuideStepEndless.cpp) ====
    // Four steps on EndlessGuideUI overlays: the start panel's Start (endlessGuideS1 0 -> 1), the rebound
    // slot at the battle's first stop warning (1 -> 2, paused), the panel's impact prop and then Start
    // (2 -> 3), and the first bonus stage's explanation (endlessGuideS2 0 -> 1, paused). The records are
    // saved at each step, so the tutorial goes on across games and restarts.

    // The start panel has opened (its checks done): the step of endlessGuideS1 0 or 2, else nothing.
    void endlessGuideOut(EndlessGuidePanel& panel);
    // The panel leaves: its step's overlay, if still shown, goes with it.
    void endlessPanelLeft(EndlessGuidePanel& panel);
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
