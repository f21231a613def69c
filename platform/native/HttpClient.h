#pragma once
// HTTP transfers over libcurl, driven from the frame loop: start() returns at once, and every frame
// poll() moves the transfers on without blocking and calls their progress and completion callbacks on
// the frame thread. Only http and https are spoken; HTTPS peers and host names are always verified;
// every transfer has a connection time-out, a total time-out, a stall time-out (slower than
// stallBytesPerSecond for stallSeconds, waiting for the answer included) and a size limit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class HttpClient {
  public:
    struct Result {
        bool ok = false;  // a transfer that finished with status 2xx
        long status = 0;  // the HTTP status, 0 when none arrived
        std::string error;
        std::vector<std::uint8_t> body;
    };
    struct Request {
        std::string url;
        std::string postBody;  // sent as a POST when `post` is set
        bool post = false;
        long connectTimeoutSeconds = 3;
        long totalTimeoutSeconds = 120;
        long stallSeconds = 15;
        long stallBytesPerSecond = 512;
        std::size_t maxBytes = 64u << 20;
        std::function<void(std::size_t received, std::size_t total)> progress;  // total 0 when unknown
        std::function<void(const Result&)> done;
    };

    static HttpClient& instance();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer; its callbacks run from poll(). Returns its id.
    std::uint64_t start(Request request);
    // Drops a transfer without calling it back.
    void cancel(std::uint64_t id);
    // Moves every transfer on without blocking; called once per frame by the Director.
    void poll();
    bool busy() const { return !transfers_.empty(); }
    // Polls, waiting on the sockets, until no transfer is left or `seconds` have passed (tools, tests).
    void runUntilIdle(double seconds);

    struct Transfer;

  private:
    void finish(Transfer& t, int code);

    void* multi_ = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frameHook_ = 0;
};

}  // namespace platform
