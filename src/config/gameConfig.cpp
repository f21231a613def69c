/*
 * Copies start values over run-time globals, so earlier changes do not carry over; the GM and test
 * switches keep their current values.
 */
#include "config/gameConfig.h"

void resetGameConfigState() {
    max_spirit = gameConfigDefaults::max_spirit;
    IsShareEnabled = gameConfigDefaults::IsShareEnabled;
    IsFriendEnabled = gameConfigDefaults::IsFriendEnabled;
    IsShowBuyUI = gameConfigDefaults::IsShowBuyUI;
    IsShowBuyUI_RMB = gameConfigDefaults::IsShowBuyUI_RMB;
    IsShowActivity = gameConfigDefaults::IsShowActivity;
    IsShowContactAndReCharge = gameConfigDefaults::IsShowContactAndReCharge;
    IsShowEndless = gameConfigDefaults::IsShowEndless;
    // Has no entry in gameConfigDefaults, so this literal must match the initialiser in the
    // header.
    IsShowAdSDK = false;
    conf_chargeadcount = gameConfigDefaults::conf_chargeadcount;
    unLockPropStage = gameConfigDefaults::unLockPropStage;
}
