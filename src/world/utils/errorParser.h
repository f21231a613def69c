#pragma once
// Turns error codes into alerts. Start-up shape: parse shows nothing until the alerts exist.
#include <functional>

#include "framwork/components/GameObject.h"

class errorParser : public GameObject {
  public:
    static platform::RefPtr<errorParser> create() { return platform::makeRef<errorParser>(); }
    void parse(int code, std::function<void()> callback = {}) {
        (void)code;
        (void)callback;
    }
};
