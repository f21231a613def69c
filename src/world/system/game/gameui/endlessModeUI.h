#pragma once
// The endless-mode HUD's ticket rule: spending a ticket when a game of endless mode starts, and starting
// the refill countdown that the game clock then runs when the last one is gone.
class endlessModeUI {
  public:
    // Spends one ticket, a free one before a bought one, and saves both counts. When none is left it
    // announces it (ticketStatus false), starts the refill countdown at serverTimeCount, saves it and,
    // while connected, reports it to the game server.
    void updateTicket();
};
