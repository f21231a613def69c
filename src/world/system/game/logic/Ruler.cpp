/*
 * Copies the two stored switches into the fields first and then hands the same values to the audio
 * engine, so both agree after loading.
 */
#include "world/system/game/logic/Ruler.h"

#include "platform/audio/AudioEngine.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

void Ruler::loadVolumes(const userDefaultData& ud) {
    _effectvalue = static_cast<int>(ud.getMusicInteger_Value(GAME_DATA_INFO.effect_t.name));
    _musicvalue = static_cast<int>(ud.getMusicInteger_Value(GAME_DATA_INFO.music_t.name));
    auto& audio = platform::audio::AudioEngine::instance();
    audio.setEffectsVolume(static_cast<float>(_effectvalue));
    audio.setMusicVolume(static_cast<float>(_musicvalue));
}
