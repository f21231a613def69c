#pragma once
// The squirrel task's slots on the win and fail panels: which slot and count label show each bubble id
// of the task's kind, with its picture, and the progress bar's move.
#include <cstdint>
#include <map>
#include <string>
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

}  // namespace taskslots
