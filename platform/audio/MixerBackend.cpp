/*
 * Plays sound through SDL2_mixer, keeping decoded effects by path and one music track. An effect
 * is decoded or reused by chunk and started on a free channel; owners_ and channels_ then tie
 * channel and handle together in both directions, and channelOf trusts a handle only when they
 * agree. open must succeed before the other calls, and createMixerBackend returns only an opened
 * backend.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/base/Log.h"

namespace platform::audio {
namespace {

constexpr int kChannels = 32;

// Turns 0..1 into the mixer's 0..128: 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// SDL2_mixer on a real device: effects as decoded chunks on mixer channels, music streamed. Handles map
// to channels; a channel taken over by a later effect no longer answers to the old handle.
class MixerBackend final : public AudioBackend {
  public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logf(LogLevel::Warning, "no audio device: {}", SDL_GetError());
            return false;
        }
        // Each flag is set once its step succeeds, so after a failed open the destructor undoes
        // only what was started.
        audioStarted_ = true;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logf(LogLevel::Warning, "cannot open the audio device: {}", Mix_GetError());
            return false;
        }
        deviceOpen_ = true;
        Mix_AllocateChannels(kChannels);
        owners_.assign(kChannels, 0);
        return true;
    }

    ~MixerBackend() override {
        if (deviceOpen_) {
            // Playback stops before its data is freed, and chunks and music go before the device
            // closes.
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& [path, chunk] : chunks_) {
                Mix_FreeChunk(chunk);
            }
            if (music_) {
                Mix_FreeMusic(music_);
            }
            Mix_CloseAudio();
        }
        if (audioStarted_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    const char* name() const override { return "SDL2_mixer"; }
    bool isSilent() const override { return false; }

    bool loadEffect(const std::string& path) override { return chunk(path) != nullptr; }

    void unloadEffect(const std::string& path) override {
        if (auto it = chunks_.find(path); it != chunks_.end()) {
            Mix_FreeChunk(it->second);  // halts the channels that play it
            chunks_.erase(it);
        }
    }

    bool playEffect(EffectHandle handle, const std::string& path, bool loop, float volume) override {
        Mix_Chunk* c = chunk(path);
        if (!c) {
            return false;
        }
        // Drops handles whose sound has ended, so channels_ does not grow with each play. Paused
        // channels still count as playing and keep theirs.
        forgetFinished();
        // -1 asks for any free channel; with all 32 busy the play fails and no running effect is
        // cut off. The last argument counts repeats, so 0 plays once.
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) {
            logOnce(LogLevel::Warning, fmt::format("no free channel for sound effects: {}", Mix_GetError()));
            return false;
        }
        Mix_Volume(channel, mixVolume(volume));
        if (channel >= static_cast<int>(owners_.size())) {
            owners_.resize(channel + 1, 0);
        }
        owners_[channel] = handle;
        channels_[handle] = channel;
        return true;
    }

    void stopEffect(EffectHandle handle) override {
        if (int channel = channelOf(handle); channel >= 0) {
            Mix_HaltChannel(channel);
            channels_.erase(handle);
        }
    }
    void pauseEffect(EffectHandle handle) override {
        if (int channel = channelOf(handle); channel >= 0) {
            Mix_Pause(channel);
        }
    }
    void resumeEffect(EffectHandle handle) override {
        if (int channel = channelOf(handle); channel >= 0) {
            Mix_Resume(channel);
        }
    }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        channels_.clear();
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void setEffectsVolume(float volume) override { Mix_Volume(-1, mixVolume(volume)); }

    bool playMusic(const std::string& path, bool loop, float volume) override {
        // The old track is freed before the new one loads, so a failed load leaves silence and a
        // null music_, and nothing is freed twice.
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
        }
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            return false;
        }
        Mix_VolumeMusic(mixVolume(volume));
        // This counts plays, not repeats as for channels, so 1 is once.
        return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    // Mix_PlayingMusic stays nonzero while music is paused, so the pause is checked as well.
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

  private:
    Mix_Chunk* chunk(const std::string& path) {
        if (auto it = chunks_.find(path); it != chunks_.end()) {
            return it->second;
        }
        // Our own stream, closed here: SDL2_mixer 2.6 leaks the one it opens when decoding fails.
        SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
        if (!stream) {
            return nullptr;
        }
        // The 0 leaves closing the stream to the next line. A failure is not stored, so a later
        // call tries the file again.
        Mix_Chunk* c = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
        if (c) {
            chunks_.emplace(path, c);
        }
        return c;
    }

    // The channel still playing under the handle, or -1.
    int channelOf(EffectHandle handle) const {
        // An effect can end between forgetFinished and Mix_PlayChannel. If handle 5 ends on
        // channel 2 then and handle 9 starts there, channels_ still maps 5 to 2 but owners_[2] is
        // 9, so stopping 5 finds -1 and leaves 9 playing.
        auto it = channels_.find(handle);
        if (it == channels_.end() || owners_[it->second] != handle) {
            return -1;
        }
        return it->second;
    }

    void forgetFinished() {
        std::erase_if(channels_, [this](const auto& entry) {
            return owners_[entry.second] != entry.first || Mix_Playing(entry.second) == 0;
        });
    }

    bool audioStarted_ = false;
    bool deviceOpen_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::vector<EffectHandle> owners_;  // by channel: the handle that last started it
    std::unordered_map<EffectHandle, int> channels_;
};

}  // namespace

std::unique_ptr<AudioBackend> createMixerBackend() {
    auto backend = std::make_unique<MixerBackend>();
    // Returning null destroys the backend, and its destructor shuts down whatever open had
    // started.
    if (!backend->open()) {
        return nullptr;
    }
    return backend;
}

}  // namespace platform::audio
