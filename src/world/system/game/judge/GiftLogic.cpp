/*
 * Swaps one plain bubble on the board for a chest that carries a gift id. initGift asks the
 * installed gift source for an id and, when it gets one, has newAGift pick a bubble, burst it and
 * create the chest in the same cell. The daily rule is separate: it reads the shared player
 * record, draws against the battle's place in a five-battle cycle and claims the gift in memory
 * and in the save.
 */
#include "world/system/game/judge/GiftLogic.h"

#include <vector>

#include <algorithm>

#include "config/GameNumbers.h"
#include "config/gameConfig.h"
#include "game.h"
#include "world/system/game/logic/MapData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr int kRandomColor = 99;
constexpr std::int64_t kDay = 86400;
// The prop slots whose opening starts the gift rule.
constexpr int kGiftSlots[] = {3, 4, 5};
constexpr int kCycle = 5;

bool isCandidate(const platform::RefPtr<Bubble>& bubble) {
    return bubble && bubble->_type == BubbleType::NormalBubble && !bubble->_isfreeze &&
           bubble->_color != kRandomColor;
}

void collectRow(const MapData& mapData, int row, std::vector<platform::RefPtr<Bubble>>& out) {
    for (int col = 1; col <= mapData._total_col; ++col) {
        platform::RefPtr<Bubble> bubble = mapData.getDataAt(row, col);
        if (isCandidate(bubble)) {
            out.push_back(bubble);
        }
    }
}

}  // namespace

bool GiftLogic::isGiftDated(std::int64_t stamp, const platform::WallTime& now) {
    // Subtracting the time already passed today gives local midnight: at 10:30:00 that is 37800
    // seconds. The day is half open, so a stamp exactly on the next midnight belongs to tomorrow.
    const std::int64_t midnight = now.epochSeconds - (now.hour * 3600 + now.minute * 60 + now.second);
    return midnight <= stamp && stamp < midnight + kDay;
}

int GiftLogic::battleInCycle() {
    // The stored count is of earlier battles, so 3 gives place 4, while 5 gives 6 and wraps to 1.
    // A negative count also lands on 1.
    const std::int64_t next = GAME_DATA_INFO.gametimes_t.value + 1;
    return static_cast<int>(next > kCycle || next < 1 ? 1 : next);
}

std::optional<int> GiftLogic::getGiftId() {
    std::vector<GiftInfo>& gifts = GAME_DATA_INFO.giftInfos_t.value;
    const std::size_t entries = std::min<std::size_t>(gifts.size(), count_limit_itemlist_gift_on_stage);
    for (std::size_t i = 0; i < entries; ++i) {
        if (gifts[i].id != 0 && gifts[i].isget == 0) {
            gifts[i].isget = 1;
            // The save row is counted from 1, hence i + 1. Without a game or user data the claim
            // stays in memory.
            if (g_gi != nullptr && g_gi->_ud) {
                g_gi->_ud->setRowField(GAME_DATA_INFO.giftInfos_t.name, static_cast<std::int64_t>(i) + 1, 2,
                                       1);
            }
            return static_cast<int>(gifts[i].id);
        }
    }
    return std::nullopt;
}

std::optional<int> GiftLogic::dailyGift(platform::Random& random, const platform::WallTime& now) {
    const std::vector<PropInfo>& slots = GAME_DATA_INFO.propInfos_t.value;
    for (const int slot : kGiftSlots) {
        if (static_cast<std::size_t>(slot) > slots.size() || slots[slot - 1].propActive != 1) {
            return std::nullopt;
        }
    }
    // The checks that change nothing come first; the draw and then the claim follow, so a refused
    // battle uses up no gift.
    if (!isGiftDated(GAME_DATA_INFO.firstlogintime_t.value, now)) {
        return std::nullopt;
    }
    // At place 1 the draws 1 and 2 pass; at place 5 the limit is 10 and every draw passes.
    if (random.nextInt(1, 10) > 2 * battleInCycle()) {
        return std::nullopt;
    }
    return getGiftId();
}

void GiftLogic::initGift(MapData& mapData, int stageType) {
    if (stageType == StageType::Endless || !source_) {
        return;
    }
    if (std::optional<int> giftId = source_()) {
        newAGift(mapData, stageType, *giftId);
    }
}

platform::RefPtr<Bubble> GiftLogic::getChangeBubble(MapData& mapData, int stageType) const {
    std::vector<platform::RefPtr<Bubble>> candidates;
    const int last = mapData._total_row;
    if (stageType == StageType::Release) {
        for (int row = 1; row <= last; ++row) {
            collectRow(mapData, row, candidates);
        }
    } else {
        // With 12 rows this gathers rows 4 to 12; the loop after it then tries 3, 2 and 1,
        // stopping at the first row that yields a candidate.
        for (int row = std::max(1, last - kBottomRows + 1); row <= last; ++row) {
            collectRow(mapData, row, candidates);
        }
        for (int row = last - kBottomRows; row >= 1 && candidates.empty(); --row) {
            collectRow(mapData, row, candidates);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const auto pick = mapData.random().nextInt(0, static_cast<std::int64_t>(candidates.size()) - 1);
    return candidates[static_cast<std::size_t>(pick)];
}

bool GiftLogic::newAGift(MapData& mapData, int stageType, int giftId) {
    platform::RefPtr<Bubble> old = getChangeBubble(mapData, stageType);
    if (!old || !create_) {
        return false;
    }
    const int row = old->_row;
    const int col = old->_col;
    if (old->_view) {
        old->_view->setVisible(false);
    }
    // The cell is emptied before create_ fills it again; the local reference keeps the old bubble
    // alive for its burst.
    mapData.setDataAt(row, col, nullptr);
    // Set before the burst, because tellCoreBurst reports no core for a bubble with this flag.
    old->_isvortexeliminate = true;
    old->_eliminate();
    platform::RefPtr<Bubble> chest = create_(row, col, BubbleId::Gift);
    if (chest && giveGift_) {
        giveGift_(*chest, giftId);
    }
    return true;
}
