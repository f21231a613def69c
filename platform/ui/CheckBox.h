#pragma once
// A box with a tick. A click toggles it and reports Selected or Unselected; setting the state by code
// reports nothing. It shows its background, the pressed background while a touch is down on it, the
// disabled images when not bright, and the tick while selected.
#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class CheckBox : public Widget {
  public:
    static constexpr Color3B kGreyed{128, 128, 128};

    static RefPtr<CheckBox> create() { return makeRef<CheckBox>(); }
    static RefPtr<CheckBox> create(const std::string& background, const std::string& tick);
    CheckBox();

    WidgetKind getKind() const override { return WidgetKind::CheckBox; }

    void loadTextures(const std::string& background, const std::string& backgroundPressed,
                      const std::string& tick, const std::string& backgroundDisabled,
                      const std::string& tickDisabled);
    void loadTextureBackGround(const std::string& file);
    void loadTextureBackGroundSelected(const std::string& file);
    void loadTextureBackGroundDisabled(const std::string& file);
    void loadTextureFrontCross(const std::string& file);
    void loadTextureFrontCrossDisabled(const std::string& file);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    Sprite* getBackGroundRenderer() const { return background_.get(); }
    Sprite* getFrontCrossRenderer() const { return tick_.get(); }
    // The background image drawn for the current look.
    Sprite* getShownBackGround() const;
    // The tick image drawn now (null while not selected).
    Sprite* getShownCross() const;

  protected:
    void releaseUpEvent() override;
    void onLookChanged() override;
    void onSizeChanged() override;

  private:
    std::string backgroundFile_, pressedFile_, disabledFile_, tickFile_, tickDisabledFile_;
    RefPtr<Sprite> background_, pressed_, disabled_, tick_, tickDisabled_;
    bool selected_ = false;
};

}  // namespace platform::ui
