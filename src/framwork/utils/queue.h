#pragma once
// A first-in first-out queue of the framework, kept in a list (front = position 1).
#include <utility>
#include <vector>

#include "framwork/utils/assert.h"
#include "framwork/utils/list.h"

template <typename T = platform::Value>
class queue {
  public:
    void push(T node) { container_.insertByIndex(0, std::move(node)); }

    // The front element, removed. Popping an empty queue is a programming fault.
    T pop() {
        fwAssert(!isEmpty(), "queue:pop the queue is empty");
        return *container_.removeByIndex(1);
    }

    bool isEmpty() const { return container_.getSize() == 0; }
    int getSize() const { return container_.getSize(); }

    // (element, position) from the front.
    std::vector<std::pair<T, int>> iterator() const { return container_.iterator(); }

  private:
    list<T> container_;
};
