#pragma once
// One purchase with leaves that a shop pop-up has on its way to the game server. It sends at once while
// the link is up, or after the reconnect (online play) or login (offline play) that the login manager
// runs; the waiting overlay covers the screen meanwhile. While one order waits for its reply the next
// tap starts nothing, and only the first reply settles it, so a double click or a repeated reply is
// charged and counted once. An order whose overlay runs out or is taken away by an alert (a refusal), or
// whose pop-up has closed, is over: a login that completes later sends nothing for it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ShopOrder {
  public:
    ShopOrder();
    ~ShopOrder();
    ShopOrder(const ShopOrder&) = delete;
    ShopOrder& operator=(const ShopOrder&) = delete;

    // Starts an order that sends the request `key` with `fields`, after `before` (when given) has run
    // in the same send step. False, and nothing done, while an earlier order waits. `label` names the
    // purchase in the log.
    bool begin(std::string label, std::string key, platform::Value fields, std::function<void()> before = {});
    // A reply to the pop-up's request arrived: true for the first reply of a waiting order (the overlay
    // goes), false for every other reply, which the pop-up then leaves alone.
    bool settle();
    bool pending() const;
    // Ends a waiting order without a reply (its pop-up closes).
    void cancel();

  private:
    struct State {
        int number = 0;
        bool pending = false;
    };
    // The send step: the overlay, then the request, when the order is still the one waiting.
    static void sendStep(const std::weak_ptr<State>& state, int number, const std::string& key,
                         const platform::Value& fields, const std::function<void()>& before);

    std::shared_ptr<State> state_;
};
