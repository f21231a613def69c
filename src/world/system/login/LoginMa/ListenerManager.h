#pragma once
// The one place where the login road and the game server's pushes reach their handlers: made once, by the
// first title screen, it puts a listener on the network client for every reply of the road and every push
// of the sync and of play, and keeps them for the whole run. It also holds the sync gate: the game-server
// login arms it, each sync handler sets its flag, and the tenth flag closes it, once.
#include <memory>

#include <string>
#include <vector>

#include "platform/base/Value.h"

class ListenerManager {
  public:
    // The single instance; the first call makes it and registers every listener. A new game object (its
    // services are new) gets a new registry.
    static ListenerManager& getInstance();
    // Forgets the registry, so that the next getInstance registers again (a game object made at the
    // address of an ended one).
    static void resetInstance();

    // The gate, on every flag event: counts the flag while armed, clears every flag while not.
    void onStartGame(const platform::Value& event);
    void recharge_CallBack(const platform::Value& frame);
    void gsPing_CallBack(const platform::Value& frame);

    std::vector<std::string> eventHandlerOnlyOne;
    std::vector<std::string> eventHandlerNetOnlyOne;

  private:
    ListenerManager() = default;
    void registerAll();

    static std::unique_ptr<ListenerManager> instance;
    const void* owner_ = nullptr;
};
