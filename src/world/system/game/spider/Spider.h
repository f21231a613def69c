#pragma once
// One leaf bumper above the pots: a static physics circle that falling bubbles bounce off. Yellow and red
// leaves score every hit (red twice as much); a green leaf copies the bubbles that hit it, for 2 s after
// its first hit and at most 7 hits, then turns yellow. Its colour is its level, 1 to 3.
#include <cstddef>
#include <string_view>

#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Sprite.h"
#include "world/atom/Atom.h"

class Spider : public Atom {
  public:
    static constexpr int kYellow = 1;
    static constexpr int kRed = 2;
    static constexpr int kGreen = 3;
    // A green leaf turns yellow at this many hits, or this long after its first hit.
    static constexpr int kGreenHits = 8;
    static constexpr float kGreenTime = 2.0f;
    static constexpr float kRestitution = 0.94f;
    static constexpr float kFriction = 0.3f;
    static constexpr float kDensity = 20;

    // A leaf of the colour in the slot, its body switched off until it lands.
    static platform::RefPtr<Spider> create(int color, int posnum);

    // Readies `count` leaf armatures in the game's pool, so leaves that land in play build none.
    static void preloadArt(std::size_t count);

    static std::string_view colourWord(int color);    // "Yellow", "Red", "Green"
    static std::string_view colourLetter(int color);  // "Y", "R", "G"

    // Marks the leaf deleted: a leaf still flying in vanishes with its flying picture; a standing one
    // plays its disappear movement and its view goes when that ends.
    void eliminate();
    // A falling bubble hit it: the hit movement; a green leaf counts the hit and turns yellow at the 8th.
    void playHitAni();
    void changeColor(int targetColor);
    // The score factor of the colour; a green leaf's counters start again.
    void initColor();
    // A hit green leaf counts its time and turns yellow after 2 s.
    void update(float dt);
    // The leaf has landed: its armature plays the fall movement and its body is switched on.
    void playInitAni();

    int _color = kYellow;
    int _posnum = 0;
    int _multi = 1;
    bool _hasHit = false;
    float _hitTime = 0;
    int _hitCount = 0;
    bool _onInit = true;
    bool _delete = false;
    platform::RefPtr<platform::Sprite> _image;
    platform::RefPtr<platform::Armature> _ani;
    platform::WeakRef<platform::Node> _fallView;
    platform::RefPtr<platform::PhysicsBody> _body;

    Spider() : Atom(std::string(g_name_atom_spider)) {}

  private:
    void playMovement(std::string_view prefix);
};
