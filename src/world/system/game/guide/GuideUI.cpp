/*
 * Lays a touch-taking layer over the visible screen and turns a press of its touch square into a
 * start and an end event. The square's edges are worked out once at creation; entering the scene
 * fits the root to the screen and installs the handlers. A touch inside the square sets armed_,
 * and a release acts only while that flag is set, so the overlay stops itself after an armed press
 * and ignores other touches.
 */
#include "world/system/game/guide/GuideUI.h"

#include <utility>

#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "resList.h"

namespace {

constexpr const char* kRoot = "100HC_Genroot";
constexpr const char* kInner = "100HC_HuanChongpanel";
// The waiting overlay's caption, which the tutorial does not use.
constexpr const char* kCaption = "100HC_WenZiTiShitext";

}  // namespace

NodePtr<GuideUI> GuideUI::create(Range range, EventNames names) {
    NodePtr<GuideUI> overlay = uiBase::create<GuideUI>(g_name_json_100_HuanChong);
    overlay->range_ = range;
    // A square centred at (300, 200) with size 80 gets the edges 260 to 340 and 160 to 240.
    const float half = range.size / 2;
    overlay->left_ = range.x - half;
    overlay->right_ = range.x + half;
    overlay->bottom_ = range.y - half;
    overlay->top_ = range.y + half;
    overlay->names_ = std::move(names);
    overlay->seekWidgetByName(kCaption)->setVisible(false);
    return overlay;
}

bool GuideUI::contains(platform::Vec2 p) const {
    // With size 0 both edges of an axis coincide, so no point passes the strict comparisons.
    return left_ < p.x && p.x < right_ && bottom_ < p.y && p.y < top_;
}

void GuideUI::setShadeOpacity(std::uint8_t opacity) {
    // A root that is not a Layout casts to null, and the call then changes nothing.
    if (auto* root = dynamic_cast<platform::ui::Layout*>(shade())) {
        root->setBackGroundColorOpacity(opacity);
    }
}

platform::ui::Widget* GuideUI::innerPanel() const {
    return seekWidgetByName(kInner);
}

platform::ui::Widget* GuideUI::shade() const {
    return seekWidgetByName(kRoot);
}

void GuideUI::onEnter() {
    platform::ui::Widget* root = shade();
    // The shade covers the visible screen wherever the creator put the overlay.
    const platform::Director& director = platform::Director::instance();
    root->setAnchorPoint({0, 0});
    // The position is set in the node's own space, so the screen origin has to be converted from
    // world coordinates first.
    root->setPosition(node()->convertToNodeSpace(director.getVisibleOrigin()));
    root->setContentSize(director.getVisibleSize());
    // The placement above is redone on each entry; the handlers below are added once, so
    // re-entering does not double the announcements.
    if (installed_) {
        return;
    }
    installed_ = true;
    root->setTouchEnabled(true);
    root->setSwallowTouches(true);
    root->addTouchEventListener([this](platform::ui::Widget* sender, platform::ui::TouchEventType type) {
        switch (type) {
            case platform::ui::TouchEventType::Began:
                touchBegan(sender->getTouchBeganPosition());
                break;
            case platform::ui::TouchEventType::Ended:
            // A cancelled touch ends the press like a release; otherwise armed_ would stay set and
            // the overlay would stay open.
            case platform::ui::TouchEventType::Canceled:
                touchEnded(sender->getTouchEndPosition());
                break;
            case platform::ui::TouchEventType::Moved:
                break;
        }
    });
    // The back key stops here and does nothing.
    platform::RefPtr<platform::KeyListener> keys = platform::KeyListener::create();
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    platform::Director::instance().input().addKeyListener(keys, node());
}

void GuideUI::touchBegan(platform::Vec2 at) {
    if (!contains(at)) {
        return;
    }
    armed_ = true;
    announce(names_.start, {range_.x, range_.y});
}

void GuideUI::touchEnded(platform::Vec2 at) {
    if (!armed_) {
        return;
    }
    // Cleared before the announcement, so a further release arriving during it returns at once.
    armed_ = false;
    // Holds the node until the method returns, because a receiver of the event or stop() may drop
    // other references to it.
    platform::RefPtr<platform::Node> keep(node());
    announce(names_.ended, at);
    stop();
}

void GuideUI::announce(const std::string& name, platform::Vec2 at) const {
    // Without a game instance or event center nothing is sent, but touchEnded still goes on to
    // stop the overlay.
    if (name.empty() || g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    g_gi->eventCenter->dispatchEvent(platform::Value::record(
        {{"name", name}, {"pos", platform::Value::record({{"x", at.x}, {"y", at.y}})}}));
}
