// The login system's screens on a started game, headless: the cold start's splash, preloader and title,
// the return to the title, the title's back key and glows, the title menu, the settings pop-up and the
// GM console.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/GameSettings.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "entry.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Ref.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "tests/support/TempDir.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/game/gameui/gmuiStartUI.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginSy/CommandToolUI.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/LoadingSycnUI.h"
#include "world/system/login/LoginSy/LoginStartUI.h"
#include "world/system/login/LoginSy/LoginSystem.h"
#include "world/system/login/LoginSy/SetUI.h"
#include "world/system/login/LoginSy/SettingUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

// Runs the real game entry without a window and drives it by hand: touches and keys are queued at
// the director, frames are stepped one by one, and screens are looked up by type in the running
// scene. The helpers build on each other, from title to openMenu to openSettings, and the last two
// need the GM switch because the menu button is hidden without it. Much of the state is global
// (the game pointer, the preloaded screens, the armature pool, the server list), so set-up,
// tear-down and some tests put it back for the next case. Two small suites call static functions
// directly and start no game.
constexpr float kDt = 1.0f / 60;

// The first object of class T under `node`, depth first.
template <class T>
T* findUnder(platform::Node* node) {
    // A missing scene gives null, so a screen can be asked for at any time, even before one is
    // running.
    if (node == nullptr) {
        return nullptr;
    }
    // The node itself is tested before its children, and an object of a derived class matches too.
    if (auto* found = dynamic_cast<T*>(node)) {
        return found;
    }
    // Children are searched in their order and the first match ends the search, so of two screens
    // of one type the earlier branch wins.
    for (const auto& child : node->getChildren()) {
        if (T* found = findUnder<T>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// A game started as the entry starts it, its save in a folder of its own that a restart keeps.
class LoginScreensTest : public ::testing::Test {
  public:
    void SetUp() override {
        dir_ = folder_ / "writable";
        // Has to come before start, because the entry opens the save in the writable folder.
        platform::FileUtils::instance().setWritablePath(dir_.string());
        start();
    }
    void TearDown() override {
        stopGame();
        // The switch is global and would otherwise reach tests of other suites.
        IsGameMaster = false;
        // What the preloader filled stays for a run; the next test starts without it.
        platform::ArmaturePool::instance().clear();
        preload_list_ui.clear();
        // Leaves no handler of this run behind for the next test.
        platform::setUncaughtErrorHandler(nullptr);
    }

    // Brings up a game from nothing. The preloaded screens are dropped first, so that a restart
    // builds them again like a cold start. The GM switch is written after the entry has run,
    // otherwise the entry could overwrite it. A failed assertion ends this helper but not the test
    // that called it.
    void start() {
        platform::Director::instance().reset();
        preload_list_ui.clear();
        runEntry();
        ASSERT_NE(g_gi, nullptr);
        // The settings file has no say here: each test sets the GM switch itself.
        IsGameMaster = gmBuild_;
    }
    // The game shuts down first, while the director still exists in its old state, and the
    // director is reset after it.
    void stopGame() {
        shutdownGame();
        platform::Director::instance().reset();
    }
    // The writable folder stays the same, so the new run reads what the old one saved.
    void restart() {
        stopGame();
        start();
    }

    static platform::Director& director() { return platform::Director::instance(); }
    static platform::Scene* scene() { return director().getRunningScene(); }
    template <class T>
    static T* screen() {
        return findUnder<T>(scene());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
        }
    }
    // The cast cuts off the fraction: 1.2 s could come out just under 72 frames and be cut to 71.
    // The extra frame makes sure the full time has passed.
    void seconds(float s) { frames(static_cast<int>(s / kDt) + 1); }
    // Frames until the title screen is shown; the count, or -1 after `limit`.
    int framesToTitle(int limit = 600) {
        // Looks before it steps, so a title that is already shown costs no frame and gives 0.
        for (int n = 0; n < limit; ++n) {
            if (screen<LoginStartUI>() != nullptr) {
                return n;
            }
            frames(1);
        }
        return -1;
    }
    // Null when the title does not come within the limit, which is why tests assert on it. Calling
    // it again on a shown title steps nothing.
    LoginStartUI* title() {
        framesToTitle();
        return screen<LoginStartUI>();
    }

    // Half the content size is a point in the node's own space. The conversion takes in the
    // parents' positions and scales, as touches are given in world space.
    static platform::Vec2 centreOf(const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Press and release get a frame each, because queued input is handled when a frame is stepped.
    // The point is taken once, so a widget that moves in between is still released at its old
    // place. The touch goes through the normal hit test, so a hidden or disabled widget can be
    // tapped to show that it does not react.
    void tap(const platform::Node* node) {
        const platform::Vec2 at = centreOf(node);
        director().input().queueTouchBegan(1, at);
        frames(1);
        director().input().queueTouchEnded(1, at);
        frames(1);
    }
    void backKey() {
        director().input().queueKeyPressed(platform::KeyCode::Back);
        director().input().queueKeyReleased(platform::KeyCode::Back);
        frames(1);
    }
    // The menu open and folded out.
    SetUI* openMenu() {
        // Works with the GM switch on, since the button is hidden without it. The 0.2 s cover the
        // fold-out, during which the menu's controls take no tap.
        LoginStartUI* t = title();
        tap(t->seekWidgetByName("00DL_CaiDanbutton"));
        seconds(0.2f);
        return screen<SetUI>();
    }
    // Goes the player's way through the title menu, which stays open underneath.
    SettingUI* openSettings() {
        SetUI* menu = openMenu();
        tap(menu->seekWidgetByName("00SZ_SheZhibutton"));
        frames(2);
        return screen<SettingUI>();
    }

    // Copied to the global GM switch at each start, a restart included, so it has to be set before
    // SetUp runs.
    bool gmBuild_ = false;
    // The writable folder, made by the game inside the case's own temporary folder.
    testsupport::TempDir folder_{"hexpop-loginscreens"};
    std::filesystem::path dir_;
};

// The same game with the GM switch on. The flag is set before the base SetUp, because that one
// already starts the game and copies it.
class LoginScreensGmTest : public LoginScreensTest {
  protected:
    void SetUp() override {
        gmBuild_ = true;
        LoginScreensTest::SetUp();
    }
};

}  // namespace

TEST_F(LoginScreensTest, AColdStartShowsTheSplashThenThePreloaderThenTheTitle) {
    int splash = 0;
    // Steps first and looks afterwards, so the count of 16 means the splash was there after 15
    // frames and gone after the 16th. The limit of 100 ends the loop if it never leaves.
    do {
        frames(1);
        ++splash;
        if (splash == 1) {
            ASSERT_NE(screen<LoadingBgUI>(), nullptr);
        }
    } while (screen<LoadingBgUI>() != nullptr && splash < 100);
    EXPECT_EQ(splash, 16);
    LoadingSycnUI* preloader = screen<LoadingSycnUI>();
    ASSERT_NE(preloader, nullptr);
    // Read now, because the preloader is gone once the title is up.
    const int steps = preloader->_len;
    // Three sheets, eight pictures, ten armature steps, one step per sound, four screens and a
    // last step. With 94 sounds that makes 120.
    EXPECT_EQ(steps, static_cast<int>(3 + 8 + 10 + g_name_list_sound.size() + 4 + 1));
    // The bar never reaches 100 % before the title replaces the preloader.
    float highest = 0;
    int frameCount = 0;
    // The preloader is looked up anew for each frame, since a pointer kept from the frame before
    // would dangle once the title has replaced it.
    while (LoadingSycnUI* p = screen<LoadingSycnUI>()) {
        highest =
            std::max(highest, p->seekWidgetByName<platform::ui::LoadingBar>("00GX_JinDubar")->getPercent());
        frames(1);
        ++frameCount;
        ASSERT_LT(frameCount, 1000);
    }
    // One step is done per frame, so the two counts match.
    EXPECT_EQ(frameCount, steps);
    EXPECT_LT(highest, 100.0f);
    EXPECT_GT(highest, 90.0f);
    ASSERT_NE(screen<LoginStartUI>(), nullptr);
    // One scene throughout: the preloader and the title were added to the login scene.
    EXPECT_EQ(g_gi->_last_run_system, "loginSystem");
    EXPECT_EQ(g_GCStatusSystem, g_gameStatusSystem.StatusSystem_Login);
}

TEST_F(LoginScreensTest, ThePreloaderLeavesTheSheetsPicturesPoolsAndSoundsLoaded) {
    // A shown title means that the preloader has finished all its steps.
    ASSERT_NE(title(), nullptr);
    for (std::string_view sheet : g_name_list_plist) {
        EXPECT_TRUE(platform::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(std::string(sheet)))
            << sheet;
    }
    for (std::string_view picture : LoadingSycnUI::kCharacterTextures) {
        EXPECT_TRUE(platform::render::TextureCache::instance().hasTexture(std::string(picture))) << picture;
    }
    // The ten armature steps asked the plain-ball pool for 20, 40, ..., 200.
    EXPECT_EQ(platform::ArmaturePool::instance().idleCount("02_PuTongQiu_Animation"), 200u);
}

TEST(LoadingSycnUIBoundsTest, TheStepRangesFollowOneAnotherAndAnEmptySoundListSkipsItsRange) {
    struct Case {
        int sheets;
        int sounds;
        std::array<int, 5> bounds;
    };
    // Each bound is the end of a range, counted from the start: 3 sheets end at 3, the next 8
    // steps at 11, the armatures at 21, 94 sounds at 115 and the 4 screens at 119. Without sounds
    // the bound 21 appears twice, so that range is empty.
    const Case cases[] = {
        {3, 94, {3, 11, 21, 115, 119}}, {3, 0, {3, 11, 21, 21, 25}}, {0, 2, {0, 8, 18, 20, 24}}};
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingSycnUI::bounds(c.sheets, c.sounds), c.bounds) << c.sheets << " sheets, " << c.sounds;
    }
}

TEST_F(LoginScreensTest, BackFromTheMapTheTitleShowsAtOnceAndNothingIsPreloadedAgain) {
    ASSERT_NE(title(), nullptr);
    // The cold start built the four screens, each once; the battle and the map take these very ones.
    std::map<std::string, platform::Node*> built;
    // Addresses are kept instead of contents: a screen built again would have the same key but
    // another node.
    for (const auto& [key, screen] : preload_list_ui) {
        built[key] = screen.get();
    }
    // (The achievements window keeps its rows there too.)
    const std::map<std::string, platform::Node*> screens = {
        {"AchievementUI", AchievementUI::shared()->node()},
        {"gmuiStartUI", gmuiStartUI::shared()->node()},
        {"gmiWin", WinUI::shared()->node()},
        {"gmifail", FailUI::shared()->node()}};
    for (const auto& [key, screen] : screens) {
        // A key the preloader did not fill reads as null here, so a missing screen fails the
        // comparison as well.
        EXPECT_EQ(built[key], screen) << key << ": the screen uses the one the preloader kept";
    }
    // Two trips to the map and back, so that the second return is covered like the first.
    for (int round = 0; round < 2; ++round) {
        g_gi->getSystem("loginSystem")->stop();
        g_gi->runSystem("StageSystem", platform::Value::list({false, 1, 0}));
        frames(2);
        g_gi->getSystem("StageSystem")->stop();
        g_gi->runSystem("loginSystem", true);
        // A single frame is enough for the title, which leaves no room for a splash or a
        // preloader.
        frames(1);
        EXPECT_NE(screen<LoginStartUI>(), nullptr) << "round " << round;
        EXPECT_EQ(screen<LoadingBgUI>(), nullptr);
        EXPECT_EQ(screen<LoadingSycnUI>(), nullptr);
        auto* system = dynamic_cast<LoginSystem*>(g_gi->getSystem("loginSystem"));
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->getView()->builtTitle());
        std::map<std::string, platform::Node*> kept;
        for (const auto& [key, screen] : preload_list_ui) {
            kept[key] = screen.get();
        }
        // Compares keys and addresses together, so an added, dropped or rebuilt entry all show up.
        EXPECT_EQ(kept, built) << "round " << round << ": nothing built again";
    }
}

TEST_F(LoginScreensTest, StoppingTheSystemGivesBackTheLoginPicturesOnly) {
    ASSERT_NE(title(), nullptr);
    auto& textures = platform::render::TextureCache::instance();
    // Loads one login picture on purpose. Without it the check below could pass simply because
    // none had been in the cache.
    textures.getTexture(std::string(LoginSystem::kLoginTextures[0]));
    g_gi->getSystem("loginSystem")->stop();
    for (std::string_view picture : LoginSystem::kLoginTextures) {
        EXPECT_FALSE(textures.hasTexture(std::string(picture))) << picture;
    }
    // The character pictures belong to the preloader and are needed after the login, so stopping
    // must leave them.
    EXPECT_TRUE(textures.hasTexture(std::string(LoadingSycnUI::kCharacterTextures[0])));
    // The cold start's scene did not build the title: stopping it stops no title, which stays until the
    // next scene replaces the login scene.
    EXPECT_NE(screen<LoginStartUI>(), nullptr);
}

TEST_F(LoginScreensTest, WithoutTheGmSwitchTheTitleHasNoMenuAndNoWayToTheConsole) {
    LoginStartUI* t = title();
    ASSERT_NE(t, nullptr);
    platform::ui::Widget* menu = t->seekWidgetByName("00DL_CaiDanbutton");
    EXPECT_FALSE(menu->isVisible());
    // Tries both ways in: a tap on the hidden button, then the button's action called directly,
    // which has to refuse by itself.
    tap(menu);
    t->menuAction();
    seconds(0.3f);
    EXPECT_EQ(screen<SetUI>(), nullptr);
    // Even a settings pop-up opened by hand opens no console, however often the effects box changes.
    NodePtr<SettingUI> settings = SettingUI::create(t, SettingUI::kTitle);
    t->scriptAddChild("", settings);
    frames(1);
    // Six changes are well over the two that open the console when the GM switch is on.
    for (int i = 0; i < 6; ++i) {
        tap(settings->seekWidgetByName("100SZ_YinXiaobox"));
    }
    // Longer than the 0.15 s the console would wait before it opens.
    seconds(0.5f);
    EXPECT_EQ(screen<CommandToolUI>(), nullptr);
}

TEST_F(LoginScreensTest, TwoBackPressesWithinASecondLeaveTheGameAndLaterOnesDoNothing) {
    LoginStartUI* t = title();
    ASSERT_NE(t, nullptr);
    // Leaving the game closes the title screen; held here so its state can be read after.
    const platform::RefPtr<platform::ui::Widget> held(t->node());
    backKey();
    EXPECT_FALSE(director().isEnded());
    // Lets the second in which another press would leave the game run out. The next press
    // therefore counts as a first one, and the press 0.3 s after it is the one that ends the game.
    seconds(1.2f);
    backKey();
    EXPECT_FALSE(director().isEnded()) << "a press after a second only arms the exit again";
    seconds(0.3f);
    backKey();
    EXPECT_FALSE(t->touchEnabled);
    EXPECT_TRUE(director().isEnded());
}

TEST(LoginStartUIGlowTest, AGlowAtAnEdgeIsPutOnItAndTurnsAwayAtTheSameSpeed) {
    struct Case {
        platform::Vec2 from;
        platform::Vec2 speed;
        platform::Vec2 at;
        platform::Vec2 speedAfter;
    };
    // A 100 x 100 glow at scale 1 in a box of 1000 x 2000, moved by one second of its speed.
    const Case cases[] = {
        {{100, 1000}, {-200, 0}, {50, 1000}, {200, 0}},       {{900, 1000}, {300, 0}, {950, 1000}, {-300, 0}},
        {{500, 100}, {0, -300}, {500, 50}, {0, 300}},         {{500, 1900}, {0, 400}, {500, 1950}, {0, -400}},
        {{500, 1000}, {-200, 300}, {300, 1300}, {-200, 300}},
    };
    for (const Case& c : cases) {
        LoginStartUI::Glow glow;
        glow.view = platform::Sprite::create();
        glow.view->setContentSize({100, 100});
        glow.view->setPosition(c.from);
        glow.speed = c.speed;
        glow.rotation = 5;
        LoginStartUI::moveGlow(glow, {0, 1000, 0, 2000}, 1.0f);
        EXPECT_EQ(glow.view->getPosition(), c.at) << c.from.x << "," << c.from.y;
        EXPECT_EQ(glow.speed, c.speedAfter);
        // One second at a rotation of 5 turns the new sprite from 0 to 5, whether or not it met an
        // edge.
        EXPECT_FLOAT_EQ(glow.view->getRotation(), 5);
    }
}

TEST_F(LoginScreensGmTest, TheTitleMenuOpensAfterItsFoldOutAndEveryCloseButTheExitShowsTheMenuButton) {
    LoginStartUI* t = title();
    ASSERT_NE(t, nullptr);
    platform::ui::Widget* menuButton = t->seekWidgetByName("00DL_CaiDanbutton");
    ASSERT_TRUE(menuButton->isVisible());
    tap(menuButton);
    SetUI* menu = screen<SetUI>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menuButton->isVisible());
    // During the fold-out the controls are hidden and take no tap.
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->seekWidgetByName("00SZ_SheZhibutton")->isVisible());
    seconds(0.2f);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->seekWidgetByName("00SZ_SheZhibutton")->isVisible());

    // A way of closing the menu. The fixture and the menu are passed in, so the table can be
    // written before the menus it acts on are opened.
    struct Road {
        const char* name;
        std::function<void(LoginScreensGmTest&, SetUI&)> close;
    };
    const Road roads[] = {
        {"menu button",
         [](LoginScreensGmTest& f, SetUI& m) { f.tap(m.seekWidgetByName("00SZ_CaiDanbutton")); }},
        {"root", [](LoginScreensGmTest& f, SetUI& m) { f.tap(m.getRoot()); }},
        {"account box",
         [](LoginScreensGmTest& f, SetUI& m) { f.tap(m.seekWidgetByName("00SZ_QianHuanbox")); }},
        {"back key", [](LoginScreensGmTest& f, SetUI&) { f.backKey(); }},
    };
    for (const Road& road : roads) {
        // The first way uses the menu that is still open from the checks above, the later ones
        // open a new one.
        SetUI* open = screen<SetUI>() != nullptr ? screen<SetUI>() : openMenu();
        ASSERT_NE(open, nullptr) << road.name;
        // A menu still folding out would ignore the tap, and the way would seem not to work.
        ASSERT_TRUE(open->isOpen()) << road.name;
        road.close(*this, *open);
        seconds(0.3f);
        EXPECT_EQ(screen<SetUI>(), nullptr) << road.name;
        EXPECT_TRUE(menuButton->isVisible()) << road.name;
        // The back key was taken by the menu, not by the title's exit.
        EXPECT_LT(t->touchInitTime, 0) << road.name;
    }
}

TEST_F(LoginScreensGmTest, TheTitleMenusExitLeavesTheGameAtOnce) {
    SetUI* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu->seekWidgetByName("00SZ_TuiChubutton"));
    // No waiting in between: unlike the title's back key, this exit needs no second press.
    EXPECT_TRUE(director().isEnded());
}

TEST_F(LoginScreensGmTest, SettingsFromTheTitleMenuDimTheExchangeAndPersistAcrossARestart) {
    SettingUI* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(screen<SetUI>(), nullptr) << "the menu stays open under the settings";
    platform::ui::Widget* exchange = settings->seekWidgetByName("100SZ_DuiHuanbutton");
    // Dimmed and without touch, both: the look alone would not stop a tap.
    EXPECT_FALSE(exchange->isBright());
    EXPECT_FALSE(exchange->isTouchEnabled());
    auto box = [&](const char* name) { return settings->seekWidgetByName<platform::ui::CheckBox>(name); };
    // A selected box means switched off. It starts unselected with the music on, and the tap that
    // selects it brings the volume to 0.
    EXPECT_FALSE(box("100SZ_YinYuebox")->isSelected());
    tap(box("100SZ_YinYuebox"));
    tap(box("100SZ_TiXingbox"));
    EXPECT_EQ(g_gi->ruler->getMusicVolume(), 0);
    EXPECT_TRUE(box("100SZ_YinYuebox")->isSelected());
    EXPECT_EQ(GAME_DATA_INFO.eneryTimeAlertTag_t.value, 0);

    // Destroys the screens of the first run, so settings, exchange and the box helper must not be
    // used below. The screens are fetched again instead.
    restart();
    EXPECT_EQ(g_gi->ruler->getMusicVolume(), 0);
    // The effects were not touched, so they must come back at full volume and not share the
    // music's fate.
    EXPECT_EQ(g_gi->ruler->getEffectsVolume(), 1);
    // Read from the save itself, so a value that merely stayed in memory would not be enough.
    EXPECT_EQ(g_gi->_ud->getInteger(GAME_DATA_INFO.eneryTimeAlertTag_t), 0);
    SettingUI* again = openSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->seekWidgetByName<platform::ui::CheckBox>("100SZ_YinYuebox")->isSelected());
    EXPECT_FALSE(again->seekWidgetByName<platform::ui::CheckBox>("100SZ_YinXiaobox")->isSelected());
    EXPECT_TRUE(again->seekWidgetByName<platform::ui::CheckBox>("100SZ_TiXingbox")->isSelected());
    // Closing takes away the settings alone, and the menu they were opened from is still there.
    tap(again->seekWidgetByName("100SZ_GuanBibutton"));
    frames(1);
    EXPECT_EQ(screen<SettingUI>(), nullptr);
    EXPECT_NE(screen<SetUI>(), nullptr);
}

TEST_F(LoginScreensGmTest, TwoEffectsChangesOpenTheTitleConsoleAndLeaveTheEffectsAsTheyWere) {
    SettingUI* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    platform::ui::Widget* effects = settings->seekWidgetByName("100SZ_YinXiaobox");
    // The first tap switches the effects off and the second on again, which is why the volume ends
    // at 1 although the console was called up.
    tap(effects);
    tap(effects);
    EXPECT_EQ(g_gi->ruler->getEffectsVolume(), 1);
    EXPECT_EQ(screen<CommandToolUI>(), nullptr) << "the console waits 0.15 s";
    seconds(0.2f);
    CommandToolUI* console = screen<CommandToolUI>();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(screen<SettingUI>(), nullptr);
    // The console's line takes 30 characters and runs on confirm.
    auto* field = console->seekWidgetByName<platform::ui::TextField>("00ML_ShuRuWenZilabel");
    // Puts the text in directly, without a keyboard. Confirming runs the line and closes the
    // console.
    field->setString("lv 4");
    tap(console->seekWidgetByName("00ML_QueDingbutton"));
    frames(1);
    EXPECT_EQ(screen<CommandToolUI>(), nullptr);
    EXPECT_TRUE(IsTestStageLevel);
    EXPECT_EQ(TestInputStageLevel, 4);
}

TEST_F(LoginScreensTest, TitleConsoleLinesSetTheEndpointOrAPendingLevelAndNothingElse) {
    struct Case {
        const char* line;
        std::string ip;  // the endpoint afterwards ("" unchanged)
        int port;
        bool pending;
        int level;
    };
    // An endpoint needs an address, a small p and a number after it, and a level needs a small lv
    // at the very start, a space and a number above 0. In the last line the p wins over the lv: it
    // is read as address "lv " with port 5 and sets no level.
    const Case cases[] = {
        {"", "", 0, false, 0},
        {"10.0.0.5p21411", "10.0.0.5", 21411, false, 0},
        {"p21411", "", 0, false, 0},
        {"10.0.0.5p", "", 0, false, 0},
        {"10.0.0.5pabc", "", 0, false, 0},
        {"10.0.0.5P21411", "", 0, false, 0},
        {"lv 5", "", 0, true, 5},
        {"lv", "", 0, false, 0},
        {"lv ", "", 0, false, 0},
        {" lv 5", "", 0, false, 0},
        {"LV 5", "", 0, false, 0},
        {"lv five", "", 0, false, 0},
        {"lv 0", "", 0, false, 0},
        {"go 5", "", 0, false, 0},
        {"lv p5", "lv ", 5, false, 0},
    };
    for (const Case& c : cases) {
        // Clears endpoint and pending level before each line, so an expected empty value cannot be
        // hidden by the line before.
        resetGeneralConfigState();
        CommandToolUI::parseCommand(c.line);
        EXPECT_EQ(g_loginServerIp, c.ip) << '"' << c.line << '"';
        EXPECT_EQ(g_loginServerPort, c.port) << '"' << c.line << '"';
        EXPECT_EQ(IsTestStageLevel, c.pending) << '"' << c.line << '"';
        EXPECT_EQ(TestInputStageLevel, c.level) << '"' << c.line << '"';
    }
    // The last line has set an endpoint, which must not stay for later tests.
    resetGeneralConfigState();
}

TEST_F(LoginScreensTest, TheGlowsStayInTheVisibleBoxWhileTheyDrift) {
    LoginStartUI* t = title();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->_aniBubbles.size(), 3u);
    const LoginStartUI::Border box = t->_aniBubblesBorder;
    // 900 frames are 15 s of game time for the glows to drift in.
    for (int frame = 0; frame < 900; ++frame) {
        frames(1);
        for (const LoginStartUI::Glow& glow : t->_aniBubbles) {
            const platform::Vec2 at = glow.view->getPosition();
            // A glow's scale changes the room it takes up, so the half sizes are worked out from
            // the scaled size. The small margin below allows for rounding at the edges.
            const float halfW = glow.view->getContentSize().width * glow.view->getScaleX() / 2;
            const float halfH = glow.view->getContentSize().height * glow.view->getScaleY() / 2;
            ASSERT_GE(at.x, box.left + halfW - 1e-3f) << "frame " << frame;
            ASSERT_LE(at.x, box.right - halfW + 1e-3f) << "frame " << frame;
            ASSERT_GE(at.y, box.bottom + halfH - 1e-3f) << "frame " << frame;
            ASSERT_LE(at.y, box.top - halfH + 1e-3f) << "frame " << frame;
        }
    }
}

TEST_F(LoginScreensTest, AServerThatNeverAnswersLeavesTheStartToTheOverlaysTimeOutWhichPlaysOffline) {
    // A login server that takes the connection and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind. getsockname then reads
    // back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing calls accept. The system completes the connection for a listening socket on its own,
    // so the game gets connected and then hears nothing.
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Replaces the server list before the start button is tapped, so that the login goes to this
    // socket.
    g_SerPort = {{"127.0.0.1", ntohs(address.sin_port), 0}};

    LoginStartUI* t = title();
    ASSERT_NE(t, nullptr);
    tap(t->seekWidgetByName("00DL_KaiShibutton"));
    seconds(5);
    EXPECT_EQ(g_gi->_last_run_system, "loginSystem") << "still waiting for the verify reply";
    // Three times the overlay's limit leaves ample time for it to run out. The game then goes on
    // to the map in single-player mode.
    seconds(3 * g_LoadingOutTime);
    EXPECT_EQ(g_gi->_last_run_system, "StageSystem");
    EXPECT_EQ(g_GameModel_Type, g_GameModelType_t.GameSingle_Model);
    EXPECT_EQ(g_LDType, g_LoginDemoType.LOGIN_DJ);
    ::close(listener);
    // The server list is global, so the default one is put back for later tests.
    g_SerPort = defaultServerGroups();
}
