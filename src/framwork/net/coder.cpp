/*
 * Writes requests as byte strings and cuts the incoming stream back into frames. encode depends on
 * its arguments alone, while decode and clear share buffer_, which carries unconsumed bytes from
 * one read to the next. The number helpers build each field with shifts, so the layout on the wire
 * does not depend on the host's byte order.
 */
#include "framwork/net/coder.h"

#include <limits>
#include <stdexcept>

namespace {

// Low byte first: 53556 is 0xD134 and goes out as 0x34, 0xD1.
void writeShort(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void writeNumber(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

std::uint16_t readShort(const char* p) {
    // Plain char may be signed; a byte such as 0xD1 would then widen to a negative number and
    // spoil the bits above it.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t readNumber(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

std::string coder::encode(std::uint32_t module, std::uint32_t, std::string_view data) const {
    // The header size is subtracted from the limit, not added to the payload size, so the check
    // itself cannot wrap around.
    if (data.size() > std::numeric_limits<std::uint32_t>::max() - request_head_size) {
        throw std::length_error("coder: the payload does not fit a frame");
    }
    std::string out;
    out.reserve(request_head_size + data.size());
    writeNumber(out, module);
    // The length counts the header too: a 10-byte payload is announced as 26.
    writeNumber(out, static_cast<std::uint32_t>(data.size() + request_head_size));
    writeNumber(out, request_seq);
    writeShort(out, request_magic);
    // Fills the two bytes where a received header has its return code, which brings the header to
    // 16 bytes.
    writeShort(out, 0);
    out.append(data);
    return out;
}

std::vector<ReceivedFrame> coder::decode(std::string_view bytes) {
    buffer_.append(bytes);
    std::vector<ReceivedFrame> frames;
    std::size_t pos = 0;
    while (buffer_.size() - pos >= responce_head_size) {
        // Points into buffer_, so the buffer must not be changed while a frame is being read from
        // it.
        const char* head = buffer_.data() + pos;
        const std::uint32_t size = readNumber(head + 4);
        // The lower bound also protects the steps below: a smaller size would wrap the payload
        // length, and a size of 0 would never move pos forward.
        if (size < responce_head_size || size > max_frame_size) {
            // Out of step: nothing behind this header can be trusted to start a frame.
            buffer_.clear();
            return frames;
        }
        if (size > buffer_.size() - pos) {
            break;
        }
        ReceivedFrame frame;
        frame.cmd = readNumber(head);
        frame.size = size;
        frame.seq = readNumber(head + 8);
        frame.magic = readShort(head + 12);
        frame.retcode = readShort(head + 14);
        frame.data.assign(head + responce_head_size, size - responce_head_size);
        frames.push_back(std::move(frame));
        pos += size;
    }
    // Consumed frames go in one step after the loop. With 50 bytes buffered and frames of 20 and
    // 18, pos is 38 and 12 bytes stay.
    buffer_.erase(0, pos);
    return frames;
}

void coder::clear() {
    buffer_.clear();
}
