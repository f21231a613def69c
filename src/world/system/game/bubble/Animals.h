#pragma once
// The animals of a save stage and their air bubbles: a mouse (type 14, one cell), a frog (15, its cell
// and the two below, held by air bubbles) and an owl (16, its cell and its six neighbours). An animal that
// falls or is eliminated is saved: it falls into the pots, barks, announces the rescue (the save stage
// counts it) and plays a rescue that flies stars to the goal display. The air bubbles (17) stay hidden on
// the board and only show while they fall.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

// What tells the three animals apart on screen.
struct AnimalLook {
    const char* boardMovement;
    const char* saveMovement;
    const char* countMovement;
    // Constant name of the bark in the resource list.
    const char* bark;
    int stars;
    platform::Vec2 boardOffset;
    platform::Vec2 saveOffset;
    // How far above the goal display the count movement stands.
    float countRise;
    // The animal's picture covers its cells: one, three or seven.
    float pictureScale;
};

class Animal : public Bubble {
  public:
    static constexpr const char* kArmature = "Mode_Save_Animation";
    static constexpr const char* kDropMovement = "Animal_Drop_Animation";
    static constexpr int kEffectZ = 1005;

    using Bubble::Bubble;

    // No sons yet, not listed in a fall; the picture shows under the board armature.
    void init();
    // The rescue: the save movement, the bark (once per kind until its clear), the rescue event, the
    // fall and the drop movement.
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    // Falls at once, whatever the delay.
    void eliminate(std::optional<double> delay = {}) override;
    void initAni();
    // The save movement at the animal's place, handing its armature to the flight when it ends.
    void saveAni();
    // Stars fly from the start to the goal display, where the count movement plays.
    void flyAni(platform::Vec2 startPos, platform::RefPtr<platform::Armature> ani);
    void pass() override {}
    void trigger() override {}

    virtual const AnimalLook& look() const = 0;

  protected:
    // The kind's bark flag, shared by all animals of the kind.
    virtual bool& barkArmed() const = 0;
};

// One animal kind: its own bark flag, shared by all animals of the kind, and its maker.
template <class Kind>
class AnimalOf : public Animal {
  public:
    static platform::RefPtr<Kind> create(int type, int color) { return createKind<Kind>(type, color); }
    using Animal::Animal;
    // Lets the kind bark again.
    static void clear() { bark_ = true; }

  protected:
    bool& barkArmed() const override { return bark_; }

  private:
    static inline bool bark_ = true;
};

class Mouse : public AnimalOf<Mouse> {
  public:
    using AnimalOf::AnimalOf;
    std::string_view className() const override { return "Mouse"; }
    const AnimalLook& look() const override;
};

class Frog : public AnimalOf<Frog> {
  public:
    using AnimalOf::AnimalOf;
    std::string_view className() const override { return "Frog"; }
    const AnimalLook& look() const override;
};

class Owl : public AnimalOf<Owl> {
  public:
    using AnimalOf::AnimalOf;
    std::string_view className() const override { return "Owl"; }
    const AnimalLook& look() const override;
};

// An air bubble holding up a frog or an owl: hidden on the board, it shows and drifts to the right while
// it falls.
class AirBubble : public Bubble {
  public:
    static constexpr int kDriftMin = 100;
    static constexpr int kDriftMax = 200;

    static platform::RefPtr<AirBubble> create(int type, int color) {
        return createKind<AirBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "AirBubble"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    // An eliminated air bubble falls (after its elimination delay).
    void _eliminate() override;
    void pass() override {}
    void trigger() override {}
    platform::RefPtr<Bubble> getFather() const { return _father.lock(); }
};
