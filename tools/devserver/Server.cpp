/*
 * Runs the login and the game server in one thread around poll(). open() must succeed before
 * run(), which in each turn accepts connections, reads control lines and requests, sends what is
 * due and removes dead connections. A request passes from readFrom() through handleFrame() to its
 * service; the Answer goes through route(), queue() and emit() into the connection's chunks, which
 * writeTo() sends. Fault rules step in along this path. A connection that ends is first marked
 * dead and erased at the end of the turn, so references to it hold until then.
 */
#include "tools/devserver/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <google/protobuf/message.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "world/protocol/loginProtocol.h"
#include "world/protocol/protobuf/ProtoCatalogue.h"

namespace devserver {

namespace {

constexpr std::size_t kReadChunk = 64u << 10;
// Limits what one busy connection may read in a turn before the others are served. It is tested
// before each recv, so a turn can exceed it by less than one chunk.
constexpr std::size_t kMaxReadPerPoll = 1u << 20;
constexpr std::size_t kMaxControlLine = 4096;
// Under a split rule each write call carries one byte, so this caps both calls and bytes per turn.
constexpr int kMaxSplitWritesPerPoll = 65536;
// A coalesced group that does not fill up is sent after this time; a client waiting for a single
// reply would otherwise wait without end.
constexpr auto kHoldLimit = std::chrono::milliseconds(100);
constexpr auto kQuietAfterBadHeader = std::chrono::milliseconds(200);
// The longest sleep in poll(), so the loop looks at stop() again within about this time even when
// nothing happens.
constexpr auto kPollCeiling = std::chrono::milliseconds(100);

// The bytes of a frame header: command, total length, sequence, magic, return code.
std::string frameBytes(std::uint32_t cmd, std::uint16_t retcode, const std::string& payload) {
    // The return code goes into bytes 14 and 15, low byte first: 10402 is 0x28A2 and is written as
    // A2 28. The sequence number passed is 0.
    std::string bytes = coder().encode(cmd, 0, payload);
    bytes[14] = static_cast<char>(retcode & 0xFF);
    bytes[15] = static_cast<char>(retcode >> 8);
    return bytes;
}

// Encodes a normal empty frame and then overwrites its length, bytes 4 to 7 with the low byte
// first. The short form announces 8, less than the 16-byte header itself; the huge form announces
// almost 4 GiB and is followed by just 64 zero bytes.
std::string badHeader(std::uint32_t cmd, bool huge) {
    std::string bytes = coder().encode(cmd, 0, {});
    const std::uint32_t size = huge ? 0xFFFFFFF0u : 8u;
    for (int i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    if (huge) {
        bytes.append(64, '\0');
    }
    return bytes;
}

}  // namespace

void Log::info(const std::string& line) const {
    if (!quiet_) {
        std::fprintf(stderr, "devserver: %s\n", line.c_str());
        std::fflush(stderr);
    }
}

// Ignores quiet_, so errors appear even when info lines are silenced.
void Log::error(const std::string& line) const {
    std::fprintf(stderr, "devserver: error: %s\n", line.c_str());
    std::fflush(stderr);
}

// What the loop knows of one accepted socket. Output waits in three places: delayed holds frames
// not yet encoded, held gathers a coalesced group, and chunks is ready to write.
struct Server::Connection {
    ConnId id = 0;
    int fd = -1;
    Service* service = nullptr;
    ServerKind kind = ServerKind::Login;
    coder decoder;
    std::deque<std::string> chunks;  // each written by its own write calls
    // How much of the front chunk has been sent; it returns to 0 when that chunk is removed.
    std::size_t chunkOffset = 0;
    // Unsent bytes in held and chunks together. Whatever puts bytes there must add them, because
    // writeTo() subtracts each byte it sends.
    std::size_t queued = 0;
    std::vector<std::string> held;
    Clock::time_point heldSince{};
    struct Delayed {
        Clock::time_point due;
        Outgoing frame;
    };
    std::vector<Delayed> delayed;
    // run() writes nothing to the connection before this time.
    Clock::time_point quietUntil{};
    Clock::time_point loginDue{};  // when it must have logged in, unless `admitted`
    // Set once by checkLogin() and not taken back, so a connection that passed the login limit is
    // not measured against it again.
    bool admitted = false;
    // Counts from 1 with the first message, the same way as the count in a cut or badlength rule.
    int received = 0;
    // Stops reading but lets held and chunks drain first, whereas dead ends all traffic at once.
    bool closing = false;
    bool dead = false;
};

Server::Server(Config config, Service& login, Service& game, Scenario& scenario, std::ostream& control,
               const Log& log)
    : config_(std::move(config)),
      login_(login),
      game_(game),
      scenario_(scenario),
      control_(control),
      log_(log) {}

// The descriptors are plain integers, so they are closed by hand. Connections that ended earlier
// were closed and erased in run(), so none is closed twice.
Server::~Server() {
    for (auto& [id, c] : connections_) {
        ::close(c->fd);
    }
    for (const Listener& l : listeners_) {
        ::close(l.fd);
    }
}

bool Server::open(std::string& error) {
    // Returns the port really bound, or -1 with error set. A socket enters listeners_ once it
    // listens, so if a later port fails, the destructor still closes the earlier ones.
    auto listenOn = [&](int port, Service& service) -> int {
        // Non-blocking, because accept() keeps taking connections until the call reports that none
        // is left.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = std::string("socket: ") + std::strerror(errno);
            return -1;
        }
        // Lets a restarted server bind its port while connections of the previous run still linger
        // in TIME_WAIT.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
            // The message is built before the close, which could change errno.
            error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
            ::close(fd);
            return -1;
        }
        // For port 0 the system picks a free port, and asking the socket is the way to learn
        // which.
        socklen_t length = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        listeners_.push_back({fd, &service});
        return ntohs(addr.sin_port);
    };
    for (int port : config_.loginPorts) {
        const int bound = listenOn(port, login_);
        if (bound < 0) {
            return false;
        }
        boundLoginPorts_.push_back(bound);
    }
    boundGamePort_ = listenOn(config_.gamePort, game_);
    if (boundGamePort_ < 0) {
        return false;
    }
    controlOpen_ = config_.controlInput;
    // readControl() reads until nothing is left; on a blocking input that would stall both
    // servers.
    if (controlOpen_) {
        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

std::string Server::tag(const Connection& c) const {
    return std::string(serverName(c.kind)) + "#" + std::to_string(c.id);
}

void Server::run(const std::function<bool()>& stop, std::optional<Clock::time_point> deadline) {
    std::vector<pollfd> fds;
    // polled[i] belongs to fds[connectionsAt + i]. The list is needed because accept() adds to
    // connections_ in the same turn, after the poll entries were made.
    std::vector<Connection*> polled;
    while (!stop()) {
        const Clock::time_point now = Clock::now();
        if (deadline && now >= *deadline) {
            log_.info("the time given by --exit-after is over");
            return;
        }
        // Wake up for the next delayed frame, grouped write or end of quiet time.
        Clock::time_point wake = now + kPollCeiling;
        if (deadline) {
            wake = std::min(wake, *deadline);
        }
        for (auto& [id, c] : connections_) {
            for (const auto& d : c->delayed) {
                wake = std::min(wake, d.due);
            }
            if (!c->held.empty()) {
                wake = std::min(wake, c->heldSince + kHoldLimit);
            }
            // A quiet time already past is left out, as it would bring the timeout down to 0 on
            // each turn and make the loop spin.
            if (c->quietUntil > now) {
                wake = std::min(wake, c->quietUntil);
            }
            // A passed limit does not linger here: checkLogin() then either admits the connection
            // or ends it.
            if (!c->admitted) {
                wake = std::min(wake, c->loginDue);
            }
        }
        fds.clear();
        polled.clear();
        for (const Listener& l : listeners_) {
            fds.push_back({l.fd, POLLIN, 0});
        }
        // Points at the input's entry only while controlOpen_ is set; otherwise the first
        // connection has this index.
        const std::size_t controlAt = fds.size();
        if (controlOpen_) {
            fds.push_back({STDIN_FILENO, POLLIN, 0});
        }
        const std::size_t connectionsAt = fds.size();
        for (auto& [id, c] : connections_) {
            short events = c->closing ? 0 : POLLIN;
            // Writability is asked for only when there is something to write now. An idle socket
            // is nearly always writable and would end each poll at once.
            if (!c->chunks.empty() && c->quietUntil <= now) {
                events |= POLLOUT;
            }
            fds.push_back({c->fd, events, 0});
            polled.push_back(c.get());
        }
        const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        // A due time already past makes the difference negative. It is raised to 0, because poll()
        // takes a negative timeout as waiting without end.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(timeout, 0)));
        // An interrupting signal is no failure: ready stays below 0, the tests of revents are
        // skipped, and the loop soon comes back to stop().
        if (ready < 0 && errno != EINTR) {
            log_.error(std::string("poll: ") + std::strerror(errno));
            return;
        }
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (ready > 0 && (fds[i].revents & POLLIN) != 0) {
                accept(listeners_[i]);
            }
        }
        // A closed input may be reported as a hang-up without readable data. readControl() then
        // sees the end and switches the input off, or poll() would keep reporting it.
        if (controlOpen_ && ready > 0 && (fds[controlAt].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            readControl();
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            Connection& c = *polled[i];
            const short revents = ready > 0 ? fds[connectionsAt + i].revents : 0;
            // An earlier connection's request in this same loop may have ended this one, since an
            // Answer can address other connections.
            if (!c.dead && (revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                readFrom(c);
            }
        }
        // The clock is read again because waiting and handling requests took time.
        const Clock::time_point after = Clock::now();
        for (auto& [id, c] : connections_) {
            if (c->dead) {
                continue;
            }
            // Moves the due frames behind the waiting ones and keeps the order within both groups.
            // At time 12, due times 20, 10, 5 stay in that order and the last two are sent, 10
            // before 5: frames due in the same turn leave in the order they were queued.
            auto due = std::stable_partition(c->delayed.begin(), c->delayed.end(),
                                             [&](const Connection::Delayed& d) { return d.due > after; });
            std::vector<Connection::Delayed> sending(std::make_move_iterator(due),
                                                     std::make_move_iterator(c->delayed.end()));
            c->delayed.erase(due, c->delayed.end());
            for (const auto& d : sending) {
                emit(*c, d.frame);
            }
            if (!c->held.empty() && after >= c->heldSince + kHoldLimit) {
                flushHeld(*c);
            }
            // Tries to write without looking at POLLOUT, so replies made in this turn leave in
            // this turn; a full socket just reports that it would block.
            if (!c->chunks.empty() && c->quietUntil <= after) {
                writeTo(*c);
            }
            if (c->closing && c->chunks.empty() && c->held.empty() && !c->dead) {
                closeConnection(*c, "ended by the server");
            }
            // Comes after this turn's requests, so a login that has just been handled still
            // counts.
            checkLogin(*c, after);
        }
        // The one place in the loop where connections are destroyed, once the pointers in polled
        // are no longer used. The service is told first, so that it can drop what it keeps under
        // the id.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->second->dead) {
                it->second->service->closed(it->first);
                ::close(it->second->fd);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        // Falling below the cap arms the log line in accept() again.
        if (static_cast<int>(connections_.size()) < config_.maxConnections) {
            full_ = false;
        }
    }
    log_.info("stopping");
}

void Server::accept(const Listener& listener) {
    while (true) {
        const int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // Connections over the cap are accepted and closed at once. Left waiting, they would keep
        // the listener readable and wake poll() on each turn.
        if (static_cast<int>(connections_.size()) >= config_.maxConnections) {
            // One line each time the cap is reached, however many connections it then refuses.
            if (!full_) {
                full_ = true;
                log_.error("connection cap of " + std::to_string(config_.maxConnections) +
                           " reached; new connections are refused until one closes");
            }
            ::close(fd);
            continue;
        }
        // Sends small writes without delay; otherwise the system could merge the single bytes of a
        // split rule into larger segments.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        // Ids count up and are not used again, so a frame meant for a closed connection finds no
        // target in route() instead of reaching a newcomer.
        c->id = nextId_++;
        c->fd = fd;
        c->service = listener.service;
        c->kind = listener.service->kind();
        c->loginDue = Clock::now() + config_.loginTimeout;
        log_.info(tag(*c) + " connected");
        c->service->opened(c->id);
        connections_.emplace(c->id, std::move(c));
    }
}

void Server::readFrom(Connection& c) {
    std::size_t total = 0;
    char buffer[kReadChunk];
    while (total < kMaxReadPerPoll && !c.dead && !c.closing) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) {
            closeConnection(c, "closed by the peer");
            return;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            }
            closeConnection(c, std::string("read failed: ") + std::strerror(errno));
            return;
        }
        total += static_cast<std::size_t>(n);
        // Balances the bytes to notice when the decoder discards some. With 10 bytes buffered and
        // 30 read, before is 40; a frame of 32 leaves 8 buffered, and 8 + 32 gives 40 again. A
        // smaller sum means bytes were dropped.
        const std::size_t before = c.decoder.buffered() + static_cast<std::size_t>(n);
        std::vector<ReceivedFrame> frames =
            c.decoder.decode(std::string_view(buffer, static_cast<std::size_t>(n)));
        std::size_t taken = c.decoder.buffered();
        for (const ReceivedFrame& f : frames) {
            taken += f.size;
        }
        // Complete frames that came ahead of a bad header are still handled before the connection
        // is closed for it.
        for (const ReceivedFrame& f : frames) {
            // Handling a frame may end the connection, and the frames read along with it are then
            // ignored.
            if (c.dead || c.closing) {
                return;
            }
            handleFrame(c, f);
        }
        if (taken != before) {
            // The codec dropped bytes: a header announced fewer than 16 or more than 4 MiB.
            closeConnection(c, "the stream is out of step (a frame length below 16 or above 4 MiB)");
            return;
        }
    }
}

// Builds log text and falls back step by step: number and size when no key is known, number and
// key when the message type is unknown, and a remark when the payload does not parse.
std::string Server::describeRequest(const ReceivedFrame& frame) const {
    std::string text = std::to_string(frame.cmd);
    const std::string key = keyOfCommand(frame.cmd, true);
    if (key.empty()) {
        return text + " (" + std::to_string(frame.data.size()) + " bytes)";
    }
    text += " " + key;
    const auto& table = loginProtocol();
    const auto entry = table.find(key);
    const auto* descriptor = entry != table.end() ? findMessageDescriptor(entry->second->module_name,
                                                                          entry->second->request.class_name)
                                                  : nullptr;
    if (descriptor == nullptr) {
        return text;
    }
    // The prototype belongs to the factory, but New() hands over an object that the caller must
    // free, hence the unique_ptr.
    std::unique_ptr<google::protobuf::Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
    if (!message->ParsePartialFromString(frame.data)) {
        return text + " (does not parse)";
    }
    return text + " " + describe(*message);
}

// The order of the steps decides which fault wins: the message cap, then cut, then bad length,
// then refusal, and the service last. A step that applies keeps the later ones from running, so
// their rules keep their firings.
void Server::handleFrame(Connection& c, const ReceivedFrame& frame) {
    ++c.received;
    log_.info(tag(c) + " recv " + describeRequest(frame));
    if (c.received > config_.maxMessagesPerConnection) {
        closeConnection(c, "too many messages on one connection");
        return;
    }
    if (scenario_.cut(c.kind, c.received)) {
        closeConnection(c, "cut after message " + std::to_string(c.received) + " (fault rule)");
        return;
    }
    if (const auto huge = scenario_.badLength(c.kind, c.received)) {
        // A request without a reply command gets the bad header under its own number.
        const std::uint32_t reply = replyCommandOf(frame.cmd) != 0 ? replyCommandOf(frame.cmd) : frame.cmd;
        log_.info(tag(c) + " send a header with a " + (*huge ? "huge" : "short") +
                  " length in place of the answer "
                  "(fault rule)");
        // The bad header goes out alone: nothing follows it for a while, so that the peer reads it by itself.
        std::string bad = badHeader(reply, *huge);
        // This path goes round emit(), so the bytes are counted here by hand, and withhold, delay
        // and coalesce rules do not touch the header.
        c.queued += bad.size();
        c.chunks.push_back(std::move(bad));
        // Written before the quiet time is set, with any chunks queued earlier going first. What
        // the socket does not take now waits until the quiet time is over.
        writeTo(c);
        c.quietUntil = Clock::now() + kQuietAfterBadHeader;
        return;
    }
    Answer answer;
    // A refused request does not reach the service, so its state stays as it was. The client gets
    // the reply command with the code and no body, or nothing if the request has no reply.
    if (const auto code = scenario_.refusal(c.kind, frame.cmd)) {
        log_.info(tag(c) + " refuse " + std::to_string(frame.cmd) + " with " + std::to_string(*code) +
                  " (fault rule)");
        if (replyCommandOf(frame.cmd) != 0) {
            answer.sendEmpty(c.id, replyCommandOf(frame.cmd), *code);
        }
    } else {
        try {
            c.service->handle(c.id, frame, answer);
        } catch (const std::exception& e) {
            log_.error(tag(c) + " request " + std::to_string(frame.cmd) + " failed: " + e.what());
            // Throws away a half-filled answer, so neither its frames nor its notes get out. The
            // connection stays open.
            answer = Answer{};
        }
    }
    for (const std::string& note : answer.notes) {
        log_.info(tag(c) + " " + note);
    }
    route(answer);
}

// Frames name their target by id and may go to other connections than the one that asked; targets
// that are gone are skipped. Closing is marked after the frames are queued, so a last message can
// still be written.
void Server::route(const Answer& answer) {
    for (const Outgoing& frame : answer.frames) {
        const auto it = connections_.find(frame.conn);
        if (it != connections_.end() && !it->second->dead) {
            queue(*it->second, frame);
        }
    }
    for (ConnId id : answer.close) {
        const auto it = connections_.find(id);
        if (it != connections_.end() && !it->second->dead) {
            it->second->closing = true;
        }
    }
}

void Server::queue(Connection& c, const Outgoing& frame) {
    // Asked before the delay, so a withheld frame uses up no firing of a delay rule.
    if (scenario_.withheld(c.kind, frame.cmd)) {
        log_.info(tag(c) + " withhold " + frame.text + " (fault rule)");
        return;
    }
    if (const auto ms = scenario_.delay(c.kind, frame.cmd); ms && *ms > 0) {
        log_.info(tag(c) + " delay by " + std::to_string(*ms) + " ms: " + std::to_string(frame.cmd) +
                  " (fault rule)");
        // Keeps a copy, as the Answer is gone by the time the frame is due. Later frames are not
        // held up and may overtake it.
        c.delayed.push_back({Clock::now() + std::chrono::milliseconds(*ms), frame});
        return;
    }
    emit(c, frame);
}

// Also called by run() for delayed frames, which therefore do not meet the withhold and delay
// rules a second time.
void Server::emit(Connection& c, const Outgoing& frame) {
    log_.info(tag(c) + " send " + frame.text);
    std::string bytes = frameBytes(frame.cmd, frame.retcode, frame.payload);
    c.queued += bytes.size();
    // Bounds the memory spent on a peer that does not read. The new frame is already counted, so
    // the one that crosses the limit ends the connection and is not queued.
    if (c.queued > config_.maxQueuedBytes) {
        closeConnection(c, "too many bytes wait to be written");
        return;
    }
    const int group = scenario_.coalesce(c.kind);
    if (group > 0) {
        // The time runs from the first frame of a group, so later frames do not extend the wait.
        if (c.held.empty()) {
            c.heldSince = Clock::now();
        }
        c.held.push_back(std::move(bytes));
        if (static_cast<int>(c.held.size()) >= group) {
            flushHeld(c);
        }
        return;
    }
    c.chunks.push_back(std::move(bytes));
}

// Joining the frames into one chunk is what puts them into a single write call. queued stays
// unchanged, because emit() counted them already.
void Server::flushHeld(Connection& c) {
    std::string together;
    for (const std::string& bytes : c.held) {
        together += bytes;
    }
    log_.info(tag(c) + " write " + std::to_string(c.held.size()) + " frames at once (fault rule)");
    c.held.clear();
    c.chunks.push_back(std::move(together));
}

void Server::writeTo(Connection& c) {
    const bool split = scenario_.split(c.kind);
    int splitWrites = 0;
    while (!c.chunks.empty()) {
        const std::string& chunk = c.chunks.front();
        const std::size_t left = chunk.size() - c.chunkOffset;
        const std::size_t size = split ? 1 : left;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; the SIGPIPE sent
        // otherwise would by default end the process.
        const ssize_t n = ::send(c.fd, chunk.data() + c.chunkOffset, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            }
            closeConnection(c, std::string("write failed: ") + std::strerror(errno));
            return;
        }
        c.chunkOffset += static_cast<std::size_t>(n);
        c.queued -= static_cast<std::size_t>(n);
        // Removing the chunk leaves the reference `chunk` dangling, so the lines below use only n
        // and left.
        if (c.chunkOffset == chunk.size()) {
            c.chunks.pop_front();
            c.chunkOffset = 0;
        }
        if (split && ++splitWrites >= kMaxSplitWritesPerPoll) {
            return;
        }
        // A partial write means that the socket's buffer is full; the rest waits for a later turn.
        if (!split && static_cast<std::size_t>(n) < left) {
            return;
        }
    }
}

// The service is asked only once the time is up. With a limit of 10 seconds, a login at second 3
// is noticed at second 10.
void Server::checkLogin(Connection& c, Clock::time_point now) {
    if (c.admitted || c.dead || now < c.loginDue) {
        return;
    }
    if (c.service->loggedIn(c.id)) {
        c.admitted = true;
        return;
    }
    closeConnection(
        c, "no login within " +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::milliseconds>(config_.loginTimeout).count()) +
               " ms");
}

// Marks the connection without destroying it, because callers up the stack still use c. The
// descriptor stays open until run() removes the entry, so its number cannot go to a new connection
// meanwhile. Later calls return early, and the first reason is the one logged.
void Server::closeConnection(Connection& c, const std::string& why) {
    if (c.dead) {
        return;
    }
    log_.info(tag(c) + " closed: " + why);
    ::shutdown(c.fd, SHUT_RDWR);
    c.dead = true;
}

void Server::readControl() {
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) {
            // The end of the input stops control commands but not the servers.
            controlOpen_ = false;
            return;
        }
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                controlOpen_ = false;
            }
            return;
        }
        controlBuffer_.append(buffer, static_cast<std::size_t>(n));
        std::size_t newline;
        // One read may bring several lines or part of one; an unfinished rest stays in the buffer
        // for the next read.
        while ((newline = controlBuffer_.find('\n')) != std::string::npos) {
            std::string line = controlBuffer_.substr(0, newline);
            controlBuffer_.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            controlLine(line);
        }
        // Complete lines are already gone here, so the limit applies to the unfinished one.
        if (controlBuffer_.size() > kMaxControlLine) {
            controlBuffer_.clear();
            control_ << "control: error line too long" << std::endl;
        }
    }
}

// Tries the built-in words first, then the game service's commands, and takes what is left as a
// fault rule. std::endl flushes each reply, so a program driving the input can wait for it.
void Server::controlLine(const std::string& line) {
    if (line == "clear") {
        // Affects what is sent from now on; frames already delayed still wait for their time.
        scenario_.clear();
        log_.info("control: every fault rule dropped");
        control_ << "control: ok clear" << std::endl;
        return;
    }
    if (line == "rules") {
        for (const FaultRule& rule : scenario_.rules()) {
            control_ << "control: rule " << rule.text
                     << (rule.times >= 0 ? " (" + std::to_string(rule.times) + " left)" : "") << std::endl;
        }
        control_ << "control: ok rules" << std::endl;
        return;
    }
    Answer answer;
    std::string reply;
    // A true result means that the service took the line as its own, so it is not tried as a rule.
    // Its answer may send frames to connected clients.
    if (game_.command(line, answer, reply)) {
        for (const std::string& note : answer.notes) {
            log_.info("control: " + note);
        }
        route(answer);
        control_ << "control: " << reply << std::endl;
        return;
    }
    std::string error;
    if (scenario_.add(line, error)) {
        log_.info("control: rule added: " + line);
        control_ << "control: ok " << line << std::endl;
    } else {
        control_ << "control: error " << error << std::endl;
    }
}

}  // namespace devserver
