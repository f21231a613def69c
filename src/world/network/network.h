#pragma once
// The game's only server link (g_gi.network): callers send a registry entry with a plain record of fields,
// listeners of a receiving entry get the decoded replies and pushes of its command. It connects on demand,
// polls once per frame while connected, never reconnects by itself and broadcasts every change of the link.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "framwork/net/SocketTCP.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "world/protocol/ProtocolEntry.h"
#include "world/protocol/coder_protobuf.h"

class timer;

// What the client is handed by its owner. Each part may be empty: no broadcasts, no decoding (every frame
// arrives without a message), refused requests only reach the transport's listeners.
struct NetworkServices {
    // Receives every change of the link as g_name_event_netStatus.
    platform::RefPtr<EventProtocol> eventCenter;
    // The registry that decodes received frames; it belongs to the owner and outlives the client.
    const ProtocolRegistry* protocol = nullptr;
    // Hears the return code of a request the server refused (the error parser, in the game).
    std::function<void(int code)> onRefused;
};

// The send-progress event names of the network client (its table `event`); only "waiting" is raised.
struct NetworkEvents {
    std::string_view success = "success";
    std::string_view timeout = "timeout";
    std::string_view waiting = "waiting";
};

class network {
  public:
    // Fault tests only: told of every frame after it was written to the link (`sent`) or after its
    // listeners handled it, with its registry key or command; the tap may end the process there.
    inline static std::function<void(const std::string& what, bool sent)> frameTap;

    static constexpr NetworkEvents event{};
    static constexpr int defaultWaitCount = 5;
    // Requests kept for a connect beyond the one ordinary request (purchase notices, stage logs).
    static constexpr std::size_t maxKeptRequests = 16;

    // Makes the transport and puts the eight listeners on it. The link keeps no send time-outs, so the
    // timer service is not used.
    explicit network(timer& ticks, NetworkServices services = {});
    ~network();
    network(const network&) = delete;
    network& operator=(const network&) = delete;

    // The address of the next start.
    network& setConnectConfig(std::string host, int port);
    // When not polling: connects (blocking up to 3 seconds; the waiting requests go out from inside the
    // connect), then polls every frame and broadcasts netStatus true; a failed connect broadcasts false and
    // keeps the waiting requests. When polling: broadcasts netStatus true. Returns the poll's handle, 0
    // when not polling.
    platform::ScheduleId start();
    // Ends the link (poll cancelled, socket shut down) and broadcasts netStatus false.
    void stop();
    // Broadcasts the link flag as netStatus, then returns it.
    bool isConnected();

    // Sends the request of `entry` with `fields` (a record, or nil) at once when the link is up; otherwise
    // it waits for the connect that this call starts. A waiting request is replaced by the next one,
    // unless its entry is kept while waiting. The request is encoded here, so a record that does not fit
    // its class throws ProtocolEncodeError and nothing is sent or kept.
    void send(const ProtocolEntryPtr& entry, const platform::Value& fields = {},
              int waitCount = defaultWaitCount);

    // Listeners of received frames by receiving entry, in the doing, before and done groups. Handles
    // count per group and only remove from the group that gave them.
    std::string addEventListener(const ProtocolEntryPtr& entry, EventListener handler);
    void removeEventListener(std::string_view handle);
    std::string addBeforeEventListener(const ProtocolEntryPtr& entry, EventListener handler);
    void removeBeforeEventListener(std::string_view handle);
    std::string addDoneEventListener(const ProtocolEntryPtr& entry, EventListener handler);
    void removeDoneEventListener(std::string_view handle);
    std::string addSocketTimeListener(std::string_view eventName, EventListener handler);
    void removeSocketTimeListener(std::string_view handle);

    // The request and reply commands of an entry's protocol type ("401-402"); a protocol type without two
    // numbers stops on "invalid protoc: %s".
    static std::pair<std::uint32_t, std::uint32_t> parseKey(const ProtocolEntry& entry);

    // The transport's event handlers.
    void onData(const platform::Value& eventRecord);
    void onClose(const platform::Value& eventRecord);
    void onConneted(const platform::Value& eventRecord);
    void onInvalidRequest(const platform::Value& eventRecord);

    SocketTCP& transport() { return *socket_; }
    const std::string& host() const { return _ip; }
    int port() const { return _port; }
    platform::ScheduleId pollHandle() const { return _sc; }
    // Keys of the requests waiting for a connect, oldest first.
    std::vector<std::string> waitingKeys() const;

  private:
    struct Waiting {
        ProtocolEntryPtr entry;
        std::string payload;
        int waitCount;
    };

    void sendNow(const ProtocolEntry& entry, const std::string& payload, int waitCount);
    void broadcast(bool up);
    void poll();

    NetworkServices services_;
    platform::RefPtr<SocketTCP> socket_;
    std::vector<std::string> socketHandles_;
    std::string _ip;
    int _port = 0;
    platform::ScheduleId _sc = 0;
    bool _isConnect = false;
    std::vector<Waiting> _send_container;
    platform::RefPtr<EventProtocol> beforeListeners_ = EventProtocol::create();
    platform::RefPtr<EventProtocol> doingListeners_ = EventProtocol::create();
    platform::RefPtr<EventProtocol> doneListeners_ = EventProtocol::create();
    platform::RefPtr<EventProtocol> sendTimeListeners_ = EventProtocol::create();
    coder_protobuf coder_;
    // Expires with the client, so that a listener that destroys it ends the delivery in progress.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
