#pragma once
// A last-in first-out stack of the framework; its walk goes from the bottom (oldest) to the top.
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

template <typename T = platform::Value>
class stack {
  public:
    void push(T node) { container.push_back(std::move(node)); }

    // The newest element, removed; nothing on an empty stack, which stays as it is.
    std::optional<T> pop() {
        if (container.empty()) {
            return std::nullopt;
        }
        T node = std::move(container.back());
        container.pop_back();
        return node;
    }

    // The newest element, or nothing when empty.
    std::optional<T> top() const {
        if (container.empty()) {
            return std::nullopt;
        }
        return container.back();
    }

    int getSize() const { return static_cast<int>(container.size()); }

    std::vector<T> iterator() const { return container; }

  private:
    std::vector<T> container;  // bottom first; the next free position is its size + 1
};
