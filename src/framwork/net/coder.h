#pragma once
// The frame codec of the server link: every message travels behind a 16-byte little-endian header
// (command, total length, sequence, magic, return code). It frames one request at a time and splits the
// byte stream read from the link into frames, keeping an incomplete tail until the rest arrives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One frame read from the link, header fields as read and the payload bytes behind them.
struct ReceivedFrame {
    std::uint32_t cmd = 0;
    std::uint32_t size = 0;
    std::uint32_t seq = 0;
    std::uint16_t magic = 0;
    std::uint16_t retcode = 0;
    std::string data;

    friend bool operator==(const ReceivedFrame&, const ReceivedFrame&) = default;
};

class coder {
  public:
    static constexpr std::size_t request_head_size = 16;
    static constexpr std::size_t responce_head_size = 16;
    // What every request carries as sequence and magic.
    static constexpr std::uint32_t request_seq = 13134;
    static constexpr std::uint16_t request_magic = 53556;
    // The largest total length a frame may announce. A bigger one means the stream is out of step, as a
    // length below the header size does.
    static constexpr std::uint32_t max_frame_size = 4u << 20;

    // Header and payload of one request. `cmd`, the reply command, travels with the request in the
    // game's calls but is never written. A payload whose length does not fit the header's 32-bit total
    // length throws std::length_error.
    std::string encode(std::uint32_t module, std::uint32_t cmd, std::string_view data) const;

    // Appends the bytes of one read to the kept tail and returns the frames completed, in stream order.
    // A header announcing fewer than 16 or more than max_frame_size bytes drops the kept tail and the
    // rest of this read; the frames before it are still returned.
    std::vector<ReceivedFrame> decode(std::string_view bytes);

    // Forgets the kept tail; called before every connect so one link's bytes never join the next one's.
    void clear();

    // Bytes kept from earlier reads (an incomplete header or frame).
    std::size_t buffered() const { return buffer_.size(); }

  private:
    std::string buffer_;
};
