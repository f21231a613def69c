// Fuzz target of the HTTP client's handling of an answer: the input is the whole byte stream a server
// sends back (status line, headers, a sized, chunked or unframed body), served by a loopback server of
// the target's own to a GET of the client, which then closes the connection. Whatever the bytes:
// - the transfer ends, and its completion is called exactly once;
// - it is ok only with a 2xx status and no error, else it names an error;
// - the body never grows past the size limit, and neither does the progress, which never goes back.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/native/HttpClient.h"
#include "platform/scene/Director.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

using readerFuzz::require;

constexpr std::size_t kLimit = 4096;

// Answers every connection with the current answer's bytes, then closes its side.
class LoopbackServer {
  public:
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        require(listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                ::listen(listener_, 16) == 0);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return port_; }
    void setAnswer(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(bytes);
    }

  private:
    void serve() {
        while (true) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            // The request's head, then the answer, then the end of the stream.
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) {
                    break;
                }
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                answer = answer_;
            }
            std::size_t sent = 0;
            while (sent < answer.size()) {
                const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

// A redirect the answer names may point anywhere: every host but the loopback goes through a proxy
// that refuses at once, so a run never leaves the machine.
void keepLocal() {
    ::setenv("http_proxy", "http://127.0.0.1:1", 1);
    ::setenv("https_proxy", "http://127.0.0.1:1", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const bool local = (keepLocal(), true);
    static LoopbackServer server;
    readerFuzz::logLines().clear();
    server.setAnswer(std::string(reinterpret_cast<const char*>(data), size));

    platform::HttpClient& client = platform::HttpClient::instance();
    int calls = 0;
    platform::HttpClient::Result result;
    std::size_t lastReceived = 0;
    platform::HttpClient::Request request;
    request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/package.zip";
    request.connectTimeoutSeconds = 2;
    request.totalTimeoutSeconds = 5;
    request.maxBytes = kLimit;
    request.progress = [&](std::size_t received, std::size_t) {
        require(received >= lastReceived && received <= kLimit);
        lastReceived = received;
    };
    request.done = [&](const platform::HttpClient::Result& r) {
        ++calls;
        result = r;
    };
    client.start(std::move(request));
    client.runUntilIdle(10);
    require(!client.busy());
    require(calls == 1);
    require(result.body.size() <= kLimit);
    if (result.ok) {
        require(result.status >= 200 && result.status < 300 && result.error.empty());
    } else {
        require(!result.error.empty());
    }
    return 0;
}
