#pragma once
// The config tables the stage tools read: the bubble kinds a layout byte names (data/Bubble.json),
// the stage rows (data/c_stage.json) and the endless bands (data/c_endless.json). The colour fill and
// the launcher's scripted colours are the game's own business: the battle player plays through them.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stagegen {

// A row of the bubble-kind table: what a layout byte stands for.
struct BubbleKind {
    int id = 0;
    int type = 0;
    int colour = 0;
    int isroot = 0;
    int clear = 0;
    int trigger = 0;
    int drop = 0;
};

// The columns of a stage row that the layouts depend on.
struct StageRow {
    int id = 0;
    int type = 0;
    int mark = 0;
    int chapter = 0;
    std::string map;
    // The scores of one, two and three stars.
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;

    // The stars a score earns: how many of the three thresholds it reaches.
    int stars(int score) const { return (score >= score1) + (score >= score2) + (score >= score3); }
};

// An endless or bonus band: its range of layout numbers.
struct EndlessRow {
    int id = 0;
    int type = 0;
    int minstage = 0;
    int maxstage = 0;
};

// The three tables, read once.
class Tables {
  public:
    // Reads the three tables from a data folder; problems name the file and row.
    static Tables load(const std::string& dataDir, std::vector<std::string>& problems);

    const BubbleKind* kind(int id) const;
    const StageRow* stage(int id) const;
    const std::map<int, BubbleKind>& kinds() const { return kinds_; }
    const std::map<int, StageRow>& stages() const { return stages_; }
    const std::map<int, EndlessRow>& endless() const { return endless_; }

    void addKind(const BubbleKind& kind) { kinds_[kind.id] = kind; }
    void addStage(const StageRow& row) { stages_[row.id] = row; }
    void addEndless(const EndlessRow& row) { endless_[row.id] = row; }

  private:
    std::map<int, BubbleKind> kinds_;
    std::map<int, StageRow> stages_;
    std::map<int, EndlessRow> endless_;
};

// Stage row `map` value "Stage.Data.Stage_001" → layout name "Stage_001" (nothing when the value
// does not name a file of the layout folder).
std::optional<std::string> layoutNameOfMap(const std::string& map);

}  // namespace stagegen
