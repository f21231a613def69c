// The presentation services of UIUtil: pop-up motions, back key, click sound, text fitting and shine.
#include <algorithm>
#include <utility>

#include "framwork/mvc/uiBase.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Utf8.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/UIUtil.h"

namespace {

using platform::RefPtr;
using platform::ui::Widget;

// Vertical entrances and exits travel this far plus half the widget's height, so the widget ends
// up wholly past the screen edge. The fade layer also takes its height from here.
constexpr float kDesignHeight = 1920;
constexpr float kSlideWidth = 1440;
// Below every child a screen adds, above the widget's own background.
constexpr int kFadeLayerZ = -500000;

// The side-slide templates, built once; every use runs a clone.
struct MotionTemplates {
    // This one only carries a hidden widget to its starting place in runMoveInAction, hence 0.2 s
    // against 0.8 s for the moves that are seen.
    RefPtr<platform::ActionInterval> moveLeftRapidly = platform::MoveBy::create(0.2f, {-kSlideWidth, 0});
    RefPtr<platform::ActionInterval> moveLeft = platform::MoveBy::create(0.8f, {-kSlideWidth, 0});
    RefPtr<platform::ActionInterval> moveRight = platform::MoveBy::create(0.8f, {kSlideWidth, 0});
    // Wraps a clone, so moveRight itself is not tied to the ease. Members are initialised in
    // declaration order, so moveRight must stay declared above this line.
    RefPtr<platform::ActionInterval> easeMoveRight = platform::EaseElasticOut::create(
        RefPtr<platform::ActionInterval>(static_cast<platform::ActionInterval*>(moveRight->clone().get())),
        0.4f);
};

// The templates are created at the first call, not during static initialisation, so no action
// object is made before the program is running.
const MotionTemplates& templates() {
    static const MotionTemplates motions;
    return motions;
}

// clone() hands back a more general pointer. The cast holds because a copy has the type of its
// source, and the parameter already is an ActionInterval.
RefPtr<platform::ActionInterval> copyOf(const RefPtr<platform::ActionInterval>& motion) {
    return RefPtr<platform::ActionInterval>(static_cast<platform::ActionInterval*>(motion->clone().get()));
}

// The backdrop a widget had when its entrance began, taken away while it moves.
struct Backdrop {
    // Stays 0 for a widget that is not a Layout or has a transparent background; fadeInThen then
    // skips the fade.
    std::uint8_t opacity = 0;
    platform::Color3B color;
};

// Leaves the layout's background at opacity 0, and only the fade of fadeInThen puts it back, so
// every entrance must pass the result on. Call it once per entrance: a second call before that
// fade has ended reads 0 and nothing is left to restore.
Backdrop takeBackdrop(Widget* widget) {
    Backdrop backdrop;
    if (auto* layout = dynamic_cast<platform::ui::Layout*>(widget)) {
        backdrop.opacity = layout->getBackGroundColorOpacity();
        backdrop.color = layout->getBackGroundColor();
        layout->setBackGroundColorOpacity(0);
    }
    return backdrop;
}

// The last step of an entrance: the backdrop fades back in over 0.3 s while the callback runs at once.
RefPtr<platform::CallFunc> fadeInThen(Widget* widget, Backdrop backdrop, UIUtil::Callback callback) {
    // The step holds the widget weakly, so a pending entrance does not keep it alive. The callback
    // below runs even when the widget is gone.
    platform::WeakRef<Widget> target(widget);
    return platform::CallFunc::create([target, backdrop, callback = std::move(callback)] {
        Widget* w = target.get();
        if (w != nullptr && backdrop.opacity > 0) {
            // The fade runs on a separate layer that starts at alpha 0 and climbs to the saved
            // opacity, while the widget's own background stays transparent. With a saved opacity
            // of 150 the layer goes from 0 to 150.
            RefPtr<platform::LayerColor> layer = platform::LayerColor::create(
                platform::Color4B(backdrop.color, 0), kSlideWidth, kDesignHeight);
            w->addChild(layer, kFadeLayerZ);
            platform::WeakRef<Widget> owner(w);
            layer->runAction(platform::Sequence::create(
                platform::FadeTo::create(0.3f, backdrop.opacity),
                platform::CallFunc::create([owner, backdrop](platform::Node* self) {
                    // The background takes over in the same step that removes the layer, so the
                    // dimming is neither doubled nor missing for a frame.
                    if (auto* layout = dynamic_cast<platform::ui::Layout*>(owner.get())) {
                        layout->setBackGroundColorOpacity(backdrop.opacity);
                    }
                    self->removeFromParent(true);
                })));
        }
        // Outside the opacity test, because the callback also has to run for widgets without a
        // backdrop: guardEntrance relies on it to take its guard away.
        if (callback) {
            callback();
        }
    });
}

// Accepts an empty callback, so the exit motions can end in this step whether or not the caller
// wants to be told.
RefPtr<platform::CallFunc> callOf(UIUtil::Callback callback) {
    return platform::CallFunc::create([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

Widget* rootOf(uiBase* panel) {
    return panel->getRoot();
}

// Replaces the panel's close by: exit motion, stopEvent when asked, then the screen base's close.
void replaceCloseWith(uiBase* panel, void (*exit)(Widget*, UIUtil::Callback)) {
    // Weak, because the handler below belongs to the panel itself; a strong reference would make
    // the panel keep itself alive.
    platform::WeakRef<Widget> self(panel->node());
    panel->replaceStop([self, exit] {
        // Null once the panel has been destroyed, so a late stop does nothing.
        auto* screen = dynamic_cast<uiBase*>(self.get());
        if (screen == nullptr) {
            return;
        }
        // A closing pop-up no longer takes the back key; the next press reaches the one below.
        platform::Director::instance().input().removeListenersForNode(self.get());
        // stop() returns as soon as the exit has started. The panel lives on until the motion
        // ends, 0.2 s later for the upward exit and 0.4 s later for the one to the right.
        exit(rootOf(screen), [self] {
            // stopEvent and dtor may drop the last other reference to the panel; this one keeps
            // the object valid until the lambda returns.
            RefPtr<Widget> hold(self.get());
            auto* closing = dynamic_cast<uiBase*>(hold.get());
            if (closing == nullptr) {
                return;
            }
            // PopupExtras is optional, so it is looked up at run time; a panel without it goes
            // straight to the close.
            if (auto* extras = dynamic_cast<PopupExtras*>(closing);
                extras != nullptr && extras->hasStopEvent) {
                extras->stopEvent();
            }
            // Closes through dtor and not through stop(), since stop() now means this handler and
            // would start the exit motion again.
            closing->dtor();
        });
    });
}

// While a pop-up drops or slides in, its panel is off screen or on its way and takes no touch. A guard
// over the whole screen takes them instead for that time, so the second tap of a double click cannot
// reach the screen below (and, say, buy a second time). The entrance's end removes it.
UIUtil::Callback guardEntrance(uiBase* panel) {
    // The guard hangs on the panel's node and not on the root widget, because the root is what the
    // entrance moves. Its very low z order puts it below the panel's other children. Call this
    // when the panel already has its place, since the guard's position is worked out from it once.
    const auto& director = platform::Director::instance();
    RefPtr<platform::ui::Layout> guard = platform::ui::Layout::create();
    guard->setContentSize(director.getVisibleSize());
    guard->setPosition(panel->node()->convertToNodeSpace(director.getVisibleOrigin()));
    guard->setTouchEnabled(true);
    panel->node()->addChild(guard, kFadeLayerZ);
    // If the panel is destroyed during its entrance, the guard goes with it and the returned
    // callback finds nothing to remove.
    platform::WeakRef<Widget> held(guard.get());
    return [held] {
        if (Widget* g = held.get()) {
            g->removeFromParent(true);
        }
    };
}

void playClick() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
}

}  // namespace

// The close is replaced first, so a stop during the entrance already takes the animated way.
// guardEntrance is evaluated as an argument, which puts the guard in place before the root is
// hidden and starts to move.
void UIUtil::runScaleInAction(uiBase* panel) {
    replaceCloseWith(panel, &UIUtil::runMoveUpOutAction);
    runMoveUpInAction(rootOf(panel), guardEntrance(panel));
}

void UIUtil::runScaleInAction1(uiBase* panel) {
    replaceCloseWith(panel, &UIUtil::runMoveRightOutAction);
    runMoveRightInAction(rootOf(panel), guardEntrance(panel));
}

// The widget jumps up unseen, falls back and is squashed on landing. At scale 1 and height 1068 it
// rises by 1920 + 534 = 2454 and falls by the same amount. The anchor on the bottom edge makes the
// squash press against the ground instead of the middle.
void UIUtil::runMoveUpInAction(Widget* widget, Callback callback) {
    const Backdrop backdrop = takeBackdrop(widget);
    widget->setAnchorPoint({0.5f, 0});
    // Hidden until the Show step, so the 0.05 s jump to the starting place is not seen.
    widget->setVisible(false);
    const float h = widget->getContentSize().height;
    const float s = widget->getScale();
    // Lower widgets fall for longer: height 1068 gives 0.1 s, height 534 gives 0.2 s. The test for
    // h avoids a division by zero when the widget has no size.
    const float fall = h > 0 ? 1068.0f / h * 0.1f : 0.1f;
    // Fall and squash run side by side, the squash starting 0.07 s before landing. For a fall of
    // 0.1 s it waits 0.03 s; the max keeps the delay from going negative for widgets higher than
    // about 1526. Three scalings of 0.15 s follow, so at height 1068 the callback comes after
    // about 0.53 s.
    widget->runAction(platform::Sequence::create(
        platform::MoveBy::create(0.05f, {0, kDesignHeight + h * 0.5f}), platform::Show::create(),
        platform::Spawn::create(
            platform::MoveBy::create(fall, {0, -(kDesignHeight + h * 0.5f * s)}),
            platform::Sequence::create(platform::DelayTime::create(std::max(0.0f, fall - 0.07f)),
                                       platform::ScaleTo::create(0.15f, 1.089f * s, 0.954f * s),
                                       platform::ScaleTo::create(0.15f, 0.95f * s, 1.04f * s),
                                       platform::EaseIn::create(platform::ScaleTo::create(0.15f, s), 0.2f),
                                       fadeInThen(widget, backdrop, std::move(callback))))));
}

void UIUtil::runMoveUpOutAction(Widget* widget, Callback callback) {
    const float h = widget->getContentSize().height;
    platform::WeakRef<Widget> target(widget);
    widget->runAction(
        platform::Sequence::create(platform::MoveBy::create(0.2f, {0, kDesignHeight + h * 0.5f}),
                                   platform::CallFunc::create([target, callback = std::move(callback)] {
                                       if (Widget* w = target.get()) {
                                           // Done once the widget is off screen, where the shift
                                           // caused by a changed anchor is not seen.
                                           w->setAnchorPoint({0.5f, 0.5f});
                                       }
                                       // Comes last because the callback may destroy the widget,
                                       // as the one from replaceCloseWith does.
                                       if (callback) {
                                           callback();
                                       }
                                   })));
}

void UIUtil::runMoveRightInAction(Widget* widget, Callback callback) {
    const Backdrop backdrop = takeBackdrop(widget);
    widget->setVisible(false);
    // Half the width is added so that the whole widget clears the edge: a width of 1000 gives
    // 1940. The same distance is used out and back, so the widget ends where it stood.
    const float travel = kSlideWidth + widget->getContentSize().width * 0.5f;
    widget->runAction(platform::Sequence::create(
        platform::MoveBy::create(0.05f, {travel, 0}), platform::Show::create(),
        platform::EaseBackOut::create(platform::MoveBy::create(0.3f, {-travel, 0})),
        fadeInThen(widget, backdrop, std::move(callback))));
}

// The widget stays displaced by the travel afterwards. A caller that keeps it instead of closing
// it has to put it back before the next entrance.
void UIUtil::runMoveRightOutAction(Widget* widget, Callback callback) {
    const float travel = kSlideWidth + widget->getContentSize().width * 0.5f;
    widget->runAction(platform::Sequence::create(
        platform::EaseIn::create(platform::EaseBackIn::create(platform::MoveBy::create(0.4f, {travel, 0})),
                                 0.3f),
        callOf(std::move(callback))));
}

// Enters from the left: 1440 to the left unseen, then 1440 back with an elastic swing. The
// distance ignores the widget's width, and the callback comes after about 1 s.
void UIUtil::runMoveInAction(Widget* widget, Callback callback) {
    const Backdrop backdrop = takeBackdrop(widget);
    widget->setVisible(false);
    widget->runAction(platform::Sequence::create(copyOf(templates().moveLeftRapidly),
                                                 platform::Show::create(), copyOf(templates().easeMoveRight),
                                                 fadeInThen(widget, backdrop, std::move(callback))));
}

// Leaves to the left by 1440 and does not return the widget to its place.
void UIUtil::runMoveOutAction(Widget* widget, Callback callback) {
    widget->runAction(platform::Sequence::create(
        platform::EaseElasticIn::create(copyOf(templates().moveLeft), 0.6f), callOf(std::move(callback))));
}

// Only moves, shrinks and hides the root; closing the panel, or restoring position and scale for
// another use, is left to the callback.
void UIUtil::runScaleOutAction(uiBase* panel, Callback callback) {
    Widget* root = rootOf(panel);
    root->setAnchorPoint({0.5f, 0.5f});
    // The fallback is the root's own position: without PopupExtras or a parent the delta is zero
    // and the root shrinks on the spot.
    platform::Vec2 born = root->getPosition();
    if (auto* extras = dynamic_cast<PopupExtras*>(panel); extras != nullptr && root->getParent() != nullptr) {
        // Node positions are relative to the parent, so the world point is converted first. A root
        // at (540, 960) with a converted point of (200, 300) moves by (-340, -660).
        born = root->getParent()->convertToNodeSpace(extras->__bornPos);
    }
    const platform::Vec2 delta{born.x - root->getPositionX(), born.y - root->getPositionY()};
    root->runAction(platform::Spawn::create(
        platform::Sequence::create(platform::MoveBy::create(0.6f, delta), platform::Hide::create()),
        platform::Sequence::create(platform::ScaleTo::create(0.6f, 0), callOf(std::move(callback)))));
}

void UIUtil::registBackKeyListener(uiBase* panel, Callback callback) {
    RefPtr<platform::KeyListener> listener = platform::KeyListener::create();
    // The lambda is stored in the listener, so it captures a plain pointer; a counted one would
    // make the listener own itself.
    platform::KeyListener* raw = listener.get();
    platform::WeakRef<Widget> self(panel->node());
    listener->onKeyReleased = [raw, self, callback = std::move(callback)](platform::KeyCode key,
                                                                          platform::KeyEvent& event) {
        if (key != platform::KeyCode::Back) {
            return;
        }
        event.stopPropagation();
        // Removing the listener may release its last reference, and with it this very lambda and
        // its captures. The local reference keeps them valid until the callback or stop has run.
        RefPtr<platform::KeyListener> keep(raw);
        // Removed before acting, so a further press cannot trigger the same close twice. A panel
        // that stays open after its callback must register again.
        platform::Director::instance().input().removeListener(raw);
        if (callback) {
            callback();
        } else if (auto* screen = dynamic_cast<uiBase*>(self.get())) {
            screen->stop();
        }
    };
    // Registering under the panel's node is what lets the animated close find and remove this
    // listener with removeListenersForNode.
    platform::Director::instance().input().addKeyListener(listener, panel->node());
}

void UIUtil::registButtonMusic(uiBase* panel, std::string_view buttonName) {
    panel->regEvent(buttonName, ccBegin::create([](Widget*, WidgetEventKind) { playClick(); }));
}

void UIUtil::registButtonMusic(uiBase* panel, Widget* button) {
    // Only the name is passed on, not the pointer, so the name must identify the button within the
    // panel.
    registButtonMusic(panel, button->getName());
}

void UIUtil::reSetTextUISize(platform::ui::TextBase* label, std::string_view text) {
    // The text's width in ems: a CJK character is about one em wide, any other about half of one.
    float ems = 0;
    // Counts decoded characters, not bytes: two Latin letters and one CJK character make 0.5 + 0.5
    // + 1 = 2 ems.
    for (char32_t c : platform::utf8Decode(text)) {
        ems += platform::isWideCharacter(c) ? 1.0f : 0.5f;
    }
    const float width = label->getContentSize().width;
    // Read from the label at each call, so a label shrunk for a long text stays small for a later
    // short one unless its font size is set back first.
    const float current = label->getFontSize();
    float size = current;
    if (ems > 0) {
        // One character's width is kept free as a margin. With width 200 and font 30, ten CJK
        // characters give (200 - 30) / 10 = 17, while four give 42.5 and the font stays at 30.
        size = std::min(current, (width - current) / ems);
    }
    // A label not wider than its font gives no usable size: the text then shows as small as it can.
    if (!(size > 0)) {
        // For example, width 20 with font 30 makes the quotient negative, and the font becomes 1.
        size = std::min(current, 1.0f);
    }
    label->setFontSize(size);
    label->setString(std::string(text));
}

void UIUtil::setUiText(platform::ui::TextBase* label, int textId) {
    // Stays empty when the table or the row is missing; the label is then cleared and keeps its
    // font size.
    std::string text;
    if (g_mdata_c_uitext != nullptr) {
        if (auto row = g_mdata_c_uitext->getById(textId)) {
            text = row->getText();
        }
    }
    reSetTextUISize(label, text);
}

void UIUtil::addOpenStarAnimate(platform::Node* panel, platform::Vec2 circlePos, float circleScale,
                                platform::Vec2 starPos, float starScale) {
    // Must come before the Armature::create calls below, which find the animation by name in this
    // data.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    RefPtr<Widget> holder = Widget::create();
    const platform::Size size = panel->getContentSize();
    holder->setPosition(size.width / 2, size.height / 2);
    auto addShine = [&](platform::Vec2 at, float scale, const char* movement) {
        RefPtr<platform::Armature> shine = platform::Armature::create("Common_UI2_Animation");
        shine->setPosition(at);
        shine->setScale(scale);
        holder->addChild(shine);
        shine->getAnimation()->play(movement);
    };
    addShine(circlePos, circleScale, "UI_BackShine_CireCle_Ani");
    addShine(starPos, starScale, "UI_ShineStarBig_Animation");
    if (auto* widget = dynamic_cast<Widget*>(panel)) {
        // -2 lies behind children at the usual z order of 0 but still above the entrance guard,
        // which sits far lower.
        widget->addChild(holder, -2);
    } else {
        panel->addChild(holder, -2);
    }
}
