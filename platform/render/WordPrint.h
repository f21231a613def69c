#pragma once
// Private to the render module: a 64-bit print of plain data taken a machine word at a time, for telling
// drawn pieces and shapes apart from frame to frame. Each step is a bijection of the print for a given
// word, so two inputs of the same length that differ in one word always get different prints.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::render {

class WordPrint {
  public:
    void add(std::uint64_t word) {
        h_ = (h_ ^ word) * 0xbf58476d1ce4e5b9ull;
        h_ ^= h_ >> 31;
    }
    // Bytes read as 64-bit words, the last one padded with zeros; the length is mixed in too.
    void addBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        add(size);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            add(word);
        }
        if (i < size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, size - i);
            add(word);
        }
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace platform::render
