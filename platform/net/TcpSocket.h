#pragma once
// One TCP connection over POSIX sockets, for a game that polls its link once per frame: the connect waits
// at most a given time, and after it every call returns at once. Writes are queued and go out as the
// socket takes them; reads return every byte that has arrived. Broken links show as Closed on the next read.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TcpSocket {
  public:
    enum class ReadStatus { Open, Closed };

    // Bytes a single read call takes at most; the rest stays in the kernel for the next call.
    static constexpr std::size_t kMaxReadPerCall = 8u << 20;
    // Queued bytes the peer has not taken yet; beyond this the link counts as lost.
    static constexpr std::size_t kMaxPendingBytes = 16u << 20;

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves `host` (a name or a numeric address) and connects to `port`, waiting at most
    // `timeoutSeconds`. On success the socket is non-blocking and open. On failure it stays closed and
    // lastError() says why. A socket that was open is closed first.
    bool connect(const std::string& host, int port, double timeoutSeconds);
    bool isOpen() const { return fd_ >= 0; }

    // Queues `bytes` behind what is still waiting and writes as much as the socket takes now. Returns
    // false when the link is known broken (a write failed, or too much is waiting); the next read then
    // reports Closed.
    bool send(std::string_view bytes);
    // Writes queued bytes as far as the socket takes them; same result as send.
    bool flush();
    std::size_t pendingBytes() const { return pending_.size() - pendingOffset_; }

    // Appends the bytes that have arrived (up to kMaxReadPerCall) to `out` without waiting. Closed when
    // the peer ended the connection, the link broke, or the socket is not open.
    ReadStatus receive(std::string& out);

    // Ends both directions; the socket stays allocated until close. Nothing happens when closed.
    void shutdown();
    // Releases the socket and drops queued bytes. Nothing happens when closed.
    void close();

    const std::string& lastError() const { return lastError_; }

  private:
    bool fail(std::string what);

    int fd_ = -1;
    bool broken_ = false;
    std::string pending_;
    std::size_t pendingOffset_ = 0;
    std::string lastError_;
};

}  // namespace platform
