#pragma once
// The start panels' prop rules that need no screen: how a prop slot looks for its record, which records
// a start spends, and the kept selection that survives a detour through a shop.
#include <cstdint>
#include <optional>
#include <vector>

#include "world/utils/GameDataRows.h"

// One kept mark: a prop record's id and whether it was chosen.
struct SavedPropMark {
    std::int64_t id = 0;
    std::int64_t SelStatus = 0;
};
// The kept selection of both start panels: filled when a start finds no energy or ticket, read back and
// emptied by the next start.
inline std::vector<SavedPropMark> saveProp_t;

namespace stageProps {

// What a slot shows; nullopt leaves the widget as it is.
struct SlotLook {
    bool lock = false;
    bool countFrame = false;
    bool picture = false;
    std::optional<bool> check;
    std::optional<bool> count;
    std::optional<bool> plus;
    std::optional<bool> freeBadge;
    std::int64_t number = 0;  // shown in the count when it shows
};
// The look of a slot for its record; `drawSelection` false skips the chosen row (the opening draw).
SlotLook slotLook(const PropInfo& prop, bool drawSelection);

// The marks of every record, in record order.
std::vector<SavedPropMark> marksOf(const std::vector<PropInfo>& props);
// Puts the kept marks back on the records they name.
void restoreMarks(std::vector<PropInfo>& props, const std::vector<SavedPropMark>& marks);
// The prop numbers of the chosen records, in record order.
std::vector<int> chosenProps(const std::vector<PropInfo>& props);

// The prop hint's candidates, known by record id - 1: the unlocked records of the props 145 to 149 with
// owned uses.
std::vector<int> hintCandidates(const std::vector<PropInfo>& props);
// Whether a hint pick has a slot on the stage panel (lava ball and ten more shots).
inline bool hintHasSlot(int pick) {
    return pick == 0 || pick == 1;
}

// The endless tutorial's saved state and whether the panel runs its outside step now.
struct EndlessGuideState {
    std::int64_t s1 = 0;
    std::int64_t s2 = 0;
    bool run = false;
};
// With three steps counted by achievement 24 an untouched tutorial counts as done; a start step left
// half done is due again; the outside step runs while it is not done and a ticket is held.
EndlessGuideState endlessGuideCheck(std::int64_t s1, std::int64_t s2, std::int64_t stepsCounted, bool ticket);

// One entry of a friends' ranking reply.
struct ReplyScore {
    std::int64_t roleid = 0;
    std::int64_t score = 0;
    std::int64_t rank = 0;
};
// The rows a start panel shows for a friends' ranking reply: one per reply entry and friend of that role
// (a friend's icon below 1 becomes 1 in the list; the reply's entry for the player gives no row), then the
// player's `own` row (only with a score above 0 unless `alwaysOwn`), sorted by score and ranked by place;
// when the player ranks 31st the rows at places 30 and 31 change places and keep their ranks.
std::vector<RankRow> rankRows(const std::vector<ReplyScore>& reply, std::vector<FriendEntry>& friends,
                              const RankRow& own, bool alwaysOwn);

}  // namespace stageProps
