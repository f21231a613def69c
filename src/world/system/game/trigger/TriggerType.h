#pragma once
// The result kinds of every trigger operation. The turn driver reads them after each call: an elimination
// kind makes it run an elimination-and-drop pass, INVALID_SHOOT from a contact swallows the shot, PASS_DROP
// from a win's pass takes the bubble off the board; the others are only recorded.
#include <string_view>

enum class TriggerType {
    NONE,
    INVALID_SHOOT,
    CHANGE_STATE,
    CHANGE_POSITION,
    ELIMINATE,
    NORMAL_ELIMINATE,
    PASS_DROP
};

// The text of a result kind ("none", "invalid_shoot", ...), as logs and records show it.
constexpr std::string_view triggerTypeText(TriggerType type) {
    switch (type) {
        case TriggerType::NONE:
            return "none";
        case TriggerType::INVALID_SHOOT:
            return "invalid_shoot";
        case TriggerType::CHANGE_STATE:
            return "change_state";
        case TriggerType::CHANGE_POSITION:
            return "change_position";
        case TriggerType::ELIMINATE:
            return "eliminate";
        case TriggerType::NORMAL_ELIMINATE:
            return "normal_eliminate";
        case TriggerType::PASS_DROP:
            return "pass_drop";
    }
    return "none";
}

// True for the kinds after which the turn driver runs an elimination-and-drop pass.
constexpr bool isEliminateResult(TriggerType type) {
    return type == TriggerType::ELIMINATE || type == TriggerType::NORMAL_ELIMINATE;
}
