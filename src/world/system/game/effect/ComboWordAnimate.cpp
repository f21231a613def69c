/*
 * Turns drop and combo events into short-lived word nodes with a voice. init() loads the
 * animations and voices ahead of play and registers two listeners, which lead through dealDrop()
 * and dealMagical() to playAnimate(). That method shows the word, pushes up those in _container,
 * appends the new one and starts a copy of the shared removal action, which later returns the
 * armature to the pool and takes the node out of the list.
 */
#include "world/system/game/effect/ComboWordAnimate.h"

#include <algorithm>

#include "config/constName.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/effect/ComboTextAnimate.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/SceneEffect.h"

namespace {

constexpr float kPushTime = 0.1f;
// The word armatures made ready when the HUD binds the words.
constexpr std::size_t kPreparedWords = 2;
// The words' voices (two for Magical, three for each other word).
constexpr std::string_view kVoices[] = {"g_name_music_Dub_Combo_01", "g_name_music_Dub_Combo_02",
                                        "g_name_music_Dub_cool_01",  "g_name_music_Dub_cool_02",
                                        "g_name_music_Dub_cool_03",  "g_name_music_Dub_great_01",
                                        "g_name_music_Dub_great_02", "g_name_music_Dub_great_03"};

// Looks the constant's name up in the resource list; a name without an entry plays nothing.
void playVoice(const std::string& constant) {
    if (std::optional<std::string_view> file = resListValue(constant)) {
        platform::audio::AudioEngine::instance().playEffect(std::string(*file));
    }
}

}  // namespace

ComboWordAnimate::~ComboWordAnimate() {
    unlisten();
}

void ComboWordAnimate::init() {
    _container.clear();
    platform::ArmatureDataManager::instance().addArmatureFileInfo(ComboTextAnimate::kArmatureFile);
    // A shot shows at most a drop word and the Magical one; each goes back to the pool when it is removed.
    platform::ArmaturePool::instance().preload(ComboTextAnimate::kArmature, kPreparedWords);
    // The voices are found and read before play, so a word's first voice reads no file.
    for (const std::string_view voice : kVoices) {
        if (std::optional<std::string_view> file = resListValue(voice)) {
            platform::audio::AudioEngine::instance().preloadEffect(std::string(*file));
        }
    }
    // Both handles are registered under this one guard, so a second init() doubles neither
    // listener, and unlisten() has to remove both before events_ is reset.
    if (!events_ && g_gi != nullptr && g_gi->eventCenter) {
        events_ = g_gi->eventCenter;
        handles_.push_back(
            events_->addEventListener(g_name_event_data_combol, [this](const platform::Value& e) {
                dealMagical(static_cast<int>(e.get("old").asInt()), static_cast<int>(e.get("value").asInt()));
            }));
        handles_.push_back(events_->addEventListener(
            g_name_event_data_drop,
            [this](const platform::Value& e) { dealDrop(static_cast<int>(e.get("value").asInt())); }));
    }
}

void ComboWordAnimate::unlisten() {
    if (events_) {
        for (const std::string& handle : handles_) {
            events_->removeEventListener(handle);
        }
        events_.reset();
    }
    handles_.clear();
}

void ComboWordAnimate::dealDrop(int value) {
    if (value >= 9) {
        playAnimate("Great", kWordAt);
    } else if (value >= 3) {
        playAnimate("Cool", kWordAt);
    }
}

void ComboWordAnimate::dealMagical(int old, int value) {
    // Testing both sides of the threshold gives one word per climb: 5 to 6 or 4 to 8 shows it, 6
    // to 7 does not, and a combo that falls below 6 can earn it again.
    if (old < kMagicalCombo && value >= kMagicalCombo) {
        playAnimate("Magical", kWordAt);
    }
}

// The word is part of the movement's name, so its spelling and capital matter: "Cool" plays
// Battle_letter_Cool_Animation.
void ComboWordAnimate::playAnimate(std::string_view word, platform::Vec2 pos) {
    platform::RefPtr<platform::Node> container = platform::Node::create();
    platform::RefPtr<platform::Armature> armature =
        platform::ArmaturePool::instance().get(ComboTextAnimate::kArmature);
    container->addChild(armature);
    armature->getAnimation()->play("Battle_letter_" + std::string(word) + "_Animation");
    sceneEffect::add(container, kZOrder, SceneLayerID.DISPLAY_LAYER);
    container->setPosition(pos);
    // The callback is handed the node it runs on, so one template serves every word. The copies
    // run on the nodes and may outlast this object, hence the weak handle beside the raw this.
    if (!removal_) {
        std::weak_ptr<int> alive = alive_;
        removal_ = platform::Sequence::create(
            platform::DelayTime::create(kShownFor),
            platform::CallFunc::create([this, alive](platform::Node* node) {
                // The word's armature goes back to the pool for the next word.
                if (node != nullptr && !node->getChildren().empty()) {
                    // The armature is the container's first child, and it is fetched before
                    // RemoveSelf takes the container off the scene.
                    if (auto* used = dynamic_cast<platform::Armature*>(node->getChildren().front().get())) {
                        platform::ArmaturePool::instance().put(used);
                    }
                }
                if (!alive.expired()) {
                    std::erase_if(_container, [node](const platform::RefPtr<platform::Node>& c) {
                        return c.get() == node;
                    });
                }
            }),
            platform::RemoveSelf::create());
    }
    container->runAction(removal_->clone());
    // The new word is not in the list yet, so it stays at its own place while the others move.
    // MoveBy is relative: a word at y 1000 goes to 1180 with the next word and to 1360 with the
    // one after.
    for (const auto& shown : _container) {
        shown->runAction(platform::MoveBy::create(kPushTime, {0, kPushUp}));
    }
    _container.push_back(container);

    if (word == "Magical") {
        const std::string voice = "g_name_music_Dub_Combo_0" + std::to_string(voices.nextInt(1, 2));
        // The delayed voice runs as an action of the word's node. Its 1 s wait ends before the
        // removal at 2 s, and the callback needs just the copied name, not this object.
        container->runAction(
            platform::Sequence::create(platform::DelayTime::create(kMagicalVoiceDelay),
                                       platform::CallFunc::create([voice] { playVoice(voice); })));
    } else {
        std::string lower(word);
        // The voice constants are in lower case, so "Great" with digit 2 becomes
        // g_name_music_Dub_great_02. The unsigned char parameter matters because tolower is
        // undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        playVoice("g_name_music_Dub_" + lower + "_0" + std::to_string(voices.nextInt(1, 3)));
    }
}
