#pragma once
// The parts of the game's config tables that the server's rules read: offer prices and goods, store
// products, stage thresholds and chapter locks, star rewards, achievement stars, newcomer and squirrel
// task rewards and the endless daily boxes. Loaded once from the game's data files; tests fill it by hand.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devserver {

struct Goods {
    std::uint32_t item = 0;
    std::uint32_t count = 0;
};

struct PurchaseOffer {
    std::uint32_t price = 0;  // leaves, after the offer's discount
    std::vector<Goods> goods;
};

struct RechargeProduct {
    std::string productCode;
    Goods goods;
    bool limited = false;
};

struct StageRow {
    std::uint32_t chapter = 0;
    bool needlock = false;
    std::uint32_t unlockMoney = 0;
    std::uint32_t unlockHours = 0;
    std::uint32_t thresholds[3] = {0, 0, 0};
};

struct StarReward {
    std::uint32_t stars = 0;
    Goods award;
};

struct AchievementRow {
    bool best = false;  // the value is the best reached, not a running total
    std::uint64_t thresholds[3] = {0, 0, 0};
    Goods awards[3];
};

struct TaskReward {
    std::uint32_t restartPrice = 0;
    Goods award;
};

// What a squirrel task asks: the collect kind, the target and the hours it runs once started.
struct SquirrelGoal {
    std::uint32_t collecttype = 0;
    std::uint32_t target = 0;
    std::uint32_t hours = 0;
};

struct DailyBox {
    std::uint32_t stage = 0;
    std::vector<Goods> goods;
};

struct ServerTables {
    std::map<std::uint32_t, PurchaseOffer> purchases;
    std::map<std::uint32_t, RechargeProduct> recharges;
    std::map<std::uint32_t, StageRow> stages;
    std::map<std::uint32_t, StarReward> starRewards;
    std::map<std::uint32_t, AchievementRow> achievements;
    std::map<std::uint32_t, TaskReward> beginnerTasks;
    std::map<std::uint32_t, TaskReward> squirrelTasks;
    std::map<std::uint32_t, SquirrelGoal> squirrelGoals;
    std::map<std::uint32_t, DailyBox> dailyBoxes;

    // Stars that `score` earns on `stageid` (0 for a stage without a row).
    std::uint32_t starsFor(std::uint32_t stageid, std::uint32_t score) const;

    // Reads the tables the game loaded (mdataManager); rows it lacks stay out.
    static ServerTables fromGameTables();
};

}  // namespace devserver
