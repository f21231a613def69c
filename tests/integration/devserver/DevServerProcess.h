#pragma once
// The development server as a child process of a test: started on ephemeral ports of 127.0.0.1 with
// --exit-after as a guard, its ports read from its first lines, fault rules written to its standard
// input, and stopped with SIGTERM when the test ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/gameConfig.h"

class DevServerProcess {
  public:
    // `logPath`, when given, receives the server's log (its standard error) instead of the test's output.
    explicit DevServerProcess(const std::vector<std::string>& extra = {}, const std::string& logPath = {}) {
        // No settings file: the built-in server groups and guest key, whatever the machine has.
        std::vector<std::string> args = {DEVSERVER_PROGRAM,
                                         "--login-port",
                                         "0",
                                         "--game-port",
                                         "0",
                                         "--exit-after",
                                         "90",
                                         "--settings",
                                         "/nonexistent/devserver-settings.json",
                                         "--guest-key",
                                         std::string(gameConfigDefaults::guestKey)};
        args.insert(args.end(), extra.begin(), extra.end());
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            if (!logPath.empty()) {
                const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (log >= 0) {
                    ::dup2(log, STDERR_FILENO);
                }
            }
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        while (auto line = readLine(10.0)) {
            if (line->rfind("devserver: login port ", 0) == 0 && loginPort_ == 0) {
                loginPort_ = std::atoi(line->c_str() + 22);
            } else if (line->rfind("devserver: game port ", 0) == 0) {
                gamePort_ = std::atoi(line->c_str() + 21);
                break;
            }
        }
    }

    ~DevServerProcess() { stop(); }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    bool started() const { return pid_ > 0 && loginPort_ > 0 && gamePort_ > 0; }
    int loginPort() const { return loginPort_; }
    int gamePort() const { return gamePort_; }

    // Sends one control line and waits for the server's answer to it; true when it took it.
    bool control(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return false;
        }
        while (auto answer = readLine(10.0)) {
            if (answer->rfind("control: ok", 0) == 0) {
                return true;
            }
            if (answer->rfind("control: error", 0) == 0) {
                return false;
            }
        }
        return false;
    }

    // True while the child has not exited.
    // Sends one control line and gives the server's answer to it after "control: ok "; none when the
    // server refused it or did not answer.
    std::optional<std::string> controlReply(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return std::nullopt;
        }
        while (auto answer = readLine(10.0)) {
            if (answer->rfind("control: ok ", 0) == 0) {
                return answer->substr(12);
            }
            if (answer->rfind("control: error", 0) == 0) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    bool running() {
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exitStatus_ = status;
            pid_ = -1;
            return false;
        }
        return true;
    }

    // Ends the child with SIGTERM (SIGKILL after five seconds) and returns its wait status.
    std::optional<int> stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            for (int i = 0; i < 500 && running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (pid_ > 0) {
                ::kill(pid_, SIGKILL);
                int status = 0;
                ::waitpid(pid_, &status, 0);
                exitStatus_ = status;
                pid_ = -1;
            }
        }
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
        if (out_ >= 0) {
            ::close(out_);
            out_ = -1;
        }
        return exitStatus_;
    }

    std::optional<std::string> readLine(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const auto newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (out_ < 0 || left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[512];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int loginPort_ = 0;
    int gamePort_ = 0;
    std::optional<int> exitStatus_;
    std::string buffer_;
};

// How many requests of `key` the server's log text shows received (its "recv <cmd> <key> ..." lines).
inline int received(std::string_view log, std::string_view key) {
    std::istringstream in{std::string(log)};
    // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
    std::string word = " ";
    word += key;
    word += ' ';
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line.find("recv ") != std::string::npos && line.find(word) != std::string::npos ? 1 : 0;
    }
    return n;
}
