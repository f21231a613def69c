#pragma once
// A short scene that exercises the engine headless: actions, scheduled callbacks and a scripted touch.
// It prints what ran, so a run of `hexpop --headless` shows the engine working end to end.
#include <cstdint>
#include <ostream>

namespace demo {

// Runs `frames` fixed frames of 1/60 s and writes a line for everything that happened. Returns 0.
int runHeadlessDemo(std::uint64_t frames, std::ostream& out);

}  // namespace demo
