/*
 * Opens a TCP link and then moves bytes without blocking. connect() tries the resolved addresses
 * in turn until one accepts; send() puts bytes in a queue that flush() empties from the front, and
 * receive() drains the kernel's buffer. A failed write or read sets the broken flag, which send(),
 * flush() and receive() heed until the next connect(). Written bytes may stay in the queue for a
 * while, so the unsent ones start at an offset.
 */
#include "platform/net/TcpSocket.h"

#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string errnoText(int err) {
    return std::strerror(err);
}

// Waits until `fd` is writable (the connect finished, one way or the other) or the deadline passes.
bool waitWritable(int fd, SteadyClock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so a poll cut short by a signal does not restart the full
        // wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

TcpSocket::~TcpSocket() {
    close();
}

bool TcpSocket::fail(std::string what) {
    lastError_ = std::move(what);
    return false;
}

bool TcpSocket::connect(const std::string& host, int port, double timeoutSeconds) {
    close();
    broken_ = false;
    lastError_.clear();
    if (host.empty() || port <= 0 || port > 65535) {
        return fail(fmt::format("bad address {}:{}", host, port));
    }
    // One deadline shared by all addresses of the host; a timeout of zero or less leaves no time
    // to wait for a pending connect.
    const auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        return fail(fmt::format("cannot resolve {}: {}", host, ::gai_strerror(rc)));
    }

    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError_ = errnoText(errno);
            continue;
        }
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            if (waitWritable(fd, deadline)) {
                // Writable only says that the connect has ended; SO_ERROR says how. The code is
                // put into errno so that every kind of failure is reported by the same lines
                // below.
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                rc = err == 0 ? 0 : -1;
                errno = err;
            } else {
                errno = ETIMEDOUT;
            }
        }
        if (rc == 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fd_ = fd;
            break;
        }
        // Read before ::close, which may change errno.
        lastError_ = errnoText(errno);
        ::close(fd);
        if (SteadyClock::now() >= deadline) {
            break;
        }
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) {
        return fail(fmt::format("cannot connect to {}:{}: {}", host, port, lastError_));
    }
    return true;
}

bool TcpSocket::send(std::string_view bytes) {
    if (fd_ < 0 || broken_) {
        broken_ = true;
        return false;
    }
    pending_.append(bytes);
    // Checked before writing, so a single call with more than 16 MiB fails even when the queue was
    // empty.
    if (pendingBytes() > kMaxPendingBytes) {
        broken_ = true;
        return fail("the peer takes no more bytes");
    }
    return flush();
}

bool TcpSocket::flush() {
    if (fd_ < 0 || broken_) {
        return !broken_ && pendingBytes() == 0;
    }
    while (pendingBytes() > 0) {
        // Without MSG_NOSIGNAL, writing to a link the peer has closed would raise SIGPIPE and by
        // default end the process.
        const ssize_t n = ::send(fd_, pending_.data() + pendingOffset_, pendingBytes(), MSG_NOSIGNAL);
        if (n > 0) {
            pendingOffset_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The kernel's buffer is full: the rest stays queued for the next flush(), and the
            // result is still true.
            break;
        }
        broken_ = true;
        return fail(errnoText(errno));
    }
    if (pendingBytes() == 0) {
        pending_.clear();
        pendingOffset_ = 0;
    } else if (pendingOffset_ > (1u << 16) && pendingOffset_ * 2 > pending_.size()) {
        // Cuts off the written part only when it is over 64 KiB and over half of the queue, so
        // fewer bytes are moved than dropped. With 70000 of 100000 written, 30000 move to the
        // front; with 70000 of 200000 nothing happens yet.
        pending_.erase(0, pendingOffset_);
        pendingOffset_ = 0;
    }
    return true;
}

// Closed can come together with new bytes in `out`, when the peer sent them just before it ended
// the link, so callers should use `out` before they act on the status.
TcpSocket::ReadStatus TcpSocket::receive(std::string& out) {
    if (fd_ < 0 || broken_) {
        return ReadStatus::Closed;
    }
    char chunk[1 << 16];
    std::size_t taken = 0;
    while (taken < kMaxReadPerCall) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            out.append(chunk, static_cast<std::size_t>(n));
            taken += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            lastError_ = "closed by the peer";
            return ReadStatus::Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        }
        lastError_ = errnoText(errno);
        broken_ = true;
        return ReadStatus::Closed;
    }
    return ReadStatus::Open;
}

void TcpSocket::shutdown() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
    }
}

void TcpSocket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // lastError_ is kept, so the reason can still be read after closing.
    pending_.clear();
    pendingOffset_ = 0;
}

}  // namespace platform
