/*
 * Checks the frame coder on plain strings, with no socket involved. Requests are compared with
 * fixed bytes, while replies are built by a separate writer here, so an error in the coder's
 * layout cannot cancel itself out. The decoding tests feed a stream in pieces and check both the
 * frames returned and the count of bytes still buffered, because a coder keeps an unfinished frame
 * between calls. Lengths out of range and an explicit clear must empty that buffer.
 */
#include "framwork/net/coder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A reply frame as a server writes it: the 16-byte header, then the payload.
std::string replyBytes(std::uint32_t cmd, std::uint16_t retcode, const std::string& payload,
                       std::uint32_t seq = 7, std::uint16_t magic = 0xBEEF) {
    std::string out;
    // Writes the low byte first by shifting, so the result does not depend on the machine's byte
    // order. The calls below put the command at 0, total length at 4, sequence at 8, magic at 12
    // and return code at 14.
    auto put = [&out](std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    put(cmd, 4);
    put(payload.size() + 16, 4);
    put(seq, 4);
    put(magic, 2);
    put(retcode, 2);
    return out + payload;
}

// A header announcing `size` total bytes, with nothing behind it.
std::string headerWithSize(std::uint32_t size) {
    std::string h = replyBytes(600, 0, "");
    for (int i = 0; i < 4; ++i) {
        // Overwrites just the length field, bytes 4 to 7, and leaves the rest of a valid header
        // alone.
        h[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    return h;
}

ReceivedFrame frame(std::uint32_t cmd, std::uint16_t retcode, const std::string& payload) {
    // Sequence 7 and magic 0xBEEF have to match the defaults of replyBytes, or no decoded frame
    // would compare equal.
    return ReceivedFrame{cmd, static_cast<std::uint32_t>(payload.size() + 16), 7, 0xBEEF, retcode, payload};
}

}  // namespace

TEST(coderTest, EmptyPingRequestIsTheSixteenGoldenBytes) {
    const std::string bytes = coder().encode(509, 510, "");
    // The explicit length is needed because the bytes contain zeros, which would otherwise end the
    // string. 509 is 0x01FD and is stored as FD 01; the total of 16 is stored as 10 00 00 00.
    const std::string golden("\xFD\x01\x00\x00\x10\x00\x00\x00\x4E\x33\x00\x00\x34\xD1\x00\x00", 16);
    EXPECT_EQ(bytes, golden);
}

TEST(coderTest, RequestCarriesTotalLengthAndPayloadButNotTheReplyCommand) {
    // Three payload bytes make the total 19, or 0x13. The 999 appears nowhere in the expected
    // bytes.
    const std::string bytes = coder().encode(0x01020304, 999, "abc");
    EXPECT_EQ(bytes,
              std::string("\x04\x03\x02\x01\x13\x00\x00\x00\x4E\x33\x00\x00\x34\xD1\x00\x00", 16) + "abc");
}

TEST(coderTest, EveryHeaderFieldIsReadAsSent) {
    coder c;
    // The command and the magic have their top bits set, so a field widened with its sign or read
    // in the wrong byte order would not match.
    const auto frames = c.decode(replyBytes(0xA1B2C3D4, 10940, "xy", 0x01020304, 0xFFEE));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (ReceivedFrame{0xA1B2C3D4, 18, 0x01020304, 0xFFEE, 10940, "xy"}));
}

TEST(coderTest, EverySplitPointOfAMultiFrameStreamGivesTheSameFrames) {
    const std::vector<ReceivedFrame> expected = {frame(402, 0, "first payload"), frame(510, 0, ""),
                                                 frame(946, 10535, std::string(40, '\x7F'))};
    std::string stream;
    for (const auto& f : expected) {
        stream += replyBytes(f.cmd, f.retcode, f.data);
    }
    // The stream is 29 + 16 + 56 = 101 bytes long. Both ends are included as cuts, so an empty
    // read before or after the data is covered too.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        coder c;
        auto frames = c.decode(stream.substr(0, cut));
        const auto rest = c.decode(stream.substr(cut));
        frames.insert(frames.end(), rest.begin(), rest.end());
        EXPECT_EQ(frames, expected) << "split at " << cut;
        EXPECT_EQ(c.buffered(), 0u) << "split at " << cut;
    }
    coder byteWise;
    std::vector<ReceivedFrame> frames;
    for (char b : stream) {
        const auto got = byteWise.decode(std::string(1, b));
        frames.insert(frames.end(), got.begin(), got.end());
    }
    EXPECT_EQ(frames, expected);
}

TEST(coderTest, TailAfterAWholeFrameIsKeptAndBeginsTheNextHeader) {
    const std::string next = replyBytes(604, 0, "spirit");
    // A tail of 1 to 15 bytes is less than a header, so the decoder has to hold it without
    // interpreting it.
    for (std::size_t tail = 1; tail < 16; ++tail) {
        coder c;
        const auto first = c.decode(replyBytes(402, 0, "a") + next.substr(0, tail));
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(c.buffered(), tail);
        EXPECT_EQ(c.decode(next.substr(tail)), (std::vector<ReceivedFrame>{frame(604, 0, "spirit")}));
        EXPECT_EQ(c.buffered(), 0u);
    }
}

TEST(coderTest, FrameLongerThanTheBytesAtHandWaitsForTheReadsThatCompleteIt) {
    coder c;
    const std::string bytes = replyBytes(569, 0, std::string(100, 'f'));
    EXPECT_TRUE(c.decode(bytes.substr(0, 20)).empty());
    EXPECT_TRUE(c.decode(bytes.substr(20, 50)).empty());
    // The frame is 116 bytes long: 20 and then 50 are held, and the last 46 complete it.
    EXPECT_EQ(c.buffered(), 70u);
    EXPECT_EQ(c.decode(bytes.substr(70)).size(), 1u);
}

TEST(coderTest, TotalLengthBelowSixteenDropsTheRestOfTheReadButKeepsEarlierFrames) {
    for (std::uint32_t size = 0; size < 16; ++size) {
        coder c;
        // A length below 16 cannot even cover its own header, so the start of the next frame is
        // unknown. The valid 406 reply behind it is given up along with the loose bytes.
        const std::string read =
            replyBytes(402, 0, "ok") + headerWithSize(size) + replyBytes(406, 0, "lost") + "xyz";
        EXPECT_EQ(c.decode(read), (std::vector<ReceivedFrame>{frame(402, 0, "ok")})) << "size " << size;
        EXPECT_EQ(c.buffered(), 0u) << "size " << size;
        EXPECT_EQ(c.decode(replyBytes(408, 0, "")), (std::vector<ReceivedFrame>{frame(408, 0, "")}))
            << "the next read decodes from its first byte, size " << size;
    }
}

TEST(coderTest, TotalLengthAboveTheBoundIsAStreamOutOfStep) {
    coder c;
    EXPECT_EQ(c.decode(replyBytes(402, 0, "ok") + headerWithSize(coder::max_frame_size + 1) + "more"),
              (std::vector<ReceivedFrame>{frame(402, 0, "ok")}));
    EXPECT_EQ(c.buffered(), 0u);
    // The largest value the field can hold must be refused too, not wrap round in a size
    // calculation.
    EXPECT_TRUE(c.decode(headerWithSize(0xFFFFFFFFu)).empty());
    EXPECT_EQ(c.buffered(), 0u);
    // A frame of exactly the bound is legal: its header waits for the payload.
    EXPECT_TRUE(c.decode(headerWithSize(coder::max_frame_size)).empty());
    EXPECT_EQ(c.buffered(), 16u);
}

TEST(coderTest, ClearForgetsBytesOfTheLastConnection) {
    coder c;
    // Keeps 20 of 26 bytes buffered; without the clear, the next reply would be taken as the rest
    // of this payload.
    EXPECT_TRUE(c.decode(replyBytes(402, 0, "half of it").substr(0, 20)).empty());
    c.clear();
    EXPECT_EQ(c.decode(replyBytes(502, 0, "fresh")), (std::vector<ReceivedFrame>{frame(502, 0, "fresh")}));
}
