#pragma once
// The sound device behind AudioEngine: SDL2_mixer when a device opens, else silence. The engine finds
// files and hands out effect handles; a backend only plays (or pretends to play) what it is given.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

// Names one playing effect; 0 is "none" (a missing file, no free channel).
using EffectHandle = std::uint32_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True for the backend that plays nothing.
    virtual bool isSilent() const = 0;

    // Paths are full paths of files that exist. Loading decodes an effect once; false when it cannot be
    // decoded.
    virtual bool loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts the effect under `handle` at `volume` (0..1); false when it cannot play.
    virtual bool playEffect(EffectHandle handle, const std::string& path, bool loop, float volume) = 0;
    virtual void stopEffect(EffectHandle handle) = 0;
    virtual void pauseEffect(EffectHandle handle) = 0;
    virtual void resumeEffect(EffectHandle handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual bool playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
};

// SDL2_mixer on the default device (or the one SDL_AUDIODRIVER names); null, logged, when none opens.
std::unique_ptr<AudioBackend> createMixerBackend();
// Plays nothing; every call succeeds. Music counts as playing from playMusic until stopMusic.
std::unique_ptr<AudioBackend> createSilentBackend();

}  // namespace platform::audio
