#include "world/system/game/judge/GiftLogic.h"

#include <vector>

#include <algorithm>

#include "world/system/game/logic/MapData.h"

namespace {

constexpr int kPlainType = 1;
constexpr int kRandomColor = 99;

bool isCandidate(const platform::RefPtr<Bubble>& bubble) {
    return bubble && bubble->_type == kPlainType && !bubble->_isfreeze && bubble->_color != kRandomColor;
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

void GiftLogic::initGift(MapData& mapData, int stageType) {
    if (stageType == kEndlessType || !source_) {
        return;
    }
    if (std::optional<int> giftId = source_()) {
        newAGift(mapData, stageType, *giftId);
    }
}

platform::RefPtr<Bubble> GiftLogic::getChangeBubble(MapData& mapData, int stageType) const {
    std::vector<platform::RefPtr<Bubble>> candidates;
    const int last = mapData._total_row;
    if (stageType == kReleaseType) {
        for (int row = 1; row <= last; ++row) {
            collectRow(mapData, row, candidates);
        }
    } else {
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
    mapData.setDataAt(row, col, nullptr);
    old->_isvortexeliminate = true;
    old->_eliminate();
    platform::RefPtr<Bubble> chest = create_(row, col, kChestId);
    if (chest && giveGift_) {
        giveGift_(*chest, giftId);
    }
    return true;
}
