#pragma once
// A weak handle to a board store. The board of a battle lives inside the battle; the rules, the scene,
// the aiming line and the effects keep this handle instead of a pointer and find it null once the board
// is gone, so nothing that outlives a battle can reach into a destroyed board.
#include <cstddef>
#include <memory>

class MapData;

class BoardHandle {
  public:
    BoardHandle() = default;
    // The handle of the board (an empty handle for null).
    BoardHandle(MapData* board);

    // The board while it lives, else null.
    MapData* get() const;
    MapData* operator->() const { return get(); }
    MapData& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const BoardHandle& handle, std::nullptr_t) { return handle.get() == nullptr; }
    friend bool operator==(const BoardHandle& handle, const MapData* board) { return handle.get() == board; }

  private:
    std::weak_ptr<MapData> board_;
};
