/*
 * Plays sound effects by name and holds back the ones listed in soundTable, so that many hits at
 * once do not stack up. playEffect checks a limit on plays at once and a minimum gap, both per
 * type, and notes each play's length. update counts those lengths down and must be called
 * regularly, since a full type stays silent until its places are freed or clear is called. Names
 * outside the table are printed and played without limits.
 */
#include "world/utils/AudioUtil.h"

#include <algorithm>
#include <string>

#include "framwork/logger/PlainPrint.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "resList.h"

AudioUtilModule AudioUtil;

namespace {

using Type = AudioUtilModule::Type;

// duration is how long one play holds a place of its type. Sounds of one type share the places and
// the gap, so the two bucket hits hold each other back.
struct ThrottledSound {
    std::string_view name;
    Type type;
    double duration;
};

constexpr std::array<ThrottledSound, 13> soundTable = {{
    {g_name_music_affair_bucket_hit_1, Type::BUCKET_HIT, 0.084},
    {g_name_music_affair_bucket_hit_2, Type::BUCKET_HIT, 0.107},
    {g_name_music_affair_bucket_enter_1, Type::BUCKET_ENTER, 0.906},
    {g_name_music_affair_bucket_enter_2, Type::BUCKET_ENTER, 0.930},
    {g_name_music_affair_bucket_enter_3, Type::BUCKET_ENTER, 0.896},
    {g_name_music_affair_spider_bonuce01, Type::LEAF_HIT, 0.18},
    {g_name_music_affair_spider_bonuce02, Type::LEAF_HIT, 0.20},
    {g_name_music_affair_spider_bonuce03, Type::LEAF_HIT, 0.16},
    {g_name_music_affair_spider_bonuce04, Type::LEAF_HIT_LONG, 0.45},
    {g_name_music_affair_spider_bonuce05, Type::LEAF_HIT_LONG, 0.50},
    {g_name_music_affair_spider_bonuce06, Type::LEAF_HIT_LONG, 0.63},
    {g_name_music_affair_spider_bonuce07, Type::LEAF_HIT_LONG, 0.91},
    {g_name_music_element_blackhole_boom, Type::BLACKHOLE_BOOM, 1.2},
}};

// The result points into the constant table and stays valid for the whole run; null means the name
// is not listed.
const ThrottledSound* findSound(std::string_view name) {
    auto it = std::find_if(soundTable.begin(), soundTable.end(),
                           [&](const ThrottledSound& s) { return s.name == name; });
    return it == soundTable.end() ? nullptr : &*it;
}

}  // namespace

AudioUtilModule::AudioUtilModule() {
    // Room for the most plays of each kind at once, so counting a play allocates nothing.
    for (int type = 0; type < typeCount; ++type) {
        timeTable_[type].reserve(static_cast<std::size_t>(maxTable[type]));
    }
}

std::optional<AudioUtilModule::Type> AudioUtilModule::typeOf(std::string_view name) {
    const ThrottledSound* sound = findSound(name);
    if (sound == nullptr) {
        return std::nullopt;
    }
    return sound->type;
}

double AudioUtilModule::durationOf(std::string_view name) {
    const ThrottledSound* sound = findSound(name);
    return sound == nullptr ? 0.0 : sound->duration;
}

void AudioUtilModule::playEffect(std::string_view name) {
    const ThrottledSound* sound = findSound(name);
    if (sound == nullptr) {
        PlainPrint::print("cannot find audio name: " + std::string(name));
        play(name);
        return;
    }
    const int type = static_cast<int>(sound->type);
    std::vector<double>& plays = timeTable_[type];
    // A sound that finds its type full is dropped, not queued.
    if (static_cast<int>(plays.size()) >= maxTable[type]) {
        return;
    }
    // The gap is measured on the monotonic clock so it means real seconds whatever the load or frame rate.
    const double now = platform::Clocks::monotonic().seconds();
    // A type that has not played yet counts as last played 100 seconds ago, so its first sound
    // passes any gap below that.
    const double last = lastTable_[type].value_or(now - 100);
    if (now - last > minGap) {
        // Only a sound that starts moves the time on; refused calls do not lengthen the wait.
        lastTable_[type] = now;
        play(name);
        plays.push_back(sound->duration);
    }
}

// A play of 0.084 with steps of 0.05 has 0.034 left after the first call and is removed by the
// second.
void AudioUtilModule::update(double dt) {
    for (std::vector<double>& plays : timeTable_) {
        for (double& remaining : plays) {
            remaining -= dt;
        }
        std::erase_if(plays, [](double remaining) { return remaining <= 0; });
    }
}

// Resets the counting only: sounds already started play on, and the next one of each type passes
// both checks.
void AudioUtilModule::clear() {
    for (std::vector<double>& plays : timeTable_) {
        plays.clear();
    }
    lastTable_.fill(std::nullopt);
}

// The former player is handed back so that the caller can restore it; an empty one sends sounds to
// the audio engine again.
AudioUtilModule::Player AudioUtilModule::setPlayer(Player player) {
    Player previous = std::move(player_);
    player_ = std::move(player);
    return previous;
}

void AudioUtilModule::play(std::string_view name) {
    if (player_) {
        player_(name);
        return;
    }
    // The name is copied into a member whose buffer is reused from play to play.
    file_.assign(name);
    platform::audio::AudioEngine::instance().playEffect(file_, false);
}
