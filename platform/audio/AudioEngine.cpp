/*
 * Resolves sound names to paths, numbers the effects and hands the work to one backend, SDL2_mixer
 * or silence. Calls reach it through backend(), which runs init first, so a closed device reopens
 * on the next call that needs it. Preloading and playing resolve names through find, which caches
 * the answers. The two volumes are kept here, so they outlive a backend and are pushed to each new
 * one.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace platform::audio {
namespace {

// NaN needs its own case: std::clamp would return it unchanged, and it cannot be rounded to a
// mixer level. Infinity clamps to 1.
float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

namespace {

// A sound card, a sound server's socket or a configured server: something a device can open on.
bool soundOutputLikely() {
    // With an error_code, a path that cannot be checked counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec) || std::getenv("PULSE_SERVER") != nullptr) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) {
        return false;
    }
    const std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", ec) ||
           std::filesystem::exists(dir / "pipewire-0", ec);
}

}  // namespace

void AudioEngine::init() {
    if (backend_) {
        return;
    }
    // The probe counts only when SDL_AUDIODRIVER is unset; a named driver other than dummy is
    // tried even if the probe would find nothing.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string_view(driver) == "dummy") {
        logOnce(LogLevel::Info, "audio driver is dummy: sound is off");
    } else if (driver == nullptr && !soundOutputLikely()) {
        // Opening a device on a machine with none only fills the terminal with the sound library's errors.
        logOnce(LogLevel::Info, "no sound device or sound server: sound is off");
    } else {
        backend_ = createMixerBackend();
        if (!backend_) {
            logOnce(LogLevel::Info, "no audio device: sound is off");
        }
    }
    if (!backend_) {
        backend_ = createSilentBackend();
    }
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// nextHandle_ runs on across the change, so handles from the old backend are not given out again
// at once.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_.reset();  // the old device closes before a new one opens
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

AudioBackend& AudioEngine::backend() {
    init();
    return *backend_;
}

bool AudioEngine::isSilent() {
    return backend().isSilent();
}

const char* AudioEngine::backendName() {
    return backend().name();
}

const std::string& AudioEngine::find(const std::string& file, const char* what) {
    // A new generation drops every cached answer, so a file once missing is looked up again.
    // Clearing also ends the references returned earlier: a caller may use its path only until the
    // next find.
    const std::uint64_t generation = FileUtils::instance().lookupGeneration();
    if (generation != pathsGeneration_) {
        paths_.clear();
        pathsGeneration_ = generation;
    }
    auto it = paths_.find(file);
    if (it == paths_.end()) {
        std::string path = file.empty() ? std::string() : FileUtils::instance().fullPathForFilename(file);
        if (path.empty()) {
            logOnce(LogLevel::Warning, fmt::format("{} {} is missing", what, file));
        }
        it = paths_.emplace(file, std::move(path)).first;
    }
    return it->second;
}

bool AudioEngine::preloadEffect(const std::string& file) {
    const std::string& path = find(file, "sound");
    if (path.empty()) {
        return false;
    }
    if (!backend().loadEffect(path)) {
        logOnce(LogLevel::Warning, fmt::format("sound {} cannot be decoded", file));
        return false;
    }
    return true;
}

// Asks FileUtils directly instead of find, so unloading a missing file logs nothing.
void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = file.empty() ? std::string() : FileUtils::instance().fullPathForFilename(file);
    if (!path.empty()) {
        backend().unloadEffect(path);
    }
}

EffectHandle AudioEngine::playEffect(const std::string& file, bool loop) {
    const std::string& path = find(file, "sound");
    if (path.empty()) {
        return 0;
    }
    // Loading first tells an undecodable file, logged here, from a play that fails for want of a
    // channel.
    if (!backend().loadEffect(path)) {
        logOnce(LogLevel::Warning, fmt::format("sound {} cannot be decoded", file));
        return 0;
    }
    // The number is used up even if the play fails. After 4294967295 the counter wraps to 0, which
    // means no effect, so it moves on to 1.
    EffectHandle handle = nextHandle_++;
    if (nextHandle_ == 0) {
        nextHandle_ = 1;
    }
    return backend().playEffect(handle, path, loop, effectsVolume_) ? handle : 0;
}

void AudioEngine::stopEffect(EffectHandle handle) {
    if (handle != 0) {
        backend().stopEffect(handle);
    }
}

void AudioEngine::pauseEffect(EffectHandle handle) {
    if (handle != 0) {
        backend().pauseEffect(handle);
    }
}

void AudioEngine::resumeEffect(EffectHandle handle) {
    if (handle != 0) {
        backend().resumeEffect(handle);
    }
}

void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    backend().pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend().resumeAllEffects();
}

bool AudioEngine::playMusic(const std::string& file, bool loop) {
    const std::string& path = find(file, "music");
    // A missing file returns before the backend is touched, so the current track plays on. The
    // mixer backend stops that track before loading, so a file that fails to load leaves no music.
    if (path.empty()) {
        return false;
    }
    if (!backend().playMusic(path, loop, musicVolume_)) {
        logOnce(LogLevel::Warning, fmt::format("music {} cannot be played", file));
        return false;
    }
    return true;
}

void AudioEngine::stopMusic() {
    backend().stopMusic();
}

void AudioEngine::pauseMusic() {
    backend().pauseMusic();
}

void AudioEngine::resumeMusic() {
    backend().resumeMusic();
}

bool AudioEngine::isMusicPlaying() {
    return backend().isMusicPlaying();
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend().setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend().setEffectsVolume(effectsVolume_);
}

}  // namespace platform::audio
