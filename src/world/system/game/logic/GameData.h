#pragma once
// The figures of the battle being played: score, combo, moves left, goal progress, the eliminate and drop
// counts of the shot with their battle totals and maxima, fails, the score multiplier, lasting props,
// props chosen before play, free props of a rewarded restart and the stage's config row. Every setter
// announces its figure on the event center, also when the value does not change, so the HUD, effects and
// launcher follow the battle without being called. One object for the whole run (g_gi->gameData).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "world/mdata/mdataTables.h"

// The pre-game prop sequence as the figures hold it: the launcher queues props into it and starts their
// effects; a reset of the figures empties it.
class PropSequence {
  public:
    virtual ~PropSequence() = default;
    virtual void addProp(int id) = 0;
    virtual void showPropEffect() = 0;
    virtual void clear() = 0;
};

class GameData {
  public:
    // Reports a battle maximum to the achievements (AchieveLogic:updateAchieveById).
    using AchieveReporter = std::function<void(int achieveId, std::int64_t value)>;

    GameData();

    // Every figure back to its start value, no stage row, the prop sequence emptied.
    void reset();

    std::int64_t getScore() const;
    void setScore(std::int64_t value);
    void chgScore(std::int64_t amount) { setScore(getScore() + amount); }

    int getCombol() const { return _combol; }
    void setCombol(int value);
    void chgCombol(int amount) { setCombol(_combol + amount); }

    int getMoves() const { return _moves; }
    void setMoves(int value);
    void chgMoves(int amount) { setMoves(_moves + amount); }

    int getAddlifeAni() const { return _addLifeAni; }
    void setAddlifeAni(int value) { _addLifeAni = value; }
    void chgAddlifeAni(int amount) { _addLifeAni += amount; }

    void setSceneInfo(std::optional<mdata::c_stage> row) { _sceneInfo = std::move(row); }
    const std::optional<mdata::c_stage>& getSceneInfo() const { return _sceneInfo; }
    // The goal (the stage row's mark); a stage row must be set.
    int getTarget() const;

    int getProgress() const { return _progress; }
    void setProgress(int value);
    void chgProgress(int amount) { setProgress(_progress + amount); }

    int getEliminateCount() const { return _eliminateCount; }
    void setEliminateCount(int value);
    void chgEliminateCount(int amount) { setEliminateCount(_eliminateCount + amount); }

    int getDropCount() const { return _dropCount; }
    void setDropCount(int value);
    void chgDropCount(int amount) { setDropCount(_dropCount + amount); }

    int getTotalEliminateCount() const { return _totalEliminateCount; }
    void setTotalEliminateCount(int value);
    void chgTotalEliminateCount(int amount) { setTotalEliminateCount(_totalEliminateCount + amount); }

    int getTotalDropCount() const { return _totalDropCount; }
    void setTotalDropCount(int value);
    void chgTotalDropCount(int amount) { setTotalDropCount(_totalDropCount + amount); }

    void setTimesForScore(double value) { _timesForScore = value; }

    // A prop in effect for the battle: a flag or a remaining count; none removes the entry.
    void setLastingProp(int propId, std::optional<int> value);
    std::optional<int> getLastingProp(int propId) const;

    void setIsUsedProp(bool used) { _isUsedProp = used; }
    bool getIsUsedProp() const { return _isUsedProp; }
    void setPropList(std::vector<int> list) { _propList = std::move(list); }
    void addProp(int id) { _propList.push_back(id); }
    const std::vector<int>& getPropList() const { return _propList; }

    // Report the battle's highest combo, eliminate count and drop count of one shot (achievements 3, 4
    // and 5) when they beat the stored value.
    void updateAchieveCombol() const;
    void updateAchieveEliminateCount() const;
    void updateAchieveDropCount() const;

    void setFailCount(int value) { _failCount = value; }
    int getFailCount() const { return _failCount; }
    void chgFailCount(int amount) { _failCount += amount; }

    // Free props of a rewarded restart.
    void setFree(bool flag) { _isFree = flag; }
    void addFreeProp(int propType, int count) { _freePropT[propType] += count; }
    bool isFreeProp(int propType) const;
    void useFreeProp(int propType);

    // The pre-game prop sequence (not owned) and the achievements' reporter.
    void attachPropSeqLogic(PropSequence* sequence) { _propSeqLogic = sequence; }
    void setAchieveReporter(AchieveReporter reporter) { achieveReporter_ = std::move(reporter); }

    int _combol = 0;
    int _moves = 0;
    int _addLifeAni = 0;
    std::optional<mdata::c_stage> _sceneInfo;
    bool _isUsedProp = false;
    std::vector<int> _propList;
    int _progress = 0;
    int _eliminateCount = 0;
    int _dropCount = 0;
    int _totalEliminateCount = 0;
    int _totalDropCount = 0;
    int _maxCombol = 0;
    int _maxEliminateCount = 0;
    int _maxDropCount = 0;
    int _failCount = 0;
    double _timesForScore = 1;
    std::map<int, int> _lastingPropList;
    bool _isFree = false;
    std::map<int, int> _freePropT;
    PropSequence* _propSeqLogic = nullptr;

  private:
    void report(int achieveId, int value) const;

    // The score is kept only masked: value XOR mask, the mask drawn afresh at every reset.
    std::uint64_t maskedScore_ = 0;
    std::uint64_t scoreMask_ = 0;
    AchieveReporter achieveReporter_;
};
