#pragma once
// A bar with a ball the player drags. The percent (0 to 100) follows the touch along the bar: a touch
// that begins on the bar or the ball sets it, and so does each move of that touch; each change reports
// PercentChanged. The progress image fills the bar up to the ball.
#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Slider : public Widget {
  public:
    static RefPtr<Slider> create() { return makeRef<Slider>(); }
    Slider();

    WidgetKind getKind() const override { return WidgetKind::Slider; }

    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled);
    const std::string& getBarFile() const { return barFile_; }
    const std::string& getProgressBarFile() const { return progressFile_; }

    // Kept within 0 to 100; reports nothing.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    // The bar and the ball.
    bool hitTest(Vec2 worldPoint) const override;

    Sprite* getBarRenderer() const { return bar_.get(); }
    Sprite* getProgressBarRenderer() const { return progress_.get(); }
    Sprite* getBallRenderer() const { return ball_.get(); }

  protected:
    bool onTouchBegan(Touch& touch, TouchEvent& event) override;
    void onTouchMoved(Touch& touch, TouchEvent& event) override;
    void onLookChanged() override;
    void onSizeChanged() override;

  private:
    void followTouch(Vec2 worldPoint);

    std::string barFile_, progressFile_, ballNormalFile_, ballPressedFile_, ballDisabledFile_;
    RefPtr<Sprite> bar_, progress_, ball_;
    SpriteFrame progressFrame_;
    float percent_ = 0;
};

}  // namespace platform::ui
