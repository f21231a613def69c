#pragma once
// The squirrel task's slots on the win and fail panels: which slot and count label show each bubble id
// of the task's kind, with its picture, and the task's progress counting up with its bar.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class uiBase;
namespace platform::ui {
class LoadingBar;
}

namespace taskslots {

struct Slot {
    int bubbleId;
    const char* colour;  // "Hong", "Huang", "Lan", "Lv", "Zi": the slot "<prefix><colour>Qiupanel"
    int label;           // the count label "<prefix>ShuLiang0<label>text"
    const char* picture;
};

// The slots of a task kind (100 coloured balls, 136 animals, 138 bosses); none for another kind.
std::vector<Slot> slotsOf(std::int64_t collecttype);
// Puts each slot's picture and count into the panel's widgets of that prefix ("02RWCG_", "02RWSB_").
// Coloured balls get a new picture node with the shine over it; animals and bosses become the slot's
// background.
void fill(uiBase& panel, const std::string& prefix, std::int64_t collecttype,
          const std::map<int, std::int64_t>& counts);
// The bar at from / total, moving to to / total over `seconds`.
void moveBar(platform::ui::LoadingBar* bar, double from, double to, double total, float seconds);

// The running task's progress on a panel, counting up from the schedule shown after the last battle to
// the current one over kSeconds: the figure label climbs, the total label shows the task's total and the
// bar moves with it. The widget names follow the panel's prefix.
class ProgressCountUp {
  public:
    static constexpr float kSeconds = 1.5f;
    struct Widgets {
        const char* figure;  // "<prefix><figure>": the climbing count
        const char* total;
        const char* bar;
    };
    ProgressCountUp(std::string prefix, Widgets widgets) : prefix_(std::move(prefix)), widgets_(widgets) {}

    // Fills the slots, holds the task's schedule at its total (its entry too) and starts the climb. Needs
    // a running task (SquirrelTaskManager::currentTaskState).
    void start(uiBase& panel);
    // One frame of the climb, shown in the figure label; nothing once it has arrived or stopped.
    void step(uiBase& panel, float dt);
    void stop() { counting_ = false; }
    double shown() const { return shown_; }

  private:
    std::string prefix_;
    Widgets widgets_;
    double shown_ = 0;
    double target_ = 0;
    double speed_ = 0;
    bool counting_ = false;
};

}  // namespace taskslots
