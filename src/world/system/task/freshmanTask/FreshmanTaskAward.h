#pragma once
// What the newcomer task's award pop-ups share: the award's picture on the picture panel (leaves as the
// coin at scale 2, any other item its bubble-table picture at scale 1), the count as "*n", and the
// common set-up of their shared layout.
#include "framwork/mvc/uiBase.h"

namespace freshmanAward {

// Leaves, the one item shown by the coin picture.
inline constexpr int kLeavesItem = 2001;

// Shows item `item` times `count` in the award layout of `popup`.
void showAward(uiBase* popup, int item, int count);
// The set-up both pop-ups share: the timeline, the fitted background, the shine, the centred picture,
// the claim button's sound and a back key that does nothing.
void setUp(uiBase* popup);
// Releases the timeline action when the pop-up leaves.
void tearDown(uiBase* popup);

}  // namespace freshmanAward
