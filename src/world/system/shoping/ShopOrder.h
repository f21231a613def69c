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
    // How a continue offer's order differs from a shop pop-up's. `outlivesOverlay`: once sent it waits for
    // its reply past the overlay's time-out and past an alert (a late reply still brings what was paid
    // for), and only a reply to a request it sent settles it. `ready`, when given, is asked at the send
    // step: false ends the order unsent, the overlay taken away (too few leaves by then, the link lost).
    struct Terms {
        bool outlivesOverlay = false;
        std::function<bool()> ready;
    };

    ShopOrder();
    explicit ShopOrder(Terms terms);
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
    // The order's request has gone and its reply has not come.
    bool sent() const { return state_->pending && state_->sent; }
    // Ends a waiting order without a reply (its pop-up closes).
    void cancel();

  private:
    struct State {
        Terms terms;
        int number = 0;
        bool pending = false;
        bool sent = false;
    };
    // The send step: the overlay, then the request, when the order is still the one waiting.
    static void sendStep(const std::weak_ptr<State>& state, int number, const std::string& key,
                         const platform::Value& fields, const std::function<void()>& before);

    std::shared_ptr<State> state_;
};
