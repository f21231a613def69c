#pragma once
// The win and fail judges of the five stage types behind one dispatcher. The turn driver asks after every
// shot; triggers ask before they start an action. The classic and release judges also work out the goal
// progress from the board and publish it through the game figures each time they are asked.
#include <functional>
#include <map>
#include <optional>

#include "world/system/game/logic/BoardHandle.h"

class MapData;
class GameData;

// What the judges read: the board, the figures, and whether a fired bullet is still moving.
struct JudgeContext {
    BoardHandle mapData;
    GameData* gameData = nullptr;
    std::function<bool()> anyBulletMoving;
};

// The base judge: no win answer at all (so it never fails either) and the common fail rule.
class JudgeLogic {
  public:
    virtual ~JudgeLogic() = default;
    // True or false for a mode judge; none for the bare base.
    virtual std::optional<bool> isWin(const JudgeContext& context) const;
    // Lost when no moves are left, the judge's win answer is false, no extra-moves award is flying and no
    // fired bullet still moves.
    bool isFail(const JudgeContext& context) const;
};

// Classic: the free cells of row 1 are the progress.
class ClassicModeJudgeLogic : public JudgeLogic {
  public:
    std::optional<bool> isWin(const JudgeContext& context) const override;
};

// Release: the free cells around the ghost's cell (9, 9) are the progress.
class ReleaseModeJudgeLogic : public JudgeLogic {
  public:
    static constexpr int kGhostRow = 9;
    static constexpr int kGhostCol = 9;
    std::optional<bool> isWin(const JudgeContext& context) const override;
};

// Save and defeat: the mode scenes count the progress; the judge compares it with the goal.
class SaveModeJudgeLogic : public JudgeLogic {
  public:
    std::optional<bool> isWin(const JudgeContext& context) const override;
};
class DefeatModeJudgeLogic : public SaveModeJudgeLogic {};

// Endless: never won.
class EndlessModeJudgeLogic : public JudgeLogic {
  public:
    std::optional<bool> isWin(const JudgeContext& context) const override;
};

class JudgeManager {
  public:
    JudgeManager();

    // The stage type (1 to 5) whose judge answers; kept until set again.
    void setGameType(int gameType) { gametype = gameType; }
    // The judge of the stored type; null before a type is set or for a type outside 1 to 5.
    const JudgeLogic* getGameJudge() const;
    // The judge's answers; false without a judge or without a win answer.
    bool isWin() const;
    bool isFail() const;

    void setContext(JudgeContext context) { context_ = std::move(context); }
    const JudgeContext& context() const { return context_; }

    std::map<int, const JudgeLogic*> TypeTable;
    std::optional<int> gametype;

  private:
    ClassicModeJudgeLogic classic_;
    ReleaseModeJudgeLogic release_;
    SaveModeJudgeLogic save_;
    DefeatModeJudgeLogic defeat_;
    EndlessModeJudgeLogic endless_;
    JudgeContext context_;
};
