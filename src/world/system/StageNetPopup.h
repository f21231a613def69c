#pragma once
// What the map's pop-ups that talk to the game server share: reply and event listeners removed when the
// pop-up leaves the scene, the waiting overlay, and the link guard that reconnects (online) or logs in
// again (offline) before an action that needs the game server.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/mvc/uiBase.h"

class StageNetPopup : public uiBase {
  public:
    void onExit() override;

  protected:
    // Calls `handler` for each decoded reply of registry entry `key` while the pop-up is in the scene.
    void listenReply(std::string_view key, EventListener handler);
    // Calls `handler` for each event `name` of the event centre while the pop-up is in the scene.
    void listenEvent(std::string_view name, EventListener handler);
    void removeListeners();

    // Marks that a lost link shows the connection-failed dialog, and shows the waiting overlay; `timedOut`
    // runs when no reply came in time (the overlay then raises the no-network error).
    static void showWaiting(std::function<void()> timedOut = {});
    static void hideWaiting();
    // Runs `action` at once while the link is up; otherwise shows the waiting overlay and reconnects (online
    // play) or logs in (offline play) on the gaming channel, `action` running once that login has
    // completed and never when it fails. While the link is broken off by the server nothing is tried and
    // the overlay runs out.
    void whenLinked(std::function<void()> action);
    // Sends the request through the game's client (the test sink when one is set).
    static void send(std::string_view key, const platform::Value& fields);

    // The scale of a pop-up's background: the smaller of visible width / 1080 and height / 1920.
    static float fitRatio();

  private:
};
