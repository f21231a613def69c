#pragma once
// The pot glow at the bottom of the screen while the combo stays at 6 or more: the pots' glow armatures,
// the ten pot pictures bobbing, stars rising from the pots and a looping sound, with a start sound and a
// star burst behind the board when it lights up. One per battle scene, bound to the HUD when it is built;
// it only shows what the figures' combo events say.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framwork/components/EventProtocol.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class uiBase;
namespace platform {
class Armature;
}  // namespace platform

class ComboHitPotAnimate {
  public:
    static constexpr const char* kArmature = "Battle_ComboHit_Animation";
    static constexpr const char* kShine1 = "Battle_ComboHit_BuckeetShine_01_Animation";
    static constexpr const char* kShine2 = "Battle_ComboHit_BuckeetShine_02_Animation";
    static constexpr const char* kStarUp = "Battle_ComboHit_StarUp_Animation";
    static constexpr const char* kStars = "Battle/Particle/ComboHit_Stars.plist";
    static constexpr int kGlowCombo = 6;
    static constexpr int kGlowZ = 100;
    static constexpr int kParticleZ = 101;
    static constexpr int kBobTag = 0x424f42;
    static constexpr float kBobHeight = 5;
    static constexpr float kBobTime = 0.1f;

    ComboHitPotAnimate() = default;
    ~ComboHitPotAnimate();
    ComboHitPotAnimate(const ComboHitPotAnimate&) = delete;
    ComboHitPotAnimate& operator=(const ComboHitPotAnimate&) = delete;

    // Binds the glow to the HUD whose widgets carry the prefix uiHeader ("02JM_" or "02QSJM_"): the ten
    // pot pictures, the glow over the two pot panels, off; the first call starts listening to the combo,
    // reads the stars' particle file and finds the two sounds, so the first lighting reads no file.
    void init(const uiBase& uiview, const std::string& uiHeader);
    // On the combo event: the glow on at 6 or more, off below; nothing while unbound.
    void dealCombo(int value);
    void show();
    // Turns the glow off and puts every picture back; nothing while it is off, unless isFirst.
    void hide(bool isFirst = false);
    // The battle scene's exit: the sound stops, the HUD is forgotten and combo events do nothing until
    // the next init.
    void clear();
    // Stops listening (the battle scene's exit).
    void unlisten();

    bool glowOn() const { return _glowOn; }
    platform::audio::EffectHandle loopEffect() const { return _loopEffect; }
    // The ten pot pictures (back row, then front row) and where they rest.
    const std::array<platform::RefPtr<platform::Node>, 10>& pots() const { return _pots; }
    const std::array<platform::Vec2, 10>& potPositions() const { return _potPositions; }
    platform::Armature* glow(int i) const { return _glow[static_cast<std::size_t>(i)].get(); }
    platform::Node* glowContainer(int i) const { return _glowContainer[static_cast<std::size_t>(i)].get(); }
    platform::Armature* starUp() const { return _backAni.get(); }
    platform::ParticleSystem* particles() const { return _particle.get(); }

  private:
    void playComboHitPotAni(const uiBase& uiview, const std::string& uiHeader);

    bool _glowOn = false;
    platform::audio::EffectHandle _loopEffect = 0;
    std::array<platform::RefPtr<platform::Node>, 10> _pots;
    std::array<platform::Vec2, 10> _potPositions{};
    std::array<platform::RefPtr<platform::Armature>, 2> _glow;
    std::array<platform::RefPtr<platform::Node>, 2> _glowContainer;
    std::array<platform::Vec2, 2> _glowPositions{};
    platform::RefPtr<platform::Node> _particleContainer;
    platform::RefPtr<platform::ParticleSystem> _particle;
    // The stars for the next show: made at the bind, then those of the last show, started again when shown,
    // so a show makes no particle system and no room for its dots.
    platform::RefPtr<platform::ParticleSystem> _spareStars;
    std::optional<platform::ParticleConfig> _starsConfig;
    platform::RefPtr<platform::Armature> _backAni;
    platform::RefPtr<EventProtocol> events_;
    std::string handle_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
