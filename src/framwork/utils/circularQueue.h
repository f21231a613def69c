#pragma once
// A ring of fixed capacity: slots 0 to maxSize - 1, the oldest element at _front, the next one going
// into _rear. Pushing into a full ring is a programming fault; fixedSizeQueue drops the oldest instead.
#include <optional>
#include <utility>
#include <vector>

#include "framwork/utils/assert.h"
#include "platform/base/Value.h"

template <typename T = platform::Value>
class circularQueue {
  public:
    explicit circularQueue(int maxSize) : _maxSize(maxSize) {
        fwAssert(maxSize > 0, "circularQueue:ctor maxSize must be a positive count, got {}", maxSize);
        _container.resize(static_cast<std::size_t>(maxSize));
    }
    virtual ~circularQueue() = default;

    // Stores at the rear slot and advances the rear, wrapping to slot 0.
    virtual void push(T node) {
        fwAssert(!isFull(), "circularQueue beyond index range");
        _container[static_cast<std::size_t>(_rear)] = std::move(node);
        _rear = (_rear + 1) % _maxSize;
        ++_size;
    }

    // The oldest element, removed; nothing on an empty ring, which stays as it is.
    std::optional<T> pop() {
        if (isEmpty()) {
            return std::nullopt;
        }
        std::optional<T> node = std::move(_container[static_cast<std::size_t>(_front)]);
        _container[static_cast<std::size_t>(_front)].reset();
        _front = (_front + 1) % _maxSize;
        --_size;
        return node;
    }

    const T& getRearNode() const {
        fwAssert(!isEmpty(), "circularQueue:getRearNode the queue is empty");
        return *_container[static_cast<std::size_t>((_rear + _maxSize - 1) % _maxSize)];
    }
    const T& getFrontNode() const {
        fwAssert(!isEmpty(), "circularQueue:getFrontNode the queue is empty");
        return *_container[static_cast<std::size_t>(_front)];
    }

    bool isEmpty() const { return _size == 0; }
    bool isFull() const { return _size == _maxSize; }
    int getMaxSize() const { return _maxSize; }
    int getSize() const { return _size; }

    // (element, slot) from the oldest to the newest; the second value is the ring slot.
    std::vector<std::pair<T, int>> iterator() const {
        std::vector<std::pair<T, int>> walk;
        walk.reserve(static_cast<std::size_t>(_size));
        for (int i = 0; i < _size; ++i) {
            const int slot = (_front + i) % _maxSize;
            walk.emplace_back(*_container[static_cast<std::size_t>(slot)], slot);
        }
        return walk;
    }

  private:
    std::vector<std::optional<T>> _container;
    int _maxSize;
    int _front = 0;
    int _rear = 0;
    int _size = 0;
};
