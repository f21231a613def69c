/*
 * Turns the loaded config tables into the plain maps that the server's rules look up by id. Table
 * cells arrive as loosely typed numbers, so they pass through one rounding helper before they are
 * stored as unsigned integers. fromGameTables walks the tables one after another and returns the
 * filled maps by value; starsFor then reads only the stage map. A table that is absent leaves its
 * map empty.
 */
#include "tools/devserver/Tables.h"

#include <cmath>

#include "world/mdata/mdataManager.h"

namespace devserver {

namespace {

// Rounds to the nearest integer, halves upwards: 2.5 gives 3 and 0.4 gives 0. Negative numbers and
// NaN fail the test and become 0, so they never reach the unsigned cast.
std::uint32_t whole(double v) {
    return v > 0 ? static_cast<std::uint32_t>(std::lround(v)) : 0;
}

std::uint32_t whole(const platform::Value& v) {
    return whole(v.asNumber());
}

// Empty slots are dropped and the rest close up: slots (5, 2), (0, 0), (7, 1) give a list of two
// goods.
void addGoods(std::vector<Goods>& goods, std::uint32_t item, std::uint32_t count) {
    if (item != 0 && count != 0) {
        goods.push_back({item, count});
    }
}

template <typename Container, typename Fn>
void eachRow(const Container* table, Fn fn) {
    if (table == nullptr) {
        return;
    }
    // The iterator is a callable that hands out one row per call; the first empty result ends the
    // walk.
    auto next = table->iterator();
    while (auto row = next()) {
        fn(*row);
    }
}

}  // namespace

std::uint32_t ServerTables::starsFor(std::uint32_t stageid, std::uint32_t score) const {
    const auto it = stages.find(stageid);
    if (it == stages.end() || score == 0) {
        return 0;
    }
    std::uint32_t stars = 0;
    for (std::uint32_t threshold : it->second.thresholds) {
        // A threshold of 0 means no star there, otherwise any score would earn it. Thresholds 100,
        // 200 and 0 with a score of 250 give 2 stars.
        if (threshold > 0 && score >= threshold) {
            ++stars;
        }
    }
    return stars;
}

ServerTables ServerTables::fromGameTables() {
    ServerTables t;
    eachRow(g_mdata_c_purchase, [&](const mdata::c_purchase& row) {
        PurchaseOffer offer;
        // The game shows gold × discount with the fraction dropped; that is the price taken.
        const double price = std::floor(row.getGold() * (row.getDiscount() > 0 ? row.getDiscount() : 1.0));
        // A discount of 0 or less counts as 1.0, the full price. 99 gold at 0.5 is 49.5 and costs
        // 49.
        offer.price = price > 0 ? static_cast<std::uint32_t>(price) : 0;
        addGoods(offer.goods, whole(row.getItem1()), whole(row.getCount1()));
        addGoods(offer.goods, whole(row.getItem2()), whole(row.getCount2()));
        addGoods(offer.goods, whole(row.getItem3()), whole(row.getCount3()));
        addGoods(offer.goods, whole(row.getItem4()), whole(row.getCount4()));
        addGoods(offer.goods, whole(row.getItem5()), whole(row.getCount5()));
        // Assigning by id means that a later row with the same id replaces the earlier one.
        t.purchases[whole(row.getId())] = std::move(offer);
    });
    eachRow(g_mdata_c_recharge, [&](const mdata::c_recharge& row) {
        t.recharges[whole(row.getId())] = {row.getProductCode(),
                                           {whole(row.getItem()), whole(row.getQuantity())},
                                           whole(row.getLimit()) == 1};
    });
    eachRow(g_mdata_c_stage, [&](const mdata::c_stage& row) {
        StageRow s;
        s.chapter = whole(row.getChapter());
        s.needlock = whole(row.getNeedlock()) == 1;
        s.unlockMoney = whole(row.getUnlock_money());
        s.unlockHours = whole(row.getUnlock_time());
        s.thresholds[0] = whole(row.getScore1());
        s.thresholds[1] = whole(row.getScore2());
        s.thresholds[2] = whole(row.getScore3());
        t.stages[whole(row.getId())] = s;
    });
    eachRow(g_mdata_c_startask, [&](const mdata::c_startask& row) {
        t.starRewards[whole(row.getId())] = {whole(row.getStarlevel()),
                                             {whole(row.getItem()), whole(row.getCount())}};
    });
    eachRow(g_mdata_c_achievement, [&](const mdata::c_achievement& row) {
        AchievementRow a;
        // Type 0 selects the best-reached rule; any other type leaves the value a running total.
        a.best = whole(row.getType()) == 0;
        a.thresholds[0] = whole(row.getLevel1());
        a.thresholds[1] = whole(row.getLevel2());
        a.thresholds[2] = whole(row.getLevel3());
        // Awards keep their position, even when empty, because each index pairs with the threshold
        // of the same index.
        a.awards[0] = {whole(row.getItem1()), whole(row.getCount1())};
        a.awards[1] = {whole(row.getItem2()), whole(row.getCount2())};
        a.awards[2] = {whole(row.getItem3()), whole(row.getCount3())};
        t.achievements[whole(row.getId())] = a;
    });
    eachRow(g_mdata_c_beginner, [&](const mdata::c_beginner& row) {
        t.beginnerTasks[whole(row.getId())] = {whole(row.getRestart()),
                                               {whole(row.getItem()), whole(row.getQuantity())}};
    });
    eachRow(g_mdata_c_squirrel, [&](const mdata::c_squirrel& row) {
        // Squirrel tasks carry no restart price, hence the 0. Reward and goal go into two maps
        // under the same id.
        t.squirrelTasks[whole(row.getId())] = {0, {whole(row.getItem()), whole(row.getQuantity())}};
        t.squirrelGoals[whole(row.getId())] = {whole(row.getCondition()), whole(row.getCount()),
                                               whole(row.getTime())};
    });
    eachRow(g_mdata_c_endless_dailyaward, [&](const mdata::c_endless_dailyaward& row) {
        DailyBox box;
        box.stage = whole(row.getStage());
        addGoods(box.goods, whole(row.getItem1()), whole(row.getQuantity1()));
        addGoods(box.goods, whole(row.getItem2()), whole(row.getQuantity2()));
        t.dailyBoxes[whole(row.getId())] = std::move(box);
    });
    return t;
}

}  // namespace devserver
