/*
 * Carries out what a shot does to the animals, the ghost and the boss. The eliminating methods
 * mark the bubbles concerned and hand them in a list to the services; the result tells the caller
 * whether anything went. An animal's family shares the guard _istriggered: whichever member is met
 * first marks them all, and later calls for the others return NONE. The boss's fillers add two
 * flags that last until clear, so clear has to run between shots.
 */
#include "world/system/game/trigger/AnimalTriggers.h"

#include "game.h"
#include "resList.h"
#include "world/system/game/bubble/Animals.h"
#include "world/system/game/bubble/Ghost.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"

namespace {

// Lists the animal's air bubbles and then the animal as falling, each marked so that its own elimination
// starts nothing more, and reports the fall.
TriggerType dropFamily(const RuleServices& services, const platform::RefPtr<Bubble>& target,
                       const platform::RefPtr<Bubble>& animal) {
    if (!animal) {
        return TriggerType::NONE;
    }
    BubbleList family;
    for (const auto& son : animal->_sons) {
        if (son) {
            family.push_back(son);
        }
    }
    family.push_back(animal);
    // The marks come before the report, so if the report leads to an eliminate call for a member,
    // that call finds the mark and stops.
    for (const auto& member : family) {
        member->_state = Bubble::State::fall;
        member->_istriggered = true;
    }
    services.reportDrop(target.get(), family);
    return TriggerType::ELIMINATE;
}

// The boss must not be null. Its fillers are marked as triggered, which stops both
// FillBubbleTrigger methods for them; the boss itself only changes state and closes the list.
BubbleList bossAndSons(const platform::RefPtr<Bubble>& boss) {
    BubbleList list;
    for (const auto& son : boss->_sons) {
        if (son) {
            son->_istriggered = true;
            son->_state = Bubble::State::disappear;
            list.push_back(son);
        }
    }
    boss->_state = Bubble::State::disappear;
    list.push_back(boss);
    return list;
}

}  // namespace

void MouseTrigger::clear() {
    Mouse::clear();
}

void FrogTrigger::clear() {
    Frog::clear();
}

void OwlTrigger::clear() {
    Owl::clear();
}

TriggerType FrogTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    if (targetBubble->_istriggered) {
        return TriggerType::NONE;
    }
    return dropFamily(services(), targetBubble, targetBubble);
}

TriggerType OwlTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    if (targetBubble->_istriggered) {
        return TriggerType::NONE;
    }
    return dropFamily(services(), targetBubble, targetBubble);
}

TriggerType AirTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    if (targetBubble->_istriggered) {
        return TriggerType::NONE;
    }
    // lock gives null once the animal is gone, and dropFamily then answers NONE.
    return dropFamily(services(), targetBubble, targetBubble->_father.lock());
}

TriggerType GhostTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    // Figures given through setGameData come before the game's own; with neither, the ghost is
    // left as it is.
    GameData* figures = gameData_ != nullptr ? gameData_ : (g_gi != nullptr ? g_gi->gameData.get() : nullptr);
    auto* ghost = dynamic_cast<Ghost*>(targetBubble.get());
    if (figures == nullptr || ghost == nullptr) {
        return TriggerType::NONE;
    }
    ghost->trigger(figures->getProgress(), figures->getEliminateCount() > 0);
    return TriggerType::NONE;
}

TriggerType MorganaTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                      platform::Ref*) {
    // The boss is named as the cause but is not in the list; without fillers nothing is reported.
    BubbleList sons;
    for (const auto& son : targetBubble->_sons) {
        if (son) {
            son->_state = Bubble::State::disappear;
            sons.push_back(son);
        }
    }
    if (sons.empty()) {
        return TriggerType::NONE;
    }
    services().reportEliminate(targetBubble.get(), sons);
    return TriggerType::ELIMINATE;
}

TriggerType FillBubbleTrigger::trigger(MapData* mapData, const platform::RefPtr<Bubble>& targetBubble,
                                       platform::Ref* effectBubble) {
    auto* shot = dynamic_cast<Bubble*>(effectBubble);
    if (targetBubble->_istriggered || (shot != nullptr && shot->_isvine) || targetBubble->_isvine ||
        mapData == nullptr || mapData->getDataAt(targetBubble->_row, targetBubble->_col) != targetBubble) {
        return TriggerType::NONE;
    }
    auto boss = platform::RefPtr<Morgana>(dynamic_cast<Morgana*>(targetBubble->_father.get()));
    if (!boss || boss->_issleep || defeatedByFiller_ || colorChanged_ || shot == nullptr) {
        return TriggerType::NONE;
    }
    // One shot can touch several fillers. If a boss of colour 1 changes to the shot's colour 2 at
    // the first, colorChanged_ keeps the second filler from taking that as a match and defeating
    // it.
    if (boss->_color != shot->_color) {
        boss->changeColor(mapData);
        colorChanged_ = true;
        return TriggerType::NONE;
    }
    if (const auto sound = resListValue("g_name_music_mode_boss_hit")) {
        services().playEffect(*sound);
    }
    // The surroundings are found and reported before bossAndSons changes any state.
    services().reportDrop(shot, MorganaAroundLogic::getMorganaAround(*boss, *mapData));
    BubbleList list = bossAndSons(boss);
    // The shot's cell may be empty; the cause in the report is then null.
    platform::RefPtr<Bubble> placed = mapData->getDataAt(shot->_row, shot->_col);
    if (placed) {
        placed->_state = Bubble::State::disappear;
        list.push_back(placed);
    }
    services().reportEliminate(placed.get(), list);
    return TriggerType::ELIMINATE;
}

TriggerType FillBubbleTrigger::eliminate(MapData* mapData, const platform::RefPtr<Bubble>& targetBubble,
                                         platform::Ref*) {
    if (targetBubble->_istriggered || defeatedByFiller_) {
        return TriggerType::NONE;
    }
    // Set before the boss is looked up, so a filler whose boss sleeps or is gone also uses up the
    // one turn until clear.
    defeatedByFiller_ = true;
    auto boss = platform::RefPtr<Morgana>(dynamic_cast<Morgana*>(targetBubble->_father.get()));
    if (!boss || boss->_issleep || mapData == nullptr) {
        return TriggerType::NONE;
    }
    services().reportDrop(targetBubble.get(), MorganaAroundLogic::getMorganaAround(*boss, *mapData));
    services().reportEliminate(targetBubble.get(), bossAndSons(boss));
    return TriggerType::ELIMINATE;
}

void FillBubbleTrigger::clear() {
    colorChanged_ = false;
    defeatedByFiller_ = false;
}
