#pragma once
// A progress bar: its image shown from one side up to the percent (0 to 100).
#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

// The side the bar fills from.
enum class LoadingBarDirection { Left, Right };

class LoadingBar : public Widget {
  public:
    static RefPtr<LoadingBar> create() { return makeRef<LoadingBar>(); }
    static RefPtr<LoadingBar> create(const std::string& file, float percent = 0);
    LoadingBar();

    WidgetKind getKind() const override { return WidgetKind::LoadingBar; }

    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    void setDirection(LoadingBarDirection direction);
    LoadingBarDirection getDirection() const { return direction_; }
    // Kept within 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    Sprite* getBarRenderer() const { return bar_.get(); }

  protected:
    void onSizeChanged() override;

  private:
    std::string file_;
    RefPtr<Sprite> bar_;
    SpriteFrame frame_;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    float percent_ = 100;
};

}  // namespace platform::ui
