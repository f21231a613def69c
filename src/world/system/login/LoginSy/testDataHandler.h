#pragma once
// The two test operations the GM consoles share: a pending test stage level for the next stage-score
// commit, and one GM instruction line sent to the game server.
#include <string>

class testDataHandler {
  public:
    // Sets the pending test stage level to `count`.
    static void changeUnlockStage(int count);
    // Sends the line as a GM instruction (no reply is awaited; the client connects first when needed).
    static void connectGmInstruction(const std::string& text);
};
