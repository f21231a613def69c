/*
 * Connects bubble types with trigger objects and passes each call on to the matching one. The
 * constructor fills a table from type to raw pointer while a separate list owns the objects, so
 * several types can share one object and an object can exist without a type. Calls for one bubble
 * look up its type and answer NONE when nothing is found; clean-ups and frame updates go through
 * the table's entries instead. The board pointer is handed on as it stands, so it has to be set
 * before calls that need a board.
 */
#include "world/system/game/trigger/TriggerManager.h"

#include <cstdlib>

#include "config/GameNumbers.h"
#include "platform/base/Log.h"
#include "world/system/game/trigger/AnimalTriggers.h"
#include "world/system/game/trigger/BatTrigger.h"
#include "world/system/game/trigger/BlastTriggers.h"
#include "world/system/game/trigger/BoardChangeTriggers.h"
#include "world/system/game/trigger/BoosterTriggers.h"
#include "world/system/game/trigger/FireDragonTrigger.h"
#include "world/system/game/trigger/PlainTriggers.h"
#include "world/system/game/trigger/RevolveTrigger.h"
#include "world/system/game/trigger/TenStepTrigger.h"
#include "world/system/game/trigger/VortexTriggers.h"

// The template's body is visible in this source file only, so it can be used here but not from
// other files that include the header.
template <typename T>
T* TriggerManager::make(const RuleServices& services) {
    auto object = std::make_unique<T>(services);
    T* raw = object.get();
    // The list owns the object and the returned pointer stays valid when the list grows, because
    // only the unique_ptr moves. get() returns the first object that casts to the wanted class, so
    // the order of creation would count if one trigger class derived from another.
    classes_.push_back(std::move(object));
    return raw;
}

TriggerManager::TriggerManager(const RuleServices& services) {
    TypeTable[BubbleType::NormalBubble] = make<NormalTrigger>(services);
    TypeTable[BubbleType::FogBubble] = make<FogTrigger>(services);
    TypeTable[BubbleType::ClearRowBubble] = make<ClearRowTrigger>(services);
    TypeTable[BubbleType::BlackBubble] = make<BlackTrigger>(services);
    TypeTable[BubbleType::BlackHoleBubble] = make<BlackHoleTrigger>(services);
    TypeTable[BubbleType::ScreamBubble] = make<ScreamTrigger>(services);
    TypeTable[BubbleType::ThreeEyesBubble] = make<ThreeEyesTrigger>(services);
    // Made before the revolving class, which keeps a pointer to it; both objects live as long as
    // the manager.
    auto* bat = make<BatTrigger>(services);
    TypeTable[BubbleType::BatBubble] = bat;
    TypeTable[BubbleType::InfectBubble] = make<InfectTrigger>(services);
    TypeTable[BubbleType::AddBubble] = make<AddTrigger>(services);
    TypeTable[BubbleType::ColorChangeBubble] = make<ColorChangeTrigger>(services);
    auto* revolve = make<RevolveTrigger>(services);
    revolve->setBatTrigger(bat);
    TypeTable[BubbleType::RevolveRight] = revolve;
    TypeTable[BubbleType::RevolveLeft] = revolve;
    TypeTable[BubbleType::Mouse] = make<MouseTrigger>(services);
    TypeTable[BubbleType::Frog] = make<FrogTrigger>(services);
    TypeTable[BubbleType::Owl] = make<OwlTrigger>(services);
    TypeTable[BubbleType::AirBubble] = make<AirTrigger>(services);
    TypeTable[BubbleType::Ghost] = make<GhostTrigger>(services);
    TypeTable[BubbleType::Morgana] = make<MorganaTrigger>(services);
    TypeTable[BubbleType::FillBubble] = make<FillBubbleTrigger>(services);
    TypeTable[BubbleType::RainbowBubble] = make<RainbowTrigger>(services);
    TypeTable[BubbleType::FireBubble] = make<FireTrigger>(services);
    TypeTable[BubbleType::MagicBubble] = make<MagicTrigger>(services);
    TypeTable[BubbleType::LavaBubble] = make<LavaTrigger>(services);
    TypeTable[BubbleType::TenStepBubble] = make<TenStepTrigger>(services);
    BaseTrigger* vortex = make<ChangeVortexTrigger>(services);
    // The whole range, last type included, shares one object. A broadcast reaches it once for each
    // of these types, so whatever it does in clear or update is repeated that often.
    for (int type = BubbleType::FirstChangeVortex; type <= BubbleType::LastChangeVortex; ++type) {
        TypeTable[type] = vortex;
    }
    TypeTable[BubbleType::Gift] = make<GiftTrigger>(services);
    TypeTable[BubbleType::FireGragonBubble] = make<FireDragonTrigger>(services);
    TypeTable[BubbleType::VineFillBubble] = make<VineFillTrigger>(services);
    // The lasting props chosen before play have no bubble type of their own.
    make<SublinePropTrigger>(services);
    // Neither this object nor the one before it is in the table. They are reached through get(),
    // and the manager's clear, update and exitSceneClear pass them by.
    make<MutiScoreTrigger>(services);
}

BaseTrigger* TriggerManager::classOf(int type) const {
    // find() leaves the table unchanged, whereas operator[] would insert a null entry for an
    // unknown type and could not be used in a const method.
    const auto it = TypeTable.find(type);
    return it == TypeTable.end() ? nullptr : it->second;
}

// Takes a reference, so the forwarding methods dereference their target first: it must not be
// null. An unknown type is logged with its position and comes back as null, which they turn into
// NONE.
BaseTrigger* TriggerManager::lookUp(const Bubble& targetBubble) const {
    BaseTrigger* object = classOf(targetBubble._type);
    if (object == nullptr) {
        platform::logf(platform::LogLevel::Warning, "no trigger class for bubble type {} (row {}, col {})",
                       targetBubble._type, targetBubble._row, targetBubble._col);
    }
    return object;
}

TriggerType TriggerManager::trigger(const platform::RefPtr<Bubble>& targetBubble,
                                    platform::Ref* effectBubble) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->trigger(_mapdata.get(), targetBubble, effectBubble) : TriggerType::NONE;
}

TriggerType TriggerManager::eliminate(const platform::RefPtr<Bubble>& targetBubble,
                                      platform::Ref* effectBubble) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->eliminate(_mapdata.get(), targetBubble, effectBubble) : TriggerType::NONE;
}

// A missing impulse is passed on as missing; no default is filled in here.
TriggerType TriggerManager::drop(const platform::RefPtr<Bubble>& targetBubble,
                                 std::optional<platform::Vec2> impulse) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->drop(_mapdata.get(), targetBubble, impulse) : TriggerType::NONE;
}

TriggerType TriggerManager::pass(const platform::RefPtr<Bubble>& targetBubble) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->pass(_mapdata.get(), targetBubble) : TriggerType::NONE;
}

// Copies the pointers, so a change to the table during a broadcast takes effect only from the next
// one. A shared object appears once for each of its types.
std::vector<BaseTrigger*> TriggerManager::broadcastList() const {
    std::vector<BaseTrigger*> list;
    for (int type = 1; type <= kHighestType; ++type) {
        if (BaseTrigger* object = classOf(type)) {
            list.push_back(object);
        }
    }
    return list;
}

void TriggerManager::clear() {
    // At every shot's end: the classes are looked up by type in place rather than listed.
    for (int type = 1; type <= kHighestType; ++type) {
        // Each step looks its type up afresh and holds no iterator, so a class may change the
        // table during its clear without breaking the loop.
        if (BaseTrigger* object = classOf(type)) {
            object->clear();
        }
    }
}

void TriggerManager::update(float dt) {
    // Every frame: the table is walked in place, in the types' order, rather than listed or looked up
    // type by type.
    for (auto it = TypeTable.lower_bound(1); it != TypeTable.end() && it->first <= kHighestType; ++it) {
        // An iterator is held across the call: adding entries during an update leaves it valid,
        // but erasing the current entry would not. Null entries are skipped.
        if (BaseTrigger* object = it->second) {
            object->update(dt);
        }
    }
}

// Runs over the copied list, so the set of objects called is fixed before the first one reacts.
void TriggerManager::exitSceneClear() {
    for (BaseTrigger* object : broadcastList()) {
        object->exitSceneClear();
    }
}
