/*
 * Keeps accumulating stopwatches in a map by name: starting marks a monotonic time, stopping folds
 * the elapsed span into the total, and reading adds an open span without closing it.
 */
#include "framwork/engine/engineHelper.h"

#include "framwork/logger/PlainPrint.h"
#include "platform/base/Clock.h"

namespace {

double now() {
    return platform::Clocks::monotonic().seconds();
}

}  // namespace

void engineHelper::startWatch(std::string_view name) {
    auto it = watches_.try_emplace(std::string(name)).first;
    // A second start while the watch runs keeps the first start time, so no running time is lost.
    if (!it->second.running) {
        it->second.running = true;
        it->second.startedAt = now();
    }
}

void engineHelper::stopWatch(std::string_view name) {
    auto it = watches_.find(name);
    if (it != watches_.end() && it->second.running) {
        it->second.total += now() - it->second.startedAt;
        it->second.running = false;
    }
}

double engineHelper::totalOf(std::string_view name) const {
    auto it = watches_.find(name);
    if (it == watches_.end()) {
        return 0;
    }
    // With total 2 and a run begun at 10, reading at 13 gives 5.
    return it->second.total + (it->second.running ? now() - it->second.startedAt : 0);
}

void engineHelper::report(std::string_view name) const {
    PlainPrint::printf("test %s cost time: %f", std::string(name), totalOf(name));
}
