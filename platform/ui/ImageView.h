#pragma once
// A picture: one Sprite showing an atlas frame or a texture file, stretched over the widget.
#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class ImageView : public Widget {
  public:
    static RefPtr<ImageView> create() { return makeRef<ImageView>(); }
    static RefPtr<ImageView> create(const std::string& file);
    ImageView();

    WidgetKind getKind() const override { return WidgetKind::ImageView; }

    // An atlas frame name or a texture file; "" shows nothing.
    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    Sprite* getImageRenderer() const { return sprite_.get(); }

  protected:
    void onSizeChanged() override;

  private:
    std::string file_;
    RefPtr<Sprite> sprite_;
};

}  // namespace platform::ui
