#include "world/system/game/trigger/TriggerManager.h"

#include <cstdlib>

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

template <typename T>
T* TriggerManager::make(const RuleServices& services) {
    auto object = std::make_unique<T>(services);
    T* raw = object.get();
    classes_.push_back(std::move(object));
    return raw;
}

TriggerManager::TriggerManager(const RuleServices& services) {
    TypeTable[1] = make<NormalTrigger>(services);
    TypeTable[2] = make<FogTrigger>(services);
    TypeTable[3] = make<ClearRowTrigger>(services);
    TypeTable[4] = make<BlackTrigger>(services);
    TypeTable[5] = make<BlackHoleTrigger>(services);
    TypeTable[6] = make<ScreamTrigger>(services);
    TypeTable[7] = make<ThreeEyesTrigger>(services);
    auto* bat = make<BatTrigger>(services);
    TypeTable[8] = bat;
    TypeTable[9] = make<InfectTrigger>(services);
    TypeTable[10] = make<AddTrigger>(services);
    TypeTable[11] = make<ColorChangeTrigger>(services);
    auto* revolve = make<RevolveTrigger>(services);
    revolve->setBatTrigger(bat);
    TypeTable[12] = revolve;
    TypeTable[13] = revolve;
    TypeTable[14] = make<MouseTrigger>(services);
    TypeTable[15] = make<FrogTrigger>(services);
    TypeTable[16] = make<OwlTrigger>(services);
    TypeTable[17] = make<AirTrigger>(services);
    TypeTable[18] = make<GhostTrigger>(services);
    TypeTable[19] = make<MorganaTrigger>(services);
    TypeTable[20] = make<FillBubbleTrigger>(services);
    TypeTable[21] = make<RainbowTrigger>(services);
    TypeTable[22] = make<FireTrigger>(services);
    TypeTable[23] = make<MagicTrigger>(services);
    TypeTable[24] = make<LavaTrigger>(services);
    TypeTable[25] = make<TenStepTrigger>(services);
    BaseTrigger* vortex = make<ChangeVortexTrigger>(services);
    for (int type = 27; type <= 34; ++type) {
        TypeTable[type] = vortex;
    }
    TypeTable[35] = make<GiftTrigger>(services);
    TypeTable[38] = make<FireDragonTrigger>(services);
    TypeTable[39] = make<VineFillTrigger>(services);
    // The lasting props chosen before play have no bubble type of their own.
    make<SublinePropTrigger>(services);
    make<MutiScoreTrigger>(services);
}

BaseTrigger* TriggerManager::classOf(int type) const {
    const auto it = TypeTable.find(type);
    return it == TypeTable.end() ? nullptr : it->second;
}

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

TriggerType TriggerManager::drop(const platform::RefPtr<Bubble>& targetBubble,
                                 std::optional<platform::Vec2> impulse) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->drop(_mapdata.get(), targetBubble, impulse) : TriggerType::NONE;
}

TriggerType TriggerManager::pass(const platform::RefPtr<Bubble>& targetBubble) {
    BaseTrigger* object = lookUp(*targetBubble);
    return object ? object->pass(_mapdata.get(), targetBubble) : TriggerType::NONE;
}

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
        if (BaseTrigger* object = classOf(type)) {
            object->clear();
        }
    }
}

void TriggerManager::update(float dt) {
    // Every frame: the classes are walked in place rather than listed.
    for (int type = 1; type <= kHighestType; ++type) {
        if (BaseTrigger* object = classOf(type)) {
            object->update(dt);
        }
    }
}

void TriggerManager::exitSceneClear() {
    for (BaseTrigger* object : broadcastList()) {
        object->exitSceneClear();
    }
}
