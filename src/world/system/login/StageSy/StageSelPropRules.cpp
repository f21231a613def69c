/*
 * Decides how a prop slot looks and which props are taken along, working on the records alone.
 * SelStatus 1 means chosen throughout, and saved marks are matched to records by id.
 */
#include "world/system/login/StageSy/StageSelPropRules.h"

namespace stageProps {

SlotLook slotLook(const PropInfo& prop, bool drawSelection) {
    SlotLook look;
    // A locked look returns with the optional fields unset, which tells the drawing code to leave
    // those widgets alone.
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
    // Free uses take precedence: the badge replaces the number even when propSum is above 0.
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
    // Owned and given props are shown as one number: propSum 2 and localGivNum 1 show 3.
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

void restoreMarks(std::vector<PropInfo>& props, const std::vector<SavedPropMark>& marks) {
    // Records without a saved mark keep their SelStatus, so an empty list changes nothing.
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

}  // namespace stageProps
