#pragma once
// The stage HUD laid over every battle of stage types 1 to 4: the board panel the scene draws in, the
// launcher slots and counters it reports, the aiming touch it turns into aiming events, the swap area,
// the pause button and the prop slots, all behind a two-level input gate; the score bar with its three
// stars, the moves and the goal; the energy spent when it is built and the result hand-off.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/input/EventListener.h"
#include "world/system/game/scene/BattleHud.h"

class BubbleDataManager;
class gmuiStarUI;
namespace platform::ui {
class TextBase;
}

class GameMainUI : public uiBase, public BattleHud {
  public:
    // Tags and depths of what the HUD adds to itself and its panels.
    static constexpr int kExitDialogTag = 10000;
    static constexpr int kTapHintTag = 999;
    static constexpr int kPropHintTag = 10;
    static constexpr int kResultZOrder = 100;
    // Moves at or below this show on the pulsing red label.
    static constexpr int kRedMoves = 5;
    // The last stage whose loss goes straight to the fail panel; later ones offer a continue first.
    static constexpr int kLastStageWithoutOffer = 15;

    // Builds the HUD for the stage (the stage row is the one the figures hold): the stage becomes the
    // selected stage, one energy is spent, the counters, the background, the goal icon and the prop slots
    // are set up, the controls wired and strongly disabled, and the play counted for the gift rule.
    static NodePtr<GameMainUI> create(int stageId);
    // The x at which a 1440-wide battle layout's root stands so that its middle is the screen's middle.
    static float layoutShift();

    // ---- Start of play ----

    // Strong disable, then the start banner (or, without it, the teaching panel or play at once); the
    // pause button is enabled but does nothing until a strong enable.
    void startMode();
    // The tap hint over the launcher, and its removal.
    void addOneTeachAnimate();
    void removeTeachAnimate();

    // ---- Input gate ----

    // A strong disable lasts until a strong enable; a weak enable never undoes a strong disable. Every
    // disable bans the prop slots and closes an open pause menu; every enable that takes effect unbans.
    void disableAllButton(bool weak = false);
    virtual void enableAllButton(bool weak = false);
    void disablePauseButton();
    void showMenuBtnUI();
    // After bought moves: the pause button again.
    void continueMode();
    bool buttonsEnabled() const { return _buttonEnabled; }
    bool strongDisabled() const { return strongDisableButton; }

    // ---- What the scene and the battle ask ----

    platform::ui::Widget* getGameMapPanel() const;
    platform::ui::Widget* getGameBulletPanel() const;
    platform::ui::Widget* getCharacterPanel() const;
    // What the battle scene asks (BattleHud).
    void disableHudButtons(bool weak = false) override { disableAllButton(weak); }
    void disableHudPauseButton() override { disablePauseButton(); }
    void enableHudButtons(bool weak = false) override { enableAllButton(weak); }
    platform::ui::Widget* launcherPanel() const override { return getGameBulletPanel(); }
    const uiBase& hudScreen() const override { return *this; }
    platform::ui::Widget* heroPanel() const override { return getCharacterPanel(); }
    // Board-panel space.
    platform::Vec2 getCurrentBuleltPos() const;
    platform::Vec2 getPrepareBulletPos() const;
    virtual platform::Vec2 getMovesDisplayPos() const;
    platform::Vec2 getMagicArraysPos() const;
    // Screen space.
    virtual platform::Vec2 getTargetPos() const;
    float getLimitLine() const;
    float getTopLine() const;

    // The pot score labels: found and hidden; shown with the five pot scores times the multiple (nothing
    // when already shown with the same multiple); hidden.
    void initPotText();
    void showPotText(const std::array<int, 5>& scores, int multiple);
    void hidePotText();

    // Removes the daily prop hint if it shows.
    void removePromptPorpUserTag();

    // ---- The result ----

    // The bubble counters of this battle (the squirrel and newcomer tasks read them at the result).
    const BubbleDataManager* bubbleCounters() const { return counters_.get(); }

    // The scene's result: the achievement counters flushed and the goal counters handed on; a win gives
    // the energy back, stores the stage records and opens the result frame; a loss opens the result
    // frame (stages up to 15) or the continue offer.
    virtual void resultCallBack(bool win);

    // ---- Player records (no HUD needed) ----

    // One energy spent for a battle (none in a free play, nothing at all while infinite energy runs).
    static void spendEnergy(bool freePlay);
    // One energy back, never above the maximum (which stops regeneration); saved at once.
    static void addWinSpirit();
    // The play count of the gift rule: 1 to 5 and round again, counted while the three battle props
    // are unlocked; saved at once.
    static void updateGameTimes();
    // The records of a won stage: its best score and stars, the change list, the star total and the
    // highest stage, written with the energy and the rest of the battle's records in one batch; then the
    // star-total event and the three achievements.
    static void saveStageRecords(int stageId, std::int64_t score, int stars);

    // ---- State (read by the result hand-off, the tests and the effects) ----

    int _cpLevel = 0;
    bool _buttonEnabled = false;
    bool strongDisableButton = false;
    bool _rootHitted = false;
    int _rootHitID = 0;
    platform::Value _moveEvent;  // the drag's move event, reused (see the touch listener)
    float _gpdist = 0;
    std::int64_t m_Scroe = 0;
    int starLevel = 0;
    bool start1Statue = false;
    bool start2Statue = false;
    bool start3Statue = false;
    double starTime = 0;
    std::optional<int> pPUT;
    int _lastMulti = 0;

    GameMainUI();
    ~GameMainUI() override;
    // The HUD's event, key and touch listeners are kept in the screen's handle list (keepListener): they
    // go at its exit, or with the HUD when it never entered.
    void onExit() override;

  protected:
    // The HUD of another battle layout whose widgets carry `prefix` instead of "02JM_".
    explicit GameMainUI(std::string prefix);
    // The widget named prefix + `name`. The HUD's handlers ask for the same parts at every event (a
    // search of the whole layout each), so each is found once and again only when it has gone from the
    // layout.
    platform::ui::Widget* part(std::string_view name) const;
    template <class W>
    W* part(std::string_view name) const {
        if (W* typed = dynamic_cast<W*>(part(name))) {
            return typed;
        }
        return seekWidgetByName<W>(partName(name));  // stops, naming the kind asked for
    }
    // prefix + `name`, built in a buffer kept between calls: the touch and frame handlers look parts up
    // every frame without building a string.
    std::string_view partName(std::string_view name) const {
        partName_.assign(prefix_).append(name);
        return partName_;
    }
    // Prop slot holder n (0 to 2).
    platform::ui::Widget* propPanel(int slot) const;
    void setUpBackground();
    void setUpPropHint(const std::vector<int>& candidates);
    void wireControls();
    void listen(std::string_view event, std::function<void(const platform::Value&)> handler);
    void dispatch(std::string_view event, platform::Value fields = platform::Value::record({}));
    // The centre of a widget in its parent's space, shifted by the screen's offset, in board-panel space.
    platform::Vec2 slotPoint(std::string_view widget, bool centre) const;

  private:
    std::string prefix_ = "02JM_";
    mutable std::string partName_;
    struct KeptPart {
        std::string name;
        platform::WeakRef<platform::ui::Widget> widget;
    };
    mutable std::vector<KeptPart> keptParts_;  // see part
    void build(int stageId);
    void setUpCounters();
    void setUpPropSlots();
    void onScore(std::int64_t score);
    void onMoves(int moves);
    void onProgress(int value);
    void lightStar(int number, gmuiStarUI* mark, float delay);
    platform::Vec2 toBoardPanel(platform::Vec2 world) const;
    void touchBegan(platform::Touch& touch, bool& claimed);
    void touchEnded(platform::Touch& touch);
    // Keeps the release of an input listener of the HUD in the screen's handle list.
    void keepInputListener(platform::RefPtr<platform::EventListener> listener);

    std::vector<platform::ui::TextBase*> _potText;
    std::array<gmuiStarUI*, 3> starUI_{};
    std::array<double, 3> starShare_{};
    std::unique_ptr<BubbleDataManager> counters_;
};
