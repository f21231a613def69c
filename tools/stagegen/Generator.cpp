#include "tools/stagegen/Generator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "tools/stagegen/Builder.h"
#include "tools/stagegen/Draw.h"
#include "tools/stagegen/Workers.h"

namespace stagegen {

namespace {

constexpr std::uint64_t kPlaySeed = 0x9A7E5EEDULL;

// Shots along a group: from its fewest at the first layout to its most at the last.
int shotCurve(const LayoutPlan& plan) {
    return static_cast<int>(std::lround(plan.shots.lo + (plan.shots.hi - plan.shots.lo) * plan.place));
}

// What the battle player decided for one stage: the arrangement, its need and the shots, with the
// problems found. It crosses from a worker process as text: "attempt need shots" then one problem a line.
struct StageChoice {
    int attempt = -1;
    int need = 0;
    int shots = 0;
    std::vector<std::string> problems;

    std::string toText() const {
        std::string text =
            std::to_string(attempt) + " " + std::to_string(need) + " " + std::to_string(shots) + "\n";
        for (const auto& problem : problems) {
            text += problem + "\n";
        }
        return text;
    }
    static std::optional<StageChoice> fromText(const std::string& text) {
        std::istringstream in(text);
        StageChoice choice;
        if (!(in >> choice.attempt >> choice.need >> choice.shots)) {
            return std::nullopt;
        }
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            choice.problems.push_back(line);
        }
        return choice;
    }
};

// Builds the stage's arrangements, plays each through the game's battle and picks one with its shots.
StageChoice chooseStage(const Tables& tables, const LayoutPlan& plan) {
    StageChoice out;
    const battle::PlaySetup setup = stagePlaySetup(tables, plan.stage);
    const int target = std::max(plan.shots.lo, shotCurve(plan));
    struct Candidate {
        int attempt;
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
            battle::playOutMany(*layout, setup, hashName(plan.name, kPlaySeed), kGenerationRuns, kShotCap);
        candidates.push_back(
            {attempt, stats.budgetForShare(0.75, kShotCap), stats.budgetForShare(0.5, kShotCap)});
        winnable = winnable || candidates.back().need * plan.slack <= plan.shots.hi;
    }
    if (candidates.empty()) {
        out.problems.push_back(plan.name + ": no arrangement found (" + why + ")");
        return out;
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
    int shots = static_cast<int>(std::ceil(chosen->need * plan.slack));
    // The group's first layout has its fewest shots and its last its most.
    if (plan.place <= 0.0) {
        shots = plan.shots.lo;
    } else if (plan.place >= 1.0) {
        shots = plan.shots.hi;
    }
    out.shots = std::clamp(shots, plan.shots.lo, plan.shots.hi);
    if (chosen->needHalf > out.shots) {
        out.problems.push_back(plan.name + ": the battle player needs " + std::to_string(chosen->needHalf) +
                               " shots in half its runs, the stage gives " + std::to_string(out.shots));
    }
    return out;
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

battle::PlaySetup stagePlaySetup(const Tables& tables, int stage) {
    battle::PlaySetup setup;
    setup.stage = stage;
    if (const StageRow* row = tables.stage(stage)) {
        setup.mode = static_cast<Group>(std::clamp(row->type, 1, 4));
        setup.mark = row->mark;
    }
    return setup;
}

GeneratedSet generateSet(const Tables& tables, int threads, Shard shard) {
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
    // Stages are played in worker processes (a battle runs on process-wide objects); each task's result
    // depends on its plan alone, and the parent rebuilds the chosen arrangement from its number.
    std::vector<std::size_t> played;
    std::size_t stageIndex = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const bool isStage = plans[i].set == LayoutSet::Stage;
        const bool inShard =
            isStage ? static_cast<int>(stageIndex++ % shard.count) == shard.index : shard.index == 0;
        if (!inShard) {
            set.layouts[i].skipped = true;
        } else if (isStage) {
            played.push_back(i);
        }
    }
    std::vector<std::optional<std::string>> texts(played.size());
    if (battle::prepareProcess()) {
        texts = runInWorkers(played.size(), threads,
                             [&](std::size_t k) { return chooseStage(tables, plans[played[k]]).toText(); });
    } else {
        set.problems.push_back("the game's tables do not load: no stage played");
    }
    std::vector<std::optional<StageChoice>> choices(plans.size());
    for (std::size_t k = 0; k < played.size(); ++k) {
        if (texts[k]) {
            choices[played[k]] = StageChoice::fromText(*texts[k]);
        }
        if (!choices[played[k]]) {
            problems[played[k]].push_back(plans[played[k]].name + ": the battle player's worker failed");
        }
    }
    for (std::size_t i = 0; i < plans.size(); ++i) {
        GeneratedLayout& out = set.layouts[i];
        if (out.skipped) {
            continue;
        }
        if (plans[i].set != LayoutSet::Stage) {
            generateOther(out, problems[i]);
            continue;
        }
        const std::optional<StageChoice>& choice = choices[i];
        if (!choice) {
            continue;
        }
        problems[i].insert(problems[i].end(), choice->problems.begin(), choice->problems.end());
        if (choice->attempt < 0) {
            continue;
        }
        std::string why;
        auto layout = buildLayout(plans[i], choice->attempt, &why);
        if (!layout) {
            problems[i].push_back(plans[i].name + ": arrangement " + std::to_string(choice->attempt) +
                                  " no longer builds (" + why + ")");
            continue;
        }
        out.attempt = choice->attempt;
        out.need = choice->need;
        out.layout = std::move(*layout);
        out.layout.bulletNum = choice->shots;
    }
    for (const auto& list : problems) {
        set.problems.insert(set.problems.end(), list.begin(), list.end());
    }
    return set;
}

}  // namespace stagegen
