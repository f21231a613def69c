#pragma once
// The panel: a container widget with an optional background image (a Sprite stretched over it), a
// background colour (solid or a two-colour gradient, drawn by a DrawNode), clipping of its subtree to
// its rectangle, and a simple automatic placement of its widget children in a column or a row.
#include <string>

#include "platform/render/ClipProvider.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class BackgroundColorType { None, Solid, Gradient };
// Absolute leaves children where they are; Vertical stacks them from the top down, left-aligned;
// Horizontal lines them up from the left, top-aligned.
enum class LayoutType { Absolute, Vertical, Horizontal };

class Layout : public Widget, public render::ClipProvider {
  public:
    static RefPtr<Layout> create() { return makeRef<Layout>(); }
    Layout();

    WidgetKind getKind() const override { return WidgetKind::Layout; }

    // Stretched over the whole panel; "" removes it.
    void setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImageFile() const { return backgroundImage_; }
    void removeBackGroundImage() { setBackGroundImage(""); }
    Sprite* getBackGroundImageRenderer() const { return backgroundSprite_.get(); }

    void setBackGroundColorType(BackgroundColorType type);
    BackgroundColorType getBackGroundColorType() const { return colorType_; }
    // The solid colour; the gradient's two colours run from start to end along the vector.
    void setBackGroundColor(Color3B color);
    void setBackGroundColor(Color3B start, Color3B end);
    Color3B getBackGroundColor() const { return color_; }
    Color3B getBackGroundStartColor() const { return color_; }
    Color3B getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }
    // Direction of the gradient, from the start colour towards the end colour (default straight down).
    void setBackGroundColorVector(Vec2 vector);
    Vec2 getBackGroundColorVector() const { return colorVector_; }
    // Null while the colour type is None.
    DrawNode* getBackGroundColorRenderer() const { return colorNode_.get(); }

    // The renderer shows this panel's subtree only inside getClippingRect(); touches outside it do not
    // reach the widgets inside.
    virtual void setClippingEnabled(bool enabled) {
        clipping_ = enabled;
        markChanged();
    }
    bool isClippingEnabled() const { return clipping_; }
    // The panel's rectangle in world space, cut down by every clipping ancestor's.
    Rect getClippingRect() const;
    // What the renderer reads: the same clipping, so drawing and touches agree.
    bool clipsChildren() const override { return clipping_; }
    Rect clipRectWorld() const override { return getClippingRect(); }

    void setLayoutType(LayoutType type);
    LayoutType getLayoutType() const { return layoutType_; }
    // Places the widget children by the layout type (nothing for Absolute). Runs on its own when
    // children arrive or leave, the size or the type changes, and when the panel enters the scene.
    void doLayout();

    void onEnter() override;

  protected:
    void onSizeChanged() override;
    void onContentChildAdded(Node* child) override;
    void onContentChildRemoved(Node* child) override;

  private:
    void updateColorNode();

    std::string backgroundImage_;
    RefPtr<Sprite> backgroundSprite_;
    BackgroundColorType colorType_ = BackgroundColorType::None;
    Color3B color_ = Color3B::white();
    Color3B endColor_ = Color3B::white();
    std::uint8_t colorOpacity_ = 255;
    Vec2 colorVector_{0, -1};
    RefPtr<DrawNode> colorNode_;
    bool clipping_ = false;
    LayoutType layoutType_ = LayoutType::Absolute;
};

}  // namespace platform::ui
