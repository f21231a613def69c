#pragma once
// The game object: one for the whole run, reached through g_gi. Its start creates every shared
// service in a fixed order and keeps it, creates the three systems and runs the login system; after
// that it is where any code finds a service, registers protocol entries and switches systems.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/mvc/systemBase.h"
#include "platform/base/Value.h"
#include "world/protocol/ProtocolEntry.h"

class logger;
class timer;
class engineHelper;
class network;
class mdataManager;
class errorParser;
class Ruler;
class GameData;
class SceneManager;
class userDefaultData;
class UIUtil;
class freshManTaskLogic;
class LoginDataManager;

// The server time in whole seconds that every countdown uses; advanced once a second by the game clock.
// 0 until a login sets it (a server time is never 0).
inline std::int64_t serverTimeCount = 0;

class game {
  public:
    game();
    ~game();
    game(const game&) = delete;
    game& operator=(const game&) = delete;

    // Builds everything in its documented order and runs the login system. Called once by the entry.
    void start();
    // Records `name` as the last run system and calls its run with `args` (a list, or nil for none).
    // A name that is not one of the three systems stops on an assertion.
    void runSystem(std::string_view name, const platform::Value& args = {});
    systemBase* getSystem(std::string_view name) const;
    // Stores every entry under its key and under its protocol type; later entries replace earlier ones.
    void regProtocol(const std::map<std::string, ProtocolEntryPtr>& entries);
    // Resets the link state for a connection to the login server and broadcasts the link as up.
    void initNetDataInfo();
    // Reports the device's country (the first country-table entry when it matches none).
    void initCountry();

    // ---- The game clock (gameClock.cpp) ----

    // Called once a second by the native game clock: every 11th call tries a ping, then the per-second
    // rules run. `dt` is not used by any rule.
    void GameTimeUpdata(float dt);
    // Sends a keep-alive ping while the game-server link is up and no ping is outstanding.
    void pingServer();
    // Counts the calls since the outstanding ping; the 5th declares the link lost and closes it, so the
    // next request connects again.
    void pingUpdate();
    // Advances serverTimeCount and runs the countdowns in their fixed order. Until a login has set
    // serverTimeCount it stays 0 and nothing runs.
    void updateTime(float dt);
    void updateFreshmanTask();
    void updateReplyTicketTime();
    void updateUnLockTime();
    void autoRestoreEnery();
    void updateInfiniteSprite();
    // Saves the six chapter-lock records together.
    void saveUnLockStage();
    // Sends the request of registry entry `key` with `fields` through the network client, or hands it to
    // requestSink when one is set. An entry the registry lacks is logged and dropped.
    void sendRequest(std::string_view key, const platform::Value& fields);
    // Tests and the clock simulation take the clock's requests here instead of the network client.
    std::function<void(std::string_view key, const platform::Value& fields)> requestSink;

    ::logger* logger = nullptr;
    std::unique_ptr<::timer> timer;
    platform::RefPtr<EventProtocol> eventCenter;
    std::unique_ptr<::engineHelper> engineHelper;
    std::map<std::string, ProtocolEntryPtr, std::less<>> protocol;
    std::unique_ptr<::network> network;
    std::unique_ptr<::mdataManager> mdataManager;
    platform::RefPtr<::errorParser> errorParser;
    // The common preload scene's class: what a scene's preload setting may name.
    SceneClass commonPreload;
    std::unique_ptr<Ruler> ruler;
    std::unique_ptr<GameData> gameData;
    std::unique_ptr<SceneManager> sceneManager;
    std::unique_ptr<userDefaultData> _ud;
    std::unique_ptr<UIUtil> uiUtil;
    std::unique_ptr<freshManTaskLogic> freshmanTaskLogic;
    std::unique_ptr<LoginDataManager> dataMana;
    int pingTimeCount = 0;
    int pingTimeSum = 10;
    int pingTimeOutMax = 5;
    std::map<std::string, std::unique_ptr<systemBase>, std::less<>> system;
    std::string _last_run_system;
    // Set once the game's own update alert has been shown; the phone's update dialog then stays away.
    bool _hasShowUpdate = false;

  private:
    // Hands the phone bridge what it needs of this object (native.services), and the curtain its ad entry
    // (transitingUI::adEntry); the destructor takes both back.
    void fillNativeServices();

    std::uint64_t clockSchedule_ = 0;
};

// The one game object, under both of its names.
inline game* gameInstance = nullptr;
inline game* g_gi = nullptr;

// The script-error handler: reports an uncaught error's message (or "No Tittle") and the stack trace to
// the crash-report service and returns the message.
std::string __G__TRACKBACK__(const std::string& msg);
