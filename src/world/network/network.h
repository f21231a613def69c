#pragma once
// The single network client (g_gi.network). This is its start-up shape: the per-second timer entry and
// the four listener groups exist; connecting and sending arrive with the TCP client.
#include <optional>
#include <string>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Value.h"
#include "world/protocol/ProtocolEntry.h"

class timer;

class network {
  public:
    // Registers a 1-tick entry with the timer service for the send time-outs.
    explicit network(timer& ticks);
    ~network();
    network(const network&) = delete;
    network& operator=(const network&) = delete;

    // Stores where the next start connects; makes no connection.
    network& setConnectConfig(std::string address, int port);
    // Without a transport the link stays down: broadcasts netStatus false.
    void start();
    void stop();
    // Broadcasts the link flag and returns it.
    bool isConnected();
    // With the link down the message becomes the one pending message and start is called.
    void send(const ProtocolEntryPtr& entry, const platform::Value& fields = {}, int waitCount = 5);

    // Listener groups for received messages (before, doing, done) and for the send timer.
    platform::RefPtr<EventProtocol> beforeListeners = EventProtocol::create();
    platform::RefPtr<EventProtocol> doingListeners = EventProtocol::create();
    platform::RefPtr<EventProtocol> doneListeners = EventProtocol::create();
    platform::RefPtr<EventProtocol> sendTimerListeners = EventProtocol::create();

  private:
    void broadcast(bool up);

    timer& ticks_;
    int tickHandle_ = 0;
    std::string address_;
    int port_ = 0;
    bool linkUp_ = false;
    struct Pending {
        ProtocolEntryPtr entry;
        platform::Value fields;
    };
    std::optional<Pending> pending_;
};
