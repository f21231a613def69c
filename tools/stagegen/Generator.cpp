#include "tools/stagegen/Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "tools/stagegen/Builder.h"
#include "tools/stagegen/Draw.h"

namespace stagegen {

namespace {

constexpr std::uint64_t kPlaySeed = 0x9A7E5EEDULL;

// Shots along a group: from its fewest at the first layout to its most at the last.
int shotCurve(const LayoutPlan& plan) {
    return static_cast<int>(std::lround(plan.shots.lo + (plan.shots.hi - plan.shots.lo) * plan.place));
}

void generateStage(const Tables& tables, GeneratedLayout& out, std::vector<std::string>& problems) {
    const LayoutPlan& plan = out.plan;
    const PlaySetup setup = stagePlaySetup(tables, plan.stage);
    const int target = std::max(plan.shots.lo, shotCurve(plan));
    struct Candidate {
        int attempt;
        StageLayout layout;
        int need;
        int needHalf;
    };
    std::vector<Candidate> candidates;
    std::string why;
    // More arrangements are tried while none of them can be won with the group's most shots.
    bool winnable = false;
    for (int attempt = 0; attempt < kAttempts || (!winnable && attempt < 4 * kAttempts); ++attempt) {
        auto layout = buildLayout(plan, attempt, &why);
        if (!layout) {
            continue;
        }
        const PlayStats stats =
            playOutMany(*layout, tables, setup, hashName(plan.name, kPlaySeed), kGenerationRuns, kShotCap);
        candidates.push_back({attempt, std::move(*layout), stats.budgetForShare(0.75, kShotCap),
                              stats.budgetForShare(0.5, kShotCap)});
        winnable = winnable || candidates.back().need * plan.slack <= plan.shots.hi;
    }
    if (candidates.empty()) {
        problems.push_back(plan.name + ": no arrangement found (" + why + ")");
        return;
    }
    // The hardest arrangement that its share of the shot curve still covers; else the easiest.
    const Candidate* chosen = nullptr;
    for (const auto& c : candidates) {
        const bool fits = c.need * plan.slack <= target && c.needHalf <= plan.shots.hi;
        if (fits && (chosen == nullptr || c.need > chosen->need)) {
            chosen = &c;
        }
    }
    if (chosen == nullptr) {
        for (const auto& c : candidates) {
            if (chosen == nullptr || c.need < chosen->need) {
                chosen = &c;
            }
        }
    }
    out.attempt = chosen->attempt;
    out.need = chosen->need;
    out.layout = chosen->layout;
    int shots = static_cast<int>(std::ceil(chosen->need * plan.slack));
    // The group's first layout has its fewest shots and its last its most.
    if (plan.place <= 0.0) {
        shots = plan.shots.lo;
    } else if (plan.place >= 1.0) {
        shots = plan.shots.hi;
    }
    out.layout.bulletNum = std::clamp(shots, plan.shots.lo, plan.shots.hi);
    if (chosen->needHalf > out.layout.bulletNum) {
        problems.push_back(plan.name + ": the model player needs " + std::to_string(chosen->needHalf) +
                           " shots in half its runs, the stage gives " +
                           std::to_string(out.layout.bulletNum));
    }
}

void generateOther(GeneratedLayout& out, std::vector<std::string>& problems) {
    std::string why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (auto layout = buildLayout(out.plan, attempt, &why)) {
            out.layout = std::move(*layout);
            out.layout.bulletNum = out.plan.nominalShots;
            out.attempt = attempt;
            return;
        }
    }
    problems.push_back(out.plan.name + ": no arrangement found (" + why + ")");
}

}  // namespace

PlaySetup stagePlaySetup(const Tables& tables, int stage) {
    PlaySetup setup;
    if (const StageRow* row = tables.stage(stage)) {
        setup.mode = static_cast<Group>(std::clamp(row->type, 1, 4));
        setup.mark = row->mark;
        setup.minthr = row->minthr;
        setup.maxthr = row->maxthr;
    }
    setup.colourSequence = tables.colourSequence(stage);
    return setup;
}

GeneratedSet generateSet(const Tables& tables, int threads) {
    GeneratedSet set;
    std::vector<LayoutPlan> plans = planStages(tables, set.problems);
    for (auto& plan : planEndless(tables, set.problems)) {
        plans.push_back(std::move(plan));
    }
    set.layouts.resize(plans.size());
    std::vector<std::vector<std::string>> problems(plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        set.layouts[i].plan = plans[i];
    }
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < plans.size(); i = next++) {
            if (plans[i].set == LayoutSet::Stage) {
                generateStage(tables, set.layouts[i], problems[i]);
            } else {
                generateOther(set.layouts[i], problems[i]);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (auto& thread : pool) {
        thread.join();
    }
    for (const auto& list : problems) {
        set.problems.insert(set.problems.end(), list.begin(), list.end());
    }
    return set;
}

}  // namespace stagegen
