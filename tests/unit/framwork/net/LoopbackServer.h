#pragma once
// A tiny TCP server on 127.0.0.1 for the link's tests: listens on an ephemeral port, takes one client at a
// time, writes raw bytes to it and reads what it sent. Everything runs on the test's thread: the kernel
// completes a client's connect before accept is called.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class LoopbackServer {
  public:
    // `port` 0 takes an ephemeral one; `backlog` bounds the connects waiting for accept.
    explicit LoopbackServer(int port = 0, int backlog = 8) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = loopback(port);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, backlog) != 0) {
            ::close(listen_);
            listen_ = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackServer() {
        closeClient();
        if (listen_ >= 0) {
            ::close(listen_);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool listening() const { return listen_ >= 0; }
    int port() const { return port_; }

    // A port on 127.0.0.1 that nobody listens on (bound once, then released).
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    // Takes the next client, dropping the previous one.
    bool accept(double seconds = 2.0) {
        closeClient();
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) {
            return false;
        }
        client_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads until `count` bytes came or `seconds` passed.
    std::string read(std::size_t count, double seconds = 2.0) {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (out.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{client_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buf[65536];
            const std::size_t want = std::min(sizeof buf, count - out.size());
            const ssize_t n = ::recv(client_, buf, want, 0);
            if (n <= 0) {
                break;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

    // Reads what arrives until nothing more comes for `quietSeconds`.
    std::string readAvailable(double quietSeconds = 0.1) {
        std::string out;
        for (;;) {
            pollfd p{client_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quietSeconds * 1000)) <= 0) {
                return out;
            }
            char buf[65536];
            const ssize_t n = ::recv(client_, buf, sizeof buf, 0);
            if (n <= 0) {
                return out;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
    }

    void closeClient() {
        if (client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
    }

  private:
    static sockaddr_in loopback(int port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};
