#pragma once
// The score numbers that pop up where a score was earned, in the digit atlas. Plain labels (a ball in a pot,
// a leaf bumper) rise, grow and remove themselves; the labels of bursting board bubbles are recycled through
// a pool of idle labels capped at 50, because many burst at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Label.h"

class AddScoreEffect {
  public:
    static constexpr std::size_t kPoolCap = 50;
    static constexpr float kPlainScale = 0.5f;
    static constexpr float kBubbleScale = 0.3f;
    // The digit atlas the labels are written in: cells of 40 x 55, the first "*", then in code order.
    static constexpr const char* kDigitAtlas = "CommonRes/Image/Common_pic_shuzi_04.png";
    static constexpr int kDigitWidth = 40;
    static constexpr int kDigitHeight = 55;
    static constexpr char kDigitFirst = '*';

    // A plain label of the score at scale × 0.5: rises 50 in 0.6 s, doubles in 0.2 s, holds 0.5 s and
    // removes itself. Hidden until `delay` when it is above 0.
    platform::RefPtr<platform::Label> create(int score, float scale, std::optional<float> delay = {});
    // A pooled label of the score at scale × 0.3, popping, swelling and fading in 7/12 s, then leaving
    // its parent and going back to the pool. Hidden until `delay` when it is above 0.
    platform::RefPtr<platform::Label> createBubbleScore(int score, float scale,
                                                        std::optional<float> delay = {});
    // Releases every pooled label, idle or handed out; labels on screen finish but no longer return.
    void resetScorePool();

    std::size_t idleCount() const { return _scoreViewPool.size(); }
    std::size_t inUseCount() const { return _useScoreView.size(); }

  private:
    platform::RefPtr<platform::Label> getScoreView(int score);
    void removeScoreView(platform::Label* view);
    void showBubbleScoreActions(platform::Label& label, float scale);

    std::vector<platform::RefPtr<platform::Label>> _scoreViewPool;
    std::vector<platform::RefPtr<platform::Label>> _useScoreView;
    // The scale the bubble labels' steps were first built from; later labels keep it.
    std::optional<float> templateScale_;
    // Bumped by a reset, so labels handed out before it do not come back.
    int generation_ = 0;
    // The delayed starts and the labels' ends hold a weak handle to this: gone with the effect.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
