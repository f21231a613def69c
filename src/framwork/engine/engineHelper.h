#pragma once
// A timing probe: runs a function under a named stopwatch and prints how long it took through plain
// printing (silent once the game has started). The game object keeps one; nothing in the game calls it.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framwork/utils/assert.h"

class engineHelper {
  public:
    engineHelper() = default;

    // Starts the stopwatch `name` (required: "you must set test name"), calls func(args...), prints
    // "test <name> cost time: <seconds>" with the stopwatch's total and stops the stopwatch.
    template <class F, class... A>
    void testFunc(F&& func, std::string_view name, A&&... args) {
        fwAssert(!name.empty(), "you must set test name");
        startWatch(name);
        std::forward<F>(func)(std::forward<A>(args)...);
        report(name);
        stopWatch(name);
    }

    // Named stopwatches: a watch adds up the time it ran, over every start and stop.
    void startWatch(std::string_view name);
    void stopWatch(std::string_view name);
    // Seconds the watch has run so far, the current run included; 0 for a watch never started.
    double totalOf(std::string_view name) const;

  private:
    struct Watch {
        double total = 0;
        double startedAt = 0;
        bool running = false;
    };

    void report(std::string_view name) const;

    std::map<std::string, Watch, std::less<>> watches_;
};
