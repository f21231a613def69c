/*
 * Holds the calculations behind the map's HUD, apart from any widget. Placements come from a fixed
 * table of rows laid out down both screen edges, then corrected for the few widgets that sit off
 * centre. The other functions turn star, energy and unlimited-time numbers into the short texts
 * shown there. Nothing is kept between calls; the star rows are read from the loaded game data.
 */
#include "world/system/login/StageSy/StageHudRules.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "world/mdata/mdataManager.h"
#include "world/utils/UIUtil.h"

namespace stageHud {

namespace {

// The side columns row by row (top first): the left group, then the right group.
struct Row {
    // The views point at string literals, which live as long as the program, so placements can
    // hand them out without copying.
    std::vector<std::string_view> left;
    std::vector<std::string_view> right;
};

const std::array<Row, 5>& rows() {
    static const std::array<Row, 5> table = {{
        {{"01JM_TiLi00button"}, {"01JM_JinBibutton"}},
        {{"01JM_JiangLi01image", "01JM_XingJiangLibutton", "01JM_JiangLiDongHuapanel",
          "01JM_JiangLiShupanel"},
         {"01JM_QianDaobutton"}},
        {{"01JM_ChengJiu01image", "01JM_ChengJiubutton", "01JM_ChengJiuDongHuapanel"},
         {"01JM_SongSu01image", "01JM_SongSuRenWubutton", "01JM_SongSupanel", "01JM_SongShuShiJianpanel"}},
        {{"01JM_YouJian01image", "01JM_YouJianbutton", "01JM_YouJianDongHuapanel", "01JM_YouJianShuimage"},
         {"01JM_YouJian01panel", "01JM_YouJian01button"}},
        {{"01JM_Hua01image", "01JM_HuaRenWubutton", "01JM_Huapanel", "01JM_HuaShiJianpanel"}, {}},
    }};
    return table;
}

}  // namespace

float ratioFor(float visibleWidth, float visibleHeight) {
    // The smaller ratio wins so that the design fits both ways: a screen twice the design width
    // but of the design height gives 1.
    return std::min(visibleWidth / kDesignWidth, visibleHeight / kDesignHeight);
}

std::vector<Placement> placements(float w, float h, float ratio, bool showEndless) {
    std::vector<Placement> out;
    for (std::size_t k = 0; k < rows().size(); ++k) {
        // Rows are measured down from the top to their middle: the first lies half a row step
        // below the top edge, the third 2.5 steps. All widgets of one group share this point.
        const float y = h - kRowStep * ratio * (static_cast<float>(k) + 0.5f);
        for (std::string_view name : rows()[k].left) {
            out.push_back({name, kColumnInset * ratio, y, 0.5f, 0.5f, ratio});
        }
        for (std::string_view name : rows()[k].right) {
            out.push_back({name, w - kColumnInset * ratio, y, 0.5f, 0.5f, ratio});
        }
    }
    // The number panels and the badge sit off their icons' centres.
    for (Placement& p : out) {
        if (p.widget == "01JM_JiangLiShupanel") {
            // The x is replaced here, whereas the other corrections shift the icon's own position.
            // At a ratio of 0.5 the panel stands at x 75 and 17.5 below its row.
            p.x = 150 * ratio;
            p.y -= 35 * ratio;
        } else if (p.widget == "01JM_HuaShiJianpanel" || p.widget == "01JM_SongShuShiJianpanel") {
            p.y -= 87.5f * ratio;
        } else if (p.widget == "01JM_YouJianShuimage") {
            p.x += 45 * ratio;
            p.y += 37.5f * ratio;
        }
    }
    // Friends and activities take the free place of row 5 on the right and the row below it.
    out.push_back(
        {"01JM_HaoYoubutton", w - kColumnInset * ratio, h - kRowStep * ratio * 4.5f, 0.5f, 0.5f, ratio});
    // 4.5 steps is the middle of the fifth row, whose right group is empty in the table; 5.5 is
    // the row after it.
    out.push_back(
        {"01JM_XinChunbutton", w - kColumnInset * ratio, h - kRowStep * ratio * 5.5f, 0.5f, 0.5f, ratio});
    // Anchored by its own lower left corner, so it sits in the screen's corner at any ratio.
    out.push_back({"01JM_CaiDanbutton", 0, 0, 0, 0, ratio});
    if (showEndless) {
        out.push_back({"01JM_WuJinbutton", w - 150 * ratio, 297 * ratio, 0.5f, 0.5f, ratio});
        out.push_back({"01JM_WuJinLiBaopanel", w - 150 * ratio, 75 * ratio, 0.5f, 0.5f, ratio});
        // The plain gift stands where the animated one does; one of the two shows.
        out.push_back({"01JM_WuJinLiBaobutton", w - 150 * ratio, 75 * ratio, 0.5f, 0.5f, ratio});
    }
    return out;
}

// The result is empty both when the table is not loaded and when it has no such level.
std::optional<StarLevel> starLevelRow(std::int64_t level) {
    if (g_mdata_c_startask == nullptr) {
        return std::nullopt;
    }
    const auto row = g_mdata_c_startask->getById(level);
    if (!row) {
        return std::nullopt;
    }
    return StarLevel{static_cast<std::int64_t>(row->getStarlevel()),
                     static_cast<std::int64_t>(row->getOpen())};
}

// Targets below 100 are always shown as they are, with a trailing space. From 100 on, a level that
// is not open shows the previous target: 120 stars with a closed level of 130 after one of 100
// gives "120/100".
std::string starLabel(std::int64_t starSum, StarLevel current, std::optional<StarLevel> previous) {
    if (current.starlevel < 100) {
        return fmt::format("{}/{} ", starSum, current.starlevel);
    }
    if (current.open == 1 || !previous) {
        return fmt::format("{}/{}", starSum, current.starlevel);
    }
    return fmt::format("{}/{}", starSum, previous->starlevel);
}

std::string twoDigits(std::int64_t value) {
    // Negative values become "00"; two digits are a minimum, so 125 stays "125".
    return fmt::format("{:02}", std::max<std::int64_t>(value, 0));
}

Countdown energyCountdown(std::int64_t restoreTime, std::int64_t step, std::int64_t energy,
                          std::int64_t cap) {
    // The remainder is the time to the next point: 1900 s left at 1800 s a point leaves 100 s,
    // shown as "01" and "40". A step of 0 would divide by zero, so it counts as no time left.
    const std::int64_t left = step > 0 ? restoreTime % step : 0;
    const UIUtil::TimeSplit t = UIUtil::getTimeStamp(static_cast<double>(std::max<std::int64_t>(left, 0)));
    return {twoDigits(t.minutes), twoDigits(t.seconds), energy < cap};
}

Countdown unlimitedCountdown(std::int64_t secondsLeft) {
    const UIUtil::TimeSplit t =
        UIUtil::getTimeStamp(static_cast<double>(std::max<std::int64_t>(secondsLeft, 0)));
    // Shows hours and minutes: 3725 s gives "01" and "02". The flag turns false at 60 s and below.
    return {twoDigits(t.hours), twoDigits(t.minutes), secondsLeft > 60};
}

}  // namespace stageHud
