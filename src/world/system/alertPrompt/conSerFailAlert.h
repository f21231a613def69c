#pragma once
// The connection-failed dialog (alert kind 2): stays until the player closes it with one of its two
// buttons or the back key. Closing it by a button also closes the stage map's pop-ups that a lost link
// has made useless (the newcomer task's reward and the system mail).
#include <string>

#include "framwork/mvc/uiBase.h"

class conSerFailAlert : public uiBase {
  public:
    // Seconds after creation at which the waiting overlay is taken away.
    static constexpr float overlayDelay = 0.03f;

    static NodePtr<conSerFailAlert> create(const std::string& text);

  private:
    void build(const std::string& text);
    void closeByButton();
};
