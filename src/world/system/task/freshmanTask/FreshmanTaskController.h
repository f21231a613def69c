#pragma once
// The list of the seven days inside the newcomer task window and the two actions on a day: claiming its
// reward and buying a restart of a day that ran out. It fills the window's list with one row per day,
// shows the rows again whenever the task data is refreshed, and handles the claim replies (the days and
// the final gift) and the restart replies. A claim or a restart is one order on its way to the game
// server: while it waits a tap sends nothing, and only the first reply to it counts, so a double click or
// a repeated reply claims, pays and counts once. The window switches its listeners on and off.
#include <optional>

#include "platform/base/Value.h"

class FreshmanTaskUI;
class FreshManTaskItemUI;

class FreshmanTaskController {
  public:
    // The claim reply and the restart reply of the game server, and the task data's refresh event.
    static void addListener();
    // Removes the three listeners and forgets any order still waiting: a reply that comes after the
    // window has closed is left alone.
    static void removeListener();
    // Recomputes the task data and builds the seven rows into the window's list.
    static void initAllData(FreshmanTaskUI* ui);
    // On the refresh event while the window is open: the window, then the rows.
    static void refreshUI();
    static void achieveOK(const platform::Value& event);
    static void buyRestartTaskOK(const platform::Value& event);
    // The leaves shop over the open window; without one, the "too few leaves" message.
    static void showShop();

    // Claims day `day` (1 to 7) or, with day 8, the final gift. False when nothing was sent: the day is
    // not claimable or an order waits.
    static bool claim(int day);
    // Buys a restart of day `day` when the player holds its price; with fewer leaves the shop opens.
    static bool buyRestart(int day);

    // The open window as the parent of the leaves shop.
    static void setS_UI(FreshmanTaskUI* ui);
    static FreshmanTaskUI* S_UI();
    // The row of day `day` while the window is open.
    static FreshManTaskItemUI* item(int day);
    // The state a row is given when the list is built on day `today`: none (the row judges itself) for
    // the days up to today, "opens next" for the day after a claimed or claimable today, else "not open".
    static std::optional<int> givenState(int day, int today);
};
