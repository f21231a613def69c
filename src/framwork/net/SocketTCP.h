#pragma once
// The game's single TCP link: connects with a time-out, writes framed requests, and on each poll turns what
// has arrived into frames filtered by return code (data events, or invalid-request events). Its events are
// raised on itself (com_event exported); the link state also goes to the whole game on the event center.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framwork/components/EventProtocol.h"
#include "framwork/components/GameObject.h"
#include "framwork/net/coder.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/net/TcpSocket.h"

// The transport's event names (the table `event` of SocketTCP).
struct SocketTCPEvents {
    std::string_view EVENT_ERROR = "SOCKET_TCP_ERROR";
    std::string_view EVENT_DATA = "SOCKET_TCP_DATA";
    std::string_view EVENT_CLOSE = "SOCKET_TCP_CLOSE";
    std::string_view EVENT_CLOSED = "SOCKET_TCP_CLOSED";
    std::string_view EVENT_CONNECTED = "SOCKET_TCP_CONNECTED";
    std::string_view EVENT_CONNECT_FAILURE = "SOCKET_TCP_CONNECT_FAILURE";
    std::string_view EVENT_INVALID_DATA = "SOCKET_INVALID_DATA";
    std::string_view EVENT_INVALID_REQUEST = "SOCKET_INVALID_REQUEST";
};

class SocketTCP : public GameObject {
  public:
    static constexpr SocketTCPEvents event{};

    static constexpr double connectTimeout = 3.0;

    // Non-zero return codes that still reach the listeners: outcomes the screens handle themselves. The
    // numbers are the error table's (ERROE_SERVER_CODE); the first ten are the game server's own codes.
    struct NamedCode {
        std::string_view name;
        int code;
    };
    static constexpr std::array<NamedCode, 15> passRetcodes = {{
        {"ERR_PLAYERNOTEXIST", 10505},
        {"ERR_NOTASK", 10535},
        {"ERR_TASKAWARDALREADY", 10536},
        {"ERR_MAIL_INVALID_SUBJECT", 10919},
        {"ERR_ADD_FRIEND_SELF_COUNT_LIMIT", 10920},
        {"ERR_ADD_FRIEND_PEER_COUNT_LIMIT", 10921},
        {"ERR_ADD_FRIEND_FAILED", 10922},
        {"ERR_ADD_FRIEND_ALREADY_IS", 10923},
        {"ERR_CHECK_MAIL_NOT_FIND_MAIL", 10924},
        {"ERR_CHECK_MAIL_BUT_LOCK_STAT", 10925},
        {"ERR_PLAYERNOTEXIST_SER", 10701},
        {"ERR_NET_TOKEN", 10702},
        {"ERR_NET_PLAYERNULL", 10703},
        {"ERR_LOGIN_Qv", 10704},
        {"ERR_LOGINTIMEOUT", 10705},
    }};
    // Replies of the login road that reach their listeners whatever their return code.
    static constexpr std::array<std::uint32_t, 5> passCommands = {402, 406, 408, 502, 526};

    // `eventCenter` receives the link-state broadcasts (g_name_event_netStatus); it may be null.
    static platform::RefPtr<SocketTCP> create(platform::RefPtr<EventProtocol> eventCenter);
    explicit SocketTCP(platform::RefPtr<EventProtocol> eventCenter);

    // Connects to host:port, waiting at most connectTimeout. Success raises EVENT_CONNECTED (its listeners
    // may send at once) and broadcasts netStatus true; failure broadcasts netStatus false and raises no
    // transport event. Every connect starts a new socket and an empty frame buffer. An empty host or a
    // port of 0 stops on "Host and port are necessary!".
    bool connect(const std::string& host, int port);
    // Frames the payload under the request command `module` and queues it; what the socket does not take
    // at once goes out on later polls. Stops on "tcp is not connected." when not connected.
    void send(std::uint32_t module, std::uint32_t cmd, std::string_view data);
    // One poll: writes queued bytes, reads what has arrived and raises one event per frame in stream
    // order. A connection found gone closes the socket (EVENT_CLOSE), then counts as disconnected
    // (EVENT_CLOSED); bytes that came with that read are dropped. Stops on "tcp is not connected." when
    // not connected.
    void receive();
    // Closes the socket and raises EVENT_CLOSE.
    void close();
    // Shuts the socket down both ways and raises EVENT_CLOSED; leaves isConnected as it is.
    void _disconnect();

    void _onConnected();
    void _onDisconnect();
    void _connectFailure();

    // True when a return code or command lets a frame through to the listeners.
    static bool passes(const ReceivedFrame& frame);
    // The frame as the record that data events carry: cmd, size, seq, magic, retcode and data (bytes).
    static platform::Value frameRecord(const ReceivedFrame& frame);

    // The socket of the current connection; null before the first connect.
    std::unique_ptr<platform::TcpSocket> tcp;
    bool isConnected = false;

    coder& frameCoder() { return coder_; }

  private:
    void raise(std::string_view name, platform::Value event = platform::Value::record());
    void broadcastNetStatus(bool up);

    platform::RefPtr<EventProtocol> eventCenter_;
    coder coder_;
};
