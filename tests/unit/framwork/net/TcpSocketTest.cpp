/*
 * Exercises the non-blocking TcpSocket directly against the loopback server, without frames or
 * events on top. The tests cover refused and timed-out connects, traffic both ways, writes larger
 * than the kernel takes at once, and the end of a link. Since both ends run on one thread, a test
 * alternates between them in bounded loops, and a socket call that waited for the peer would stall
 * it.
 */
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/unit/framwork/net/LoopbackServer.h"

using platform::TcpSocket;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(TcpSocketTest, ClosedPortFailsAtOnceWithAReason) {
    TcpSocket s;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.connect("127.0.0.1", LoopbackServer::closedPort(), 3.0));
    EXPECT_LT(secondsSince(start), 3.0);
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.lastError().empty());
}

TEST(TcpSocketTest, ConnectGivesUpAtItsTimeOut) {
    // A listener whose accept queue is full drops further connects, which then hang until the time-out.
    LoopbackServer server(0, 0);
    ASSERT_TRUE(server.listening());
    // The fillers take up the accept queue and stay in scope while s tries to connect. Their
    // results are ignored, because how many get through depends on the kernel.
    TcpSocket filler[3];
    for (auto& f : filler) {
        f.connect("127.0.0.1", server.port(), 0.2);
    }
    TcpSocket s;
    const auto start = std::chrono::steady_clock::now();
    const bool connected = s.connect("127.0.0.1", server.port(), 0.3);
    if (connected) {
        GTEST_SKIP() << "this kernel completed a connect beyond the accept queue";
    }
    // The lower bound sits a little under the 0.3 seconds asked for, leaving room for timer
    // rounding.
    EXPECT_GE(secondsSince(start), 0.25);
    EXPECT_LT(secondsSince(start), 3.0);
}

TEST(TcpSocketTest, BytesTravelBothWaysAndThePeersCloseShowsOnTheNextRead) {
    LoopbackServer server;
    TcpSocket s;
    // A host name instead of an address makes this connect go through name resolution as well.
    ASSERT_TRUE(s.connect("localhost", server.port(), 3.0));
    ASSERT_TRUE(server.accept());
    EXPECT_TRUE(s.send("hello"));
    EXPECT_EQ(server.read(5), "hello");

    std::string in;
    // With nothing sent yet, a read returns at once, reports the link as open and leaves the
    // string empty.
    EXPECT_EQ(s.receive(in), TcpSocket::ReadStatus::Open);
    EXPECT_TRUE(in.empty());
    server.write("world");
    // Receive appends to the string, so pieces arriving in separate reads add up to the full word.
    for (int i = 0; i < 200 && in.size() < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(s.receive(in), TcpSocket::ReadStatus::Open);
    }
    EXPECT_EQ(in, "world");

    server.closeClient();
    auto status = TcpSocket::ReadStatus::Open;
    for (int i = 0; i < 200 && status == TcpSocket::ReadStatus::Open; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        status = s.receive(in);
    }
    EXPECT_EQ(status, TcpSocket::ReadStatus::Closed);
}

TEST(TcpSocketTest, WriteTheSocketCannotTakeAtOnceIsCompletedByLaterFlushes) {
    LoopbackServer server;
    TcpSocket s;
    ASSERT_TRUE(s.connect("127.0.0.1", server.port(), 3.0));
    ASSERT_TRUE(server.accept());
    // More than the kernel buffers of both ends take while the server is not reading.
    std::string big(12u << 20, '\0');
    // The pattern repeats only every 251 bytes, since 251 is prime, so lost, doubled or swapped
    // blocks of common buffer sizes change the result.
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 131 % 251);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(s.send(big));
    EXPECT_LT(secondsSince(start), 1.0) << "a write never waits for the peer";
    EXPECT_GT(s.pendingBytes(), 0u);

    std::string got;
    // Reading on the server makes room in the kernel buffers, and each flush then hands over more
    // of the pending bytes.
    for (int i = 0; i < 20000 && got.size() < big.size(); ++i) {
        got += server.readAvailable(0.001);
        EXPECT_TRUE(s.flush());
    }
    EXPECT_EQ(s.pendingBytes(), 0u);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
}

TEST(TcpSocketTest, ShutdownEndsTheLinkAndCloseIsSafeTwice) {
    LoopbackServer server;
    TcpSocket s;
    ASSERT_TRUE(s.connect("127.0.0.1", server.port(), 3.0));
    ASSERT_TRUE(server.accept());
    s.shutdown();
    EXPECT_EQ(server.readAvailable(0.5), "");
    std::string in;
    // After shutdown a read already reports the link as closed, before close is called.
    EXPECT_EQ(s.receive(in), TcpSocket::ReadStatus::Closed);
    s.close();
    s.close();
    EXPECT_FALSE(s.isOpen());
    // On a closed socket, receive reports Closed and send returns false.
    EXPECT_EQ(s.receive(in), TcpSocket::ReadStatus::Closed);
    EXPECT_FALSE(s.send("x"));
}
