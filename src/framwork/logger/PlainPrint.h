#pragma once
// Plain diagnostic printing (`print`, `printf`): on until start-up switches it off, after which it
// writes nothing. The logger has its own writer and keeps writing.
#include <fmt/printf.h>

#include <string_view>

class PlainPrint {
  public:
    static void print(std::string_view text);
    // printf-style; arguments beyond the placeholders are ignored.
    template <typename... Args>
    static void printf(std::string_view format, const Args&... args) {
        if (on_) {
            print(fmt::sprintf(format, args...));
        }
    }

    static void setOn(bool on) { on_ = on; }
    static bool isOn() { return on_; }

  private:
    static inline bool on_ = true;
};
