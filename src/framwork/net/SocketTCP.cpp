#include "framwork/net/SocketTCP.h"

#include <algorithm>
#include <utility>

#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/utils/assert.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"

platform::RefPtr<SocketTCP> SocketTCP::create(platform::RefPtr<EventProtocol> eventCenter) {
    return platform::makeRef<SocketTCP>(std::move(eventCenter));
}

SocketTCP::SocketTCP(platform::RefPtr<EventProtocol> eventCenter) : eventCenter_(std::move(eventCenter)) {
    fw(this)->addComponent("com_event")->exportMethods();
}

void SocketTCP::raise(std::string_view name, platform::Value eventRecord) {
    eventRecord.set("name", name);
    dispatchEvent(eventRecord);
}

void SocketTCP::broadcastNetStatus(bool up) {
    if (eventCenter_) {
        eventCenter_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_netStatus}, {"netStatus", up}}));
    }
}

bool SocketTCP::connect(const std::string& host, int port) {
    fwAssert(!host.empty() && port != 0, "Host and port are necessary!");
    platform::RefPtr<SocketTCP> keepAlive(this);
    tcp = std::make_unique<platform::TcpSocket>();
    coder_.clear();
    if (!tcp->connect(host, port, connectTimeout)) {
        platform::logf(platform::LogLevel::Info, "SocketTCP: {}", tcp->lastError());
        broadcastNetStatus(false);
        return false;
    }
    _onConnected();
    broadcastNetStatus(true);
    return true;
}

void SocketTCP::send(std::uint32_t module, std::uint32_t cmd, std::string_view data) {
    fwAssert(isConnected, "tcp is not connected.");
    if (tcp) {
        tcp->send(coder_.encode(module, cmd, data));
    }
}

void SocketTCP::receive() {
    fwAssert(isConnected, "tcp is not connected.");
    platform::RefPtr<SocketTCP> keepAlive(this);
    std::string bytes;
    bool gone = !tcp;
    if (tcp) {
        tcp->flush();
        gone = tcp->receive(bytes) == platform::TcpSocket::ReadStatus::Closed;
    }
    if (gone) {
        close();
        _onDisconnect();
        return;
    }
    if (bytes.empty()) {
        return;
    }
    for (const ReceivedFrame& frame : coder_.decode(bytes)) {
        // A listener that throws loses its own frame only; the frames behind it are still delivered.
        platform::guardedCall([&] {
            if (passes(frame)) {
                raise(event.EVENT_DATA, platform::Value::record({{"data", frameRecord(frame)}}));
            } else {
                raise(event.EVENT_INVALID_REQUEST, platform::Value::record({{"status", frame.retcode}}));
            }
        });
    }
}

void SocketTCP::close() {
    if (tcp) {
        tcp->close();
    }
    raise(event.EVENT_CLOSE);
}

void SocketTCP::_disconnect() {
    if (tcp) {
        tcp->shutdown();
    }
    raise(event.EVENT_CLOSED);
}

void SocketTCP::_onConnected() {
    isConnected = true;
    raise(event.EVENT_CONNECTED);
}

void SocketTCP::_onDisconnect() {
    isConnected = false;
    raise(event.EVENT_CLOSED);
}

void SocketTCP::_connectFailure() {
    raise(event.EVENT_CONNECT_FAILURE);
}

bool SocketTCP::passes(const ReceivedFrame& frame) {
    if (frame.retcode == 0) {
        return true;
    }
    if (std::find(passCommands.begin(), passCommands.end(), frame.cmd) != passCommands.end()) {
        return true;
    }
    return std::any_of(passRetcodes.begin(), passRetcodes.end(),
                       [&](const NamedCode& c) { return c.code == frame.retcode; });
}

platform::Value SocketTCP::frameRecord(const ReceivedFrame& frame) {
    return platform::Value::record({{"cmd", frame.cmd},
                                    {"size", frame.size},
                                    {"seq", frame.seq},
                                    {"magic", frame.magic},
                                    {"retcode", frame.retcode},
                                    {"data", frame.data}});
}
