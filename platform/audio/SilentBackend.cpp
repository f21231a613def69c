#include <unordered_set>

#include "platform/audio/AudioBackend.h"

namespace platform::audio {
namespace {

// Stands in when there is no sound device: keeps just enough state that the game's checks ("is the
// music on?") read as they would with sound.
class SilentBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    bool isSilent() const override { return true; }

    bool loadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}
    bool playEffect(EffectHandle handle, const std::string&, bool, float) override {
        playing_.insert(handle);
        return true;
    }
    void stopEffect(EffectHandle handle) override { playing_.erase(handle); }
    void pauseEffect(EffectHandle) override {}
    void resumeEffect(EffectHandle) override {}
    void stopAllEffects() override { playing_.clear(); }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}

    bool playMusic(const std::string&, bool, float) override {
        musicOn_ = true;
        musicPaused_ = false;
        return true;
    }
    void stopMusic() override { musicOn_ = musicPaused_ = false; }
    void pauseMusic() override { musicPaused_ = musicOn_; }
    void resumeMusic() override { musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicOn_ && !musicPaused_; }
    void setMusicVolume(float) override {}

  private:
    std::unordered_set<EffectHandle> playing_;
    bool musicOn_ = false;
    bool musicPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace platform::audio
