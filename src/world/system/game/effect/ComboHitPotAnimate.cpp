/*
 * Switches the pot glow on and off as combo events arrive. `init` looks up the widgets, notes
 * where they rest, builds the glow nodes and registers the listener; `dealCombo` then calls `show`
 * or `hide`. Both return early when the glow is already in the wanted state, so a run of high
 * combos starts the sounds and the bobbing once. An empty first glow armature marks the module as
 * unbound, and events are ignored until the next bind.
 */
#include "world/system/game/effect/ComboHitPotAnimate.h"

#include "config/constName.h"
#include "framwork/mvc/uiBase.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/system/game/logic/SceneEffect.h"

namespace {

constexpr float kStarUpRemoveWait = 0.01f;
constexpr float kGlowLift = 72;
constexpr int kStarUpZ = -1;

// The stars' settings as ParticleSystem::create reads them; none when the file is missing or bad.
std::optional<platform::ParticleConfig> starsConfig() {
    const std::string file = ComboHitPotAnimate::kStars;
    std::optional<std::string> text = platform::FileUtils::instance().getStringFromFile(file);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    return platform::parseParticleConfig(*text, file, error);
}

platform::Vec2 centreOf(const platform::Node& node) {
    const platform::Size size = node.getContentSize();
    return {size.width / 2, size.height / 2};
}

// One bob is 5 up in 0.1 s and 5 down in 0.1 s, repeated without end. Every call builds a new
// action because each node runs its own, and the tag lets `hide` stop this one without touching
// the node's other actions.
platform::RefPtr<platform::RepeatForever> bobbing() {
    platform::RefPtr<platform::RepeatForever> bob =
        platform::RepeatForever::create(platform::Sequence::create(
            platform::MoveBy::create(ComboHitPotAnimate::kBobTime, {0, ComboHitPotAnimate::kBobHeight}),
            platform::MoveBy::create(ComboHitPotAnimate::kBobTime, {0, -ComboHitPotAnimate::kBobHeight})));
    bob->setTag(ComboHitPotAnimate::kBobTag);
    return bob;
}

}  // namespace

ComboHitPotAnimate::~ComboHitPotAnimate() {
    // The listener captures `this`, so it has to be off the event centre before the object goes.
    unlisten();
    if (_glowOn) {
        platform::audio::AudioEngine::instance().stopEffect(_loopEffect);
    }
}

void ComboHitPotAnimate::init(const uiBase& uiview, const std::string& uiHeader) {
    _glowOn = false;
    _loopEffect = 0;
    for (int n = 1; n <= 5; ++n) {
        // The back row fills indices 0 to 4 and the front row 5 to 9. For n = 1 and the prefix
        // "02JM_", "02JM_HouQuan01image" goes to index 0 and "02JM_QianGuan01image" to index 5.
        const auto back = static_cast<std::size_t>(n - 1);
        _pots[back] = uiview.seekWidgetByName(uiHeader + "HouQuan0" + std::to_string(n) + "image");
        _pots[back + 5] = uiview.seekWidgetByName(uiHeader + "QianGuan0" + std::to_string(n) + "image");
    }
    for (std::size_t i = 0; i < _pots.size(); ++i) {
        // `hide` puts the pots back at these places. A widget that was not found keeps an empty
        // entry, which the later loops skip.
        _potPositions[i] = _pots[i] ? _pots[i]->getPosition() : platform::Vec2{};
    }
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Battle_ComboHit_Animation));
    // Made at the first bind and used again by later ones; `clear` only takes it off its parent.
    if (!_backAni) {
        _backAni = platform::ArmaturePool::instance().get(kArmature);
        const platform::Director& director = platform::Director::instance();
        const platform::Size visible = director.getVisibleSize();
        _backAni->setPosition(director.getVisibleOrigin() +
                              platform::Vec2{visible.width / 2, visible.height / 2});
        // The armature may outlive this object, so the handler captures this weak handle and not
        // `this`.
        std::weak_ptr<int> alive = alive_;
        _backAni->getAnimation()->setMovementEventCallFunc(
            [alive](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
                if (alive.expired() || type == platform::MovementEventType::Start) {
                    return;
                }
                // The finished burst disappears at once but leaves its parent only in a later
                // action, not inside its own movement event. The weak reference covers an armature
                // that is gone by then.
                armature->setVisible(false);
                platform::WeakRef<platform::Armature> held(armature);
                armature->runAction(platform::Sequence::create(
                    platform::DelayTime::create(kStarUpRemoveWait), platform::CallFunc::create([held] {
                        if (platform::Armature* shown = held.get()) {
                            shown->removeFromParent(false);
                        }
                    })));
            });
    }
    // Done once the settings have been read; while they are missing, each further bind tries the
    // file again.
    if (!_starsConfig) {
        _starsConfig = starsConfig();
        auto& audio = platform::audio::AudioEngine::instance();
        audio.preloadEffect(std::string(g_name_music_affair_bucket_hotpot));
        audio.preloadEffect(std::string(g_name_music_affair_bucket_hotpot_loop));
    }
    playComboHitPotAni(uiview, uiHeader);
    // The glow armatures have just been made and set playing, so they must be hidden and stopped
    // here. The glow flag is already false, and without `isFirst` the call would return before
    // doing so.
    hide(true);
    // Registers once: later binds find `events_` set and keep the same listener, until `unlisten`
    // empties it.
    if (!events_ && g_gi != nullptr && g_gi->eventCenter) {
        events_ = g_gi->eventCenter;
        handle_ = events_->addEventListener(g_name_event_data_combol, [this](const platform::Value& event) {
            dealCombo(static_cast<int>(event.get("value").asInt()));
        });
    }
}

void ComboHitPotAnimate::playComboHitPotAni(const uiBase& uiview, const std::string& uiHeader) {
    platform::Node* front = uiview.seekWidgetByName(uiHeader + "GuanZiZheDangpanel");
    platform::Node* back = uiview.seekWidgetByName(uiHeader + "GuanZinpanel");
    // Everything from the previous HUD is dropped before the panels are checked, so a HUD lacking
    // either panel leaves the module unbound instead of driving old nodes.
    for (auto& container : _glowContainer) {
        container.reset();
    }
    _glow = {};
    _particleContainer.reset();
    _particle.reset();
    if (front == nullptr || back == nullptr) {
        return;
    }
    const char* movements[] = {kShine1, kShine2};
    platform::Node* panels[] = {front, back};
    // Index 0 is the glow on the front panel and index 1 the one on the back panel. The containers
    // do the bobbing, so an offset set on an armature inside one is not disturbed.
    for (std::size_t i = 0; i < 2; ++i) {
        _glowContainer[i] = platform::Node::create();
        _glowContainer[i]->setPosition(centreOf(*panels[i]));
        panels[i]->addChild(_glowContainer[i], kGlowZ);
        _glowPositions[i] = _glowContainer[i]->getPosition();
        _glow[i] = platform::ArmaturePool::instance().get(kArmature);
        _glowContainer[i]->addChild(_glow[i]);
        _glow[i]->getAnimation()->play(movements[i]);
    }
    // Lifts the back glow within its container: a front panel 200 high gives 100 - 72 = 28.
    _glow[1]->setPosition(0, front->getContentSize().height / 2 - kGlowLift);
    _particleContainer = platform::Node::create();
    _particleContainer->setPosition(_glowPositions[0]);
    // Shares the back panel with the second glow and lies one z step above it, so the stars are
    // drawn over that glow.
    back->addChild(_particleContainer, kParticleZ);
}

void ComboHitPotAnimate::dealCombo(int value) {
    if (!_glow[0]) {
        return;
    }
    if (value >= kGlowCombo) {
        show();
    } else {
        hide();
    }
}

void ComboHitPotAnimate::show() {
    if (_glowOn || !_glow[0]) {
        return;
    }
    auto& audio = platform::audio::AudioEngine::instance();
    audio.playEffect(std::string(g_name_music_affair_bucket_hotpot));
    // The handle is kept because the looping sound goes on until `hide`, `clear` or the destructor
    // stops it.
    _loopEffect = audio.playEffect(std::string(g_name_music_affair_bucket_hotpot_loop), true);
    _glowOn = true;
    const char* movements[] = {kShine1, kShine2};
    for (std::size_t i = 0; i < 2; ++i) {
        _glow[i]->setVisible(true);
        _glow[i]->getAnimation()->play(movements[i], -1, 1);
        _glowContainer[i]->runAction(bobbing());
    }
    for (const auto& pot : _pots) {
        if (pot) {
            pot->runAction(bobbing());
        }
    }
    // A file that did not read or parse at the bind is left to create, which says why once.
    _particle = _starsConfig
                    ? platform::ParticleSystem::createWithConfig(
                          *_starsConfig, platform::ParticleSystem::seedOf(ComboHitPotAnimate::kStars))
                    : platform::ParticleSystem::create(kStars);
    // `hide` removes and releases the particle system, so each lighting adds a new one.
    _particleContainer->addChild(_particle);
    _backAni->setVisible(true);
    _backAni->getAnimation()->play(kStarUp);
    // When the combo falls and climbs again before the burst has finished, the armature still has
    // its parent; it is then only replayed and not added a second time.
    if (_backAni->getParent() == nullptr) {
        sceneEffect::add(_backAni, kStarUpZ, SceneLayerID.BACKGROUND);
    }
}

void ComboHitPotAnimate::hide(bool isFirst) {
    if (!_glowOn && !isFirst) {
        return;
    }
    if (_glowOn) {
        platform::audio::AudioEngine::instance().stopEffect(_loopEffect);
    }
    _glowOn = false;
    _loopEffect = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        if (_glow[i]) {
            _glow[i]->setVisible(false);
            _glow[i]->getAnimation()->stop();
        }
        if (_glowContainer[i]) {
            // A bob can be cut off anywhere in its path. Stopped 3 above its rest, a node would
            // stay there and the next relative bob would start from that height, so the stored
            // position is set again after the stop.
            _glowContainer[i]->stopAllActionsByTag(kBobTag);
            _glowContainer[i]->setPosition(_glowPositions[i]);
        }
    }
    for (std::size_t i = 0; i < _pots.size(); ++i) {
        if (_pots[i]) {
            _pots[i]->stopAllActionsByTag(kBobTag);
            _pots[i]->setPosition(_potPositions[i]);
        }
    }
    if (_particle) {
        _particle->removeFromParent();
        _particle.reset();
    }
}

void ComboHitPotAnimate::clear() {
    if (_glowOn) {
        platform::audio::AudioEngine::instance().stopEffect(_loopEffect);
        _glowOn = false;
        _loopEffect = 0;
        _pots = {};
    }
    // With no glow armatures left, `dealCombo` and `show` return at their first test, even if the
    // listener is still registered.
    _glow = {};
    _particle.reset();
    if (_backAni && _backAni->getParent() != nullptr) {
        // The member keeps its reference, so the next bind finds the burst armature ready.
        _backAni->removeFromParent(false);
    }
}

void ComboHitPotAnimate::unlisten() {
    if (events_) {
        events_->removeEventListener(handle_);
        // Emptying this makes a second call harmless, such as the destructor's after the scene's
        // exit, and lets a later `init` listen again.
        events_.reset();
    }
}
