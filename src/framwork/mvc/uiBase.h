#pragma once
// The base of every screen, pop-up and list item: one widget tree loaded from one layout file. It finds
// widgets by name (a missing name stops the program), registers widget events through the event objects
// of viewBase, shows and reads content by widget kind, binds widgets to model keys, is shown on the
// running scene with run() and closed with stop(), and relays node events to its hooks.
//
// A screen is a node-backed object (nodeBase.h): its engine node is a plain widget whose one child is
// the layout's root widget. The pattern every screen follows:
//   class ShopUI : public uiBase {
//     public:
//       static NodePtr<ShopUI> create(int tab) {
//           auto ui = uiBase::create<ShopUI>(g_name_json_04_ChongZhi);
//           ui->tab_ = tab;
//           return ui;
//       }
//       void onEnter() override { init(); }        // fill widgets, regEvent, add listeners
//       void onExit() override { /* remove the listeners added in init */ }
//   };
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/mvc/modelBase.h"
#include "framwork/mvc/nodeBase.h"
#include "framwork/mvc/viewBase/eventBase.h"
#include "framwork/utils/assert.h"
#include "platform/base/Value.h"
#include "platform/ui/Widget.h"

class uiBase : public nodeBase<platform::ui::Widget>, public NodeEventHooks {
  public:
    // The `_json_path` of a screen that wraps a widget tree made elsewhere.
    static constexpr std::string_view kInitByWidget = "init by widget";

    // One binding of a widget to a model key; at most one per widget name. The formatted bindings of
    // the screen services write records of the same shape, so unbind and unbindAll release them too.
    struct BindRecord {
        std::string handler;                // the listener handle the model returned
        platform::RefPtr<modelBase> table;  // the model
        std::string key;                    // the model key
        std::string widget_name;
    };

    // What the screen does for one widget kind: the event family it listens for, how display shows
    // content (false when the kind has no such operation) and how getContent reads it.
    struct WidgetFuncs {
        WidgetEventFamily events;
        // Returns false when the widget does not offer the operation (it is not of the kind's class).
        bool (*display)(platform::ui::Widget* widget, const platform::Value& content);
        bool (*getContent)(platform::ui::Widget* widget, platform::Value& out);
    };
    static const WidgetFuncs& widgetFunc(platform::ui::WidgetKind kind);

    // Builds a screen of class T from a layout file path: the tree is loaded, becomes the screen's child,
    // and `_json_path` is the path. A file that does not load stops on "can't load layout ...". Extra
    // arguments go to T's constructor. The node-event relay is registered; init is not called.
    template <class T = uiBase, class... A>
    static NodePtr<T> create(std::string_view path, A&&... args) {
        NodePtr<T> screen = makeNodeBacked<T>(std::forward<A>(args)...);
        screen->uiBase::buildFromFile(path);
        return screen;
    }
    // The same around a widget tree that exists already (`_json_path` "init by widget"); the tree takes
    // the screen's place in its parent, if it had one.
    template <class T = uiBase, class... A>
    static NodePtr<T> create(platform::RefPtr<platform::ui::Widget> tree, A&&... args) {
        fwAssert(tree != nullptr, "can't create uiBase with nil param");
        NodePtr<T> screen = makeNodeBacked<T>(std::forward<A>(args)...);
        screen->uiBase::wrap(std::move(tree));
        return screen;
    }
    // Without a layout or a tree: stops on "can't create uiBase with nil param".
    template <class T = uiBase>
    static NodePtr<T> create() {
        return nilParam<T>();
    }
    template <class T = uiBase>
    static NodePtr<T> create(std::nullptr_t) {
        return nilParam<T>();
    }

    uiBase() = default;
    // The listeners still kept go with the screen.
    ~uiBase() override;

    // Empty in the base: each screen defines its own init and calls it itself, usually from onEnter.
    virtual void init() {}
    // Adds the screen to the running scene (fw.sceneManager->displayLayer) and returns it.
    uiBase* run();
    // Closes the screen: dtor(), or the replacement set with replaceStop.
    virtual void stop();
    // The pop-up entrance replaces stop with an animated close that ends in dtor().
    void replaceStop(std::function<void()> close) { stopReplacement_ = std::move(close); }
    // _dtor(), unbindAll(), then removal from the parent with clean-up.
    void dtor();
    // Clean-up hook of subclasses, run first by dtor.
    virtual void _dtor() {}

    // The widget of that name anywhere under the screen (the first in depth-first drawing order). A
    // missing name stops on "can't find widget named: <name> in <_json_path>".
    platform::ui::Widget* seekWidgetByName(std::string_view name) const;
    // The same as its own kind; a widget of another class stops on an assertion as well.
    template <class W>
    W* seekWidgetByName(std::string_view name) const {
        platform::ui::Widget* widget = seekWidgetByName(name);
        W* typed = dynamic_cast<W*>(widget);
        fwAssert(typed != nullptr, "widget named: {} in {} is not of the kind asked for", name, _json_path);
        return typed;
    }

    // Registers event objects (shared pointers or plain objects of the 22 classes) on the widget, in
    // argument order. The first registration on a widget installs the screen's one engine callback on
    // it; every event of the widget is then offered to the widget's objects in registration order. An
    // empty widget name stops on an assertion.
    template <class... E>
    void regEvent(std::string_view widgetName, E&&... events) {
        (regOneEvent(widgetName, toShared(std::forward<E>(events))), ...);
    }

    // Shows `content` in the widget as its kind does (texts, percents, a page index, an image path). A
    // kind without the operation writes a warning and shows nothing.
    void display(std::string_view widgetName, const platform::Value& content);
    // The widget's content as its kind reads it; nil (with a warning) for kinds that have none.
    platform::Value getContent(std::string_view widgetName);

    // Keeps the widget showing the model's value for the key, at once and on every change. A null model
    // does nothing. Binding a widget again releases its earlier binding first.
    void bind(modelBase* model, std::string_view key, std::string_view widgetName);
    // Like bind, but `callback` receives every change event instead (and once at once, with only
    // `name` and `value`). Without a callback it is bind.
    void bindFunc(modelBase* model, std::string_view key, std::string_view widgetName,
                  EventListener callback = {});
    // Removes the widget's binding listener from its model; the record stays until replaced.
    void unbind(modelBase* model, std::string_view key, std::string_view widgetName);
    void unbindAll();

    // The screen's listener handles. keepListener keeps `release`, which takes one listener of the
    // screen off its event source again; releaseListeners runs every kept one once, in the order kept,
    // and empties the list. The screen calls it where it stops listening (usually onExit); whatever is
    // still kept when the screen is destroyed is released then.
    void keepListener(std::function<void()> release);
    void releaseListeners();
    std::size_t keptListeners() const { return listeners_.size(); }

    // Adds `child` under the named widget, or under the screen itself for the empty name, recording this
    // screen as the child's script parent when the child is a screen.
    void scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child);
    void scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child, int localZ);
    void scriptAddChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child, int localZ,
                        int tag);
    // The screen whose scriptAddChild added this one, while it lives; else null.
    uiBase* scriptGetParent() const;

    // Empty hook, called with the screen's node each time it enters, before onEnter.
    virtual void loadLanguage(platform::ui::Widget* root);

    // The root widget of the layout (or the wrapped tree).
    platform::ui::Widget* getRoot() const { return root_; }
    const std::string& getJsonPath() const { return _json_path; }

    // Widget name to binding record.
    std::map<std::string, BindRecord, std::less<>> _bind_container;

  protected:
    // Fallbacks for a widget that reports a kind but is not of the kind's class: called with the widget
    // instead. Empty in the base.
    virtual void displayWidget(platform::ui::Widget* widget, const platform::Value& content);
    virtual platform::Value getWidgetContent(platform::ui::Widget* widget);

    void beforeEnter() override;

    std::string _json_path;
    // The screen that added this one through scriptAddChild.
    uiBase* _scriptParent = nullptr;

  private:
    using EventObjects = std::vector<std::shared_ptr<eventBase>>;

    template <class T>
    static NodePtr<T> nilParam() {
        fwAssert(false, "can't create uiBase with nil param");
        return nullptr;
    }
    template <class E>
    static std::shared_ptr<eventBase> toShared(E&& event) {
        if constexpr (requires { typename std::decay_t<E>::element_type; }) {
            return std::shared_ptr<eventBase>(std::forward<E>(event));
        } else {
            return std::make_shared<std::decay_t<E>>(std::forward<E>(event));
        }
    }

    void buildFromFile(std::string_view path);
    void wrap(platform::RefPtr<platform::ui::Widget> tree);
    void adopt(platform::RefPtr<platform::ui::Widget> root);
    void regOneEvent(std::string_view widgetName, std::shared_ptr<eventBase> event);
    void addScriptChild(std::string_view rootName, const platform::RefPtr<platform::Node>& child,
                        const std::function<void(platform::Node* parent)>& add);

    platform::ui::Widget* root_ = nullptr;
    // Widget name to the event objects registered on it, shared with the widget's engine callback.
    std::map<std::string, std::shared_ptr<EventObjects>, std::less<>> _eventObjContainer;
    platform::WeakRef<platform::ui::Widget> scriptParentNode_;
    std::function<void()> stopReplacement_;
    std::vector<std::function<void()>> listeners_;
};
