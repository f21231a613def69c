#pragma once
// The game figures of one battle. Start-up shape: reset puts the figures start-up relies on back.
class GameData {
  public:
    void reset() {
        score = 0;
        combo = 0;
        moves = 0;
        scoreMultiple = 1;
    }
    int score = 0;
    int combo = 0;
    int moves = 0;
    int scoreMultiple = 1;
};
