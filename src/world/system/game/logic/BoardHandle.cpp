/*
 * Turns a board pointer into a weak reference and back; get() does not extend the board's life.
 */
#include "world/system/game/logic/BoardHandle.h"

#include "world/system/game/logic/MapData.h"

BoardHandle::BoardHandle(MapData* board) {
    if (board != nullptr) {
        board_ = board->weakHandle();
    }
}

MapData* BoardHandle::get() const {
    return board_.lock().get();
}
