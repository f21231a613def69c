/*
 * Supplies the behaviour a trigger has unless its class overrides it: nothing happens, except that
 * a vine bubble's cell is refilled and a dropped bubble follows its drop code.
 */
#include "world/system/game/trigger/BaseTrigger.h"

#include "config/GameNumbers.h"
#include "platform/base/Log.h"

TriggerType BaseTrigger::trigger(MapData*, const platform::RefPtr<Bubble>&, platform::Ref*) {
    return TriggerType::NONE;
}

TriggerType BaseTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    leaveVineCell(*targetBubble);
    return TriggerType::NONE;
}

TriggerType BaseTrigger::drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                              std::optional<platform::Vec2> impulse) {
    leaveVineCell(*targetBubble);
    switch (targetBubble->_drop) {
        case 0:
            targetBubble->drop(impulse);
            return TriggerType::NONE;
        case 1:
            return trigger(mapdata, targetBubble, nullptr);
        case 2:
            // The bubble is passed as its own effect and the trigger's answer is discarded: the
            // caller is told of a changed position whatever came of it.
            trigger(mapdata, targetBubble, targetBubble.get());
            return TriggerType::CHANGE_POSITION;
        default:
            platform::logf(platform::LogLevel::Error, "bubble drop code {} is not known (row {}, col {})",
                           targetBubble->_drop, targetBubble->_row, targetBubble->_col);
            return TriggerType::NONE;
    }
}

TriggerType BaseTrigger::pass(MapData*, const platform::RefPtr<Bubble>&) {
    return TriggerType::NONE;
}

// drop calls this before anything else, while row and col are still as the caller left them. A
// bubble without the vine flag changes nothing.
void BaseTrigger::leaveVineCell(const Bubble& targetBubble) const {
    if (!targetBubble._isvine) {
        return;
    }
    if (const auto cell =
            services_.createBubbleAt(targetBubble._row, targetBubble._col, BubbleId::VineFillBubble)) {
        services_.turnToAVine(*cell);
    }
}
