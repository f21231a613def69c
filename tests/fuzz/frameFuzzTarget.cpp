// Fuzz target of the frame codec, the first code that meets bytes from the network. The first input byte
// picks a mode and the second seeds how the stream is cut into reads:
// - raw: the rest of the input is the stream; every frame returned must be well formed and the kept
//   tail must stay below one frame;
// - frames: the rest describes frames (command, return code, payload length, payload); their encoded
//   stream, cut anywhere, must decode to exactly those frames with nothing kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framwork/net/coder.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Read sizes from 1 to 64 bytes, from a small generator seeded by the input.
class Cuts {
  public:
    explicit Cuts(std::uint8_t seed) : state_(seed * 2654435761u + 1) {}
    std::size_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return 1 + (state_ >> 16) % 64;
    }

  private:
    std::uint32_t state_;
};

std::vector<ReceivedFrame> decodeInReads(coder& c, std::string_view stream, Cuts cuts) {
    std::vector<ReceivedFrame> frames;
    while (!stream.empty()) {
        const std::size_t n = std::min(cuts.next(), stream.size());
        for (ReceivedFrame& f : c.decode(stream.substr(0, n))) {
            frames.push_back(std::move(f));
        }
        stream.remove_prefix(n);
        require(c.buffered() < coder::max_frame_size);
    }
    return frames;
}

void rawStream(std::string_view stream, std::uint8_t seed) {
    coder c;
    std::size_t out = 0;
    for (const ReceivedFrame& f : decodeInReads(c, stream, Cuts(seed))) {
        require(f.size >= coder::responce_head_size && f.size <= coder::max_frame_size);
        require(f.data.size() == f.size - coder::responce_head_size);
        out += f.size;
    }
    require(out + c.buffered() <= stream.size());
}

void wellFormedFrames(std::string_view layout, std::uint8_t seed) {
    std::vector<ReceivedFrame> expected;
    std::string stream;
    while (layout.size() >= 5) {
        const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(layout[i]); };
        ReceivedFrame f;
        f.cmd = b(0) | (b(1) << 8);
        f.retcode = static_cast<std::uint16_t>(b(2) | (b(3) << 8));
        const std::size_t len = std::min<std::size_t>(b(4), layout.size() - 5);
        f.data = std::string(layout.substr(5, len));
        f.size = static_cast<std::uint32_t>(len + coder::request_head_size);
        std::string bytes = coder().encode(f.cmd, 0, f.data);
        bytes[14] = static_cast<char>(f.retcode & 0xFF);
        bytes[15] = static_cast<char>(f.retcode >> 8);
        f.seq = coder::request_seq;
        f.magic = coder::request_magic;
        stream += bytes;
        expected.push_back(std::move(f));
        layout.remove_prefix(5 + len);
    }
    coder c;
    require(decodeInReads(c, stream, Cuts(seed)) == expected);
    require(c.buffered() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (data[0] % 2 == 0) {
        rawStream(rest, data[1]);
    } else {
        wellFormedFrames(rest, data[1]);
    }
    return 0;
}
