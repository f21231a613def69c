/*
 * Builds a screen around a widget tree, loaded from a layout file or taken over from an existing
 * parent, and gives access to its widgets by name. Showing and reading content go through a table
 * indexed by widget kind, which also tells which family of events a widget reports. Bindings use
 * the same display path: a model's key event ends in display for the bound widget. A screen must
 * be built before its widgets are looked up, and stop takes it down by dropping the bindings first
 * and then leaving the node tree.
 */
#include "framwork/mvc/uiBase.h"

#include <fmt/printf.h>

#include <array>
#include <cmath>

#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "platform/ui/Helper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/PageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace {

using platform::Value;
using platform::ui::Widget;
using platform::ui::WidgetKind;

// Both messages are printf formats; %s receives the widget name.
constexpr std::string_view kNoDisplay =
    "framwork.mvc.viewBase.uiBase: try to use a widget which not have function of display to display, "
    "widget name is: %s";
constexpr std::string_view kNoContent =
    "framwork.mvc.viewBase.uiBase: try to use a widget which not have function of getContent to "
    "getContent, widget name is: %s";

// Content as the text kinds show it: texts as they are, numbers as the script prints them.
std::string contentText(const Value& content) {
    // Numbers get up to 14 significant digits without trailing zeros: 2.50 becomes "2.5" and 2.0
    // becomes "2". Nil and the other kinds not listed give an empty text, so displaying nil clears
    // a text widget.
    switch (content.type()) {
        case Value::Type::Text:
            return content.textRef();
        case Value::Type::Integer:
            return std::to_string(content.asInt());
        case Value::Type::Number:
            return fmt::sprintf("%.14g", content.asNumber());
        case Value::Type::Boolean:
            return content.asBool() ? "true" : "false";
        default:
            return {};
    }
}

// Text is read by its leading number, so "45.5" and "45.5%" both give 45.5. Text with no leading
// number, or one out of range for a double, makes stod throw and counts as 0.
double contentNumber(const Value& content) {
    if (content.isText()) {
        try {
            return std::stod(content.textRef());
        } catch (...) {
            return 0;
        }
    }
    return content.asNumber();
}

// The show functions share one contract: false means the widget's class did not match the one its
// kind promised and nothing was changed, which sends display on to displayWidget.
template <class W>
bool showText(Widget* widget, const Value& content) {
    W* typed = dynamic_cast<W*>(widget);
    if (typed == nullptr) {
        return false;
    }
    typed->setString(contentText(content));
    return true;
}

// Separate from showText because the atlas takes its text through setStringValue.
bool showAtlas(Widget* widget, const Value& content) {
    auto* atlas = dynamic_cast<platform::ui::TextAtlas*>(widget);
    if (atlas == nullptr) {
        return false;
    }
    atlas->setStringValue(contentText(content));
    return true;
}

template <class W>
bool showPercent(Widget* widget, const Value& content) {
    W* typed = dynamic_cast<W*>(widget);
    if (typed == nullptr) {
        return false;
    }
    typed->setPercent(static_cast<float>(contentNumber(content)));
    return true;
}

bool showPage(Widget* widget, const Value& content) {
    auto* pages = dynamic_cast<platform::ui::PageView*>(widget);
    if (pages == nullptr) {
        return false;
    }
    // Rounds to the nearest page index, halves away from zero: 1.4 scrolls to page 1 and 1.5 to
    // page 2.
    pages->scrollToPage(static_cast<long>(std::lround(contentNumber(content))));
    return true;
}

bool showImage(Widget* widget, const Value& content) {
    auto* image = dynamic_cast<platform::ui::ImageView*>(widget);
    if (image == nullptr) {
        return false;
    }
    // The content is the texture's path.
    image->loadTexture(contentText(content));
    return true;
}

bool showBackground(Widget* widget, const Value& content) {
    auto* panel = dynamic_cast<platform::ui::Layout*>(widget);
    if (panel == nullptr) {
        return false;
    }
    panel->setBackGroundImage(contentText(content));
    return true;
}

// The read functions mirror the show functions: on a class mismatch they return false and leave
// `out` untouched, and getContent then asks getWidgetContent.
template <class W>
bool readText(Widget* widget, Value& out) {
    W* typed = dynamic_cast<W*>(widget);
    if (typed == nullptr) {
        return false;
    }
    out = Value(typed->getString());
    return true;
}

template <class W>
bool readPercent(Widget* widget, Value& out) {
    W* typed = dynamic_cast<W*>(widget);
    if (typed == nullptr) {
        return false;
    }
    out = Value(static_cast<double>(typed->getPercent()));
    return true;
}

bool readPage(Widget* widget, Value& out) {
    auto* pages = dynamic_cast<platform::ui::PageView*>(widget);
    if (pages == nullptr) {
        return false;
    }
    // Stored as an integer value, so the index can be given back to showPage unchanged.
    out = Value(static_cast<std::int64_t>(pages->getCurrentPageIndex()));
    return true;
}

using F = WidgetEventFamily;
using Funcs = uiBase::WidgetFuncs;

// Indexed by WidgetKind.
const std::array<Funcs, platform::ui::kWidgetKindCount> kWidgetFuncs = {{
    /* Widget     */ {F::Touch, nullptr, nullptr},
    /* TextField  */ {F::TextField, showText<platform::ui::TextField>, readText<platform::ui::TextField>},
    /* TextBMFont */ {F::Touch, showText<platform::ui::TextBMFont>, readText<platform::ui::TextBMFont>},
    /* TextAtlas  */ {F::Touch, showAtlas, readText<platform::ui::TextAtlas>},
    /* Text       */ {F::Touch, showText<platform::ui::Text>, readText<platform::ui::Text>},
    /* Slider     */ {F::Slider, showPercent<platform::ui::Slider>, readPercent<platform::ui::Slider>},
    /* ScrollView */ {F::ScrollView, nullptr, nullptr},
    /* RichText   */ {F::ScrollView, nullptr, nullptr},
    /* PageView   */ {F::PageView, showPage, readPage},
    /* LoadingBar */ {F::Touch, showPercent<platform::ui::LoadingBar>, readPercent<platform::ui::LoadingBar>},
    /* ListView   */ {F::ListView, nullptr, nullptr},
    /* ImageView  */ {F::Touch, showImage, nullptr},
    /* CheckBox   */ {F::CheckBox, nullptr, nullptr},
    /* Button     */ {F::Touch, nullptr, nullptr},
    /* Layout     */ {F::Touch, showBackground, nullptr},
}};

// Hands every event of the widget to its event objects, as the list stands when the event arrives.
void offer(const std::shared_ptr<std::vector<std::shared_ptr<eventBase>>>& objects, Widget* widget,
           WidgetEventKind kind) {
    // An event object may register further events on the same widget while it runs, which would
    // invalidate a loop over the live vector. The copy also keeps each object alive until the loop
    // ends; one added meanwhile first hears the next event.
    const std::vector<std::shared_ptr<eventBase>> snapshot = *objects;
    for (const auto& object : snapshot) {
        object->onEvent(widget, kind);
    }
}

}  // namespace

// The table is found by position, so its rows must stay in the order of WidgetKind. A kind beyond
// the last row makes `at` throw.
const uiBase::WidgetFuncs& uiBase::widgetFunc(WidgetKind kind) {
    return kWidgetFuncs.at(static_cast<std::size_t>(kind));
}

void uiBase::buildFromFile(std::string_view path) {
    platform::ui::LayoutFile layout = platform::ui::LayoutLoader::load(std::string(path));
    fwAssert(layout.ok(), "can't load layout {}: {}", path, layout.error);
    // Kept for the message of seekWidgetByName, which names the layout a widget was missing from.
    _json_path = std::string(path);
    adopt(std::move(layout.root));
}

// Puts the screen where the tree stood: the screen takes over the parent, z order and tag, and the
// tree then becomes the screen's child. The by-value reference keeps the tree alive while it has
// no parent.
void uiBase::wrap(platform::RefPtr<Widget> tree) {
    if (platform::Node* parent = tree->getParent()) {
        // Read before the tree is detached, since they describe its place under the old parent.
        const int z = tree->getLocalZOrder();
        const int tag = tree->getTag();
        tree->removeFromParent(false);
        parent->addChild(nodeRef(), z, tag);
    }
    _json_path = std::string(kInitByWidget);
    adopt(std::move(tree));
}

// The common last step of both builders. The screen takes the root's size and a lower-left anchor,
// so it covers the same area as its content. `root_` is a plain pointer; the reference that keeps
// the root alive is the one held as a child.
void uiBase::adopt(platform::RefPtr<Widget> root) {
    Widget* self = node();
    self->setAnchorPoint({0, 0});
    self->setContentSize(root->getContentSize());
    root_ = root.get();
    self->addChild(root);
    relayNodeEvents(self);
}

// Kept listeners are released here, so this also happens for a screen that goes away without stop.
uiBase::~uiBase() {
    releaseListeners();
}

void uiBase::keepListener(std::function<void()> release) {
    // An empty function is dropped because calling it in releaseListeners would throw.
    if (release) {
        listeners_.push_back(std::move(release));
    }
}

void uiBase::releaseListeners() {
    // A release may end in code that keeps or releases again: work on the list as it stood.
    std::vector<std::function<void()>> kept;
    // After the swap a nested or later call finds an empty list, so no release runs twice. A
    // listener kept during the loop stays for the next call.
    kept.swap(listeners_);
    for (const auto& release : kept) {
        release();
    }
}

uiBase* uiBase::run() {
    // Needs a scene shown before; displayLayer asserts otherwise.
    fw.sceneManager->displayLayer(nodeRef());
    return this;
}

void uiBase::stop() {
    // A replacement runs instead of dtor, so unbinding and removal from the tree happen only if
    // the replacement sees to them.
    if (stopReplacement_) {
        stopReplacement_();
    } else {
        dtor();
    }
}

void uiBase::dtor() {
    // The parent may own the last reference. Without this hold, removal could destroy the screen
    // while its own method is still running.
    platform::RefPtr<Widget> hold = nodeRef();
    // The subclass step comes first, while the bindings and the widget tree are still in place.
    _dtor();
    unbindAll();
    hold->removeFromParent(true);
}

// Asserts instead of returning null, which is why callers here use the result unchecked.
Widget* uiBase::seekWidgetByName(std::string_view name) const {
    Widget* widget = platform::ui::Helper::seekWidgetByName(node(), name);
    fwAssert(widget != nullptr, "can't find widget named: {} in {}", name, _json_path);
    return widget;
}

// Each widget name gets one engine listener and one shared list of event objects. The first
// registration finds the widget and installs the listener; later ones just append. With three
// objects on one button, there is one lookup, one listener and a list of three, offered in order
// of registration.
void uiBase::regOneEvent(std::string_view widgetName, std::shared_ptr<eventBase> event) {
    fwAssert(!widgetName.empty(), "regEvent needs a widget name");
    fwAssert(event != nullptr, "regEvent needs an event object for {}", widgetName);
    auto it = _eventObjContainer.find(widgetName);
    if (it == _eventObjContainer.end()) {
        Widget* widget = seekWidgetByName(widgetName);
        auto objects = std::make_shared<EventObjects>();
        if (widgetFunc(widget->getKind()).events == WidgetEventFamily::Touch) {
            // The listener shares ownership of the list rather than pointing at the screen, so it
            // can run without the screen's container.
            widget->addTouchEventListener([objects](Widget* sender, platform::ui::TouchEventType type) {
                offer(objects, sender, WidgetEventKind::of(type));
            });
        } else {
            // The engine passes a bare number here, which has a meaning only within its family, so
            // the family is stored with it.
            const WidgetEventFamily family = widgetFunc(widget->getKind()).events;
            widget->addEventListener([objects, family](platform::Ref* sender, int type) {
                offer(objects, dynamic_cast<Widget*>(sender), WidgetEventKind{family, type});
            });
        }
        it = _eventObjContainer.emplace(std::string(widgetName), std::move(objects)).first;
    }
    // The listener holds this same list, so the new object is heard without touching the widget
    // again.
    it->second->push_back(std::move(event));
}

// A kind with no display function, such as Button, logs a warning and changes nothing. As an
// example, content "45" for a Slider is looked up as showPercent, read as 45.0 and set as the
// percentage.
void uiBase::display(std::string_view widgetName, const Value& content) {
    Widget* widget = seekWidgetByName(widgetName);
    const WidgetFuncs& funcs = widgetFunc(widget->getKind());
    if (funcs.display == nullptr) {
        fw.logger.warning(kNoDisplay, std::string(widgetName));
        return;
    }
    // The kind has a function but the widget is of another class, so the subclass hook gets it.
    if (!funcs.display(widget, content)) {
        displayWidget(widget, content);
    }
}

// Reading is supported by fewer kinds than showing: an ImageView can be displayed, but reading it
// logs a warning and returns nil.
Value uiBase::getContent(std::string_view widgetName) {
    Widget* widget = seekWidgetByName(widgetName);
    const WidgetFuncs& funcs = widgetFunc(widget->getKind());
    if (funcs.getContent == nullptr) {
        fw.logger.warning(kNoContent, std::string(widgetName));
        return {};
    }
    Value out;
    if (!funcs.getContent(widget, out)) {
        return getWidgetContent(widget);
    }
    return out;
}

// Fallback hooks for widgets whose class does not match their kind; by default nothing is shown
// and nil is read.
void uiBase::displayWidget(Widget*, const Value&) {}

Value uiBase::getWidgetContent(Widget*) {
    return {};
}

void uiBase::bind(modelBase* model, std::string_view key, std::string_view widgetName) {
    // Leaving out the callback selects bindFunc's display path.
    bindFunc(model, key, widgetName);
}

// Brings the widget or callback up to date with the model's present value and then follows the
// key's events. A null model is ignored, and an existing binding of the widget then stays as it
// is.
void uiBase::bindFunc(modelBase* model, std::string_view key, std::string_view widgetName,
                      EventListener callback) {
    if (model == nullptr) {
        return;
    }
    // A widget name holds one binding, so the old listener has to go before its record is
    // overwritten below; the record has the handle needed to remove it.
    unbind(model, key, widgetName);
    // Called for its assertion: a wrong name stops here even when a callback is given and the
    // widget itself is not used.
    seekWidgetByName(widgetName);
    std::string handler;
    if (callback) {
        handler = model->addEventListener(key, callback);
        // The first call is made by hand with the value the model already holds. This record has
        // no oldValue, so a callback must cope without one.
        callback(Value::record({{"name", std::string(key)}, {"value", model->getValue(key)}}));
    } else {
        display(widgetName, model->getValue(key));
        // The model can outlive the screen, and `this` alone cannot tell. The node and the screen
        // are one object, so a dead weak reference means `this` must not be used.
        platform::WeakRef<Widget> self(node());
        handler =
            model->addEventListener(key, [this, self, name = std::string(widgetName)](const Value& event) {
                if (self.get() != nullptr) {
                    display(name, event.get("value"));
                }
            });
    }
    // The record holds a reference to the model, so the model is still there when unbind removes
    // the listener.
    _bind_container.insert_or_assign(std::string(widgetName),
                                     BindRecord{std::move(handler), platform::RefPtr<modelBase>(model),
                                                std::string(key), std::string(widgetName)});
}

// The record is found by widget name alone; the model and key do not take part in the search. A
// name that was not bound does nothing.
void uiBase::unbind(modelBase*, std::string_view, std::string_view widgetName) {
    auto it = _bind_container.find(widgetName);
    if (it != _bind_container.end() && it->second.table != nullptr) {
        it->second.table->removeEventListener(it->second.handler);
    }
}

void uiBase::unbindAll() {
    // The copy keeps the models referenced and the loop independent of the container while
    // listeners are removed.
    const auto records = _bind_container;
    for (const auto& [name, record] : records) {
        unbind(record.table.get(), record.key, record.widget_name);
    }
}

// Does the work shared by the three overloads below: finds the parent, records the link and lets
// `add` make the engine call. An empty root name means the screen itself.
void uiBase::addScriptChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child,
                            const std::function<void(platform::Node* parent)>& add) {
    platform::Node* parent =
        rootName.empty() ? static_cast<platform::Node*>(node()) : seekWidgetByName(rootName);
    // Set before the child is added, because adding may make it enter at once and its onEnter may
    // ask for its parent. Children that are not screens get no link.
    if (auto* screen = dynamic_cast<uiBase*>(child.get())) {
        screen->_scriptParent = this;
        screen->scriptParentNode_ = platform::WeakRef<Widget>(node());
    }
    add(parent);
}

// The overloads differ so that an omitted z order or tag is left to the engine rather than filled
// in here.
void uiBase::scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child) {
    addScriptChild(rootName, child, [&](platform::Node* parent) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) {
            widget->addChild(child);
        } else {
            parent->addChild(child);
        }
    });
}

void uiBase::scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child,
                            int localZ) {
    addScriptChild(rootName, child, [&](platform::Node* parent) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) {
            widget->addChild(child, localZ);
        } else {
            parent->addChild(child, localZ);
        }
    });
}

void uiBase::scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child,
                            int localZ, int tag) {
    addScriptChild(rootName, child, [&](platform::Node* parent) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) {
            widget->addChild(child, localZ, tag);
        } else {
            parent->addChild(child, localZ, tag);
        }
    });
}

// The plain pointer is returned only while the parent's node lives. The two are one object, so the
// weak reference answers for both, and a destroyed parent gives null.
uiBase* uiBase::scriptGetParent() const {
    return scriptParentNode_.get() != nullptr ? _scriptParent : nullptr;
}

// Reached through beforeEnter on each entry, so an override must bear running again when the
// screen is entered a second time.
void uiBase::loadLanguage(Widget*) {}

void uiBase::beforeEnter() {
    // Passes the whole screen, so an override can reach the texts of the complete tree before
    // onEnter runs.
    loadLanguage(node());
}
