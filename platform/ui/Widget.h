#pragma once
// The base of the fifteen widget kinds the game's screens are built from. A widget is a node that can
// take touches (through a TouchListener bound to itself), shows a normal, pressed or greyed look, and
// reports touch events and the events of its kind's family to one listener each.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/EventListener.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/WidgetEvents.h"

namespace platform {
class Sprite;
}

namespace platform::ui {

class Timeline;

// The kinds a widget reports; screens choose how to show content and which events to listen for by it.
enum class WidgetKind {
    Widget,
    TextField,
    TextBMFont,
    TextAtlas,
    Text,
    Slider,
    ScrollView,
    RichText,
    PageView,
    LoadingBar,
    ListView,
    ImageView,
    CheckBox,
    Button,
    Layout,
};
inline constexpr int kWidgetKindCount = 15;

// The kind's name as layout files write it ("Button", "ScrollView", ...), and back.
std::string_view widgetKindName(WidgetKind kind);
std::optional<WidgetKind> widgetKindFromName(std::string_view name);

// How a widget looks: greyed when not bright, pressed while highlighted, else normal.
enum class WidgetLook { Normal, Pressed, Disabled };

// The common base: touch handling, look, listeners and the children the game sees. A plain Widget is
// itself a kind (an invisible touch area or holder).
class Widget : public Node {
  public:
    static RefPtr<Widget> create() { return makeRef<Widget>(); }
    Widget();
    ~Widget() override;

    virtual WidgetKind getKind() const { return WidgetKind::Widget; }

    // Touch. A widget takes touches while touch-enabled and enabled; a touch begins on it when it lies
    // inside the widget, the widget and all its ancestors are visible, and every clipping ancestor shows
    // the point. It swallows the touch by default, so widgets below do not see it.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches (its look is set apart, by setBright).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: drawn greyed (the disabled image where the kind has one).
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Highlighted: drawn pressed. Set while a touch is down inside; screens may set it too.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    WidgetLook getLook() const;
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // When on (the default), this widget's touch events are also offered to its widget ancestors, so a
    // scroll view can take over a drag that began on a button inside it.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // Inside the widget's area (world space); kinds with a touch area of their own override it.
    virtual bool hitTest(Vec2 worldPoint) const;
    // The widget and every ancestor are visible.
    bool isVisibleInTree() const;
    // Every clipping ancestor shows the point.
    bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    // All three tests: whether a touch beginning at the point would be taken (if touch-enabled).
    bool canTouchAt(Vec2 worldPoint) const;

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // Listeners, one of each; a later call replaces the earlier listener. They run synchronously inside
    // the touch delivery and may remove the widget or change anything.
    void addTouchEventListener(TouchEventCallback callback) { touchListener_ = std::move(callback); }
    // A release inside the widget, after the touch listener's Ended.
    void addClickEventListener(ClickEventCallback callback) { clickListener_ = std::move(callback); }
    // The kind's own family (check box, slider, scroll view, page view, list view, text field events).
    void addEventListener(WidgetEventCallback callback) { eventListener_ = std::move(callback); }

    // The parent when it is a widget.
    Widget* getWidgetParent() const;
    // The listener bound while touch is enabled (null otherwise).
    TouchListener* getTouchListener() const { return listener_.get(); }

    // Children the game adds. These hide Node's versions: most kinds hold them themselves, scroll
    // views in their inner container, and the images and labels a widget draws itself never show here.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZ);
    void addChild(const RefPtr<Node>& child, int localZ, int tag);
    void addChild(const RefPtr<Node>& child, int localZ, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    std::vector<RefPtr<Node>> getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // The timeline a layout file gave its root widget (null elsewhere).
    Timeline* getTimeline() const { return timeline_.get(); }
    void setTimeline(RefPtr<Timeline> timeline);

    // Setting the size by hand fixes it: images stretch to it from then on.
    void setContentSize(Size size) override;
    // When on (the default), kinds that show an image take the image's size when they load one whose
    // size is known (headless, sizes are unknown and the widget keeps its size).
    void setAdaptSizeToImage(bool adapt) { adaptToImage_ = adapt; }
    bool isAdaptSizeToImage() const { return adaptToImage_; }
    void onEnter() override;

  protected:
    // Touch steps, called by the bound listener. The base claims the touch, tracks the highlight and
    // emits the touch events; kinds extend them (sliders move, scroll views drag).
    virtual bool onTouchBegan(Touch& touch, TouchEvent& event);
    virtual void onTouchMoved(Touch& touch, TouchEvent& event);
    virtual void onTouchEnded(Touch& touch, TouchEvent& event);
    virtual void onTouchCancelled(Touch& touch, TouchEvent& event);
    // A touch event of a descendant widget; the base passes it on to its own widget parent when this
    // widget propagates.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch);
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch& touch);

    // Emit the touch events; releaseUpEvent (a release inside) also emits the click, and check boxes and
    // text fields act on it.
    void pushDownEvent();
    void moveEvent();
    virtual void releaseUpEvent();
    void cancelUpEvent();
    // Calls the kind's family listener.
    void dispatchEvent(int eventType);

    // The look changed (bright, highlighted); kinds switch their images.
    virtual void onLookChanged() {}
    // The content size changed; kinds lay out what they draw.
    virtual void onSizeChanged() {}

    // What the widget draws itself: kept apart from the game's children.
    void addRenderer(const RefPtr<Node>& renderer, int localZ);
    void removeRenderer(Node* renderer);
    bool isRenderer(const Node* node) const;
    // Where the game's children go (the inner container of scroll views).
    virtual Widget* childHost() { return this; }
    const Widget* childHostConst() const { return const_cast<Widget*>(this)->childHost(); }
    // Called after a child arrived in or left the host through this widget.
    virtual void onContentChildAdded(Node*) {}
    virtual void onContentChildRemoved(Node*) {}

    // Changes the size without fixing it (sizes that follow an image or a text).
    void resize(Size size);
    // Takes the image's size when adapting and the size is known; lays the renderers out either way.
    void adaptSizeToImage(const std::string& file);

    // Shows an atlas frame of that name, else the texture file, in the sprite. "" clears it.
    static void showImage(Sprite& sprite, const std::string& file);
    // The size the image would show at, when something knows it.
    static std::optional<Size> imageSize(const std::string& file);
    // Shows `share` (0 to 1) of the frame, cut from its left (or right) side, over `shown` (the whole
    // image's size in node space): bars that fill up.
    static void showImageShare(Sprite& sprite, const SpriteFrame& whole, float share, bool fromRight,
                               Size shown);

    // Renderers draw under the game's children; these are their z orders.
    static constexpr int kBackgroundZ = -1000000;
    static constexpr int kImageZ = -999000;
    static constexpr int kOverlayZ = -998000;

  private:
    void bindListener();
    void unbindListener();
    void emitTouch(TouchEventType type);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool adaptToImage_ = true;
    RefPtr<TouchListener> listener_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchEventCallback touchListener_;
    ClickEventCallback clickListener_;
    WidgetEventCallback eventListener_;
    std::vector<Node*> renderers_;  // children owned through the node tree
    RefPtr<Timeline> timeline_;
};

}  // namespace platform::ui
