/*
 * Runs a SocketTCP against a loopback server and checks the exact order of what it raises. The
 * fixture listens on both the event center, for the netStatus broadcast, and the socket itself,
 * and turns each event into one text line in a shared log. A typical test connects, clears the
 * log, writes raw reply bytes from the server, polls receive on its own thread until enough lines
 * came, then compares the whole log. An event too many, missing or out of order therefore fails
 * the comparison.
 */
#include "framwork/net/SocketTCP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "config/constName.h"
#include "tests/unit/framwork/net/LoopbackServer.h"

using platform::Value;

namespace {

// Encodes a request and patches the return code into header bytes 14 and 15, low byte first: 10506
// is 0x290A, so byte 14 becomes 0x0A and byte 15 becomes 0x29. Sequence and magic keep the values
// the coder writes into requests.
std::string reply(std::uint32_t cmd, std::uint16_t retcode, const std::string& payload = {}) {
    std::string out = coder().encode(cmd, 0, payload);
    out[14] = static_cast<char>(retcode & 0xFF);
    out[15] = static_cast<char>(retcode >> 8);
    return out;
}

// A transport on a loopback server, with every transport event and link broadcast written down in order.
class SocketTCPTest : public ::testing::Test {
  protected:
    // The listeners must be in place before a test connects, because connect raises its events
    // before it returns.
    void SetUp() override {
        center->addEventListener(g_name_event_netStatus, [this](const Value& e) {
            log.push_back(e.get("netStatus").asBool() ? "netStatus true" : "netStatus false");
        });
        const auto& ev = SocketTCP::event;
        for (std::string_view name :
             {ev.EVENT_ERROR, ev.EVENT_DATA, ev.EVENT_CLOSE, ev.EVENT_CLOSED, ev.EVENT_CONNECTED,
              ev.EVENT_CONNECT_FAILURE, ev.EVENT_INVALID_DATA, ev.EVENT_INVALID_REQUEST}) {
            socket->addEventListener(name, [this](const Value& e) {
                // The line takes the name carried by the event record, not the one registered for,
                // so an event raised under a wrong name shows up in the log.
                std::string line = e.get("name").asText();
                // An event with data is logged as name, command and return code, such as
                // "SOCKET_TCP_DATA 521/0"; one with a status gets that number instead, such as
                // "SOCKET_INVALID_REQUEST 10506". Only events with data add to frames.
                if (e.has("data")) {
                    // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
                    line += ' ';
                    line += std::to_string(e.get("data").get("cmd").asInt());
                    line += '/';
                    line += std::to_string(e.get("data").get("retcode").asInt());
                    frames.push_back(e.get("data"));
                }
                if (e.has("status")) {
                    line += ' ';
                    line += std::to_string(e.get("status").asInt());
                }
                log.push_back(line);
            });
        }
    }

    void connect() {
        ASSERT_TRUE(socket->connect("127.0.0.1", server.port()));
        ASSERT_TRUE(server.accept());
        // Drops the lines the connect itself wrote, so that tests using this helper start from an
        // empty log.
        log.clear();
    }

    // Polls until `count` more lines were written down, or a second passed.
    void pollFor(std::size_t count) {
        // The target is relative: lines already in the log when the call starts do not count.
        const std::size_t want = log.size() + count;
        // The loop also ends once the link is down, because receive asserts on a socket that is
        // not connected.
        for (int i = 0; i < 1000 && log.size() < want && socket->isConnected; ++i) {
            socket->receive();
            if (log.size() < want) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // Members are initialised in the order they are declared, so the center has to stand before
    // the socket that is created from it.
    platform::RefPtr<EventProtocol> center = EventProtocol::create();
    platform::RefPtr<SocketTCP> socket = SocketTCP::create(center);
    LoopbackServer server;
    std::vector<std::string> log;
    std::vector<Value> frames;
};

}  // namespace

TEST_F(SocketTCPTest, ConnectRaisesConnectedThenBroadcastsTheLinkUp) {
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port()));
    EXPECT_TRUE(socket->isConnected);
    // Both lines are there without a call to receive.
    EXPECT_EQ(log, (std::vector<std::string>{"SOCKET_TCP_CONNECTED", "netStatus true"}));
}

TEST_F(SocketTCPTest, ClosedPortFailsWithinTheTimeOutAndOnlyBroadcasts) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket->connect("127.0.0.1", LoopbackServer::closedPort()));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              SocketTCP::connectTimeout);
    EXPECT_FALSE(socket->isConnected);
    // A listener for the connect failure event is registered too, so this also proves that the
    // event is not raised here.
    EXPECT_EQ(log, (std::vector<std::string>{"netStatus false"}));
}

TEST_F(SocketTCPTest, ReturnCodeFilter) {
    struct Case {
        std::uint32_t cmd;
        std::uint16_t retcode;
        std::string expected;
    };
    // Code 10506 is refused for command 521 while 10535 passes for 946. Commands 402, 406, 408,
    // 502 and 526 let their nonzero codes through, whereas 401 and 510 do not. 65535 is the
    // largest value the two-byte field holds.
    const std::vector<Case> cases = {
        {521, 0, "SOCKET_TCP_DATA 521/0"},
        {946, 10535, "SOCKET_TCP_DATA 946/10535"},  // ERR_NOTASK
        {521, 10506, "SOCKET_INVALID_REQUEST 10506"},
        {402, 10402, "SOCKET_TCP_DATA 402/10402"},
        {406, 1, "SOCKET_TCP_DATA 406/1"},
        {408, 65535, "SOCKET_TCP_DATA 408/65535"},
        {502, 10503, "SOCKET_TCP_DATA 502/10503"},
        {526, 9, "SOCKET_TCP_DATA 526/9"},
        {401, 9, "SOCKET_INVALID_REQUEST 9"},
        {510, 10940, "SOCKET_INVALID_REQUEST 10940"},
    };
    connect();
    for (const Case& c : cases) {
        // All cases share one connection, so the log is emptied each time to leave just the line
        // of the current frame.
        log.clear();
        server.write(reply(c.cmd, c.retcode));
        pollFor(1);
        EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.cmd << "/" << c.retcode;
    }
    // Each listed code must pass even for command 521, whose code 10506 was refused above.
    for (const auto& named : SocketTCP::passRetcodes) {
        EXPECT_TRUE(
            SocketTCP::passes(ReceivedFrame{521, 16, 0, 0, static_cast<std::uint16_t>(named.code), {}}))
            << named.name;
    }
}

TEST_F(SocketTCPTest, FramesOfOneReadAreRaisedInStreamOrderWhateverTheirCodes) {
    connect();
    // The three frames go out in one write; the refused one in the middle must not hold back or
    // overtake its neighbours.
    server.write(reply(529, 0, "page") + reply(521, 10506) + reply(604, 0));
    pollFor(3);
    EXPECT_EQ(log, (std::vector<std::string>{"SOCKET_TCP_DATA 529/0", "SOCKET_INVALID_REQUEST 10506",
                                             "SOCKET_TCP_DATA 604/0"}));
    // The refused frame raised an event without data, so two of the three frames were stored.
    ASSERT_EQ(frames.size(), 2u);
    // Size counts the 16 header bytes plus the 4 of "page".
    EXPECT_EQ(frames[0], Value::record({{"cmd", 529},
                                        {"size", 20},
                                        {"seq", coder::request_seq},
                                        {"magic", coder::request_magic},
                                        {"retcode", 0},
                                        {"data", "page"}}));
}

TEST_F(SocketTCPTest, PeerThatClosesGivesCloseThenClosedAndItsLastBytesAreLost) {
    connect();
    server.write(reply(604, 0));
    server.closeClient();
    // Gives the reply and the close time to arrive together, so that the first poll meets both.
    // The expected log then has no line for the 604 reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pollFor(2);
    EXPECT_EQ(log, (std::vector<std::string>{"SOCKET_TCP_CLOSE", "SOCKET_TCP_CLOSED"}));
    EXPECT_FALSE(socket->isConnected);
}

TEST_F(SocketTCPTest, BytesOfAnEarlierConnectionAreNeverDecodedAfterANewConnect) {
    connect();
    // The whole frame would be 25 bytes, 16 of header and 9 of payload, so the decoder is left
    // holding 20 and waiting for 5 more.
    server.write(reply(402, 0, "cut short").substr(0, 20));
    for (int i = 0; i < 1000 && socket->frameCoder().buffered() < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        socket->receive();
    }
    EXPECT_EQ(socket->frameCoder().buffered(), 20u);

    LoopbackServer second;
    // Connects again without disconnecting first, so connect itself has to empty the decoder.
    // Otherwise the first 5 bytes of the new reply would complete the old 402 frame.
    ASSERT_TRUE(socket->connect("127.0.0.1", second.port()));
    ASSERT_TRUE(second.accept());
    EXPECT_EQ(socket->frameCoder().buffered(), 0u);
    log.clear();
    second.write(reply(502, 0, "login"));
    pollFor(1);
    EXPECT_EQ(log, (std::vector<std::string>{"SOCKET_TCP_DATA 502/0"}));
}

TEST_F(SocketTCPTest, SendFramesTheRequestAndShutdownRaisesClosedOnly) {
    connect();
    socket->send(509, 510, "");
    EXPECT_EQ(server.read(16), coder().encode(509, 510, ""));
    socket->_disconnect();
    EXPECT_EQ(log, (std::vector<std::string>{"SOCKET_TCP_CLOSED"}));
    // Right after _disconnect the flag is still set, although the closed event has already been
    // raised.
    EXPECT_TRUE(socket->isConnected);
    EXPECT_EQ(server.readAvailable(0.5), "");
}

TEST_F(SocketTCPTest, LargeRequestDoesNotBlockAndIsCompletedByLaterPolls) {
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(server.accept());
    // 12 MiB is more than the kernel buffers take while the server is not reading, so part of the
    // request must stay pending in the socket.
    const std::string payload(12u << 20, 'p');
    socket->send(303, 0, payload);
    ASSERT_TRUE(socket->tcp);
    EXPECT_GT(socket->tcp->pendingBytes(), 0u);
    std::string got;
    // Each round drains the server side and then polls; receive also has to push out pending
    // bytes, or the loop would never collect payload plus header.
    for (int i = 0; i < 20000 && got.size() < payload.size() + 16; ++i) {
        got += server.readAvailable(0.001);
        socket->receive();
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 12 MiB strings.
    EXPECT_TRUE(got == coder().encode(303, 0, payload));
}

using SocketTCPDeathTest = SocketTCPTest;

// Each statement runs in a child process, so an assertion that ends it leaves this fixture usable
// for the next check. The expected messages are regular expressions, hence the escaped dots.
TEST_F(SocketTCPDeathTest, MisuseStopsOnItsAssertion) {
    EXPECT_DEATH(socket->send(509, 510, ""), "tcp is not connected\\.");
    EXPECT_DEATH(socket->receive(), "tcp is not connected\\.");
    EXPECT_DEATH(socket->connect("", 5000), "Host and port are necessary!");
    EXPECT_DEATH(socket->connect("127.0.0.1", 0), "Host and port are necessary!");
}
