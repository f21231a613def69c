/*
 * Saves an environment variable's value on construction and writes it back on destruction; an
 * empty optional means unset in both directions.
 */
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

// Sets or unsets an environment variable and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = ::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name's text must outlive the object, as a string literal
    // does.
    const char* name_;
    std::optional<std::string> old_;
};
