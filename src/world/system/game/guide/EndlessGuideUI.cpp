/*
 * Lays a full-screen overlay with one clickable rectangle and forwards its touches, by operation
 * name, to a guide object. create() fills the fields and then calls build(), which wires touches
 * and the back key and sizes the widgets; onEnter() does the placing that depends on the overlay's
 * position in the scene. All three touch handlers go through call(), which is where empty names
 * and the disabled state are filtered out. resetEvent() can swap the rectangle's size and the
 * names while the overlay stays up.
 */
#include "world/system/game/guide/EndlessGuideUI.h"

#include <utility>

#include "config/config.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/base/Log.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "resList.h"

namespace {

constexpr const char* kRoot = "02WJYD_Genroot";
constexpr const char* kTextBox = "02WJYD_DiChengpanel";
constexpr const char* kText = "02WJYD_WenZitext";
constexpr const char* kRectangle = "02WJYD_YinDaopanel";

}  // namespace

// The fields must be filled before build(), which reads the range, the text and the button flag
// once to set up the widgets.
NodePtr<EndlessGuideUI> EndlessGuideUI::create(EndlessGuideTarget* guide, EndlessGuideRange range,
                                               EndlessGuideNames names, std::string text,
                                               bool disableButton) {
    NodePtr<EndlessGuideUI> overlay = uiBase::create<EndlessGuideUI>(g_name_json_02_WuJinYinDao);
    overlay->guide_ = guide;
    overlay->range_ = range;
    overlay->names_ = std::move(names);
    overlay->text_ = std::move(text);
    overlay->disableButton_ = disableButton;
    overlay->build();
    return overlay;
}

platform::ui::Widget* EndlessGuideUI::rectangle() const {
    return seekWidgetByName(kRectangle);
}

platform::ui::Widget* EndlessGuideUI::textBox() const {
    return seekWidgetByName(kTextBox);
}

void EndlessGuideUI::build() {
    // The handlers look the names up when they fire, so resetEvent re-targets them.
    regEvent(kRectangle, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 // Reports the stored centre of the range, not the point touched, so the operation
                 // gets the same position wherever in the rectangle the click fell.
                 call(names_.btn, {range_.x, range_.y});
             }));
    regEvent(kRoot, ccBegin::create([this](platform::ui::Widget* root, WidgetEventKind) {
                 call(names_.start, root->getTouchBeganPosition());
             }),
             ccEnded::create([this](platform::ui::Widget* root, WidgetEventKind) {
                 call(names_.ended, root->getTouchEndPosition());
             }));

    // The root covers the visible screen whatever its width.
    platform::Director& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    getRoot()->setContentSize(visible);

    platform::ui::Widget* box = textBox();
    if (text_.empty()) {
        box->setVisible(false);
    } else {
        seekWidgetByName<platform::ui::TextBase>(kText)->setString(text_);
    }

    platform::ui::Widget* rect = rectangle();
    // With the anchor in the middle, a position set by the caller is the rectangle's centre, and a
    // later resize in resetEvent() grows it evenly around that point.
    rect->setAnchorPoint({0.5f, 0.5f});
    rect->setContentSize({range_.width, range_.height});
    rect->setEnabled(!disableButton_);

    // The back key stops here and does nothing.
    platform::RefPtr<platform::KeyListener> keys = platform::KeyListener::create();
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    // The listener is registered with the overlay's own node, and the callback captures nothing
    // from the overlay.
    director.input().addKeyListener(keys, node());
}

void EndlessGuideUI::onEnter() {
    // The placing must run once per overlay: the text box's x is shifted relative to its current
    // value, so a second entry would shift it again.
    if (built_) {
        return;
    }
    built_ = true;
    platform::Director& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    const platform::Vec2 origin = director.getVisibleOrigin();
    getRoot()->setPosition(node()->convertToNodeSpace(origin));
    // The text box stands a quarter of the screen from the top. Its laid-out x is the middle of the design
    // width, which the root's widening to the visible width moves with it.
    platform::ui::Widget* box = textBox();
    // On a visible height of 1000 with a box 200 high, y is 750 - 100 = 650. The point is in world
    // coordinates and is converted to the parent's space before use.
    const platform::Vec2 world{(visible.width - g_resolutionSize.width) / 2,
                               0.75f * visible.height - box->getContentSize().height / 2};
    if (platform::Node* parent = box->getParent()) {
        box->setPositionY(parent->convertToNodeSpace(world).y);
        // If the screen is 100 units wider than the design, the box moves right by 50, which keeps
        // it in the middle.
        box->setPositionX(box->getPositionX() + (visible.width - g_resolutionSize.width) / 2);
    }
}

// Does not move the rectangle widget, although later clicks report the new range's x and y. A
// caller that changes the centre must place the widget too.
void EndlessGuideUI::resetEvent(EndlessGuideRange range, EndlessGuideNames names) {
    range_ = range;
    names_ = std::move(names);
    rectangle()->setContentSize({range_.width, range_.height});
}

// Hides the root widget with its children; names, range and the touch switch are left as they are.
void EndlessGuideUI::visibleGuideUI(bool show) {
    getRoot()->setVisible(show);
}

// An empty name is a normal case, meaning that nobody wants this kind of touch, so it returns
// without logging. A name the guide does not know is logged as an error.
void EndlessGuideUI::call(const std::string& name, platform::Vec2 at) {
    if (name.empty() || touchDisabled_ || guide_ == nullptr) {
        return;
    }
    // The operation may close the overlay: keep it alive until the call returns.
    platform::RefPtr<platform::ui::Widget> keep(node());
    if (!guide_->callGuideOperation(name, *this, at)) {
        platform::logf(platform::LogLevel::Error, "endless guide: no operation named {}", name);
    }
}
