#include "world/network/network.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

#include "config/constName.h"
#include "framwork/utils/assert.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "world/protocol/ProtocolMessage.h"

network::network(timer&, NetworkServices services)
    : services_(std::move(services)), socket_(SocketTCP::create(services_.eventCenter)) {
    const auto& ev = SocketTCP::event;
    std::weak_ptr<int> alive = life_;
    auto bind = [this, alive](void (network::*handler)(const platform::Value&)) -> EventListener {
        return [this, alive, handler](const platform::Value& e) {
            if (!alive.expired()) {
                (this->*handler)(e);
            }
        };
    };
    const EventListener ignore = [](const platform::Value&) {};
    socketHandles_ = {
        socket_->addEventListener(ev.EVENT_ERROR, ignore),
        socket_->addEventListener(ev.EVENT_DATA, bind(&network::onData)),
        socket_->addEventListener(ev.EVENT_CLOSE, bind(&network::onClose)),
        socket_->addEventListener(ev.EVENT_CLOSED, ignore),
        socket_->addEventListener(ev.EVENT_CONNECTED, bind(&network::onConneted)),
        socket_->addEventListener(ev.EVENT_CONNECT_FAILURE, ignore),
        socket_->addEventListener(ev.EVENT_INVALID_DATA, ignore),
        socket_->addEventListener(ev.EVENT_INVALID_REQUEST, bind(&network::onInvalidRequest)),
    };
}

network::~network() {
    life_.reset();
    if (_sc != 0) {
        platform::Director::instance().scheduler().unschedule(_sc);
    }
    for (const std::string& handle : socketHandles_) {
        socket_->removeEventListener(handle);
    }
}

network& network::setConnectConfig(std::string host, int port) {
    _ip = std::move(host);
    _port = port;
    return *this;
}

void network::broadcast(bool up) {
    if (services_.eventCenter) {
        services_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_netStatus}, {"netStatus", up}}));
    }
}

void network::poll() {
    if (socket_->isConnected) {
        socket_->receive();
    }
}

platform::ScheduleId network::start() {
    if (_sc == 0) {
        std::weak_ptr<int> alive = life_;
        if (socket_->connect(_ip, _port)) {
            if (alive.expired()) {
                return 0;
            }
            _sc = platform::Director::instance().scheduler().schedule(
                [this, alive](float) {
                    if (!alive.expired()) {
                        poll();
                    }
                },
                nullptr, 0);
            _isConnect = true;
            broadcast(true);
        } else {
            _sc = 0;
            _isConnect = false;
            broadcast(false);
        }
    } else {
        _isConnect = true;
        broadcast(true);
    }
    return _sc;
}

void network::stop() {
    if (_sc != 0) {
        platform::Director::instance().scheduler().unschedule(_sc);
        socket_->_disconnect();
        _sc = 0;
    }
    _isConnect = false;
    broadcast(false);
}

bool network::isConnected() {
    broadcast(_isConnect);
    return _isConnect;
}

std::pair<std::uint32_t, std::uint32_t> network::parseKey(const ProtocolEntry& entry) {
    const std::string& type = entry.protocolType;
    const auto dash = type.find('-');
    std::uint32_t request = 0;
    std::uint32_t reply = 0;
    bool ok = dash != std::string::npos && dash > 0 && dash + 1 < type.size();
    if (ok) {
        const char* begin = type.data();
        const char* mid = begin + dash;
        const char* end = begin + type.size();
        const auto r1 = std::from_chars(begin, mid, request);
        const auto r2 = std::from_chars(mid + 1, end, reply);
        ok = r1.ec == std::errc() && r1.ptr == mid && r2.ec == std::errc() && r2.ptr == end;
    }
    fwAssert(ok, "invalid protoc: {}", type);
    return {request, reply};
}

void network::sendNow(const ProtocolEntry& entry, const std::string& payload, int waitCount) {
    if (waitCount != 0) {
        sendTimeListeners_->dispatchEvent(
            platform::Value::record({{"name", event.waiting}, {"key", entry.key}}));
    }
    const auto [request, reply] = parseKey(entry);
    socket_->send(request, reply, payload);
    if (frameTap) {
        frameTap(entry.key, true);
    }
}

void network::send(const ProtocolEntryPtr& entry, const platform::Value& fields, int waitCount) {
    std::string payload = coder_.encode(entry.get(), fields);
    if (_isConnect) {
        sendNow(*entry, payload, waitCount);
        return;
    }
    // The new request replaces the one waiting, except the requests that must not be lost.
    std::erase_if(_send_container, [](const Waiting& w) { return !w.entry->keepWhileWaiting; });
    if (entry->keepWhileWaiting &&
        std::count_if(_send_container.begin(), _send_container.end(), [](const Waiting& w) {
            return w.entry->keepWhileWaiting;
        }) >= static_cast<std::ptrdiff_t>(maxKeptRequests)) {
        platform::logf(platform::LogLevel::Warning,
                       "network: too many requests wait for a connect; {} dropped",
                       _send_container.front().entry->key);
        _send_container.erase(_send_container.begin());
    }
    _send_container.push_back(Waiting{entry, std::move(payload), waitCount});
    start();
}

std::vector<std::string> network::waitingKeys() const {
    std::vector<std::string> keys;
    for (const Waiting& w : _send_container) {
        keys.push_back(w.entry->key);
    }
    return keys;
}

std::string network::addEventListener(const ProtocolEntryPtr& entry, EventListener handler) {
    fwAssert(entry != nullptr, "network:addEventListener() - a nil protoc");
    return doingListeners_->addEventListener(entry->protocolType, std::move(handler));
}

void network::removeEventListener(std::string_view handle) {
    doingListeners_->removeEventListener(handle);
}

std::string network::addBeforeEventListener(const ProtocolEntryPtr& entry, EventListener handler) {
    fwAssert(entry != nullptr, "network:addBeforeEventListener() - a nil protoc");
    return beforeListeners_->addEventListener(entry->protocolType, std::move(handler));
}

void network::removeBeforeEventListener(std::string_view handle) {
    beforeListeners_->removeEventListener(handle);
}

std::string network::addDoneEventListener(const ProtocolEntryPtr& entry, EventListener handler) {
    fwAssert(entry != nullptr, "network:addDoneEventListener() - a nil protoc");
    return doneListeners_->addEventListener(entry->protocolType, std::move(handler));
}

void network::removeDoneEventListener(std::string_view handle) {
    doneListeners_->removeEventListener(handle);
}

std::string network::addSocketTimeListener(std::string_view eventName, EventListener handler) {
    return sendTimeListeners_->addEventListener(eventName, std::move(handler));
}

void network::removeSocketTimeListener(std::string_view handle) {
    sendTimeListeners_->removeEventListener(handle);
}

void network::onConneted(const platform::Value&) {
    std::vector<Waiting> waiting = std::move(_send_container);
    _send_container.clear();
    for (const Waiting& w : waiting) {
        sendNow(*w.entry, w.payload, w.waitCount);
    }
}

void network::onClose(const platform::Value&) {
    stop();
}

void network::onInvalidRequest(const platform::Value& eventRecord) {
    if (services_.onRefused) {
        services_.onRefused(static_cast<int>(eventRecord.get("status").asInt()));
    }
}

void network::onData(const platform::Value& eventRecord) {
    std::weak_ptr<int> alive = life_;
    broadcast(true);
    if (alive.expired()) {
        return;
    }
    platform::Value frame = eventRecord.get("data");
    const std::string protocolType = std::to_string(frame.get("cmd").asInt());
    frame.set("protocolType", protocolType);
    static const ProtocolRegistry noEntries;
    auto message = coder_.decode(frame, services_.protocol != nullptr ? *services_.protocol : noEntries);
    frame.set("data", message ? platform::Value(platform::RefPtr<platform::Ref>(
                                    platform::makeRef<ProtocolMessage>(std::move(message))))
                              : platform::Value());

    platform::Value delivery = platform::Value::record({{"data", frame}});
    // Listeners may remove groups' members, or the client itself: each group is held for its dispatch.
    const std::array<platform::RefPtr<EventProtocol>, 3> groups = {beforeListeners_, doingListeners_,
                                                                   doneListeners_};
    for (const auto& group : groups) {
        delivery.set("name", g_name_event_socket_all);
        group->dispatchEvent(delivery);
        if (alive.expired()) {
            return;
        }
        delivery.set("name", protocolType);
        group->dispatchEvent(delivery);
        if (alive.expired()) {
            return;
        }
    }
    if (frameTap) {
        frameTap(protocolType, false);
    }
}
