/*
 * Creates the shared services in the order they depend on each other, connects the phone bridge to
 * them and switches between the named systems. start() has to run before the rest is used: it
 * fills the members, resets the ping counters, seeds the random generator, registers the systems
 * and then runs the login system. Outgoing requests travel by registry key: regProtocol fills the
 * map, and sendRequest looks the entry up and passes it to the network client. Callbacks given to
 * the global bridge hold a bare this, so the destructor withdraws them before the members are
 * destroyed.
 */
#include "game.h"

#include <fmt/format.h>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/engine/engineHelper.h"
#include "framwork/fw.h"
#include "framwork/logger/PlainPrint.h"
#include "framwork/logger/logger.h"
#include "framwork/utils/assert.h"
#include "framwork/utils/timer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/system/alertPrompt/AlertPromptPresenter.h"
#include "world/system/alertPrompt/transitingUI.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginSy/LoginSystem.h"
#include "world/system/login/StageSy/StageSystem.h"
#include "world/system/preloadScene/preloadScene.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

// One debug line per service, so a verbose start shows the order things were made in.
void created(std::string_view what) {
    platform::logf(platform::LogLevel::Debug, "start: {}", what);
}

}  // namespace

// An empty message stays empty for the caller; the fallback title appears in the printed and
// reported text alone.
std::string __G__TRACKBACK__(const std::string& msg) {
    const std::string title = msg.empty() ? "No Tittle" : msg;
    const std::string trace = logger::stackTrace(1);
    PlainPrint::print("----------------------------------------");
    PlainPrint::print("ERROR: " + title);
    PlainPrint::print(trace);
    PlainPrint::print("----------------------------------------");
    platform::logf(platform::LogLevel::Error, "uncaught error: {}", title);
    native.logException(title, trace);
    return msg;
}

game::game() = default;

// The callbacks and the clock go first because they reach into members that are destroyed after
// this body. Members then go in reverse order of declaration, so the network client is gone before
// the timer it was given a reference to.
game::~game() {
    native.services = {};
    transitingUI::adEntry = {};
    native.stopGameClock();
    if (timer) {
        timer->stop();
    }
}

void game::start() {
    logger = &fw.logger;
    PlainPrint::setOn(false);
    created("logger; plain printing off");

    // The leading :: names the class; inside game the plain name means the member. The timer comes
    // this early because the network client takes a reference to it.
    timer = std::make_unique<::timer>();
    timer->start();
    created("timer");

    eventCenter = EventProtocol::create();
    created("eventCenter");
    engineHelper = std::make_unique<::engineHelper>();
    created("engineHelper");

    protocol.clear();
    created("protocol");
    // A request the server refuses goes to the error parser, made a little later.
    auto refused = [this](int code) {
        // The member is read when a refusal arrives, not when the lambda is made, so the later
        // parser is found. A refusal that comes before the parser exists is dropped.
        if (errorParser) {
            errorParser->parse(code);
        }
    };
    network = std::make_unique<::network>(*timer, NetworkServices{eventCenter, &protocol, refused});
    created("network");

    mdataManager = std::make_unique<::mdataManager>();
    created("mdataManager");
    errorParser = ::errorParser::create(eventCenter);
    created("errorParser");
    commonPreload = sceneClassOf<preloadScene>();
    created("commonPreload");

    // The bubble, bullet and atom base classes are C++ classes; only the singletons are made here.
    ruler = std::make_unique<Ruler>();
    created("atom, bubble, ruler, bullet");
    gameData = std::make_unique<GameData>();
    created("gameData");
    sceneManager = std::make_unique<SceneManager>();
    created("sceneManager");

    _ud = std::make_unique<userDefaultData>();
    _ud->open(userDefaultData::defaultSavePath());
    // The playfield constants were made before the save opened; their sound switches are read now.
    ruler->loadVolumes(*_ud);
    created("_ud");
    uiUtil = std::make_unique<UIUtil>();
    uiUtil->setNetworkSource([this] { return network.get(); });
    installAlertPrompt(*errorParser, *uiUtil);
    // Has to wait for uiUtil: the lambda dereferences it without a check, and _ud is created
    // before it.
    _ud->setNameSource([this] { return uiUtil->randNewName(); });
    created("uiUtil");
    freshmanTaskLogic = std::make_unique<freshManTaskLogic>();
    created("freshmanTaskLogic");
    dataMana = std::make_unique<LoginDataManager>();
    created("dataMana");
    // Comes after the services above because its lambdas dereference uiUtil, errorParser, gameData
    // and dataMana without checking for null.
    fillNativeServices();
    created("native services");

    gameData->reset();
    pingTimeCount = 0;
    pingTimeSum = 10;
    pingTimeOutMax = 5;

    const std::int64_t now = platform::Clocks::wall().now().epochSeconds;
    // The cast comes before the multiplication, so the product is unsigned and wraps when too
    // large instead of overflowing a signed type.
    platform::Random::shared().setSeed(static_cast<std::uint64_t>(now) * 0x1234u);
    created("random generator seeded");

    system.emplace(std::string(g_name_system_game), std::make_unique<GameSystem>());
    system.emplace(std::string(g_name_system_loginSystem), std::make_unique<LoginSystem>());
    system.emplace(std::string(g_name_system_stageSystem), std::make_unique<StageSystem>());
    created("systems game, loginSystem, StageSystem");

    runSystem(g_name_system_loginSystem);
    initNetDataInfo();

    if (PLATFORM_IOS) {
        native.personalData.registerIOSCallback();
    }
    native.startGameClock([this](float dt) { GameTimeUpdata(dt); });
    created("native game clock");
    native.ad.initAdSDK();
    native.ad.triAdPlayStatus();
    initCountry();
    created("country reported");
}

// Leaves the previously run system alone: a caller that switches has to stop it first, as the
// restart in fillNativeServices does.
void game::runSystem(std::string_view name, const platform::Value& args) {
    auto it = system.find(name);
    fwAssert(it != system.end(), "you run a system you have not define named:{}", name);
    _last_run_system = std::string(name);
    platform::logf(platform::LogLevel::Debug, "runSystem: {}", name);
    it->second->run(args);
}

// Returns null for an unknown name where runSystem asserts, so a caller can probe with
// _last_run_system even while that is still empty. The map keeps ownership.
systemBase* game::getSystem(std::string_view name) const {
    auto it = system.find(name);
    return it == system.end() ? nullptr : it->second.get();
}

void game::regProtocol(const std::map<std::string, ProtocolEntryPtr>& entries) {
    for (const auto& [key, entry] : entries) {
        if (!entry) {
            continue;
        }
        protocol.insert_or_assign(key, entry);
        // Keys and protocol types share this one map, so a type that equals another entry's key
        // replaces that entry.
        protocol.insert_or_assign(entry->protocolType, entry);
    }
}

// A set sink takes the request before the registry is consulted, so it also receives keys the
// registry lacks. The link state is not checked here; the clock's reports test g_connetNetStatus
// before they call.
void game::sendRequest(std::string_view key, const platform::Value& fields) {
    if (requestSink) {
        requestSink(key, fields);
        return;
    }
    const auto entry = protocol.find(key);
    if (entry == protocol.end() || !network) {
        platform::logf(platform::LogLevel::Warning, "game clock: no way to send {}; dropped", key);
        return;
    }
    network->send(entry->second, fields);
}

// Both ping functions return early unless serverType is serverType_Gs, so choosing the login
// server here also suspends the keep-alive. The flags are cleared because a leftover
// g_connetNet_isPing or g_connetNet_isTimeOut would block pings on the new link.
void game::initNetDataInfo() {
    serverType = serverType_Login;
    g_connetNet_timeout = 0;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", true}}));
}

void game::initCountry() {
    const std::string code(countryCodeFor(native.personalData.getCountry()));
    native.personalData.onInitChannelId(code);
    platform::logf(platform::LogLevel::Debug, "analytics {}: CountryCode={}", g_name_analytics_country, code);
}

void game::fillNativeServices() {
    using platform::Value;
    NativeGameServices& s = native.services;
    s.serverTime = [] { return serverTimeCount; };
    s.addServerTime = [](std::int64_t seconds) { serverTimeCount += seconds; };
    s.linkUp = [] { return g_connetNetStatus; };
    s.showLoading = [this](double outTime, bool withoutAnimation) {
        uiUtil->addLoadingUI(outTime, withoutAnimation);
    };
    s.removeLoading = [this] { uiUtil->removeLoadingUI(); };
    s.alert = [this](int code) { errorParser->parse(code); };
    s.dispatch = [this](const std::string& name, const Value& payload) {
        // The name is set on a clone, so the caller's record stays as it was. A payload that is
        // not a record is dropped, and the event then carries its name alone.
        Value event = payload.isRecord() ? payload.clone() : Value::record();
        event.set("name", name);
        eventCenter->dispatchEvent(event);
    };
    s.send = [this](const std::string& key, const Value& fields) { sendRequest(key, fields); };
    s.delayed = [](float seconds, std::function<void()> what) {
        // Without a running scene the callback runs before this call returns, so a caller must
        // have its state ready beforehand.
        platform::Scene* scene = platform::Director::instance().getRunningScene();
        if (scene == nullptr) {
            // No scene to carry the wait: an answer of the phone is not dropped for that.
            what();
            return;
        }
        scene->runAction(platform::Sequence::create(platform::DelayTime::create(seconds),
                                                    platform::CallFunc::create(std::move(what))));
    };
    s.userDefault = [this] { return _ud.get(); };
    s.errorText = [this](int row) { return errorParser->idToStr(row); };

    // The energy video's reward: one energy more up to the cap, saved, announced and reported.
    s.addWinSpirit = [] { GameMainUI::addWinSpirit(); };
    s.isFreeBattle = [this] { return gameData->_isFree; };
    s.statStageFailed = [this](int stage) { uiUtil->stat_gameEnd(stage, true); };
    // The transit restart: the curtain closes, the last system stops with the music, and the game
    // system runs again as a free battle of the same stage, with the prop drawn for it.
    s.restartWithProp = [this](int mode, std::optional<int> prop, int stage) {
        // An absent prop gives an empty list, not a missing field. With mode 2, prop 5 and stage
        // 12 the arguments become {true, 2, {propList: [{propType: 5}], stageid: 12}}.
        Value propList = Value::list();
        if (prop) {
            propList.push(Value::record({{"propType", *prop}}));
        }
        const Value args =
            Value::list({true, mode, Value::record({{"propList", propList}, {"stageid", stage}})});
        uiUtil->addTransitingUI(
            0,
            [this](const Value& restart) {
                // Looked up when the curtain calls back, so a switch made in the meantime is
                // respected. It has to come before runSystem, which overwrites _last_run_system
                // with the game system.
                if (systemBase* running = getSystem(_last_run_system)) {
                    running->stop();
                }
                platform::audio::AudioEngine::instance().stopMusic();
                runSystem(g_name_system_game, restart);
            },
            args);
    };

    // A completed charge is only logged until the recharge screen opens: it hands in its rows' report,
    // which names the order.
    s.logChargeSuccess = [] { platform::logLine(platform::LogLevel::Info, "store: charge completed"); };
    s.afterShopLogin = [this](std::function<void()> credit) {
        dataMana->gamingloginShopCB = std::move(credit);
    };

    // The stage map's opening curtain asks the phone's "Stage" entry for its interstitial.
    transitingUI::adEntry.isShowAdEntry = [](const char* key) { return native.ad.isShowAdEntry(key).first; };
    transitingUI::adEntry.getQvAdUI = [](const char* key, int subId) { native.ad.getQvAdUI(key, subId); };
}
