#include "world/system/game/effect/ComboWordAnimate.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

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

namespace {

constexpr float kPushTime = 0.1f;
// The word armatures made ready when the HUD binds the words: a shot's drop word and Magical, and the
// last shot's two, which stay on the screen for kShownFor.
constexpr std::size_t kPreparedWords = 4;
// The words' voices (two for Magical, three for each other word).
constexpr std::string_view kVoices[] = {"g_name_music_Dub_Combo_01", "g_name_music_Dub_Combo_02",
                                        "g_name_music_Dub_cool_01",  "g_name_music_Dub_cool_02",
                                        "g_name_music_Dub_cool_03",  "g_name_music_Dub_great_01",
                                        "g_name_music_Dub_great_02", "g_name_music_Dub_great_03"};

// The scene-effect event that puts a word on the screen, sent from one record.
KeptEvent wordShown(g_name_event_ui_addSceneEffect);

// A name put together in a buffer kept for the next, so a word's names allocate nothing once it has grown.
std::string_view joined(std::initializer_list<std::string_view> parts) {
    static std::string buffer;
    buffer.clear();
    for (const std::string_view part : parts) {
        buffer += part;
    }
    return buffer;
}

void playVoice(std::string_view constant) {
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
    wordShown.prepare([](platform::Value& record) {
        record.set("node", platform::RefPtr<platform::Ref>());
        record.set("zOrder", kZOrder);
        record.set("layerId", SceneLayerID.DISPLAY_LAYER);
    });
    // The voices are found and read before play, so a word's first voice reads no file.
    for (const std::string_view voice : kVoices) {
        if (std::optional<std::string_view> file = resListValue(voice)) {
            platform::audio::AudioEngine::instance().preloadEffect(std::string(*file));
        }
    }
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
    if (old < kMagicalCombo && value >= kMagicalCombo) {
        playAnimate("Magical", kWordAt);
    }
}

void ComboWordAnimate::playAnimate(std::string_view word, platform::Vec2 pos) {
    platform::RefPtr<platform::Node> container = platform::Node::create();
    platform::RefPtr<platform::Armature> armature =
        platform::ArmaturePool::instance().get(ComboTextAnimate::kArmature);
    container->addChild(armature);
    armature->getAnimation()->play(joined({"Battle_letter_", word, "_Animation"}));
    if (g_gi != nullptr && g_gi->eventCenter) {
        wordShown.send(*g_gi->eventCenter, [&](platform::Value& record) {
            record.set("node", platform::RefPtr<platform::Ref>(container));
            record.set("zOrder", kZOrder);
            record.set("layerId", SceneLayerID.DISPLAY_LAYER);
        });
    }
    container->setPosition(pos);
    if (!removal_) {
        std::weak_ptr<int> alive = alive_;
        removal_ = platform::Sequence::create(
            platform::DelayTime::create(kShownFor),
            platform::CallFunc::create([this, alive](platform::Node* node) {
                // The word's armature goes back to the pool for the next word.
                if (node != nullptr && !node->getChildren().empty()) {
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
    for (const auto& shown : _container) {
        shown->runAction(platform::MoveBy::create(kPushTime, {0, kPushUp}));
    }
    _container.push_back(container);

    if (word == "Magical") {
        // Dub_Combo_01 or _02, the first two of the voices: the call keeps the voice's name, not a copy.
        const std::string_view voice = kVoices[static_cast<std::size_t>(voices.nextInt(1, 2) - 1)];
        container->runAction(
            platform::Sequence::create(platform::DelayTime::create(kMagicalVoiceDelay),
                                       platform::CallFunc::create([voice] { playVoice(voice); })));
    } else {
        char lower[16] = {};
        const std::size_t size = std::min(word.size(), sizeof lower);
        std::transform(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(size), lower,
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const char number[] = {static_cast<char>('0' + voices.nextInt(1, 3)), '\0'};
        playVoice(joined({"g_name_music_Dub_", std::string_view(lower, size), "_0", number}));
    }
}
