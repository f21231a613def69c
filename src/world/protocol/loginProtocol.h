#pragma once
// The registry table of every exchange between the game and its servers: each sending entry under its
// key, each receiving entry (the listeners' side) under its own key. The login system registers the whole
// table once through the game object's regProtocol, which also files each entry under its protocol type.
#include <map>
#include <string>

#include "world/protocol/ProtocolEntry.h"

// The 116 entries by key; built on first use and never changed.
const std::map<std::string, ProtocolEntryPtr>& loginProtocol();

// The reply command of the chapter-lock push (rankSChapterLockState_R): the rank package's chapter
// unlock notice.
inline constexpr int rankSChapterLockState_command = 842;
