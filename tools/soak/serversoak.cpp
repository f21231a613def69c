// The server soak: many players at once against the development servers, each logging in as a guest
// (verify, create, log on, game-server login) and then playing for the whole run: a ping, then a stage
// score on the next stage it has reached, a few times a second. Every request must be answered, with
// return code 0; the server's resident size is sampled (from /proc) through the run.
//   serversoak --login-port P --game-port G --clients 500 --seconds 600 [--server-pid PID]
// It prints the figures and exits 1 when any player met an error or the server went away.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gs_err.pb.h"
#include "tests/integration/devserver/RawClient.h"

namespace {

struct Options {
    int loginPort = 0;
    int gamePort = 0;
    int clients = 500;
    double seconds = 600;
    // 0 means no process to watch, which turns memory sampling off.
    long serverPid = 0;
};

// One instance is shared by all player threads and the main thread. The counters are atomic; the
// list of messages needs the mutex.
struct Totals {
    std::atomic<long> logins{0};
    std::atomic<long> requests{0};
    std::atomic<long> errors{0};
    std::mutex mutex;
    std::vector<std::string> firstErrors;

    void error(const std::string& what) {
        ++errors;
        std::lock_guard<std::mutex> lock(mutex);
        // Only the first 20 messages are kept, so a mass failure does not flood the output; the
        // errors counter still counts them all.
        if (firstErrors.size() < 20) {
            firstErrors.push_back(what);
        }
    }
};

// Finds the line such as "VmRSS:   5120 kB" and returns 5120: atol starts after the six characters
// of the label, skips the blanks and stops at the unit. Returns -1 when the file cannot be opened
// or has no such line, which main takes as the server being gone.
long residentKib(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// The body of one player thread, with its own connection. It returns at its first error, so a
// player adds at most one to the error count.
void play(int index, const Options& opt, std::chrono::steady_clock::time_point end, Totals& totals) {
    RawClient client;
    // The index makes the device name unique, so players do not log in as the same guest.
    const std::string device = "soak-device-" + std::to_string(index);
    const std::uint64_t roleid = client.loginAsGuest(opt.loginPort, device, "soak" + std::to_string(index));
    if (roleid == 0) {
        totals.error("player " + std::to_string(index) + ": the login failed");
        return;
    }
    ++totals.logins;
    std::uint32_t stage = 1;
    // The time is checked only between rounds; a round begun just before the end is still
    // finished.
    while (std::chrono::steady_clock::now() < end) {
        gsproto::PingReq ping;
        // Counted before sending, so a request that fails is part of the total too.
        ++totals.requests;
        if (!client.send(509, ping) || !client.waitFor(510, 10)) {
            totals.error("player " + std::to_string(index) + ": no answer to a ping");
            return;
        }
        gserrproto::SetStageScoreReqEx score;
        score.set_roleid(std::to_string(roleid));
        score.set_stageid(stage);
        // The score follows from the stage: 1010 on stage 1, 1600 on stage 60.
        score.set_score(1000 + stage * 10);
        ++totals.requests;
        if (!client.send(1019, score)) {
            totals.error("player " + std::to_string(index) + ": the stage score cannot be sent");
            return;
        }
        const auto answer = client.waitFor(1020, 10);
        if (!answer || answer->retcode != 0) {
            totals.error("player " + std::to_string(index) + ": stage " + std::to_string(stage) +
                         (answer ? ": return code " + std::to_string(answer->retcode) : ": no answer"));
            return;
        }
        // Runs from 1 to 60 and wraps: 59 gives 60, and 60 gives 1.
        stage = stage % 60 + 1;
        // The pause limits a player to four rounds, that is eight requests, a second; 500 players
        // make at most 4000.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    // Options come as name and value pairs, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--login-port") {
            opt.loginPort = std::atoi(v);
        } else if (a == "--game-port") {
            opt.gamePort = std::atoi(v);
        } else if (a == "--clients") {
            opt.clients = std::atoi(v);
        } else if (a == "--seconds") {
            opt.seconds = std::atof(v);
        } else if (a == "--server-pid") {
            opt.serverPid = std::atol(v);
        } else {
            std::fprintf(stderr,
                         "usage: serversoak --login-port P --game-port G [--clients N] [--seconds S] "
                         "[--server-pid PID]\n");
            return 2;
        }
    }
    // Also catches a value that is not a number, for which atoi gives 0.
    if (opt.loginPort == 0) {
        std::fprintf(stderr, "serversoak: --login-port is needed\n");
        return 2;
    }
    Totals totals;
    const auto begin = std::chrono::steady_clock::now();
    // One end time is fixed before any thread starts, so the logins use up part of the run. The
    // cast is needed because the seconds may have a fraction.
    const auto end = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(opt.seconds));
    std::vector<std::thread> players;
    for (int i = 0; i < opt.clients; ++i) {
        // A thread copies its arguments, so cref and ref are needed to share these two. Both must
        // outlive the threads, which the joins below ensure.
        players.emplace_back(play, i, std::cref(opt), end, std::ref(totals));
    }
    // The server's memory: after every player has logged in, then every minute, then at the end.
    std::vector<long> samples;
    bool serverGone = false;
    // A run of 600 s is sampled at 30, 90, 150 s and so on up to 570; one of 10 s at 2 and 7.
    const auto sampleEvery = std::chrono::seconds(opt.seconds >= 120 ? 60 : 5);
    auto nextSample = begin + std::chrono::seconds(opt.seconds >= 120 ? 30 : 2);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (opt.serverPid != 0 && std::chrono::steady_clock::now() >= nextSample) {
            // Advances from the planned time, not from now, so the lateness of the 200 ms polling
            // does not add up.
            nextSample += sampleEvery;
            const long kib = residentKib(opt.serverPid);
            // Once set it stays set, even if a later sample succeeds.
            serverGone = serverGone || kib < 0;
            samples.push_back(kib);
            std::printf(
                "serversoak: %.0f s: %ld players logged in, %ld requests, %ld errors, server resident %ld "
                "KiB\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(),
                totals.logins.load(), totals.requests.load(), totals.errors.load(), kib);
            std::fflush(stdout);
        }
    }
    // After the joins no thread writes to totals, which is why the messages can be read below
    // without the lock.
    for (std::thread& t : players) {
        t.join();
    }
    // Taken once all players have stopped, so even a run too short for the loop has one sample.
    if (opt.serverPid != 0) {
        const long kib = residentKib(opt.serverPid);
        serverGone = serverGone || kib < 0;
        samples.push_back(kib);
    }
    for (const std::string& e : totals.firstErrors) {
        std::printf("serversoak: error: %s\n", e.c_str());
    }
    std::printf("serversoak: done: %d players, %ld logged in, %ld requests, %ld errors", opt.clients,
                totals.logins.load(), totals.requests.load(), totals.errors.load());
    if (!samples.empty()) {
        std::printf(", server resident %ld KiB at the first sample, %ld KiB at the end%s", samples.front(),
                    samples.back(), serverGone ? " (the server went away)" : "");
    }
    std::printf("\n");
    // Success needs each client logged in, not just an absence of errors. Without a server pid
    // serverGone stays false and the first two conditions decide.
    return totals.errors == 0 && totals.logins == opt.clients && !serverGone ? 0 : 1;
}
