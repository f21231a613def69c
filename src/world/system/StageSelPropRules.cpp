/*
 * Holds the start panels' rules as functions on plain records, without touching a widget. marksOf
 * and restoreMarks are a pair that carries a selection over a detour, and chosenProps reads the
 * same SelStatus field. Results come back as values, but restoreMarks and rankRows also change the
 * lists they are given.
 */
#include "world/system/StageSelPropRules.h"

#include <fmt/printf.h>

#include <algorithm>

namespace stageProps {

// The first matching case wins: locked, chosen, free, none owned, owned. An unlocked, unchosen
// prop with freeNum 0, propSum 2 and localGivNum 1 reaches the last case and shows 3.
SlotLook slotLook(const PropInfo& prop, bool drawSelection) {
    SlotLook look;
    // Returns with the optional fields unset, so a locked slot's check, count, plus and badge stay
    // as they were.
    if (prop.propActive != 1) {
        look.lock = true;
        return look;
    }
    look.picture = true;
    if (drawSelection && prop.SelStatus == 1) {
        look.countFrame = prop.freeNum <= 0;
        look.check = true;
        look.count = false;
        look.plus = false;
        look.freeBadge = false;
        return look;
    }
    look.check = false;
    if (prop.freeNum > 0) {
        look.countFrame = false;
        look.count = false;
        look.plus = false;
        look.freeBadge = true;
        return look;
    }
    look.countFrame = true;
    look.freeBadge = false;
    if (prop.propSum <= 0 && prop.localGivNum <= 0) {
        look.count = false;
        look.plus = true;
        return look;
    }
    look.count = true;
    look.plus = false;
    look.number = prop.propSum + prop.localGivNum;
    return look;
}

std::vector<SavedPropMark> marksOf(const std::vector<PropInfo>& props) {
    std::vector<SavedPropMark> marks;
    for (const PropInfo& p : props) {
        marks.push_back({p.id, p.SelStatus});
    }
    return marks;
}

// Records without a mark keep their SelStatus; if two marks name the same id, the later one
// stands.
void restoreMarks(std::vector<PropInfo>& props, const std::vector<SavedPropMark>& marks) {
    for (PropInfo& p : props) {
        for (const SavedPropMark& m : marks) {
            if (m.id == p.id) {
                p.SelStatus = m.SelStatus;
            }
        }
    }
}

std::vector<int> chosenProps(const std::vector<PropInfo>& props) {
    std::vector<int> chosen;
    for (const PropInfo& p : props) {
        if (p.SelStatus == 1) {
            chosen.push_back(static_cast<int>(p.propType));
        }
    }
    return chosen;
}

std::vector<int> hintCandidates(const std::vector<PropInfo>& props) {
    std::vector<int> out;
    for (const PropInfo& p : props) {
        if (p.propType >= 145 && p.propType <= 149 && p.propActive == 1 && p.propSum > 0) {
            // The filter goes by propType but the result by id: a record with id 1 gives 0, a pick
            // that hintHasSlot accepts.
            out.push_back(static_cast<int>(p.id - 1));
        }
    }
    return out;
}

EndlessGuideState endlessGuideCheck(std::int64_t s1, std::int64_t s2, std::int64_t stepsCounted,
                                    bool ticket) {
    EndlessGuideState state{s1, s2, false};
    if (s1 == 0 && s2 == 0 && stepsCounted >= 3) {
        state.s1 = 3;
        state.s2 = 1;
    } else if (s1 == 1) {
        state.s1 = 0;
    }
    // Uses the updated s1: 0, 0 with 3 steps becomes 3, 1 and does not run, while s1 of 1 becomes
    // 0 and runs if a ticket is held.
    state.run = state.s1 < 3 && ticket;
    return state;
}

std::vector<RankRow> rankRows(const std::vector<ReplyScore>& reply, std::vector<FriendEntry>& friends,
                              const RankRow& own, bool alwaysOwn) {
    std::vector<RankRow> rows;
    for (const ReplyScore& entry : reply) {
        // The player stands in the friend list and the server ranks the player too; the player's row is
        // `own` alone, so it is never counted twice.
        if (entry.roleid == own.id) {
            continue;
        }
        for (FriendEntry& f : friends) {
            if (f.roleid != entry.roleid) {
                continue;
            }
            // Written back to the caller's list. It also keeps the picture number from going
            // negative: icon 0 becomes 1 and gives the file ending in 00.
            f.iconid = std::max<std::int64_t>(f.iconid, 1);
            rows.push_back({entry.roleid, entry.rank, f.name, entry.score,
                            fmt::sprintf("CommonRes/Image/Common_pic_touxiang_0%d.png", f.iconid - 1)});
        }
    }
    if (alwaysOwn || own.score > 0) {
        rows.push_back(own);
    }
    if (rows.size() > 1) {
        // The stable sort keeps equal scores in their order of entry, so the player's row, added
        // last, stands below friends with the same score.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RankRow& a, const RankRow& b) { return a.score > b.score; });
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].rank = static_cast<std::int64_t>(i + 1);
    }
    // Index 30 is place 31. The swap must follow the numbering, so that the player's row moves to
    // place 30 and still reads 31.
    if (rows.size() > 30 && rows[30].id == own.id) {
        std::swap(rows[29], rows[30]);
    }
    return rows;
}

}  // namespace stageProps
