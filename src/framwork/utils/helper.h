#pragma once
// Text and clock functions shared by the framework: the splitter the timer service and the reply parser
// use, and the wall-clock reading behind the timer service's clock patterns.
#include <string>
#include <string_view>
#include <vector>

// One reading of the device's wall clock. wday counts from 1 = Sunday to 7 = Saturday.
struct ClockReading {
    int wday = 1;
    int mon = 1;
    int mday = 1;
    int hour = 0;
    int min = 0;
    int sec = 0;
};

// The helper functions; they need no instance.
class helper {
  public:
    helper() = delete;

    // A fresh reading of the wall clock (platform::Clocks::wall(), which tests replace).
    static ClockReading getTime();
};

// The game's text functions.
namespace string {

// The maximal runs of characters of `text` that are none of the characters of `separators`, in order.
// Empty pieces are dropped: an empty text, or one of separators only, gives an empty list.
std::vector<std::string> split(std::string_view text, std::string_view separators);

}  // namespace string
