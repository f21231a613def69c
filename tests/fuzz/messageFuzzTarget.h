#pragma once
// What the message fuzz target and its replay share: the receiving entries an input picks from, the
// registry filed as the game files it, and how an input is laid out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"
#include "world/protocol/ProtocolEntry.h"

namespace messageFuzz {

// The receiving entries of the registry (protocol type a reply command alone), in key order. The first
// input byte picks one by index, modulo their count.
const std::vector<ProtocolEntryPtr>& receivingEntries();

// The whole registry, filed by key and by protocol type as the game's regProtocol files it.
const ProtocolRegistry& registry();

// A received frame's record with the command of `entry` (a receiving entry) and `payload`, as the
// transport raises it, with the protocol type the network client adds before decoding.
platform::Value frameRecord(const ProtocolEntry& entry, std::string payload);

// An input: the entry's index byte followed by the payload.
std::string input(std::size_t entryIndex, std::string_view payload);

}  // namespace messageFuzz
