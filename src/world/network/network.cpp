#include "world/network/network.h"

#include "config/constName.h"
#include "framwork/utils/timer.h"
#include "game.h"

network::network(timer& ticks) : ticks_(ticks) {
    tickHandle_ = ticks_.addTimer([](float) {}, 1, -1);
}

network::~network() {
    ticks_.removeTimer(tickHandle_);
}

network& network::setConnectConfig(std::string address, int port) {
    address_ = std::move(address);
    port_ = port;
    return *this;
}

void network::broadcast(bool up) {
    if (g_gi && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_netStatus)}, {"netStatus", up}}));
    }
}

void network::start() {
    linkUp_ = false;
    broadcast(false);
}

void network::stop() {
    if (linkUp_) {
        linkUp_ = false;
        broadcast(false);
    }
}

bool network::isConnected() {
    broadcast(linkUp_);
    return linkUp_;
}

void network::send(const ProtocolEntryPtr& entry, const platform::Value& fields, int) {
    if (!linkUp_) {
        pending_ = Pending{entry, fields};
        start();
    }
}
