// The screen base: built from a layout file, widgets found by name (a missing name stops), widget events
// through event objects with real touches, content by widget kind, model bindings, closing, script
// children and the node-event hooks in the engine's order.
#include "framwork/mvc/uiBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/modelBase.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/PageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"

namespace {

using platform::Value;
using platform::ui::Widget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture writes the layout under this path, and the fault texts expected below spell the same
// path out as literals, so a change here has to be made in those strings too.
constexpr const char* kLayoutPath = "Test/09_CeShi.json";
// The tree holds one child for each widget kind that the display and getContent table goes
// through. Some details carry tests: the page view has three pages, so index 2 is its last one,
// the atlas starts at "0" so that 340 can be shown, and the check box states no selection. Tests
// look widgets up by these exact names.
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"name": "09CS_Genroot", "kind": "Layout", "size": [1080, 1920], "children": [
    {"name": "09CS_QueDingbutton", "kind": "Button", "position": [200, 200], "size": [120, 60]},
    {"name": "09CS_XuanZebox", "kind": "CheckBox", "position": [400, 200], "size": [60, 60]},
    {"name": "09CS_BiaoTitext", "kind": "Text", "position": [540, 1500], "text": "title"},
    {"name": "09CS_MingZilabel", "kind": "TextField", "position": [540, 1400], "size": [300, 60]},
    {"name": "09CS_ZiTitext", "kind": "TextBMFont", "position": [540, 1300], "fontFile": "a.fnt"},
    {"name": "09CS_FenShutext", "kind": "TextAtlas", "position": [540, 1200],
     "charMap": {"file": "digits.png", "itemWidth": 20, "itemHeight": 30, "startChar": "0"}},
    {"name": "09CS_YinLiangslider", "kind": "Slider", "position": [540, 1100], "size": [300, 20]},
    {"name": "09CS_GunDongscroll", "kind": "ScrollView", "position": [600, 600], "size": [300, 300]},
    {"name": "09CS_WenBentext", "kind": "RichText", "position": [100, 100]},
    {"name": "09CS_YeMianpanel", "kind": "PageView", "position": [100, 300], "size": [200, 200], "children": [
      {"kind": "Layout"}, {"kind": "Layout"}, {"kind": "Layout"}]},
    {"name": "09CS_JinDubar", "kind": "LoadingBar", "position": [540, 1000], "size": [300, 20]},
    {"name": "09CS_LieBiaolist", "kind": "ListView", "position": [100, 600], "size": [200, 200]},
    {"name": "09CS_TuBiaoimage", "kind": "ImageView", "position": [800, 1000]},
    {"name": "09CS_ChuMowidget", "kind": "Widget", "position": [800, 800], "size": [50, 50]},
    {"name": "09CS_RongQipanel", "kind": "Layout", "position": [100, 1600], "size": [300, 200]}
  ]}
})";

// A screen that records its hooks and registers a click handler each time it enters.
class probeUI : public uiBase {
  public:
    // The label and log are set only after uiBase::create has returned, so a hook running during
    // creation would find no log and leave no entry. The screen borrows the log, which must
    // therefore outlive it.
    static NodePtr<probeUI> create(std::string label, std::vector<std::string>* log) {
        NodePtr<probeUI> ui = uiBase::create<probeUI>(kLayoutPath);
        ui->label_ = std::move(label);
        ui->log_ = log;
        return ui;
    }
    void loadLanguage(Widget*) override { note("loadLanguage"); }
    // Calling init from here ties the handler registration to each entry instead of to creation.
    // init adds no log entry of its own, which is why the expected hook orders never mention it.
    void onEnter() override {
        note("onEnter");
        init();
    }
    void init() override {
        // The handler captures the bare this pointer, so it must not be called once the screen is
        // gone.
        regEvent("09CS_QueDingbutton", ccClick([this](Widget*, WidgetEventKind) { note("click"); }));
    }
    void onEnterTransitionFinish() override { note("onEnterTransitionFinish"); }
    void onExitTransitionStart() override { note("onExitTransitionStart"); }
    void onExit() override { note("onExit"); }
    void onCleanup() override { note("onCleanup"); }
    // Recorded so that a test can tell a stop, which runs this hook before the exit hooks, from a
    // plain removal, which does not run it.
    void _dtor() override { note("_dtor"); }

  private:
    // The label prefix keeps screens apart when they share one log: the outer screen's entry reads
    // "outer:onEnter", the inner one's "inner:onEnter".
    void note(const std::string& what) {
        if (log_ != nullptr) {
            log_->push_back(label_ + ":" + what);
        }
    }
    std::string label_;
    std::vector<std::string>* log_ = nullptr;
};

class uiBaseTest : public ScreenFixture {
  protected:
    // The base set-up comes first because the steps after it use what the base provides. The
    // layout file has to be written before a test creates a screen from its path.
    void SetUp() override {
        ScreenFixture::SetUp();
        writeFile(kLayoutPath, kLayout);
        scene = showScene();
    }

    // A plain screen from the test layout, added to the running scene.
    NodePtr<uiBase> shown() {
        // The scene is already running, so adding the screen also enters it. The scene then holds
        // the screen as well, and dropping the returned pointer alone does not end it.
        NodePtr<uiBase> ui = uiBase::create(kLayoutPath);
        scene->addChild(ui);
        return ui;
    }

    NodePtr<sceneBase> scene;
    // Outlives the screens, which still write to it when the director ends the scene in TearDown.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(uiBaseTest, BuildsFromALayoutAndFindsWidgetsByName) {
    NodePtr<uiBase> ui = uiBase::create(kLayoutPath);
    EXPECT_EQ(ui->getJsonPath(), kLayoutPath);
    ASSERT_NE(ui->getRoot(), nullptr);
    EXPECT_EQ(ui->getRoot()->getName(), "09CS_Genroot");
    EXPECT_EQ(ui->getRoot()->getParent(), ui.get());
    // The screen takes its size from the layout's root, whose width is 1080.
    EXPECT_EQ(ui->getContentSize().width, 1080);

    // The search includes the root itself, not just the widgets below it.
    EXPECT_EQ(ui->seekWidgetByName("09CS_Genroot"), ui->getRoot());
    platform::ui::Button* ok = ui->seekWidgetByName<platform::ui::Button>("09CS_QueDingbutton");
    EXPECT_EQ(ok->getName(), "09CS_QueDingbutton");
    EXPECT_EQ(ui->seekWidgetByName("09CS_QueDingbutton")->getKind(), platform::ui::WidgetKind::Button);
}

TEST_F(uiBaseTest, ProgrammingFaultsStopTheGameWithATextNamingTheFault) {
    // Each death check runs its statement in a child process, so the faults do not touch this
    // screen and the checks can share it.
    NodePtr<uiBase> ui = uiBase::create(kLayoutPath);
    EXPECT_DEATH(ui->seekWidgetByName("09CS_Nonebutton"),
                 "can't find widget named: 09CS_Nonebutton in Test/09_CeShi.json");
    EXPECT_DEATH(ui->display("09CS_Nonetext", "x"),
                 "can't find widget named: 09CS_Nonetext in Test/09_CeShi.json");
    // An empty name has its own message and is not reported as a widget that can't be found.
    EXPECT_DEATH(ui->regEvent("", ccClick([](Widget*, WidgetEventKind) {})), "regEvent needs a widget name");
    EXPECT_DEATH(uiBase::create(), "can't create uiBase with nil param");
    EXPECT_DEATH(uiBase::create(nullptr), "can't create uiBase with nil param");
    EXPECT_DEATH(uiBase::create("Test/missing.json"), "can't load layout Test/missing.json");
    // This widget exists but is a Text. Asking for it as a Button stops the game instead of
    // returning null, so callers of the typed lookup need no null check.
    EXPECT_DEATH(ui->seekWidgetByName<platform::ui::Button>("09CS_BiaoTitext"),
                 "is not of the kind asked for");
}

TEST_F(uiBaseTest, TouchesReachTheEventObjectsOfTheirKind) {
    NodePtr<uiBase> ui = shown();
    std::vector<std::string> log;
    // One call takes several event objects, whether constructed directly or made through the
    // class's create.
    ui->regEvent("09CS_QueDingbutton",
                 ccBegin([&](Widget* w, WidgetEventKind) { log.push_back("begin " + w->getName()); }),
                 ccClick::create([&](Widget*, WidgetEventKind) { log.push_back("click"); }));
    // A further call for the same widget adds to the earlier objects and does not replace them, so
    // the final log holds entries from both calls.
    ui->regEvent("09CS_QueDingbutton", ccEnded([&](Widget*, WidgetEventKind) { log.push_back("ended"); }));
    // A check-box object on a button belongs to another family and never reacts.
    ui->regEvent("09CS_QueDingbutton", ccSelect([&](Widget*, WidgetEventKind) { log.push_back("select"); }));
    Widget* ok = ui->seekWidgetByName("09CS_QueDingbutton");

    press(ok);
    EXPECT_THAT(log, ElementsAre("begin 09CS_QueDingbutton"));
    // The release delivers one Ended event. Both ccClick and ccEnded react to it, and they run in
    // the order they were registered: "click", then "ended".
    release(ok);
    EXPECT_THAT(log, ElementsAre("begin 09CS_QueDingbutton", "click", "ended"));
}

TEST_F(uiBaseTest, SelectAndUnselectEachGetOneStateChange) {
    NodePtr<uiBase> ui = shown();
    std::vector<std::string> log;
    ui->regEvent("09CS_XuanZebox", ccSelect([&](Widget*, WidgetEventKind) { log.push_back("select"); }),
                 ccUnselect([&](Widget*, WidgetEventKind) { log.push_back("unselect"); }));
    Widget* box = ui->seekWidgetByName("09CS_XuanZebox");
    // The box starts unselected, so the first tap selects it and the second one unselects it. Each
    // tap may add just one entry, which shows that the object for the opposite change stays
    // silent.
    tap(box);
    EXPECT_THAT(log, ElementsAre("select"));
    tap(box);
    EXPECT_THAT(log, ElementsAre("select", "unselect"));
}

TEST_F(uiBaseTest, AnObjectAddedWhileAnEventIsDeliveredWaitsForTheNextEvent) {
    NodePtr<uiBase> ui = shown();
    std::vector<std::string> log;
    // The screen keeps this handler, so the handler reaches it through a plain pointer. An owning
    // pointer stored inside it would make the screen hold itself alive.
    uiBase* screen = ui.get();
    ui->regEvent("09CS_QueDingbutton", ccClick([&](Widget*, WidgetEventKind) {
                     log.push_back("first");
                     screen->regEvent("09CS_QueDingbutton",
                                      ccClick([&](Widget*, WidgetEventKind) { log.push_back("late"); }));
                 }));
    Widget* ok = ui->seekWidgetByName("09CS_QueDingbutton");
    tap(ok);
    EXPECT_THAT(log, ElementsAre("first"));
    log.clear();
    // On this tap "first" runs, followed by the "late" object added during the previous tap. The
    // same tap registers another "late", which would be heard from a third tap on.
    tap(ok);
    EXPECT_THAT(log, ElementsAre("first", "late"));
}

TEST_F(uiBaseTest, EnteringAgainRunsInitAgainAndDoublesItsHandlers) {
    NodePtr<probeUI> ui = probeUI::create("ui", &log);
    scene->addChild(ui);
    Widget* ok = ui->seekWidgetByName("09CS_QueDingbutton");
    tap(ok);
    // The log also holds the entries of the enter hooks, so the clicks are counted instead of
    // comparing the whole log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ui:click"), 1);

    // Passing false removes the screen without cleanup, so the handler from the first entry stays
    // registered. Entering again runs init a second time, and one tap then reaches two handlers.
    ui->removeFromParent(false);
    scene->addChild(ui);
    log.clear();
    tap(ok);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ui:click"), 2);
}

TEST_F(uiBaseTest, DisplayAndGetContentFollowTheWidgetKind) {
    NodePtr<uiBase> ui = shown();
    // Each row displays one value, reads it back and checks both log messages. An image or panel
    // row displays without a message but has nil as its read value, so only getContent reports it.
    struct Case {
        const char* widget;
        Value content;
        Value read;  // what getContent gives back; nil for a kind without it
        bool displays;
    };
    // Text kinds give back text, so the number 12 reads as "12" and 2.5 as "2.5". The slider and
    // loading bar give back a floating-point number, so 40 reads as 40.0, while the page view
    // gives back its integer index.
    const Case cases[] = {
        {"09CS_BiaoTitext", "Hello", "Hello", true},
        {"09CS_BiaoTitext", 12, "12", true},
        {"09CS_BiaoTitext", 2.5, "2.5", true},
        {"09CS_MingZilabel", "Ann", "Ann", true},
        {"09CS_ZiTitext", "Bm", "Bm", true},
        {"09CS_FenShutext", 340, "340", true},
        {"09CS_YinLiangslider", 40, 40.0, true},
        {"09CS_JinDubar", 75, 75.0, true},
        {"09CS_YeMianpanel", 2, 2, true},
        {"09CS_TuBiaoimage", "icon.png", Value(), true},
        {"09CS_RongQipanel", "bg.png", Value(), true},
        {"09CS_QueDingbutton", "x", Value(), false},
        {"09CS_XuanZebox", "x", Value(), false},
        {"09CS_GunDongscroll", "x", Value(), false},
        {"09CS_WenBentext", "x", Value(), false},
        {"09CS_LieBiaolist", "x", Value(), false},
        {"09CS_ChuMowidget", "x", Value(), false},
    };
    // All rows run on the same screen, so the three rows for the title also show that a later
    // display overwrites an earlier one.
    for (const Case& c : cases) {
        // The captured lines are emptied before each of the two calls, so a message left by one
        // call cannot satisfy the check of the next.
        lines.clear();
        ui->display(c.widget, c.content);
        EXPECT_EQ(logged("not have function of display to display, widget name is: " + std::string(c.widget)),
                  !c.displays)
            << c.widget;
        lines.clear();
        EXPECT_EQ(ui->getContent(c.widget), c.read) << c.widget;
        EXPECT_EQ(
            logged("not have function of getContent to getContent, widget name is: " + std::string(c.widget)),
            c.read.isNil())
            << c.widget;
    }
    // getContent gives nil for these two kinds, so the displayed file is checked on the widgets
    // themselves.
    EXPECT_EQ(ui->seekWidgetByName<platform::ui::ImageView>("09CS_TuBiaoimage")->getTextureFile(),
              "icon.png");
    EXPECT_EQ(ui->seekWidgetByName<platform::ui::Layout>("09CS_RongQipanel")->getBackGroundImageFile(),
              "bg.png");
}

TEST_F(uiBaseTest, BindingKeepsALabelOnTheModelKey) {
    NodePtr<uiBase> ui = shown();
    auto* title = ui->seekWidgetByName<platform::ui::Text>("09CS_BiaoTitext");
    platform::RefPtr<modelBase> first = modelBase::create("first");
    platform::RefPtr<modelBase> second = modelBase::create("second");
    first->setValue("name", "Ann");
    second->setValue("name", "Bob");

    // Binding writes the current value at once: the label reads "Ann" before the model changes
    // again.
    ui->bind(first.get(), "name", "09CS_BiaoTitext");
    EXPECT_EQ(title->getString(), "Ann");
    first->setValue("name", "Ada");
    EXPECT_EQ(title->getString(), "Ada");

    // Binding the widget again releases the earlier binding, also to another model.
    ui->bind(second.get(), "name", "09CS_BiaoTitext");
    EXPECT_EQ(title->getString(), "Bob");
    first->setValue("name", "Amy");
    EXPECT_EQ(title->getString(), "Bob");
    second->setValue("name", "Ben");
    EXPECT_EQ(title->getString(), "Ben");

    ui->unbind(second.get(), "name", "09CS_BiaoTitext");
    second->setValue("name", "Bea");
    EXPECT_EQ(title->getString(), "Ben");
    // The widget was bound twice and unbound once, and the container holds one entry at this
    // point. The unbindAll that follows runs over that entry and must leave the label cut off from
    // the model.
    ASSERT_EQ(ui->_bind_container.size(), 1u);
    ui->unbindAll();
    second->setValue("name", "Bo");
    EXPECT_EQ(title->getString(), "Ben");
}

TEST_F(uiBaseTest, BindWithoutAModelLooksNothingUp) {
    NodePtr<uiBase> ui = shown();
    // The layout has no widget of this name, and looking it up would stop the game. Getting past
    // both calls shows that the model is tested for null before the name is used.
    ui->bind(nullptr, "name", "09CS_Nonetext");
    ui->bindFunc(nullptr, "name", "09CS_Nonetext", [](const Value&) {});
    EXPECT_THAT(ui->_bind_container, IsEmpty());
}

TEST_F(uiBaseTest, BindFuncHandsEveryChangeToTheCallback) {
    NodePtr<uiBase> ui = shown();
    platform::RefPtr<modelBase> model = modelBase::create();
    model->setValue("score", 5);
    std::vector<std::string> seen;
    // The callback gets a record with the key's name and value. The first call comes from the
    // binding itself and has no oldValue, giving "score=5"; the change to 7 carries the old value,
    // giving "score=7 from 5".
    ui->bindFunc(model.get(), "score", "09CS_BiaoTitext", [&](const Value& event) {
        seen.push_back(
            event.get("name").asText() + "=" + std::to_string(event.get("value").asInt()) +
            (event.has("oldValue") ? " from " + std::to_string(event.get("oldValue").asInt()) : ""));
    });
    model->setValue("score", 7);
    EXPECT_THAT(seen, ElementsAre("score=5", "score=7 from 5"));
    // The callback replaces the automatic display, so the label keeps its text from the layout.
    EXPECT_EQ(ui->seekWidgetByName<platform::ui::Text>("09CS_BiaoTitext")->getString(), "title");
}

TEST_F(uiBaseTest, NodeEventsReachTheHooksInTheEngineOrder) {
    NodePtr<probeUI> outer = probeUI::create("outer", &log);
    NodePtr<probeUI> inner = probeUI::create("inner", &log);
    // The inner screen is placed in the outer one before either is in the scene, so a single
    // addChild enters both and shows their relative order.
    outer->scriptAddChild("09CS_RongQipanel", inner);
    scene->addChild(outer);
    // Entering goes from parent to child, with loadLanguage before onEnter on each screen. The
    // transition-finish hooks form a second pass that begins after both screens have entered.
    EXPECT_THAT(log, ElementsAre("outer:loadLanguage", "outer:onEnter", "inner:loadLanguage", "inner:onEnter",
                                 "outer:onEnterTransitionFinish", "inner:onEnterTransitionFinish"));

    log.clear();
    outer->removeFromParent(false);
    // Leaving goes from child to parent, again in two passes. No onCleanup appears because the
    // removal passed false.
    EXPECT_THAT(log, ElementsAre("inner:onExitTransitionStart", "outer:onExitTransitionStart", "inner:onExit",
                                 "outer:onExit"));

    log.clear();
    scene->addChild(outer);
    log.clear();
    // stop runs _dtor first, while the screen is still in the scene, and only on the screen that
    // was stopped: the inner one gets no _dtor. Cleanup comes last, child before parent.
    outer->stop();
    EXPECT_THAT(log, ElementsAre("outer:_dtor", "inner:onExitTransitionStart", "outer:onExitTransitionStart",
                                 "inner:onExit", "outer:onExit", "inner:onCleanup", "outer:onCleanup"));
    EXPECT_EQ(outer->getParent(), nullptr);
}

TEST_F(uiBaseTest, StopReleasesTheBindingsAndAReplacedStopRunsInstead) {
    NodePtr<uiBase> ui = shown();
    platform::RefPtr<modelBase> model = modelBase::create();
    model->setValue("name", "Ann");
    ui->bind(model.get(), "name", "09CS_BiaoTitext");
    auto* title = ui->seekWidgetByName<platform::ui::Text>("09CS_BiaoTitext");

    int closes = 0;
    // The replacement runs in place of the built-in close, so the screen keeps its parent until
    // the replacement itself removes it.
    ui->replaceStop([&] { ++closes; });
    ui->stop();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ui->getParent(), scene.get());

    // An empty function takes the replacement away, and the next stop closes the screen again.
    ui->replaceStop({});
    ui->stop();
    EXPECT_EQ(ui->getParent(), nullptr);
    // The local pointer still holds the stopped screen, so the title can still be read. It stays
    // "Ann" because stop released the binding.
    model->setValue("name", "Ada");
    EXPECT_EQ(title->getString(), "Ann");
}

TEST_F(uiBaseTest, ScriptChildrenGoUnderTheNamedWidgetOrTheScreen) {
    NodePtr<uiBase> parent = shown();
    NodePtr<uiBase> child = uiBase::create(kLayoutPath);
    platform::RefPtr<platform::Node> plain = platform::Node::create();

    // An empty name puts the child directly under the screen. The 3 is the z-order and the 42 the
    // tag, in that order.
    parent->scriptAddChild("", child, 3, 42);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getTag(), 42);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    EXPECT_EQ(child->scriptGetParent(), static_cast<uiBase*>(parent.get()));

    // The child need not be a screen: a plain node goes under the named widget as well.
    parent->scriptAddChild("09CS_RongQipanel", plain);
    EXPECT_EQ(plain->getParent(), parent->seekWidgetByName("09CS_RongQipanel"));
    EXPECT_EQ(uiBase::create(kLayoutPath)->scriptGetParent(), nullptr);
    EXPECT_DEATH(parent->scriptAddChild("09CS_Nonepanel", plain), "can't find widget named: 09CS_Nonepanel");

    // The parent screen dies while the child is held here.
    parent->removeFromParent();
    // The scene let go of the parent one line earlier, and this drops the hold kept here. The
    // child must then report no parent screen instead of a pointer to a destroyed one.
    parent = nullptr;
    EXPECT_EQ(child->scriptGetParent(), nullptr);
}

TEST_F(uiBaseTest, RunAddsTheScreenToTheSceneLastShown) {
    NodePtr<uiBase> ui = uiBase::create(kLayoutPath);
    // run returns the screen itself, so a call can be chained onto it.
    EXPECT_EQ(ui->run(), static_cast<uiBase*>(ui.get()));
    EXPECT_EQ(ui->getParent(), scene.get());
    EXPECT_TRUE(ui->isRunning());
}

TEST_F(uiBaseTest, AWrappedTreeTakesTheScreensPlaceInItsParent) {
    platform::RefPtr<platform::ui::Layout> tree = platform::ui::Layout::create();
    tree->setName("09CS_Genroot");
    auto holder = platform::ui::Layout::create();
    // The tree gets its parent and tag before it is wrapped, since these are what the screen has
    // to take over.
    holder->addChild(tree, 5, 77);
    // Wrapping puts the screen between the two: the holder becomes the screen's parent, tag 77
    // moves to the screen, and the tree becomes its root.
    NodePtr<uiBase> ui = uiBase::create(platform::RefPtr<Widget>(tree));
    // No file stands behind this screen, so a fixed text takes the place of the path, also in the
    // message for a widget that can't be found.
    EXPECT_EQ(ui->getJsonPath(), "init by widget");
    EXPECT_EQ(ui->getRoot(), tree.get());
    EXPECT_EQ(ui->getParent(), holder.get());
    EXPECT_EQ(ui->getTag(), 77);
    EXPECT_DEATH(ui->seekWidgetByName("x"), "can't find widget named: x in init by widget");
}

TEST_F(uiBaseTest, KeptListenersGoWhenReleasedOrWithTheScreenAndEachOnce) {
    platform::RefPtr<EventProtocol> events = EventProtocol::create();
    int heard = 0;
    int released = 0;
    // Registers a listener and gives the screen a closure that removes it by its handle. The
    // closure holds its own reference to the event source, so the source still exists when a late
    // release runs.
    auto listenOn = [&](uiBase& screen) {
        const std::string handle = events->addEventListener("ping", [&heard](const Value&) { ++heard; });
        screen.keepListener([events, handle, &released] {
            events->removeEventListener(handle);
            ++released;
        });
    };
    // The dispatcher picks the listeners by the record's name field, which must match the name
    // they were added under.
    auto ping = [&] { events->dispatchEvent(Value::record({{"name", "ping"}})); };

    // Released where the screen stops listening: once, and a second release finds nothing.
    NodePtr<uiBase> open = shown();
    listenOn(*open);
    // The second call registers a separate listener with its own handle, so one ping is heard
    // twice and the release runs two closures.
    listenOn(*open);
    EXPECT_EQ(open->keptListeners(), 2u);
    ping();
    EXPECT_EQ(heard, 2);
    open->releaseListeners();
    open->releaseListeners();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(open->keptListeners(), 0u);
    ping();
    EXPECT_EQ(heard, 2);

    // Never released by the screen: its listener goes when the screen itself goes.
    heard = 0;
    released = 0;
    {
        // This screen never joins a scene, so the local pointer is its only holder and the end of
        // the block destroys it.
        NodePtr<uiBase> forgotten = uiBase::create(kLayoutPath);
        listenOn(*forgotten);
    }
    // Destroying the screen ran its one closure, so the next ping finds no listener and heard
    // stays at 0.
    EXPECT_EQ(released, 1);
    ping();
    EXPECT_EQ(heard, 0);
}
