#pragma once
// The base of the game's three systems (battle, login, stage map). A system is created once, shows its
// own scene while it runs, and releases what it holds in stop before another system runs.
#include "platform/base/Value.h"

class systemBase {
  public:
    systemBase() = default;
    virtual ~systemBase() = default;
    systemBase(const systemBase&) = delete;
    systemBase& operator=(const systemBase&) = delete;

    // Shows the system's scene; `args` is the list of arguments the caller passed (nil for none).
    virtual void run(const platform::Value& args);
    // Releases what the system holds before another system runs.
    virtual void stop();
    // Called by each system's constructor.
    virtual void init();

    bool isOpen() const { return _system_open; }
    void setOpen(bool open) { _system_open = open; }

  private:
    bool _system_open = false;
};
