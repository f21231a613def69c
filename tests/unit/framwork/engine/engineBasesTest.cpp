// The spare bases: the application base's events, scenes and views by name and leak snapshots, and the
// loading-scene component that loads its list once its screen enters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framwork/engine/AppBase.h"
#include "framwork/engine/preloadSceneProtocol.h"
#include "framwork/fw.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/ui/Helper.h"
#include "tests/unit/framwork/engine/ManualLoads.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"

namespace {

using platform::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class engineBasesTest : public ScreenFixture {};

// An object that carries the loading-scene component.
class loadingHost : public GameObject {
  public:
    // Prepares the host so that a component can later be bound to it and export its operations.
    loadingHost() { fw(this); }
};

}  // namespace

TEST_F(engineBasesTest, AppBaseReportsTheBackgroundAndEntersScenesByName) {
    // Creating the application also makes it the one behind the global app. Without a second
    // argument the package root is "app", which is put before the scene and view names used below.
    platform::RefPtr<AppBase> application = AppBase::create("hexpop");
    EXPECT_EQ(app.get(), application.get());
    EXPECT_EQ(application->packageRoot, "app");

    std::vector<std::string> events;
    for (std::string_view name : {AppBase::APP_ENTER_BACKGROUND_EVENT, AppBase::APP_ENTER_FOREGROUND_EVENT}) {
        // The name is read from the delivered event instead of the loop variable, so the check
        // covers what listeners really receive.
        application->addEventListener(name,
                                      [&](const Value& e) { events.push_back(e.get("name").asText()); });
    }
    application->onEnterBackground();
    application->onEnterForeground();
    EXPECT_THAT(events, ElementsAre("APP_ENTER_BACKGROUND_EVENT", "APP_ENTER_FOREGROUND_EVENT"));

    std::vector<Value> sceneArgs;
    // Registration takes the full name, entering takes the short one: "MainScene" becomes
    // "app.scenes.MainScene", and "Board" becomes "app.views.Board" in the same way.
    AppBase::registerScene("app.scenes.MainScene", [&](const Value& args) {
        sceneArgs.push_back(args);
        return platform::Scene::create();
    });
    AppBase::registerView("app.views.Board", [](const Value& args) {
        auto node = platform::Node::create();
        node->setTag(static_cast<int>(args.at(0).asInt()));
        return node;
    });
    application->enterScene("MainScene");
    application->enterScene("MainScene", Value::list({1, "two"}), "fade", 0.5f);
    ASSERT_EQ(sceneArgs.size(), 2u);
    // Leaving out the arguments gives the factory an empty list, not nil, so a factory can index
    // or count without a nil check.
    EXPECT_EQ(sceneArgs[0], Value::list());
    EXPECT_EQ(sceneArgs[1], Value::list({1, "two"}));
    // No frame has been stepped since enterScene, so the scene is still waiting as the director's
    // next one.
    EXPECT_NE(director().getNextScene(), nullptr);
    EXPECT_EQ(application->createView("Board", Value::list({9}))->getTag(), 9);
    EXPECT_DEATH(application->enterScene("Nowhere"), "no scene class app.scenes.Nowhere");

    application->exit();
    EXPECT_TRUE(director().isEnded());
}

TEST_F(engineBasesTest, AppBaseLeakReportListsWhatTheNewerSnapshotAdds) {
    platform::RefPtr<AppBase> application = AppBase::create("hexpop", "game");
    EXPECT_DEATH(application->printNewObjects(), "needs two snapshots");
    std::set<std::string> globals = {"a", "b"};
    // The lister reads the local set by reference, so each insert below shows up in the following
    // snapshot.
    AppBase::setGlobalsLister([&] { return globals; });
    application->takeSnapshot();
    globals.insert("leak");
    application->takeSnapshot();
    globals.insert("later");
    // The snapshots were {a, b}, {a, b, leak} and now {a, b, leak, later}. Two are kept, so the
    // oldest drops out and the report compares the last two: "leak" is in both and "later" is the
    // single new name.
    application->takeSnapshot();
    EXPECT_EQ(application->snapshots_.size(), 2u);
    // Clears earlier output, because the report is compared with the complete list of lines.
    lines.clear();
    application->printNewObjects();
    EXPECT_THAT(lines, ElementsAre("later"));
    // The lister is static and refers to the local set, so it must be taken out before that set
    // goes away.
    AppBase::setGlobalsLister({});
}

TEST_F(engineBasesTest, TheLoadingComponentLoadsItsListOnceTheScreenEnters) {
    useShippedResources();
    ManualLoads loads;
    platform::RefPtr<loadingHost> host = platform::makeRef<loadingHost>();
    auto component = platform::makeRef<preloadSceneProtocol>();
    // The component is made directly instead of through addComponent, so binding is done by hand,
    // and it must precede the export, which needs a target.
    component->bind_(host.get());
    EXPECT_EQ(component->exportMethods(), host.get());
    // The exported names carry a leading double underscore that the component's own methods, such
    // as psp_create, do not have.
    for (const char* name :
         {"__psp_reg_load_callback", "__psp_load_one", "__psp_create", "__psp_is_need_to_preload"}) {
        EXPECT_TRUE(host->hasMember(name)) << name;
    }
    EXPECT_TRUE(component->psp_is_need_to_preload());

    int ended = 0;
    component->psp_reg_load_callback([&] { ++ended; });
    // The end callback and the list are both in place before the scene is created and shown, since
    // loading starts by itself on entering.
    component->setPreloadTable(std::vector<std::string>{"a.png", "b.png"});
    platform::RefPtr<platform::Scene> scene = component->psp_create();
    EXPECT_TRUE(platform::ArmatureDataManager::instance().isFileLoaded(
        std::string(preloadSceneProtocol::kLoadingAnimation)));
    EXPECT_NE(platform::ui::Helper::seekWidgetByName(scene.get(), "Loading_Genroot"), nullptr);
    EXPECT_THAT(loads.requested, IsEmpty()) << "nothing loads before the screen enters";

    fw.sceneManager->display(scene);
    // One frame lets the scene enter, which triggers the first request. The images then load one
    // after another, so b.png is not requested yet.
    frames(1);
    EXPECT_THAT(loads.requested, ElementsAre("a.png"));
    loads.completeNext();
    // Finishes b.png, the last entry, and with it the registered end callback runs once.
    loads.completeNext();
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(lines, Contains("loaded a.png"));
}

TEST_F(engineBasesTest, WithoutAListTheLoadingComponentWarnsAndLoadsNothing) {
    useShippedResources();
    ManualLoads loads;
    // Neither bound to a host nor given a list: the loading scene can still be created and shown,
    // and entering it logs a warning in place of a request.
    auto component = platform::makeRef<preloadSceneProtocol>();
    fw.sceneManager->display(component->psp_create());
    frames(1);
    EXPECT_THAT(loads.requested, IsEmpty());
    EXPECT_TRUE(logged("you can't set preload table in a scene which setuped preload com"));
}
