/*
 * One curl multi handle carries all transfers, without threads of this class's own. start() fills
 * a Transfer and hooks poll() to the frame; poll() lets curl append to the bodies, reports
 * progress, then takes each finished transfer out of the map, has finish() judge it and calls
 * done. A callback may change the map, so no loop over it is open while one runs.
 */
#include "platform/native/HttpClient.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/base/Log.h"
#include "platform/scene/Director.h"

namespace platform {

// curl holds raw pointers to this object, its error buffer and its post body. It therefore sits
// behind a unique_ptr, which keeps its address when moved, and must outlive its easy handle.
struct HttpClient::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    Request request;
    Result result;
    bool tooLarge = false;
    // A count no body reaches, so the first poll reports progress even at 0 bytes.
    std::size_t lastReceived = static_cast<std::size_t>(-1);
    char error[CURL_ERROR_SIZE] = {};
};

namespace {

// An answer that declares no length gets past CURLOPT_MAXFILESIZE_LARGE, so the bytes are counted
// here as well. With a limit of 100 and 90 held, a chunk of 10 fits and one of 11 stops the
// transfer. curl then reports a mere write error; tooLarge lets finish() name the cause.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (t->result.body.size() + n > t->request.maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->result.body.insert(t->result.body.end(), data, data + n);
    return n;
}

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The static makes the global set-up run once per process. If it fails, multi_ stays null and
    // start() refuses requests.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) {
        multi_ = curl_multi_init();
    }
}

HttpClient::~HttpClient() {
    // Easy handles have to leave the multi handle before either is cleaned up. Their done
    // callbacks are not called.
    for (auto& [id, t] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

std::uint64_t HttpClient::start(Request request) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    // In this case done runs inside start(), before the caller has the id, and the transfer never
    // enters the map.
    if (!easy) {
        t->result.error = "HTTP is not available";
        Result failed = t->result;
        if (t->request.done) {
            t->request.done(failed);
        }
        return t->id;
    }
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so they need a scheme list of their own; curl's default for them
    // also lets FTP through.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, t->request.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, t->request.totalTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t->request.stallSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, t->request.stallBytesPerSecond);
    // Keeps curl from using signals for its time-outs, as those would reach the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (t->request.post) {
        // With the size given, a body holding NUL bytes goes out whole. curl does not copy the
        // body but reads it from the Transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->request.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->request.postBody.c_str());
    }
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    const std::uint64_t id = t->id;
    transfers_[id] = std::move(t);
    // Hooked again at every start: a Director reset drops its hooks.
    if (frameHook_ != 0) {
        Director::instance().removeFrameHook(frameHook_);
    }
    frameHook_ = Director::instance().addFrameHook(FramePhase::Input, [this](float) { poll(); });
    return id;
}

// An id that is unknown or already finished is ignored.
void HttpClient::cancel(std::uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        return;
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
}

// The status is judged before curl's code: a 404 whose body broke off reads "HTTP status 404",
// while a 200 that grew too large goes on to the size message. When curl left its error buffer
// empty, its general text for the code is used.
void HttpClient::finish(Transfer& t, int code) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.result.status);
    if (code == CURLE_OK && t.result.status >= 200 && t.result.status < 300) {
        t.result.ok = true;
    } else if (t.result.status >= 300) {
        t.result.error = "HTTP status " + std::to_string(t.result.status);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.result.error = "the answer is larger than allowed";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        t.result.error = std::string("the server answered too slowly or not at all (") +
                         (t.error[0] ? t.error : curl_easy_strerror(static_cast<CURLcode>(code))) + ")";
    } else if (code != CURLE_OK) {
        t.result.error = t.error[0] ? t.error : curl_easy_strerror(static_cast<CURLcode>(code));
    } else {
        t.result.error = "HTTP status " + std::to_string(t.result.status);
    }
}

void HttpClient::poll() {
    if (!multi_ || transfers_.empty()) {
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Progress of the transfers still running.
    std::vector<std::pair<std::uint64_t, std::pair<std::size_t, std::size_t>>> progress;
    for (auto& [id, t] : transfers_) {
        curl_off_t total = 0;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        const std::size_t received = t->result.body.size();
        if (t->request.progress && received != t->lastReceived) {
            t->lastReceived = received;
            progress.push_back({id, {received, total > 0 ? static_cast<std::size_t>(total) : 0}});
        }
    }
    // Looked up again by id, because an earlier callback may have cancelled this transfer.
    for (const auto& [id, p] : progress) {
        auto it = transfers_.find(id);
        if (it != transfers_.end()) {
            // Copied, because a callback that cancels its own transfer would destroy the function
            // while it runs.
            auto callback = it->second->request.progress;
            callback(p.first, p.second);
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Read now: the message is no longer valid once its handle is removed.
        const int code = message->data.result;
        auto it = raw ? transfers_.find(raw->id) : transfers_.end();
        if (it == transfers_.end()) {
            continue;
        }
        // Taken out before done runs, so in there busy() no longer counts this transfer and
        // cancel() with its id does nothing.
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        finish(*t, code);
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        if (!t->result.ok) {
            logf(LogLevel::Warning, "http: {} failed: {}", t->request.url, t->result.error);
        }
        if (t->request.done) {
            t->request.done(t->result);
        }
    }
}

void HttpClient::runUntilIdle(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (busy() && std::chrono::steady_clock::now() < end) {
        int ready = 0;
        // Wakes after 50 ms at the latest, so the deadline is overrun by little more than that and
        // the time callbacks take.
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 50, &ready);
        poll();
    }
}

}  // namespace platform
