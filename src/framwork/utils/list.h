#pragma once
// The framework's singly linked list and the element rules it shares with its walk and search.
#include <forward_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

namespace listDetail {

// Whether an element counts as holding no data (the list's walk ends before such an element).
template <typename T>
bool holdsNoData(const T& data) {
    if constexpr (std::is_same_v<T, platform::Value>) {
        return data.isNil();
    } else if constexpr (std::is_pointer_v<T>) {
        return data == nullptr;
    } else if constexpr (requires { data.has_value(); }) {
        return !data.has_value();
    } else {
        return false;
    }
}

// Only the boolean true itself counts as a hit for find; a number or a text does not.
template <typename R>
bool isTrueItself(const R& result) {
    if constexpr (std::is_same_v<R, bool>) {
        return result;
    } else if constexpr (std::is_same_v<R, platform::Value>) {
        return result.isBool() && result.asBool();
    } else {
        return false;
    }
}

}  // namespace listDetail

// A singly linked list: positions count from 1 at the front, and an index out of range on insertion
// means "at the end". The queue keeps its elements in one.
template <typename T = platform::Value>
class list {
  public:
    // The walk: (data, position) from the front, up to the first element that holds no data.
    std::vector<std::pair<T, int>> iterator() const {
        std::vector<std::pair<T, int>> walk;
        int position = 1;
        for (const T& data : nodes_) {
            if (listDetail::holdsNoData(data)) {
                break;
            }
            walk.emplace_back(data, position++);
        }
        return walk;
    }

    // The element takes position `index`; 0 or less, or beyond the count, appends at the end.
    void insertByIndex(int index, T data) {
        const int position = (index <= 0 || index > nodeNum) ? nodeNum + 1 : index;
        nodes_.insert_after(before(position), std::move(data));
        ++nodeNum;
    }

    // Removes and returns the element at `index`; outside 1 to the count nothing changes.
    std::optional<T> removeByIndex(int index) {
        if (index < 1 || index > nodeNum) {
            return std::nullopt;
        }
        const auto prev = before(index);
        T data = std::move(*std::next(prev));
        nodes_.erase_after(prev);
        --nodeNum;
        return data;
    }

    // The first (data, position), front to back, for which func(data, position) returns true itself.
    template <typename F>
    std::optional<std::pair<T, int>> find(F&& func) const {
        int position = 1;
        for (const T& data : nodes_) {
            if (listDetail::isTrueItself(func(data, position))) {
                return std::pair<T, int>(data, position);
            }
            ++position;
        }
        return std::nullopt;
    }

    std::optional<T> getNode(int index) const {
        if (index < 1 || index > nodeNum) {
            return std::nullopt;
        }
        return *std::next(nodes_.begin(), index - 1);
    }

    int getSize() const { return nodeNum; }

  private:
    // The node before position `index` (1 to the count + 1): the head for position 1.
    typename std::forward_list<T>::iterator before(int index) {
        return std::next(nodes_.before_begin(), index - 1);
    }

    std::forward_list<T> nodes_;  // before_begin() is the head
    int nodeNum = 0;
};
