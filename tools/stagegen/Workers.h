#pragma once
// Runs numbered tasks in worker processes, a few at a time. A battle runs on process-wide objects (the
// director, the shared random generator, the file search paths), so parallel play-outs each need a
// process of their own: every task runs in a fresh child forked from the caller, which starts it from
// the caller's state and hands its result back as text. A task's result therefore depends only on its number,
// never on the order or the number of workers.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stagegen {

// The results of tasks 0 … count − 1, run by at most `workers` children at once; none for a task
// whose child failed (crashed, or ended without a result).
std::vector<std::optional<std::string>> runInWorkers(std::size_t count, int workers,
                                                     const std::function<std::string(std::size_t)>& task);

}  // namespace stagegen
