#pragma once
// A ring that keeps the newest maxSize elements: pushing into a full ring drops the oldest first.
#include <utility>

#include "framwork/utils/circularQueue.h"

template <typename T = platform::Value>
class fixedSizeQueue : public circularQueue<T> {
  public:
    using circularQueue<T>::circularQueue;

    void push(T node) override {
        if (this->isFull()) {
            this->pop();
        }
        circularQueue<T>::push(std::move(node));
    }
};
