/*
 * Carries the requests of the rules to the battle along two paths: reports become event records
 * sent on an event center, and the other calls go through hooks. The center is looked up anew for
 * each report, and a report is dropped when there is none. The hook calls test their hook first,
 * because calling an empty std::function throws.
 */
#include "world/system/game/logic/RuleServices.h"

#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/utils/AudioUtil.h"

RuleServices::RuleServices(platform::RefPtr<EventProtocol> eventCenter)
    : eventCenter_(std::move(eventCenter)) {}

EventProtocol* RuleServices::events() const {
    if (eventCenter_) {
        return eventCenter_.get();
    }
    // Looked up at call time, so an object built before the game object exists still finds its
    // center later. The pointer is borrowed and may be null.
    return g_gi != nullptr ? g_gi->eventCenter.get() : nullptr;
}

void RuleServices::dispatch(const platform::Value& event) const {
    if (EventProtocol* center = events()) {
        center->dispatchEvent(event);
    }
}

void RuleServices::reportEliminate(platform::Ref* currentTarget, const BubbleList& eliminateList,
                                   bool isFireBullet) const {
    EventProtocol* center = events();
    if (center == nullptr) {
        return;
    }
    // A kept record for each set of fields a report can have (with or without a target, fire or not), so
    // a report neither adds nor drops a field of the record it is sent from.
    static KeptEvent reports[] = {KeptEvent(g_name_event_controller_bubbleEliminate),
                                  KeptEvent(g_name_event_controller_bubbleEliminate),
                                  KeptEvent(g_name_event_controller_bubbleEliminate),
                                  KeptEvent(g_name_event_controller_bubbleEliminate)};
    // The two conditions act as bits: a target adds 1 and a fire bullet adds 2, so a plain report
    // uses record 0 and a fire bullet with a target record 3. The fields filled in below must
    // follow the same two conditions.
    KeptEvent& report = reports[(currentTarget != nullptr ? 1 : 0) + (isFireBullet ? 2 : 0)];
    report.send(*center, [&](platform::Value& event) {
        platform::Value& list = KeptEvent::list(event, "eliminateList");
        for (const auto& bubble : eliminateList) {
            list.push(refValue(bubble.get()));
        }
        if (currentTarget != nullptr) {
            event.set("currentTarget", refValue(currentTarget));
        }
        if (isFireBullet) {
            event.set("isFireBullet", true);
        }
    });
}

void RuleServices::reportDrop(platform::Ref* currentTarget, const BubbleList& dropList) const {
    // A new record is built for each drop, so leaving out the target needs no choice among kept
    // records.
    platform::Value event = platform::Value::record(
        {{"name", g_name_event_controller_bubbleDrop}, {"dropList", listOf(dropList)}});
    if (currentTarget != nullptr) {
        event.set("currentTarget", refValue(currentTarget));
    }
    dispatch(event);
}

platform::RefPtr<Bubble> RuleServices::createBubbleAt(int row, int col, int id) const {
    if (createBubbleAtHook) {
        // The hook's result is passed on as it is, so callers must expect null here too if the
        // hook returns it.
        return createBubbleAtHook(row, col, id);
    }
    platform::logf(platform::LogLevel::Error,
                   "createBubbleAt({}, {}, {}): no turn driver to place the bubble", row, col, id);
    return nullptr;
}

void RuleServices::turnToAVine(Bubble& bubble) const {
    if (turnToAVineHook) {
        turnToAVineHook(bubble);
    }
}

void RuleServices::setLavaIce() const {
    if (setLavaIceHook) {
        setLavaIceHook();
    }
}

void RuleServices::removeFallingBubble(Bubble& bubble) const {
    if (removeFallingBubbleHook) {
        removeFallingBubbleHook(bubble);
    }
}

void RuleServices::playEffect(std::string_view sound) const {
    if (playEffectHook) {
        playEffectHook(sound);
        return;
    }
    AudioUtil.playEffect(sound);
}

void RuleServices::changeFairyCount(int amount) const {
    if (changeFairyCountHook) {
        changeFairyCountHook(amount);
    }
}

void RuleServices::removeRunningBullet(platform::Ref* bullet) const {
    if (removeRunningBulletHook) {
        removeRunningBulletHook(bullet);
    }
}

bool RuleServices::isWon() const {
    return isWonHook && isWonHook();
}

BubbleList RuleServices::bubblesOf(const platform::Value& list) {
    BubbleList bubbles;
    // A value that is not a list counts as an empty list.
    if (!list.isList()) {
        return bubbles;
    }
    for (const platform::Value& item : list.items()) {
        // The cast gives null for a null handle as well, so those are skipped too; order and
        // duplicates are kept.
        if (auto* bubble = dynamic_cast<Bubble*>(item.asHandle().get())) {
            bubbles.emplace_back(bubble);
        }
    }
    return bubbles;
}

platform::Value RuleServices::listOf(const BubbleList& bubbles) {
    platform::Value list = platform::Value::list();
    for (const auto& bubble : bubbles) {
        list.push(refValue(bubble.get()));
    }
    return list;
}
