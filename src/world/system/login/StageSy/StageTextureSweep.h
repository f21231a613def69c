#pragma once
// Frees the pictures a battle left in the texture cache once the map stands: the battle's backgrounds,
// frame, launcher and characters, unless a node of the running scene still shows one. A battle loads them
// again when it starts.
#include <set>
#include <string>
#include <vector>

namespace platform {
class Node;
}

namespace stageSweep {

// Seconds after the map is built before the sweep runs.
inline constexpr float kDelaySeconds = 3;

// The battle pictures the map never shows.
const std::vector<std::string>& battlePictures();
// The picture files that the nodes under `root` show.
std::set<std::string> picturesInUse(const platform::Node* root);
// Removes from the texture cache each battle picture that no node under `root` shows; returns how many
// were cached and removed.
int freeUnusedPictures(const platform::Node* root);

}  // namespace stageSweep
