#pragma once
// The game's own network client, headless, as the integration tests drive it: a game object with an
// event center, an error parser and the whole protocol registry, a listener on every receiving key that
// writes down what arrives under it, and helpers for the login road (verify, create, log on, switch to
// the game server, game-server login). Director frames are stepped by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/utils/timer.h"
#include "game.h"
#include "gs.pb.h"
#include "login.pb.h"
#include "platform/scene/Director.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/loginProtocol.h"
#include "world/utils/errorParser.h"

// One frame as it reached a listener of a receiving key.
struct Received {
    std::string key;
    int cmd = 0;
    int retcode = 0;
    platform::Value frame;  // keeps the decoded message alive

    const google::protobuf::Message* message() const { return messageOf(frame.get("data")); }
    template <typename T>
    const T* as() const {
        return dynamic_cast<const T*>(message());
    }
};

class GameClient {
  public:
    GameClient() {
        platform::Director::instance().reset();
        game_.eventCenter = EventProtocol::create();
        game_.errorParser = errorParser::create(game_.eventCenter);
        g_gi = &game_;
        game_.regProtocol(loginProtocol());
        game_.eventCenter->addEventListener(g_name_event_netStatus, [this](const platform::Value& e) {
            linkUp_ = e.get("netStatus").asBool();
        });
        net_ = std::make_unique<network>(
            ticks_, NetworkServices{game_.eventCenter, &game_.protocol,
                                    [this](int code) { game_.errorParser->parse(code); }});
        for (const auto& [key, entry] : loginProtocol()) {
            if (entry->protocolType.find('-') != std::string::npos) {
                continue;
            }
            net_->addEventListener(entry, [this, key = key](const platform::Value& e) {
                const platform::Value frame = e.get("data");
                received.push_back({key, static_cast<int>(frame.get("cmd").asInt()),
                                    static_cast<int>(frame.get("retcode").asInt()), frame});
            });
        }
        auto all = std::make_shared<ProtocolEntry>();
        all->key = "all";
        all->protocolType = std::string(g_name_event_socket_all);
        net_->addEventListener(all, [this](const platform::Value& e) {
            const platform::Value frame = e.get("data");
            if (game_.protocol.find(frame.get("protocolType").asText()) == game_.protocol.end()) {
                unkeyed.push_back(static_cast<int>(frame.get("cmd").asInt()));
            }
        });
        net_->transport().addEventListener(SocketTCP::event.EVENT_INVALID_REQUEST,
                                           [this](const platform::Value& e) {
                                               refused.push_back(static_cast<int>(e.get("status").asInt()));
                                           });
        net_->transport().addEventListener(SocketTCP::event.EVENT_CLOSE, [this](const platform::Value&) {
            ++closes;
            pingsSent_ = count("gsPing_R");  // the rest went with the link
        });
    }

    ~GameClient() {
        net_.reset();
        g_gi = nullptr;
        platform::Director::instance().reset();
    }

    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    network& net() { return *net_; }
    bool linkUp() const { return linkUp_; }

    // Points the client at a server; the next send connects there. A live link is ended first.
    void useServer(int port) {
        net_->stop();
        net_->setConnectConfig("127.0.0.1", port);
    }

    void send(const std::string& key, const platform::Value& fields = {}) {
        const auto it = game_.protocol.find(key);
        ASSERT_NE(it, game_.protocol.end()) << key;
        pingsSent_ += key == "gsPing" ? 1 : 0;
        net_->send(it->second, fields);
    }

    // Steps director frames until `done` holds, at most `frames` of them; true when it held.
    bool pump(const std::function<bool()>& done, int frames = 4000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            platform::Director::instance().stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    int count(const std::string& key) const {
        int n = 0;
        for (const Received& r : received) {
            n += r.key == key ? 1 : 0;
        }
        return n;
    }
    const Received* last(const std::string& key) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->key == key) {
                return &*it;
            }
        }
        return nullptr;
    }
    // Waits until `key` has arrived `n` more times than it had when asked.
    bool waitFor(const std::string& key, int n = 1, int frames = 4000) {
        const int target = count(key) + n;
        return pump([&] { return count(key) >= target; }, frames);
    }
    // Waits until `key` has arrived `total` times in all.
    bool arrived(const std::string& key, int total = 1, int frames = 4000) {
        return pump([&] { return count(key) >= total; }, frames);
    }
    // Everything the server sent for earlier requests has arrived once the answer to a later ping has.
    // It waits for the answers to every ping sent on this link, so a ping a test sent itself just before
    // cannot stand in for the barrier's own when the two answers arrive on different frames.
    bool barrier() {
        send("gsPing");
        return pump([&] { return count("gsPing_R") >= pingsSent_; });
    }

    std::vector<Received> received;
    std::vector<int> unkeyed;
    std::vector<int> refused;
    int closes = 0;

  private:
    game game_;
    timer ticks_;
    std::unique_ptr<network> net_;
    bool linkUp_ = false;
    int pingsSent_ = 0;
};

// What the login server handed out.
struct LoginGrant {
    std::string account;
    std::uint64_t roleid = 0;
    std::string name;
    std::string token;
    int gamePort = 0;
};

// Verify, create a role when the account has none, and log on, as the login road does for a guest.
inline LoginGrant loginServerRoad(GameClient& client, int loginPort, const std::string& device,
                                  const std::string& name = "Tester") {
    LoginGrant grant;
    grant.account = device;
    client.useServer(loginPort);
    client.send("verifyLogin",
                platform::Value::record({{"platform", "kuaisu"},
                                         {"username", device},
                                         {"third_key", std::string(gameConfigDefaults::guestKey)},
                                         {"resv", 0},
                                         {"channel", ""},
                                         {"isbind", 0},
                                         {"uuid", ""}}));
    EXPECT_TRUE(client.waitFor("verifyLogin_R"));
    const Received* verified = client.last("verifyLogin_R");
    if (verified == nullptr || verified->retcode != 0 || verified->as<PbLogin::LoginVerifyRsp>() == nullptr) {
        ADD_FAILURE() << "verify refused";
        return grant;
    }
    const auto* roles = verified->as<PbLogin::LoginVerifyRsp>();
    if (roles->roles_size() == 0) {
        client.send("createLogin",
                    platform::Value::record(
                        {{"username", device}, {"aid", 1}, {"sid", 1}, {"role", name}, {"extend", " "}}));
        EXPECT_TRUE(client.waitFor("createLogin_R"));
        const Received* created = client.last("createLogin_R");
        if (created == nullptr || created->as<PbLogin::CreateRsp>() == nullptr) {
            ADD_FAILURE() << "no role created";
            return grant;
        }
        grant.roleid = created->as<PbLogin::CreateRsp>()->roleid();
        grant.name = name;
    } else {
        grant.roleid = roles->roles(0).roleid();
        grant.name = roles->roles(0).name();
    }
    client.send("logonLogin", platform::Value::record({{"username", device},
                                                       {"aid", 1},
                                                       {"sid", 1},
                                                       {"role", grant.name},
                                                       {"roleid", static_cast<std::int64_t>(grant.roleid)}}));
    EXPECT_TRUE(client.waitFor("logonLogin_R"));
    const Received* logon = client.last("logonLogin_R");
    if (logon == nullptr || logon->retcode != 0 || logon->as<PbLogin::LogonRsp>() == nullptr) {
        ADD_FAILURE() << "log-on refused";
        return grant;
    }
    grant.token = logon->as<PbLogin::LogonRsp>()->key();
    grant.gamePort = logon->as<PbLogin::LogonRsp>()->gs_port();
    EXPECT_EQ(logon->as<PbLogin::LogonRsp>()->gs_ip(), "127.0.0.1");
    return grant;
}

// The game-server login on a fresh connection to the game server of the grant; waits for the reply.
inline const Received* gameServerLogin(GameClient& client, const LoginGrant& grant,
                                       const std::string& token = {}) {
    client.useServer(grant.gamePort);
    client.send("gsLogin", platform::Value::record({{"account", grant.account},
                                                    {"name", grant.name},
                                                    {"token", token.empty() ? grant.token : token},
                                                    {"roleid", static_cast<std::int64_t>(grant.roleid)},
                                                    {"iconid", 3},
                                                    {"log_uuid", grant.account},
                                                    {"version", "1.0.0.0"}}));
    EXPECT_TRUE(client.waitFor("gsLogin_R"));
    return client.last("gsLogin_R");
}

// The uploads the client commits when the player-data push arrives, in the order it sends them.
inline void commitOfflineData(GameClient& client, std::uint64_t roleid) {
    using platform::Value;
    const std::string role = std::to_string(roleid);
    client.send("gsCommitSprite", Value::record({{"roleid", role}, {"spirit", 5}}));
    client.send("gsUpdateChapterLockState",
                Value::record({{"lock_chapter_id", 2}, {"timestamp", 0}, {"lock", false}, {"roleid", role}}));
    client.send(
        "gsErrNTFStageScore",
        Value::record({{"roleid", role},
                       {"curversion", 0},
                       {"stagescorelist",
                        Value::record({{"scores", Value::list({Value::record(
                                                      {{"stageid", 0}, {"score", 0}, {"star", 0}})})}})}}));
    client.send("gsNtfTasks",
                Value::record({{"roleid", role}, {"tasklist", Value::record({{"tasks", Value::list()}})}}));
    client.send("gsErrUpdateEndlessTicket",
                Value::record({{"roleid", role}, {"curticketnum", 1}, {"timestamp", 0}}));
    client.send("gsErrElmScore", Value::record({{"score", 0}, {"roleid", role}, {"stageid", 0}}));
    client.send("gsGetInviteInfo");
}
