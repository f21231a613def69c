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
    // No effect state is read back, so none is kept (a set of handles grew with every play).
    bool playEffect(EffectHandle, const std::string&, bool, float) override { return true; }
    void stopEffect(EffectHandle) override {}
    void pauseEffect(EffectHandle) override {}
    void resumeEffect(EffectHandle) override {}
    void stopAllEffects() override {}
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
    bool musicOn_ = false;
    bool musicPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace platform::audio
