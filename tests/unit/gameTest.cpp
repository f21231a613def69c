#include "game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "GameDiagnostics.h"
#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "support/FileModes.h"
#include "tests/support/TempDir.h"
#include "upgrade/UpdateModule.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/alertPrompt/ErrorAlertTextUI.h"
#include "world/system/alertPrompt/LoadingPropUI.h"
#include "world/system/alertPrompt/transitingUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

// A fresh director, a writable directory of the test's own and a started game object.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Director::instance().reset();
        dir_ = folder_ / "writable";
        platform::FileUtils::instance().setWritablePath(dir_.string());
        runEntry();
        ASSERT_NE(g_gi, nullptr);
    }
    void TearDown() override {
        shutdownGame();
        platform::setUncaughtErrorHandler(nullptr);
        platform::Director::instance().reset();
    }
    std::string crashLog() const {
        std::ifstream in(dir_ / "crash.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The writable folder, made by the game inside the case's own temporary folder.
    testsupport::TempDir folder_{"hexpop-game"};
    std::filesystem::path dir_;
};

// Records what the game object had recorded when its run began.
class ProbeSystem : public systemBase {
  public:
    void run(const platform::Value& args) override {
        seenLastRun = g_gi->_last_run_system;
        seenArgs = args;
    }
    std::string seenLastRun;
    platform::Value seenArgs;
};

}  // namespace

TEST_F(GameTest, StartRunsTheLoginSystemAndClearsItsLinkState) {
    EXPECT_EQ(g_gi->_last_run_system, "loginSystem");
    EXPECT_EQ(g_GCStatusSystem, g_gameStatusSystem.StatusSystem_Login);
    EXPECT_EQ(g_gi->system.size(), 3u);
    EXPECT_EQ(g_gi->pingTimeSum, 10);
    EXPECT_EQ(g_gi->pingTimeOutMax, 5);
    EXPECT_NE(g_gi->getSystem("StageSystem"), nullptr);
    EXPECT_EQ(g_gi->getSystem("nowhere"), nullptr);
}

TEST_F(GameTest, RunSystemRecordsTheNameBeforeTheSystemRuns) {
    auto probe = std::make_unique<ProbeSystem>();
    ProbeSystem* p = probe.get();
    g_gi->system["StageSystem"] = std::move(probe);
    g_gi->runSystem("StageSystem", platform::Value::list({false, 7, 0}));
    EXPECT_EQ(p->seenLastRun, "StageSystem");
    EXPECT_EQ(p->seenArgs, platform::Value::list({false, 7, 0}));
}

TEST_F(GameTest, RunningAnUnknownSystemStops) {
    EXPECT_DEATH(g_gi->runSystem("nowhere"), "you run a system you have not define named:nowhere");
}

TEST_F(GameTest, ProtocolEntriesAreFoundByKeyAndByType) {
    auto verify = std::make_shared<ProtocolEntry>(
        ProtocolEntry{"verifyLogin", "401-402", "login_pb", "LoginVerifyReq", "LoginVerifyRsp", ""});
    auto verifyR = std::make_shared<ProtocolEntry>(
        ProtocolEntry{"verifyLogin_R", "402", "login_pb", "", "LoginVerifyRsp", ""});
    g_gi->regProtocol({{"verifyLogin", verify}, {"verifyLogin_R", verifyR}});
    EXPECT_EQ(g_gi->protocol.at("verifyLogin"), verify);
    EXPECT_EQ(g_gi->protocol.at("401-402"), verify);
    EXPECT_EQ(g_gi->protocol.at("402"), verifyR);

    auto replaced = std::make_shared<ProtocolEntry>(*verify);
    g_gi->regProtocol({{"verifyLogin", replaced}});
    EXPECT_EQ(g_gi->protocol.at("401-402"), replaced);
}

TEST_F(GameTest, TheGameClockTicksOnceASecond) {
    serverTimeCount = 1'700'000'000;  // as a login sets it
    const auto before = serverTimeCount;
    for (int i = 0; i < 180; ++i) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(serverTimeCount - before, 3);
    serverTimeCount = 0;
}

TEST_F(GameTest, AnUncaughtCallbackErrorIsReportedAndTheGameGoesOn) {
    platform::Director::instance().scheduler().schedule([](float) { throw std::runtime_error("bad table"); },
                                                        nullptr, 0, 0);
    platform::Director::instance().scheduler().schedule([](float) { throw 7; }, nullptr, 0, 0);
    platform::Director::instance().stepFrame(1.0f / 60);
    const std::string log = crashLog();
    EXPECT_NE(log.find("bad table\nstack traceback:"), std::string::npos) << log;
    EXPECT_NE(log.find("No Tittle\nstack traceback:"), std::string::npos) << log;
    EXPECT_EQ(testsupport::modeOf(dir_ / "crash.log"), 0600u);
    EXPECT_EQ(testsupport::modeOf(dir_), 0700u);
    EXPECT_EQ(__G__TRACKBACK__("message"), "message");
    platform::Director::instance().stepFrame(1.0f / 60);
    EXPECT_EQ(g_gi->_last_run_system, "loginSystem");
}

TEST(GameCountryTest, AnUnknownOrMissingCountryGivesTheFirstEntry) {
    EXPECT_EQ(countryCodeFor(""), COUNTRY_CODE[0].value);
    EXPECT_EQ(countryCodeFor("Atlantis"), COUNTRY_CODE[0].value);
    EXPECT_EQ(countryCodeFor(COUNTRY_CODE[3].name), COUNTRY_CODE[3].value);
}

TEST(TableToStringTest, RendersPairsAndNestedTables) {
    using platform::Value;
    EXPECT_EQ(table::toString(Value()), "nil");
    EXPECT_EQ(table::toString(Value::record({{"a", 1}, {"b", Value::record({{"c", "x"}})}})),
              "{a:1, b:{c:x, }, }");
    EXPECT_EQ(table::toString(Value::list({true, 2.5})), "{1:true, 2:2.5, }");
    EXPECT_EQ(table::toString(Value::record({})), "{}");
}

TEST_F(GameTest, StartRegistersEveryProtocolEntryByKeyAndType) {
    EXPECT_EQ(g_gi->protocol.size(), 2 * loginProtocol().size());
    ASSERT_TRUE(g_gi->protocol.contains("verifyLogin"));
    EXPECT_EQ(g_gi->protocol.at("verifyLogin"),
              g_gi->protocol.at(g_gi->protocol.at("verifyLogin")->protocolType));
}

// The world services know nothing of the game object: its start hands each what it uses.
TEST_F(GameTest, StartHandsTheWorldServicesTheirScreensLinkAndNames) {
    platform::Director::instance().stepFrame(1.0f / 60);
    platform::Scene* scene = uiRunningScene();
    ASSERT_NE(scene, nullptr);

    // The network client broadcasts on the game's event center and hands refused requests to the parser.
    int broadcasts = 0;
    const std::string handle = g_gi->eventCenter->addEventListener(
        g_name_event_netStatus, [&](const platform::Value&) { ++broadcasts; });
    g_gi->network->isConnected();
    EXPECT_EQ(broadcasts, 1);
    g_gi->eventCenter->removeEventListener(handle);
    g_gi->network->onInvalidRequest(platform::Value::record({{"status", ERROE_SERVER_CODE.ERR_PACK}}));
    EXPECT_NE(dynamic_cast<ErrorAlertTextUI*>(scene->getChildByTag(g_UI_tag_Alert_UI)), nullptr);
    g_gi->errorParser->removeAlertUI();

    // The UI utilities show the game's waiting overlay and point the game's client at a chosen server.
    g_gi->uiUtil->addLoadingUI(0, false, false, false, {}, false);
    EXPECT_NE(dynamic_cast<LoadingPropUI*>(scene->getChildByTag(g_UI_tag_Loading_Top_UI)), nullptr);
    g_gi->uiUtil->removeLoadingUI();
    const std::string savedIp = g_loginServerIp;
    const int savedPort = g_loginServerPort;
    g_gi->uiUtil->changeLoginIpAndPort("127.0.0.3", 4321);
    EXPECT_EQ(g_gi->network->host(), "127.0.0.3");
    EXPECT_EQ(g_gi->network->port(), 4321);
    g_loginServerIp = savedIp;
    g_loginServerPort = savedPort;

    // The save's account reset names the player from the random-name table, not the default name.
    g_gi->_ud->changeAccountInitUserDefault();
    EXPECT_NE(GAME_DATA_INFO.otherName_t.value, defaultOtherName);
    EXPECT_FALSE(GAME_DATA_INFO.otherName_t.value.empty());
}

namespace {

// Which services of the bridge are set, by name.
std::vector<std::pair<std::string, bool>> servicesSet(const NativeGameServices& s) {
    return {{"serverTime", bool(s.serverTime)},
            {"addServerTime", bool(s.addServerTime)},
            {"linkUp", bool(s.linkUp)},
            {"showLoading", bool(s.showLoading)},
            {"removeLoading", bool(s.removeLoading)},
            {"alert", bool(s.alert)},
            {"dispatch", bool(s.dispatch)},
            {"send", bool(s.send)},
            {"delayed", bool(s.delayed)},
            {"userDefault", bool(s.userDefault)},
            {"errorText", bool(s.errorText)},
            {"addWinSpirit", bool(s.addWinSpirit)},
            {"isFreeBattle", bool(s.isFreeBattle)},
            {"statStageFailed", bool(s.statStageFailed)},
            {"restartWithProp", bool(s.restartWithProp)},
            {"logChargeSuccess", bool(s.logChargeSuccess)},
            {"afterShopLogin", bool(s.afterShopLogin)}};
}

}  // namespace

// The bridge reaches the game only through its services: a start leaves none empty, and the game object
// takes them back when it goes, so no answer of the phone reaches a destroyed game.
TEST_F(GameTest, StartFillsEveryPhoneServiceAndShutdownTakesThemBack) {
    for (const auto& [name, set] : servicesSet(native.services)) {
        EXPECT_TRUE(set) << name << " left empty";
    }
    shutdownGame();
    for (const auto& [name, set] : servicesSet(native.services)) {
        EXPECT_FALSE(set) << name << " still set after the game went";
    }
    runEntry();
    ASSERT_NE(g_gi, nullptr);
}

TEST_F(GameTest, ThePhoneServicesReachTheGameObjectsOwnParts) {
    using platform::Value;
    NativeGameServices& s = native.services;
    platform::Director::instance().stepFrame(1.0f / 60);

    const std::int64_t savedTime = serverTimeCount;
    serverTimeCount = 1700000000;
    s.addServerTime(30);
    EXPECT_EQ(s.serverTime(), 1700000030);
    EXPECT_EQ(serverTimeCount, 1700000030);
    serverTimeCount = savedTime;

    Value seen;
    const std::string handle =
        g_gi->eventCenter->addEventListener("phone_probe", [&](const Value& event) { seen = event; });
    s.dispatch("phone_probe", Value::record({{"resultCode", 2}}));
    EXPECT_EQ(seen.get("name").asText(), "phone_probe");
    EXPECT_EQ(seen.get("resultCode").asInt(), 2);
    g_gi->eventCenter->removeEventListener(handle);

    std::vector<std::string> sent;
    g_gi->requestSink = [&](std::string_view key, const Value& fields) {
        sent.push_back(std::string(key) + " " + std::to_string(fields.get("adid").asInt()));
    };
    s.send("gsErrGetAdAward", Value::record({{"adid", 501}}));
    EXPECT_EQ(sent, std::vector<std::string>{"gsErrGetAdAward 501"});
    g_gi->requestSink = nullptr;

    EXPECT_EQ(s.userDefault(), g_gi->_ud.get());

    // The energy video's reward is one energy more, saved and announced, never past the cap.
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t savedEnergy = d.curEnergy_t.value;
    const std::int64_t savedUnlimited = d.infiniteSpriteStatus.value;
    d.infiniteSpriteStatus.value = 0;
    std::vector<std::int64_t> announced;
    const std::string energyHandle = g_gi->eventCenter->addEventListener(
        g_name_event_data_energyc,
        [&](const Value& event) { announced.push_back(event.get("value").asInt()); });
    d.curEnergy_t.value = max_spirit - 2;
    s.addWinSpirit();
    EXPECT_EQ(d.curEnergy_t.value, max_spirit - 1);
    EXPECT_EQ(g_gi->_ud->getInteger(d.curEnergy_t), max_spirit - 1) << "the energy is saved at once";
    s.addWinSpirit();
    s.addWinSpirit();
    EXPECT_EQ(d.curEnergy_t.value, max_spirit) << "never past the cap";
    EXPECT_EQ(announced, (std::vector<std::int64_t>{max_spirit - 1, max_spirit, max_spirit}));
    g_gi->eventCenter->removeEventListener(energyHandle);
    d.curEnergy_t.value = savedEnergy;
    d.infiniteSpriteStatus.value = savedUnlimited;

    g_gi->gameData->setFree(true);
    EXPECT_TRUE(s.isFreeBattle());
    g_gi->gameData->setFree(false);
    EXPECT_FALSE(s.isFreeBattle());

    // A delayed answer runs on the running scene after its wait, once.
    int ran = 0;
    s.delayed(0.5f, [&] { ++ran; });
    for (int i = 0; i < 20; ++i) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(ran, 0) << "ran before its wait was over";
    for (int i = 0; i < 20; ++i) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(ran, 1);

    // A credit waiting for the shop's login is kept in the shop's slot of the login road.
    bool credited = false;
    s.afterShopLogin([&] { credited = true; });
    ASSERT_TRUE(g_gi->dataMana->gamingloginShopCB);
    g_gi->dataMana->gamingloginShopCB();
    EXPECT_TRUE(credited);
    g_gi->dataMana->gamingloginShopCB = nullptr;
}

// The stage map's opening curtain asks the phone's "Stage" entry, and the interstitial it allows starts 0.2 s
// after the curtain has gone; when the game goes, the curtain asks nothing any more.
TEST_F(GameTest, TheMapsOpeningCurtainAsksThePhonesStageEntry) {
    const bool savedShow = IsShowAdSDK;
    const bool savedLink = g_connetNetStatus;
    const bool savedAndroid = PLATFORM_ANDROID;
    IsShowAdSDK = true;
    g_connetNetStatus = true;
    PLATFORM_ANDROID = true;
    native.ad.stageFromLogin = true;  // the title screen's login entered the map
    native.ad.curAdId.reset();
    g_gi->_last_run_system = std::string(g_name_system_stageSystem);
    platform::Director::instance().stepFrame(1.0f / 60);
    platform::Scene* scene = platform::Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    NodePtr<transitingUI> curtain = transitingUI::create();
    curtain->preinit(1);
    scene->addChild(curtain);
    curtain->removeFromParent();
    EXPECT_FALSE(native.ad.stageFromLogin) << "the entry was asked, and passed";
    for (int i = 0; i < 15 && !native.ad.curAdId; ++i) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(native.ad.curAdId, std::optional<int>(401)) << "the interstitial is asked for";

    shutdownGame();
    EXPECT_FALSE(transitingUI::adEntry.isShowAdEntry);
    EXPECT_FALSE(transitingUI::adEntry.getQvAdUI);
    native.ad.curAdId.reset();
    IsShowAdSDK = savedShow;
    g_connetNetStatus = savedLink;
    PLATFORM_ANDROID = savedAndroid;
    runEntry();
}

// The entry behind the hot updater: without an index and a key the game starts at once, on the shipped
// content, and the phone's update dialog yields to the game's own update alert.
TEST_F(GameTest, WithoutUpdateSettingsTheUpdaterStartsTheGameAtOnce) {
    shutdownGame();
    resetUpdateRun();
    runUpdaterThenEntry();
    ASSERT_NE(g_gi, nullptr) << "the game did not start within the call";
    ASSERT_NE(updater(), nullptr);
    EXPECT_TRUE(updater()->gameStarted());
    EXPECT_EQ(updater()->lastError(), "");
    EXPECT_EQ(updater()->activeDir(), "");
    EXPECT_EQ(g_gi->_last_run_system, "loginSystem");

    g_gi->_hasShowUpdate = true;
    native.callGlobal("showUpdateDialog", std::nullopt);
    EXPECT_FALSE(hasShowUpdate) << "the game's own alert was shown already";
    EXPECT_EQ(updater()->dialog(), nullptr);

    g_gi->_hasShowUpdate = false;
    native.callGlobal("showUpdateDialog", std::nullopt);
    EXPECT_TRUE(hasShowUpdate);
    EXPECT_TRUE(GLOBAL_DISABLE_CHECKUPDATE);
    EXPECT_NE(updater()->dialog(), nullptr);
    resetUpdateRun();
}

// While the updater runs, before the game exists, an uncaught error is logged by the updater's own handler
// with its stack trace; the game's handler takes over when the entry runs.
TEST_F(GameTest, TheUpdaterLogsUncaughtErrorsWithItsOwnHandler) {
    std::vector<std::string> lines;
    const platform::LogSink previous =
        platform::setLogSink([&](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    UpdateModule::Options options;
    options.root = dir_.string();
    options.startGame = [] { platform::reportUncaughtError("a fault before the game"); };
    UpdateModule module(options);
    module.run();
    platform::setLogSink(previous);
    EXPECT_TRUE(module.gameStarted());
    const auto logged = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("update: uncaught error: a fault before the game") != std::string::npos;
    });
    EXPECT_NE(logged, lines.end()) << "the updater's handler did not log the error";
    EXPECT_EQ(crashLog().find("a fault before the game"), std::string::npos) << "the updater reports nothing";
    resetUpdateRun();
}

// A video's restart: once the curtain has closed, the game system runs again with the restart's mode, the
// prop drawn (none is an empty list) and the stage.
TEST_F(GameTest, ARewardedRestartRunsTheGameSystemWithItsPropAndStage) {
    struct Case {
        int mode;
        std::optional<int> prop;
        int stage;
        std::size_t props;
    };
    for (const Case& c : {Case{0, 148, 31, 1}, Case{1, std::nullopt, 5, 0}}) {
        auto probe = std::make_unique<ProbeSystem>();
        ProbeSystem* p = probe.get();
        g_gi->system["game"] = std::move(probe);
        g_gi->runSystem("loginSystem");
        platform::Director::instance().stepFrame(1.0f / 60);
        native.services.restartWithProp(c.mode, c.prop, c.stage);
        for (int i = 0; i < 240 && g_gi->_last_run_system != "game"; ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
        ASSERT_EQ(g_gi->_last_run_system, "game") << "mode " << c.mode;
        const platform::Value& args = p->seenArgs;
        EXPECT_TRUE(args.at(0).asBool());
        EXPECT_EQ(args.at(1).asInt(-1), c.mode);
        EXPECT_EQ(args.at(2).get("stageid").asInt(), c.stage);
        ASSERT_EQ(args.at(2).get("propList").size(), c.props);
        if (c.prop) {
            EXPECT_EQ(args.at(2).get("propList").at(0).get("propType").asInt(), *c.prop);
        }
    }
}
