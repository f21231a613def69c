// stagevalidate: checks every layout of the layout folder against the format and the documented
// stage set and prints the figures beside the documented ones; exits 1 on any fault.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tools/stagegen/Validator.h"

namespace {

void usage() {
    std::puts(
        "usage: stagevalidate [--data DIR] [--layouts DIR] [--runs N] [--no-play] [--threads N]\n"
        "                     [--battle-report [--battle-runs N]] [--shard K/N] [--play-out DIR | "
        "--play-from DIR]\n"
        "  --data DIR     config tables (default: the source tree's data/)\n"
        "  --layouts DIR  the layout folder (default: res/iphone5/Stage/Data of the source tree)\n"
        "  --runs N       battle-player runs per stage (default 12)\n"
        "  --no-play      skip playing the stages through the game's battle\n"
        "  --threads N    worker processes (default: all cores)\n"
        "  --battle-report  also print a table of the battle player's results per stage and group\n"
        "                   and print its results (they do not change the exit code)\n"
        "  --battle-runs N  battle-player runs per stage (default 2)\n"
        "  --shard K/N      play only every N-th stage from the K-th (0 <= K < N) and check each wins;\n"
        "                   the chapters are compared only in a run over the whole set\n"
        "  --play-out DIR   write each played stage's results to DIR/<layout name>.play\n"
        "  --play-from DIR  read every stage's results from DIR instead of playing (the shards' --play-out)");
}

}  // namespace

// Turns the command line into ValidateOptions, loads the tables and the layout folder, and leaves
// the checking to validateSet. Exit code 2 means a bad command line. Code 1 means either that the
// input could not be loaded, with messages on stderr, or that the validation found faults, with
// the report on stdout.
int main(int argc, char** argv) {
    std::string dataDir = STAGEGEN_REPO_DIR "/data";
    std::string layoutDir = STAGEGEN_REPO_DIR "/res/iphone5/Stage/Data";
    stagegen::ValidateOptions options;
    // The lower bound matters where the number of cores is unknown and hardware_concurrency
    // returns 0.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--layouts") == 0 && hasValue) {
            layoutDir = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && hasValue) {
            // Zero, negative and non-numeric values all become one run. Skipping the battles takes
            // --no-play, not "--runs 0".
            options.playRuns = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--no-play") == 0) {
            options.play = false;
        } else if (std::strcmp(argv[i], "--battle-report") == 0) {
            options.battleReport = true;
        } else if (std::strcmp(argv[i], "--battle-runs") == 0 && hasValue) {
            options.battleRuns = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--shard") == 0 && hasValue) {
            // A third converted field means there was text after the second number. "0/3" gives
            // two fields and is accepted, "0/3a" gives three and is refused, and "3/3" fails the
            // range test because shares count from 0.
            char tail = 0;
            if (std::sscanf(argv[++i], "%d/%d%c", &options.shardIndex, &options.shardCount, &tail) != 2 ||
                options.shardCount < 1 || options.shardIndex < 0 ||
                options.shardIndex >= options.shardCount) {
                usage();
                return 2;
            }
        } else if (std::strcmp(argv[i], "--play-out") == 0 && hasValue) {
            options.playOut = argv[++i];
        } else if (std::strcmp(argv[i], "--play-from") == 0 && hasValue) {
            options.playFrom = argv[++i];
        } else if (std::strcmp(argv[i], "--threads") == 0 && hasValue) {
            options.threads = std::max(1, std::atoi(argv[++i]));
        } else {
            usage();
            return 2;
        }
    }
    // Both loads add to the same list and it is examined only after the second, so one run shows
    // the problems of the tables and of the layout folder together.
    std::vector<std::string> problems;
    const stagegen::Tables tables = stagegen::Tables::load(dataDir, problems);
    const auto files = stagegen::readLayoutFolder(layoutDir, problems);
    for (const auto& problem : problems) {
        std::fprintf(stderr, "stagevalidate: %s\n", problem.c_str());
    }
    // Validation is not started on partly loaded input, where an unreadable file could show up as
    // a fault in the set itself.
    if (!problems.empty()) {
        return 1;
    }
    const stagegen::ValidationResult result = stagegen::validateSet(files, tables, options);
    // The report is printed before the exit code is chosen, so it appears whether or not there are
    // faults. fputs writes it as it stands, so a percent sign in it is not taken as a format.
    std::fputs(result.report.c_str(), stdout);
    return result.ok() ? 0 : 1;
}
