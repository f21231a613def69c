/*
 * Forks one child per task, each with its own pipe, and gathers the text each child writes. The
 * parent alternates between topping up the running children to the limit and waiting in poll for
 * pipes that have something to read. End of file on a pipe is the cue to reap that child and store
 * its text under its task number, so results stay in task order whatever order the children finish
 * in.
 */
#include "tools/stagegen/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

namespace stagegen {

namespace {

// A single write may take only part of the text, so the loop goes on from the bytes already
// accepted. Empty text succeeds without a write.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One running child: its process, the read end of its pipe and what it has sent so far.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t task = 0;
    std::string text;
};

}  // namespace

std::vector<std::optional<std::string>> runInWorkers(std::size_t count, int workers,
                                                     const std::function<std::string(std::size_t)>& task) {
    std::vector<std::optional<std::string>> results(count);
    std::vector<Child> running;
    std::size_t next = 0;
    const std::size_t limit = static_cast<std::size_t>(std::max(1, workers));
    // Text still buffered in stdio would be copied into each child by fork and could be printed
    // again from there.
    std::fflush(nullptr);
    while (next < count || !running.empty()) {
        while (next < count && running.size() < limit) {
            int fds[2];
            if (::pipe(fds) != 0) {
                break;
            }
            const pid_t pid = ::fork();
            // The child must leave through _exit: returning would carry it on into the parent's
            // loop, and exit would run the parent's exit handlers a second time.
            if (pid == 0) {
                ::close(fds[0]);
                const bool sent = writeAll(fds[1], task(next));
                ::close(fds[1]);
                ::_exit(sent ? 0 : 1);
            }
            ::close(fds[1]);
            // The parent has already closed its copy of the write end. Were it still open, read
            // would never report end of file, and children forked later would inherit it too.
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        if (running.empty()) {
            break;  // no child could be started
        }
        std::vector<pollfd> polls;
        for (const Child& child : running) {
            polls.push_back({child.fd, POLLIN, 0});
        }
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
            break;
        }
        // Goes backwards because erase shifts the later entries down. With three children,
        // removing index 1 moves only index 2, which is already handled, so polls and running
        // still match at index 0. After an interrupted poll every revents is still 0 and the pass
        // does nothing.
        for (std::size_t i = polls.size(); i > 0; --i) {
            if (polls[i - 1].revents == 0) {
                continue;
            }
            Child& child = running[i - 1];
            char buffer[4096];
            const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                child.text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ::close(child.fd);
            int status = 0;
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // Text received from a child that then crashed or exited non-zero is dropped, and its
            // result stays empty.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                results[child.task] = std::move(child.text);
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    return results;
}

}  // namespace stagegen
