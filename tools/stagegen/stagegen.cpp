// stagegen: writes the shipped layout set (75 stages, the endless bands, the bonus bands) into the
// layout folder, or with --check compares the folder with what it would write.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tools/stagegen/Generator.h"

namespace {

void usage() {
    std::puts(
        "usage: stagegen [--data DIR] [--out DIR | --check DIR [--shard K/N]] [--threads N]\n"
        "  --data DIR   config tables (default: the source tree's data/)\n"
        "  --out DIR    write the layouts there (default: res/iphone5/Stage/Data of the source tree)\n"
        "  --check DIR  write nothing; report every file of DIR that differs from the generated set\n"
        "  --shard K/N  with --check: generate and compare only share K of N (0 <= K < N): every N-th\n"
        "               stage from the K-th, and with K = 0 the endless and bonus layouts and the\n"
        "               files the set does not hold; the N shares together check the whole folder\n"
        "  --threads N  worker processes (default: all cores)");
}

// Decides which files the folder scan in main may report or delete, so anything else kept in the
// folder is left alone. The size test comes first because substr would throw on a name shorter
// than five characters. rfind with position 0 is a plain prefix test.
bool isLayoutFile(const std::string& name) {
    return name.size() > 5 && name.substr(name.size() - 5) == ".json" &&
           (name.rfind("Stage_", 0) == 0 || name.rfind("Endless_", 0) == 0 || name.rfind("Relaxed_", 0) == 0);
}

}  // namespace

// Exit codes: 0 when the set was written or the folder matches, 1 when loading, generating or
// writing fails or the check finds a difference, 2 for a bad command line. Both modes go through
// the same loop over the generated layouts, and --out and --check set the same folder variable.
int main(int argc, char** argv) {
    std::string dataDir = STAGEGEN_REPO_DIR "/data";
    std::string outDir = STAGEGEN_REPO_DIR "/res/iphone5/Stage/Data";
    bool check = false;
    stagegen::Shard shard;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
    // of 1.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last matches none of the branches and ends in
        // the usage text.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0 && hasValue) {
            outDir = argv[++i];
            check = true;
        } else if (std::strcmp(argv[i], "--shard") == 0 && hasValue) {
            // Catches anything after the second number: "1/4" converts two fields and passes,
            // "1/4x" converts three and is refused, and "1" converts only one. Shares count from
            // 0, so "3/4" is the last of four and "4/4" is refused.
            char tail = 0;
            if (std::sscanf(argv[++i], "%d/%d%c", &shard.index, &shard.count, &tail) != 2 ||
                shard.count < 1 || shard.index < 0 || shard.index >= shard.count) {
                usage();
                return 2;
            }
        } else if (std::strcmp(argv[i], "--threads") == 0 && hasValue) {
            // atoi gives 0 for text that is not a number, which becomes one worker here.
            threads = std::max(1, std::atoi(argv[++i]));
        } else {
            usage();
            return 2;
        }
    }
    if (shard.count > 1 && !check) {
        // A partial set written out would stand for the whole one.
        usage();
        return 2;
    }
    std::vector<std::string> problems;
    const stagegen::Tables tables = stagegen::Tables::load(dataDir, problems);
    // Stops before the generator runs on tables that did not load completely.
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            std::fprintf(stderr, "stagegen: %s\n", problem.c_str());
        }
        return 1;
    }
    const stagegen::GeneratedSet set = stagegen::generateSet(tables, threads, shard);
    for (const auto& problem : set.problems) {
        std::fprintf(stderr, "stagegen: %s\n", problem.c_str());
    }
    // Nothing in the folder has been touched up to here, so a failed generation leaves the
    // existing layouts as they were.
    if (!set.problems.empty()) {
        return 1;
    }
    // Holds the name of every layout in the set, including skipped ones, and is filled in check
    // mode as well. The folder scan below treats a layout file missing from it as stale.
    std::set<std::string> written;
    int differing = 0;
    std::size_t compared = 0;
    if (!check) {
        std::filesystem::create_directories(outDir);
    }
    for (const auto& generated : set.layouts) {
        // A skipped layout was not built: its plan holds the name.
        const std::string file =
            stagegen::layoutFileName(generated.skipped ? generated.plan.name : generated.layout.name);
        // Must come before the skip. Otherwise share 0 of 4 would report the stages belonging to
        // the other three shares as not generated.
        written.insert(file);
        if (generated.skipped) {
            continue;
        }
        const std::string text = stagegen::layoutFileText(generated.layout);
        const std::filesystem::path path = std::filesystem::path(outDir) / file;
        ++compared;
        if (check) {
            // Binary mode on both the reading and the writing side keeps line endings untouched,
            // so the comparison is byte for byte.
            std::ifstream in(path, std::ios::binary);
            std::stringstream current;
            current << in.rdbuf();
            // A file that is missing or can't be opened leaves the stream failed and counts as
            // differing.
            if (!in || current.str() != text) {
                std::printf("differs: %s\n", file.c_str());
                ++differing;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "stagegen: cannot write %s\n", path.string().c_str());
            return 1;
        }
        if (generated.plan.set == stagegen::LayoutSet::Stage) {
            std::printf("%s  %-7s %2dx%-2d colours %d  cells %3d  shots %2d  (model player: %d)\n",
                        file.c_str(), std::string(stagegen::groupName(generated.plan.group)).c_str(),
                        generated.layout.width, generated.layout.height, generated.layout.colorNum,
                        generated.layout.occupied(), generated.layout.bulletNum, generated.need);
        }
    }
    // With the error code, a folder that can't be opened gives an empty range instead of an
    // exception. In a check, its absent layouts were already counted as differing above.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(outDir, error)) {
        // Only share 0 looks for files outside the set, so a stray file is reported once and not
        // by every share.
        if (shard.index != 0) {
            break;
        }
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && isLayoutFile(name) && written.count(name) == 0) {
            if (check) {
                std::printf("not generated: %s\n", name.c_str());
                ++differing;
            } else {
                std::filesystem::remove(entry.path());
                std::printf("removed stale %s\n", name.c_str());
            }
        }
    }
    if (check) {
        const std::string share = shard.count > 1 ? " (shard " + std::to_string(shard.index) + "/" +
                                                        std::to_string(shard.count) + ")"
                                                  : std::string();
        // The count covers both changed or missing layouts and stray files, so it can exceed the
        // number of layouts compared.
        if (differing == 0) {
            std::printf("all %zu layouts%s match the generator\n", compared, share.c_str());
            return 0;
        }
        std::printf("%d files differ from the generated set of %zu layouts%s; run stagegen to rewrite them\n",
                    differing, compared, share.c_str());
        return 1;
    }
    std::printf("wrote %zu layouts to %s\n", written.size(), outDir.c_str());
    return 0;
}
