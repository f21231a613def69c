#pragma once
// The game's sound: short effects on mixer channels and one music track, with separate volumes. One per
// process. It opens the sound device on first use and falls back to silence when there is none, so the
// game runs the same with or without sound.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace platform::audio {

class AudioEngine {
  public:
    static AudioEngine& instance();
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the device if it is not open: SDL2_mixer, or the silent backend when SDL_AUDIODRIVER is
    // "dummy" or no device opens (logged once). Every other call does this first.
    void init();
    // Replaces the backend (tests install the silent one, or the mixer on the dummy driver). Volumes carry
    // over; handles of the old backend are forgotten. Null closes the device until the next call.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    void shutdown() { setBackend(nullptr); }
    bool isSilent();
    const char* backendName();

    // Files are found through FileUtils. A missing or undecodable file logs once and gives false / 0.
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // A new handle per call (never 0 on success), also on the silent backend.
    EffectHandle playEffect(const std::string& file, bool loop = false);
    void stopEffect(EffectHandle handle);
    void pauseEffect(EffectHandle handle);
    void resumeEffect(EffectHandle handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();

    // One track at a time; a new one replaces the old. False when the file is missing or undecodable.
    bool playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying();

    // 0..1, clamped; applied to what plays now and what plays later.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

  private:
    AudioBackend& backend();
    // The full path of a sound file, or "" after logging once that it is missing. Answers, missing files
    // included, are kept until the file lookups are forgotten: effects play many times a second.
    const std::string& find(const std::string& file, const char* what);

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, std::string> paths_;
    std::uint64_t pathsGeneration_ = 0;
    EffectHandle nextHandle_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace platform::audio
