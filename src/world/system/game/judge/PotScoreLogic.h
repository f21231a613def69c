#pragma once
// The score of a bubble that falls into one of the five pots under the playfield: the pot is found from
// the ball's x against the pots' right edges, which the pot walls set while they build the pots, and the
// pot's value is doubled from combo 6 and scaled by the score multiplier.
#include <array>
#include <vector>

class GameData;

class PotScoreLogic {
  public:
    // Combo from which a pot pays double.
    static constexpr int kComboBonusFrom = 6;

    struct PotScore {
        int pot = 1;
        int score = 0;
    };

    // Scores into `gameData`, which must outlive the rule.
    explicit PotScoreLogic(GameData& gameData);

    // Sets the right edge x of pot idx (from 1, left to right); the next pot past the last edge adds one.
    void setLimitPointAt(int idx, double x);
    // Scores one falling ball at world x: the pot it reached and the points added to the game score (the
    // game's total of dropped bubbles grows by one with it).
    PotScore setPotScore(double x);

    // Right edges by pot, ascending; four edges until the walls set five.
    std::vector<double> limitPoint{222, 437, 622, 837};
    // Pot values, pot 1 to pot 5: low, middle, high, middle, low.
    std::array<int, 5> _scoreTable;

  private:
    GameData& gameData_;
};
