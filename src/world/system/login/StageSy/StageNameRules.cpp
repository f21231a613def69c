/*
 * Sorts a typed name into unchanged, refused or accepted; only a name that differs from the
 * current one has its length checked, through patternChecker.
 */
#include "world/system/login/StageSy/StageNameRules.h"

#include "world/utils/patternChecker.h"

namespace stageName {

namespace {

bool lengthIn(std::string_view text, std::size_t minimum, std::size_t maximum) {
    return patternChecker().isRangeLegal(text, minimum, maximum);
}

}  // namespace

Verdict onInfoScreen(std::string_view typed, std::string_view confirmed) {
    if (typed == confirmed) {
        return Verdict::Unchanged;
    }
    return lengthIn(typed, 2, 18) ? Verdict::Accepted : Verdict::Refused;
}

Verdict onNamingPopup(std::string_view typed, std::string_view held) {
    // Comparing first keeps a held name of 3 characters Unchanged, although its length alone would
    // be Refused.
    if (typed.empty() || typed == held) {
        return Verdict::Unchanged;
    }
    return lengthIn(typed, 4, 18) ? Verdict::Accepted : Verdict::Refused;
}

}  // namespace stageName
