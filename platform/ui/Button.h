#pragma once
// A pressable image with an optional title. It shows its normal image, the pressed image while a touch
// is down inside it, and the disabled image when not bright; a missing pressed image keeps the normal
// one, a missing disabled image greys the normal one.
#include <string>

#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Button : public Widget {
  public:
    // The tint a missing disabled image is replaced with (the normal image, greyed).
    static constexpr Color3B kGreyed{128, 128, 128};

    static RefPtr<Button> create() { return makeRef<Button>(); }
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");
    Button();

    WidgetKind getKind() const override { return WidgetKind::Button; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_->getString(); }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return title_->getSystemFontName(); }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return title_->getSystemFontSize(); }
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const { return title_->getTextColor().rgb(); }

    Sprite* getNormalRenderer() const { return normal_.get(); }
    Sprite* getPressedRenderer() const { return pressed_.get(); }
    Sprite* getDisabledRenderer() const { return disabled_.get(); }
    Label* getTitleRenderer() const { return title_.get(); }
    // The image drawn for the current look.
    Sprite* getShownRenderer() const;

  protected:
    void onLookChanged() override;
    void onSizeChanged() override;

  private:
    std::string normalFile_, pressedFile_, disabledFile_;
    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<Label> title_;
};

}  // namespace platform::ui
