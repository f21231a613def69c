/*
 * Plays the hero's movements in answer to event-centre events and direct calls. Each reaction
 * starts a movement, and when that completes the installed rule picks the next one, so a single
 * reaction leads back to an idle or into a repeating hold. The armature is held weakly: with no
 * hero bound, plays, stops and voices do nothing, while the battle state is still kept.
 */
#include "world/system/game/effect/CharacterAnimate.h"

#include <fmt/format.h>

#include <iterator>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Random.h"
#include "resList.h"

namespace {

// The heroes' draws run on one generator for the whole run of the game, seeded once from the game's seed at
// the first bind: a run with a fixed seed shows the same heroes, and one battle's hero does not repeat the
// last one's choices.
platform::Random& heroRandom() {
    static platform::Random random;
    return random;
}
bool heroSeeded = false;

constexpr const char* kListenerTag = "CharacterAnimate";
constexpr const char* kIdle = "Role_Normal_Animation";
constexpr const char* kHappyIdle = "Role_Normal_Happy_Ani";

// The look-up movement's name, written into the caller's buffer.
const std::string& lookUpMovement(int variant, const char* part, std::string& out) {
    out.clear();
    fmt::format_to(std::back_inserter(out), "Role_UpHead0{}_{}_Ani", variant, part);
    return out;
}

}  // namespace

void CharacterAnimateModule::init(platform::Node* panel) {
    listen();
    // The heroes' own draws, so that their choices never move the battle's generator.
    if (!heroSeeded) {
        // Only the shared generator's seed is read, so its sequence does not advance; the salt
        // gives the heroes a different seed from it.
        heroRandom().setSeed(platform::Random::shared().seed() ^ kRandomSalt);
        heroSeeded = true;
    }
    // Cleared first, so that binding without a panel leaves no earlier hero to be driven.
    armature_.reset();
    if (panel != nullptr) {
        auto container = platform::Node::create();
        panel->addChild(container);
        platform::RefPtr<platform::Armature> hero = platform::ArmaturePool::instance().get(kArmature);
        hero->setScale(kScale);
        // On a panel of 200 x 300 the hero stands at (100, 60).
        const platform::Size size = panel->getContentSize();
        hero->setPosition(size.width * kAtWidth, size.height * kAtHeight);
        container->addChild(hero);
        // The container owns the hero from here on; once the HUD is destroyed this reference reads
        // as null.
        armature_ = platform::WeakRef<platform::Armature>(hero.get());
        std::weak_ptr<const int> alive = alive_;
        hero->getAnimation()->setMovementEventCallFunc([this, alive](platform::Armature* armature,
                                                                     platform::MovementEventType type,
                                                                     const std::string& movement) {
            // Only the hero bound now answers; an armature bound earlier, or outliving its module, is
            // left alone.
            if (type != platform::MovementEventType::Start && !alive.expired() &&
                armature == this->armature()) {
                completed(movement);
            }
        });
    }
    _isWin = false;
    _hasSmallHappy = false;
    _dropCount = 0;
    _winAni.reset();
    install(Rule::Win);
    play(kIdle);
}

void CharacterAnimateModule::listen() {
    EventProtocol* centre = listeners_.rebind();
    // The listeners already stand on this centre, so a second `init` stops here and each event
    // still reaches the hero once.
    if (centre == nullptr) {
        return;
    }
    const auto value = [](const platform::Value& event) {
        return static_cast<int>(event.get("value").asInt());
    };
    listeners_.add(
        *centre, g_name_event_data_combol, [this, value](const platform::Value& e) { chgAni(value(e)); },
        kListenerTag);
    listeners_.add(
        *centre, g_name_event_data_drop, [this, value](const platform::Value& e) { dropChg(value(e)); },
        kListenerTag);
    listeners_.add(
        *centre, g_name_event_ui_character_look_up, [this](const platform::Value&) { lookUpAnimate(); },
        kListenerTag);
    listeners_.add(
        *centre, g_name_event_ui_character_finish_look_up, [this](const platform::Value&) { finishLookUp(); },
        kListenerTag);
}

void CharacterAnimateModule::play(std::string_view movement) {
    if (platform::Armature* hero = armature_.get()) {
        movementName_.assign(movement);
        hero->getAnimation()->play(movementName_);
    }
}

void CharacterAnimateModule::stopMovement() {
    if (platform::Armature* hero = armature_.get()) {
        hero->getAnimation()->stop();
    }
}

void CharacterAnimateModule::install(Rule rule) {
    rule_ = rule;
}

void CharacterAnimateModule::completed(const std::string& movement) {
    switch (rule_) {
        case Rule::Win:
            // Before the win each finished movement leads to the idle. After it the two alternate:
            // the win movement ends and the happy idle plays, the happy idle ends and
            // `winAni(false)` repeats the chosen win movement without a voice.
            if (!_isWin) {
                play(kIdle);
            } else if (movement != kHappyIdle) {
                play(kHappyIdle);
            } else {
                winAni(false);
            }
            break;
        case Rule::Fail:
            // The first despair movement plays once from `failAni`; this second one follows it and
            // then follows itself.
            play("Role_Fail_02_Animation");
            break;
        case Rule::Normal:
            play(kIdle);
            break;
        case Rule::LookUp:
            play(lookUpMovement(_head_up_idx, "Two", lookUpName_));
            break;
    }
}

int CharacterAnimateModule::draw(int last) {
    return static_cast<int>(heroRandom().nextInt(1, last));
}

void CharacterAnimateModule::voice(std::initializer_list<std::string_view> sounds) {
    // Returns before drawing, so a battle without a hero takes no voice draw from the generator.
    if (!armature_ || sounds.size() == 0) {
        return;
    }
    const int digit = draw(static_cast<int>(sounds.size()));
    // The draw starts at 1: digit 1 picks the first sound, and with three sounds digit 3 picks the
    // last.
    soundName_.assign(*(sounds.begin() + digit - 1));
    platform::audio::AudioEngine::instance().playEffect(soundName_);
}

// Tests run from the largest reaction down. With 9 drops the big joy plays whatever the combo
// above 0, with 4 the middle one; with none, combo 6 plays the small joy and combo 7 nothing,
// because the flag is set. A reaction to drops leaves that flag alone. The drop event has to come
// before the combo event of the same shot, since the count is spent here.
void CharacterAnimateModule::chgAni(int combo) {
    if (combo == 0) {
        _hasSmallHappy = false;
    } else if (_dropCount >= kBigJoyDrops) {
        play("Role_Happy_03_Animation");
    } else if (_dropCount >= kJoyDrops) {
        play("Role_Happy_02_Animation");
    } else if (combo >= kSmallJoyCombo && !_hasSmallHappy) {
        play("Role_Happy_01_Animation");
        _hasSmallHappy = true;
    }
    _dropCount = 0;
}

void CharacterAnimateModule::winAni(bool first) {
    if (first) {
        voice({g_name_music_Dub_succeed_01, g_name_music_Dub_succeed_02, g_name_music_Dub_succeed_03});
    }
    _isWin = true;
    // Drawn on the first call of a battle and kept until `init` resets it, so each repeat shows
    // the same movement.
    if (!_winAni) {
        _winAni = fmt::format("Role_Happy_0{}_Animation", draw(kWinMovements));
    }
    play(*_winAni);
}

void CharacterAnimateModule::failAni() {
    install(Rule::Fail);
    play("Role_Fail_01_Animation");
    voice({g_name_music_Dub_fail_01, g_name_music_Dub_fail_02, g_name_music_Dub_fail_03});
}

void CharacterAnimateModule::resetNormalAni() {
    stopMovement();
    play(kIdle);
    install(Rule::Normal);
}

// The drawn variant is stored because all three stages share it. With 2, "Role_UpHead02_One_Ani"
// plays now, the "Two" movement repeats under the LookUp rule, and `finishLookUp` plays "Three".
void CharacterAnimateModule::lookUpAnimate() {
    _head_up_idx = draw(kLookUpVariants);
    voice({g_name_music_Dub_launch_01, g_name_music_Dub_launch_02});
    play(lookUpMovement(_head_up_idx, "One", lookUpName_));
    install(Rule::LookUp);
}

void CharacterAnimateModule::finishLookUp() {
    stopMovement();
    // Replaces the LookUp rule, so the end of the "Three" movement leads to the idle and not back
    // into the hold.
    install(Rule::Normal);
    play(lookUpMovement(_head_up_idx, "Three", lookUpName_));
}

CharacterAnimateModule::~CharacterAnimateModule() = default;

void CharacterAnimateModule::clear() {
    _dropCount = 0;
    // Leaves the list empty, which lets the next `init` register the listeners again.
    listeners_.clear();
}
