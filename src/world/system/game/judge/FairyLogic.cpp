#include "world/system/game/judge/FairyLogic.h"

#include "world/system/game/logic/MapData.h"

void FairyLogic::judgeFairy() {
    if (_isUse && roll_) {
        roll_(_count);
    }
}

void FairyLogic::changeCount(int n) {
    if (_isUse) {
        _count += n;
    }
}

void FairyLogic::setInUse(Roll roll) {
    _isUse = true;
    roll_ = std::move(roll);
}

void FairyLogic::setOff() {
    _isUse = false;
    _count = 0;
    roll_ = nullptr;
}

platform::RefPtr<Bubble> FairyLogic::removeOldBubble(MapData& mapData, const platform::RefPtr<Bubble>& old,
                                                     int newId) {
    if (!old || !create_) {
        return nullptr;
    }
    const int row = old->_row;
    const int col = old->_col;
    if (mapData.getDataAt(row, col) == old) {
        mapData.setDataAt(row, col, nullptr);
    }
    if (old->_view) {
        old->_view->setVisible(false);
    }
    platform::RefPtr<Bubble> created = create_(row, col, newId);
    old->_isvortexeliminate = true;
    old->_eliminate();
    return created;
}
