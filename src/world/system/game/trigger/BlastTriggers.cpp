#include "world/system/game/trigger/BlastTriggers.h"

#include "config/GameNumbers.h"
#include "platform/base/Log.h"
#include "resList.h"
#include "world/system/game/bubble/AddBubble.h"
#include "world/system/game/bubble/Gift.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/trigger/HudFlights.h"

namespace {

const Bubble* asBubble(platform::Ref* ref) {
    return dynamic_cast<const Bubble*>(ref);
}

// The effect bubble is a shot that filled an empty vine cell.
bool effectInVine(platform::Ref* effectBubble) {
    const Bubble* effect = asBubble(effectBubble);
    return effect != nullptr && effect->_isvine;
}

// A bubble that an area blast may take: it can be cleared, it is not leaving already and it is not a bat
// on its way to a new cell.
bool blastable(const Bubble& bubble) {
    return bubble._clear != 0 && bubble._state != Bubble::State::disappear &&
           bubble._state != Bubble::State::fall && !bubble._fly;
}

// "Lists itself": the target disappears and is reported with the effect bubble as the listing's target.
TriggerType listItself(const RuleServices& services, const platform::RefPtr<Bubble>& target,
                       platform::Ref* effectBubble) {
    target->changeState(Bubble::State::disappear);
    services.reportEliminate(effectBubble, {target});
    return TriggerType::ELIMINATE;
}

// A blaster set off by a shot beside it, or by a burst: it lists itself for elimination, unless it sits in a
// vine, the shot is in a vine, it is frozen (a shot only breaks its ice) or it is already leaving.
TriggerType listBlaster(const RuleServices& services, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) {
    if (effectInVine(effectBubble) || targetBubble->_isvine ||
        (targetBubble->_isfreeze && effectBubble != nullptr) ||
        targetBubble->_state == Bubble::State::disappear) {
        return TriggerType::NONE;
    }
    return listItself(services, targetBubble, effectBubble);
}

}  // namespace

// ---- Line blast and bomb ----

TriggerType AreaBlastTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                      platform::Ref* effectBubble) {
    return listBlaster(services(), targetBubble, effectBubble);
}

TriggerType AreaBlastTrigger::eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                        platform::Ref*) {
    targetBubble->changeState(Bubble::State::disappear);
    leaveVineCell(*targetBubble);
    if (mapdata == nullptr) {
        return TriggerType::NONE;
    }
    const BubbleList taken = area(*mapdata, *targetBubble);
    if (taken.empty()) {
        return TriggerType::NONE;
    }
    services().reportEliminate(targetBubble.get(), taken);
    return TriggerType::ELIMINATE;
}

BubbleList ClearRowTrigger::area(MapData& mapdata, const Bubble& blaster) const {
    BubbleList row;
    for (int col = 1; col <= mapdata._total_col; ++col) {
        platform::RefPtr<Bubble> bubble = mapdata.getDataAt(blaster._row, col);
        if (bubble && blastable(*bubble)) {
            row.push_back(bubble);
        }
    }
    return row;
}

BubbleList ScreamTrigger::area(MapData& mapdata, const Bubble& blaster) const {
    BubbleList ring;
    mapdata.getHelper().forEachNeighboor(blaster._row, blaster._col, [&](int row, int col, int) {
        platform::RefPtr<Bubble> bubble = mapdata.getDataAt(row, col);
        if (bubble && blastable(*bubble)) {
            // Marked at once, so a later blast of the same chain does not list it again.
            bubble->changeState(Bubble::State::disappear);
            ring.push_back(bubble);
        }
    });
    return ring;
}

// ---- Infect ----

TriggerType InfectTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                   platform::Ref* effectBubble) {
    auto* shot = dynamic_cast<Bubble*>(effectBubble);
    if (mapdata == nullptr || shot == nullptr || shot->_isvine || targetBubble->_isvine ||
        targetBubble->_isfreeze || !mapdata->getDataAt(targetBubble->_row, targetBubble->_col) ||
        !mapdata->getDataAt(shot->_row, shot->_col)) {
        return TriggerType::NONE;
    }
    shot->removeView();
    platform::RefPtr<Bubble> infected =
        services().createBubbleAt(shot->_row, shot->_col, BubbleId::InfectBubble);
    if (!infected) {
        return TriggerType::NONE;
    }
    return normalEliminate(*mapdata, infected);
}

bool InfectTrigger::checkBallEliminate(const Bubble& ball1, const Bubble& ball2) {
    return ball2._type == ball1._type && !ball2._isfreeze;
}

void InfectTrigger::search(const HexagonMapHelper& helper, MapData& mapdata,
                           const platform::RefPtr<Bubble>& from) {
    helper.forEachNeighboor(from->_row, from->_col, [&](int row, int col, int) {
        platform::RefPtr<Bubble> bubble = mapdata.getDataAt(row, col);
        if (!bubble || !examined_.insert(bubble.get()).second ||
            !checkBallEliminate(*chain_.front(), *bubble)) {
            return;
        }
        accepted_.insert(bubble.get());
        chain_.push_back(bubble);
        search(helper, mapdata, bubble);
    });
}

TriggerType InfectTrigger::normalEliminate(MapData& mapdata, const platform::RefPtr<Bubble>& target_ball) {
    examined_ = {target_ball.get()};
    accepted_ = {target_ball.get()};
    chain_ = {target_ball};
    search(mapdata.getHelper(), mapdata, target_ball);
    TriggerType result = TriggerType::CHANGE_STATE;
    if (static_cast<int>(chain_.size()) >= kChainLength) {
        ExacuteEliminateAction();
        result = TriggerType::ELIMINATE;
    } else {
        target_ball->changeState(Bubble::State::normal);
        services().playEffect(g_name_music_element_zombie_chuanran);
    }
    examined_.clear();
    accepted_.clear();
    chain_.clear();
    return result;
}

void InfectTrigger::ExacuteEliminateAction() {
    for (const auto& bubble : chain_) {
        bubble->changeState(Bubble::State::disappear);
    }
    services().reportEliminate(nullptr, chain_);
}

// ---- Extra moves, fire ball, gift chest ----

TriggerType AddTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                platform::Ref* effectBubble) {
    if (effectInVine(effectBubble) || targetBubble->_isvine || targetBubble->_isfreeze) {
        return TriggerType::NONE;
    }
    return listItself(services(), targetBubble, effectBubble);
}

TriggerType AddTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    if (auto* extra = dynamic_cast<AddBubble*>(targetBubble.get())) {
        extra->playAddBall();
        extra->addBall();
        services().changeFairyCount(-3);
    }
    leaveVineCell(*targetBubble);
    return TriggerType::CHANGE_STATE;
}

TriggerType FireTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                 platform::Ref* effectBubble) {
    if (targetBubble->_state == Bubble::State::disappear) {
        return TriggerType::NONE;
    }
    targetBubble->changeState(Bubble::State::disappear);
    BubbleList burnt{targetBubble};
    if (auto* struck = dynamic_cast<Bubble*>(effectBubble)) {
        struck->changeState(Bubble::State::disappear);
        burnt.emplace_back(struck);
    }
    services().reportEliminate(effectBubble, burnt, true);
    return TriggerType::NORMAL_ELIMINATE;
}

TriggerType GiftTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                 platform::Ref* effectBubble) {
    if (targetBubble->_isvine || targetBubble->_isfreeze) {
        return TriggerType::NONE;
    }
    return listItself(services(), targetBubble, effectBubble);
}

TriggerType GiftTrigger::eliminate(MapData*, const platform::RefPtr<Bubble>& targetBubble, platform::Ref*) {
    if (auto* chest = dynamic_cast<Gift*>(targetBubble.get())) {
        chest->addBall();
        // The chest's prize: one given prop of its id, flying from the chest to its slot over the stage HUD
        // and credited as it arrives; without the HUD at once.
        platform::Node* holder = chest->_view ? chest->_view->getParent() : nullptr;
        const bool flown = chest->_giftid != 0 && holder != nullptr &&
                           hudFlights::flyGiftChestPrize(
                               chest->_giftid, holder->convertToWorldSpace(chest->_view->getPosition()));
        if (!flown && chest->_giftid != 0 && !PropController().creditGivenProp(chest->_giftid)) {
            platform::logf(platform::LogLevel::Warning, "gift chest: item {} has no prop stock",
                           chest->_giftid);
        }
    }
    leaveVineCell(*targetBubble);
    return TriggerType::CHANGE_STATE;
}
