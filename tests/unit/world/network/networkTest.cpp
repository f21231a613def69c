/*
 * Drives the network client against a real loopback socket and checks what it writes, what it
 * keeps waiting and whom it tells about received frames. A request is encoded and written at once,
 * or waits until a start succeeds; a received frame is decoded through the registry and passed to
 * listeners in a fixed order while the director's frames are stepped. Link changes go out through
 * the event center, and refused return codes go to a handler. The expected bytes come from the
 * same coder the client's protocol uses, so the tests check order and routing more than the
 * encoding itself.
 */
#include "world/network/network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "config/constName.h"
#include "framwork/utils/timer.h"
#include "platform/scene/Director.h"
#include "tests/unit/framwork/net/LoopbackServer.h"
#include "tests/unit/world/protocol/TestSchema.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/parser/commonParser.h"

using platform::Value;

namespace {

// Frames have a 16-byte header whose last two bytes hold the return code, low byte first. The
// coder leaves no way to set it here, so it is patched in: 10506 is 0x290A, giving 0x0A at 14 and
// 0x29 at 15.
std::string reply(std::uint32_t cmd, std::uint16_t retcode, const std::string& payload = {}) {
    std::string out = coder().encode(cmd, 0, payload);
    out[14] = static_cast<char>(retcode & 0xFF);
    out[15] = static_cast<char>(retcode >> 8);
    return out;
}

std::string request(std::uint32_t cmd, const std::string& payload = {}) {
    return coder().encode(cmd, 0, payload);
}

// The network client against a loopback server, handed an event center, a registry of test entries and
// a refusal handler; the link broadcasts and the refused codes are written down.
class networkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Director::instance().reset();
        // Each entry is registered under its key and its protocol type. A received command is
        // looked up by type, so 946 finds task_R, while "945-946" belongs to the sending entry.
        for (const auto& e : {ping, ping_R, task, task_R, charge, stageLog, push_R}) {
            registry[e->key] = e;
            registry[e->protocolType] = e;
        }
        // The listener is added before the client exists, so no broadcast of the client is missed.
        eventCenter->addEventListener(g_name_event_netStatus, [this](const Value& e) {
            log.push_back(e.get("netStatus").asBool() ? "up" : "down");
        });
        client = std::make_unique<network>(ticks, NetworkServices{eventCenter, &registry, [this](int code) {
                                                                      handedRefusals.push_back(code);
                                                                  }});
    }

    void TearDown() override {
        // The client goes first, while the registry, the ticks and the log it works with still
        // exist.
        client.reset();
        platform::Director::instance().reset();
    }

    void connect() {
        client->setConnectConfig("127.0.0.1", server.port());
        ASSERT_NE(client->start(), 0u);
        ASSERT_TRUE(server.accept());
        // Drops the broadcasts made while connecting, so a test sees only its own.
        log.clear();
    }

    // Steps frames until `done` holds or a second passed.
    template <typename Pred>
    void frames(Pred done) {
        // Stepping a frame moves only the director's time; the sleep gives the loopback bytes real
        // time to arrive. When the condition never holds the loop simply ends, and the checks
        // after it report the failure.
        for (int i = 0; i < 1000 && !done(); ++i) {
            platform::Director::instance().stepFrame(1.0f / 60);
            if (!done()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    EventListener record(std::string label) {
        return [this, label](const Value&) { log.push_back(label); };
    }

    TestSchema schema;
    ProtocolEntryPtr ping = TestSchema::entry("ping", "509-510", "PingReq", "PingRsp");
    ProtocolEntryPtr ping_R = TestSchema::entry("ping_R", "510", "PingReq", "PingRsp");
    ProtocolEntryPtr task = TestSchema::entry("task", "945-946", "TaskAwardReq", "TaskAwardRsp");
    ProtocolEntryPtr task_R = TestSchema::entry("task_R", "946", "TaskAwardReq", "TaskAwardRsp");
    ProtocolEntryPtr charge = TestSchema::entry("charge", "1025-1026", "TaskAwardReq", "", true);
    ProtocolEntryPtr stageLog = TestSchema::entry("stageLog", "303-0", "PingReq", "", true);
    ProtocolEntryPtr push_R = TestSchema::entry("push_R", "519", "", "TaskAwardRsp");
    platform::RefPtr<EventProtocol> eventCenter = EventProtocol::create();
    ProtocolRegistry registry;
    std::vector<int> handedRefusals;
    timer ticks;
    LoopbackServer server;
    std::unique_ptr<network> client;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(networkTest, SendWhileIdleConnectsAndWritesTheRequestBeforeReturning) {
    client->setConnectConfig("127.0.0.1", server.port());
    client->addSocketTimeListener(network::event.waiting, record("waiting"));
    client->send(task, Value::record({{"taskid", 7}}));
    // The link is broadcast twice on connecting, once by the transport and once by the client.
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "up", "up"}));
    ASSERT_TRUE(server.accept());
    // The frame is 16 header bytes and a payload of two: 0x08 is the tag of field 1 as a varint,
    // and 7 its value.
    EXPECT_EQ(server.read(18), request(945, std::string("\x08\x07", 2)));
    EXPECT_NE(client->pollHandle(), 0u);
    EXPECT_TRUE(client->waitingKeys().empty());
}

TEST_F(networkTest, OnlyTheLastOrdinaryRequestWaitsButPurchaseNoticesAndStageLogsStay) {
    const int port = LoopbackServer::closedPort();
    client->setConnectConfig("127.0.0.1", port);
    // Nothing listens on the port, so all five requests fail to go out. Each later ordinary
    // request takes the place of the one waiting: ping gives way to task 2, and that to task 3.
    // The charge and the stage log are kept beside it in the order they were sent.
    client->send(ping, Value());
    client->send(charge, Value::record({{"taskid", 1}}));
    client->send(task, Value::record({{"taskid", 2}}));
    client->send(stageLog, Value());
    client->send(task, Value::record({{"taskid", 3}}));
    EXPECT_EQ(log, (std::vector<std::string>(10, "down"))) << "the transport's broadcast, then the client's";
    EXPECT_EQ(client->waitingKeys(), (std::vector<std::string>{"charge", "stageLog", "task"}));

    LoopbackServer later(port);
    ASSERT_TRUE(later.listening());
    EXPECT_NE(client->start(), 0u) << "a start from elsewhere writes what was left waiting";
    ASSERT_TRUE(later.accept());
    // The waiting requests leave in their kept order: 18 bytes for the charge, 16 for the stage
    // log without payload, and 18 for task 3.
    EXPECT_EQ(later.read(18 + 16 + 18), request(1025, std::string("\x08\x01", 2)) + request(303) +
                                            request(945, std::string("\x08\x03", 2)));
    EXPECT_TRUE(client->waitingKeys().empty());
}

TEST_F(networkTest, RequestThatDoesNotFitItsClassIsNeitherSentNorKept) {
    client->setConnectConfig("127.0.0.1", LoopbackServer::closedPort());
    client->send(ping, Value());
    // The encoding fails before the waiting list is touched, so the ping is not replaced by a
    // request that could never be sent.
    EXPECT_THROW(client->send(task, Value::record({{"taskid", "seven"}})), ProtocolEncodeError);
    EXPECT_EQ(client->waitingKeys(), (std::vector<std::string>{"ping"}));
}

TEST_F(networkTest, LinkStateIsBroadcastOnEveryQuestionAndEveryStop) {
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->isConnected());
    client->stop();
    // Asking is not silent: both questions and the stop each broadcast, even though the link was
    // never up.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "down", "down"}));
    connect();
    EXPECT_TRUE(client->isConnected());
    // A start on a live link only broadcasts its state once more.
    client->start();
    EXPECT_EQ(log, (std::vector<std::string>{"up", "up"}));
    client->stop();
    EXPECT_EQ(client->pollHandle(), 0u);
    EXPECT_FALSE(client->isConnected());
}

TEST_F(networkTest, ReceivedFrameGoesToEachGroupUnderTheCatchAllNameThenItsCommand) {
    connect();
    // The listeners are added out of order on purpose of the check below: the groups, not the
    // order of adding, decide who hears a frame first.
    client->addDoneEventListener(task_R, record("done 946"));
    client->addEventListener(task_R, [this](const Value& e) {
        log.push_back("doing 946");
        EXPECT_EQ(e.get("data").get("protocolType"), Value("946"));
        EXPECT_EQ(e.get("data").get("retcode"), Value(0));
        const auto* message = receivedMessage(e);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->ShortDebugString(), "taskid: 9");
    });
    client->addBeforeEventListener(task_R, record("before 946"));
    // This listener hangs on type "945-946", which no received frame carries, so its label must
    // not appear in the log.
    client->addEventListener(task, record("listener of the sending entry"));
    client->addBeforeEventListener(TestSchema::entry("all", std::string(g_name_event_socket_all), "", ""),
                                   [this](const Value& e) {
                                       log.push_back("before all");
                                       // Stopping the event ends only its own dispatch; the other
                                       // groups still get the frame.
                                       stopEvent(e);
                                   });
    server.write(reply(946, 0, std::string("\x08\x09", 2)));
    frames([&] { return log.size() >= 5; });
    EXPECT_EQ(log, (std::vector<std::string>{"up", "before all", "before 946", "doing 946", "done 946"}));
}

TEST_F(networkTest, FramesWithoutEntryOrWithBrokenPayloadArriveWithoutMessageAndTheNextStillArrives) {
    connect();
    std::vector<std::string> got;
    const auto all = TestSchema::entry("all", std::string(g_name_event_socket_all), "", "");
    client->addEventListener(all, [&](const Value& e) {
        got.push_back(e.get("data").get("protocolType").asText() +
                      (receivedMessage(e) ? " message" : " none"));
    });
    // All four frames arrive in one write and must be split again. Command 777 has no entry, and
    // the first 946 ends after a field tag with no value, so both come without a message. The
    // empty payload of 519 is a valid message with no fields set. Return code 10535 does not keep
    // the last frame from its listeners.
    server.write(reply(777, 0, "??") + reply(946, 0, std::string("\x08", 1)) + reply(519, 0, "") +
                 reply(946, 10535, std::string("\x08\x01", 2)));
    frames([&] { return got.size() >= 4; });
    EXPECT_EQ(got, (std::vector<std::string>{"777 none", "946 none", "519 message", "946 message"}));
}

TEST_F(networkTest, RefusedReturnCodeReachesNoListenerButTheOwnersHandler) {
    connect();
    int heard = 0;
    client->addEventListener(task_R, [&](const Value&) { ++heard; });
    std::vector<int> refused;
    client->transport().addEventListener(SocketTCP::event.EVENT_INVALID_REQUEST, [&](const Value& e) {
        refused.push_back(static_cast<int>(e.get("status").asInt()));
    });
    // The refused frame is written first, so once the good one has been heard the refusal has been
    // handled too. That makes it certain that heard stays at 1 because the refusal was held back,
    // not because it was late.
    server.write(reply(946, 10506) + reply(946, 0, std::string("\x08\x01", 2)));
    frames([&] { return heard > 0; });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(refused, (std::vector<int>{10506}));
    EXPECT_EQ(handedRefusals, (std::vector<int>{10506}));
}

TEST_F(networkTest, PeerThatClosesStopsTheClient) {
    connect();
    std::vector<std::string> events;
    const auto& ev = SocketTCP::event;
    for (std::string_view name : {ev.EVENT_CLOSE, ev.EVENT_CLOSED}) {
        client->transport().addEventListener(
            name, [&events](const Value& e) { events.push_back(e.get("name").asText()); });
    }
    server.closeClient();
    frames([&] { return client->pollHandle() == 0; });
    EXPECT_EQ(client->pollHandle(), 0u);
    // The client's own listener runs first and stops it from inside the close, which raises one more
    // CLOSED before later listeners hear the CLOSE.
    EXPECT_EQ(events,
              (std::vector<std::string>{"SOCKET_TCP_CLOSED", "SOCKET_TCP_CLOSE", "SOCKET_TCP_CLOSED"}));
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(client->isConnected());
}

TEST_F(networkTest, ListenerMaySendAndMayDestroyTheClient) {
    connect();
    bool sent = false;
    client->addEventListener(task_R, [&](const Value&) {
        // Sends from inside the dispatch of a received frame, which must not disturb the frame
        // being handled.
        client->send(ping, Value(), 0);
        sent = true;
    });
    client->addEventListener(ping_R, [this](const Value&) { client.reset(); });
    server.write(reply(946, 0, std::string("\x08\x01", 2)));
    frames([&] { return sent; });
    EXPECT_EQ(server.read(16), request(509));
    // The listener of 510 destroys the client while the 946 frame still waits behind it in the
    // same data. That frame must not be delivered any more: its listener would call send through
    // an empty pointer.
    server.write(reply(510, 0) + reply(946, 0, std::string("\x08\x01", 2)));
    frames([&] { return client == nullptr; });
    EXPECT_EQ(client, nullptr);
    // One more frame shows that nothing scheduled by the destroyed client still runs.
    platform::Director::instance().stepFrame(1.0f / 60);
}

TEST_F(networkTest, ParseKeySplitsTheProtocolType) {
    EXPECT_EQ(network::parseKey(*TestSchema::entry("k", "401-402", "", "")), std::make_pair(401u, 402u));
    // A zero as the second number is valid and is returned as it stands.
    EXPECT_EQ(network::parseKey(*TestSchema::entry("k", "303-0", "", "")), std::make_pair(303u, 0u));
}

using networkDeathTest = networkTest;

TEST_F(networkDeathTest, ProtocolTypeWithoutTwoNumbersStops) {
    // A type must be exactly two numbers joined by one dash: a missing side, letters, a third
    // number and spaces all end the process. The message is matched in the child process that
    // EXPECT_DEATH starts, so the test run itself goes on.
    for (const char* type : {"402", "401-", "-402", "a-b", "401-402-403", "401 - 402"}) {
        EXPECT_DEATH(network::parseKey(*TestSchema::entry("k", type, "", "")), "invalid protoc: ") << type;
    }
    EXPECT_DEATH(client->send(nullptr), "send a nil protoc");
}
