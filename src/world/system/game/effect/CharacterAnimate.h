#pragma once
// The hero beside the board: it looks up while the player aims, cheers at shots that drop many bubbles or
// lift the combo high, celebrates a won stage and despairs at a lost one. Each battle scene holds one, bound
// to the hero panel of the HUD built over it; it only shows what the turn driver and the figures decided.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "world/system/game/effect/CentreListeners.h"

namespace platform {
class Armature;
class Node;
}  // namespace platform

class CharacterAnimateModule {
  public:
    static constexpr const char* kArmature = "Role_Animation";
    static constexpr float kScale = 1.3f;
    // Where the hero stands on its panel, in shares of the panel's size.
    static constexpr float kAtWidth = 0.5f;
    static constexpr float kAtHeight = 0.2f;
    // The drops of a shot that bring the big and the middle joy, and the combo of the small joy.
    static constexpr int kBigJoyDrops = 8;
    static constexpr int kJoyDrops = 3;
    static constexpr int kSmallJoyCombo = 6;
    // The win movements are "Role_Happy_0N_Animation" for N from 1 to this.
    static constexpr int kWinMovements = 6;
    // Look-up variants 1 to 3.
    static constexpr int kLookUpVariants = 3;
    static constexpr std::uint64_t kRandomSalt = 0x4845524f;

    // What the hero does when a movement (or a pass of a looping one) completes.
    enum class Rule {
        Win,     // idle while not won; once won, the happy idle and the win movement in turn
        Fail,    // the despair repeats
        Normal,  // the idle
        LookUp,  // the look-up's hold repeats
    };

    CharacterAnimateModule() = default;
    ~CharacterAnimateModule();
    CharacterAnimateModule(const CharacterAnimateModule&) = delete;
    CharacterAnimateModule& operator=(const CharacterAnimateModule&) = delete;

    // Binds the hero to the HUD's hero panel (none: nothing is shown) for a new battle: the armature in a
    // container on the panel, the battle's state reset, rule Win and the idle. The listeners are registered
    // on the game's event centre at the first bind and stay until `clear`.
    void init(platform::Node* panel);

    // The combo event: a reaction chosen by the shot's drops and the combo; the drops are then spent.
    void chgAni(int combo);
    // The drop event: the shot's drops so far.
    void dropChg(int drops) { _dropCount = drops; }
    // The stage is won: the win voice (when `first`), and the battle's win movement, chosen once.
    void winAni(bool first);
    // The fail result shows: the despair, which then repeats, and the fail voice.
    void failAni();
    // The player goes on after a fail: the idle again.
    void resetNormalAni();
    // The aiming line has shown for a while: a look-up variant, its voice, and its hold while aiming lasts.
    void lookUpAnimate();
    // Aiming has stopped after a look-up: the same variant looks down again, then the idle.
    void finishLookUp();
    // The battle scene leaves: the drops are forgotten and the listeners removed.
    void clear();

    // ---- State (read by the tests) ----

    bool _isWin = false;
    // The small joy has shown since the combo last fell to 0.
    bool _hasSmallHappy = false;
    int _dropCount = 0;
    // The win movement of this battle, once chosen.
    std::optional<std::string> _winAni;
    int _head_up_idx = 1;
    Rule rule() const { return rule_; }
    platform::Armature* armature() const { return armature_.get(); }
    // Listeners held on the event centre (none before the first bind and after `clear`).
    std::size_t listenerCount() const { return listeners_.size(); }

  private:
    void listen();
    void play(std::string_view movement);
    void stopMovement();
    void install(Rule rule);
    void completed(const std::string& movement);
    // One of the numbered voices at random (digit 1 to their count), while a hero is shown.
    void voice(std::initializer_list<std::string_view> sounds);
    int draw(int last);

    platform::WeakRef<platform::Armature> armature_;
    CentreListeners listeners_;
    Rule rule_ = Rule::Win;
    // Names built for a play, kept from one play to the next.
    std::string movementName_;
    std::string lookUpName_;
    std::string soundName_;
    // Gone with the module: the hero's movement handler, which the armature may keep longer, checks it.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
