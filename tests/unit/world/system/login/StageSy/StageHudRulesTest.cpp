// The map screen's side columns for two screen sizes, the star label's three readings and the two
// countdowns' figures and visibility, as tables.
#include "world/system/login/StageSy/StageHudRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Looks placements up by widget name, so a case can ask for one widget without depending on the
// order in which placements() lists them. The ratio comes from ratioFor() for the same size, so
// both calls work on matching figures.
std::map<std::string, stageHud::Placement> byName(float w, float h, bool endless) {
    const float ratio = stageHud::ratioFor(w, h);
    std::map<std::string, stageHud::Placement> out;
    for (const stageHud::Placement& p : stageHud::placements(w, h, ratio, endless)) {
        // emplace() keeps the first entry and returns false for a name already there, so a
        // repeated widget fails the test instead of quietly hiding one of its two positions. This
        // has to be an EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(out.emplace(std::string(p.widget), p).second) << "placed twice: " << p.widget;
    }
    return out;
}

TEST(StageHudRulesTest, TheSideColumnsStandOnTheIconGridForTheScreensSize) {
    struct Case {
        const char* what;
        float w, h;
        const char* widget;
        float x, y, scale;
    };
    // At 1080x1920 the columns stand 110 from the sides (x 110 and 1080 - 110 = 970), and the rows
    // start 110 below the top and step down by 220: 1810, 1590, 1370, 1150, 930. At 1080x1440 the
    // scale is 0.75, which gives 82.5 from the edges and a step of 165, so row 3 is 1357.5 - 2 *
    // 165 = 1027.5.
    const Case cases[] = {
        {"1080x1920: row 1 left", 1080, 1920, "01JM_TiLi00button", 110, 1810, 1},
        {"1080x1920: row 1 right", 1080, 1920, "01JM_JinBibutton", 970, 1810, 1},
        {"1080x1920: row 2 right", 1080, 1920, "01JM_QianDaobutton", 970, 1590, 1},
        {"1080x1920: row 3 left", 1080, 1920, "01JM_ChengJiubutton", 110, 1370, 1},
        {"1080x1920: row 4 left", 1080, 1920, "01JM_YouJianbutton", 110, 1150, 1},
        {"1080x1920: row 4 right", 1080, 1920, "01JM_YouJian01button", 970, 1150, 1},
        {"1080x1920: row 5 left", 1080, 1920, "01JM_HuaRenWubutton", 110, 930, 1},
        {"1080x1920: star number panel shifted", 1080, 1920, "01JM_JiangLiShupanel", 150, 1555, 1},
        {"1080x1920: newcomer time lowered", 1080, 1920, "01JM_HuaShiJianpanel", 110, 842.5f, 1},
        {"1080x1920: squirrel time lowered", 1080, 1920, "01JM_SongShuShiJianpanel", 970, 1282.5f, 1},
        {"1080x1920: mail badge up and right", 1080, 1920, "01JM_YouJianShuimage", 155, 1187.5f, 1},
        {"1080x1920: endless button", 1080, 1920, "01JM_WuJinbutton", 930, 297, 1},
        {"1080x1920: endless gift", 1080, 1920, "01JM_WuJinLiBaopanel", 930, 75, 1},
        {"1080x1920: menu in the corner", 1080, 1920, "01JM_CaiDanbutton", 0, 0, 1},
        {"1080x1920: friends in row 5 right", 1080, 1920, "01JM_HaoYoubutton", 970, 930, 1},
        {"1080x1920: activities below it", 1080, 1920, "01JM_XinChunbutton", 970, 710, 1},
        {"1080x1440: row 1 left", 1080, 1440, "01JM_TiLi00button", 82.5f, 1357.5f, 0.75f},
        {"1080x1440: row 2 right", 1080, 1440, "01JM_QianDaobutton", 997.5f, 1192.5f, 0.75f},
        {"1080x1440: row 3", 1080, 1440, "01JM_SongSuRenWubutton", 997.5f, 1027.5f, 0.75f},
        {"1080x1440: row 4", 1080, 1440, "01JM_YouJianbutton", 82.5f, 862.5f, 0.75f},
        {"1080x1440: row 5", 1080, 1440, "01JM_Hua01image", 82.5f, 697.5f, 0.75f},
        {"1080x1440: menu scaled", 1080, 1440, "01JM_CaiDanbutton", 0, 0, 0.75f},
        {"1080x1440: the plain endless gift where the animated one is", 1080, 1440, "01JM_WuJinLiBaobutton",
         967.5f, 56.25f, 0.75f},
    };
    for (const Case& c : cases) {
        const auto all = byName(c.w, c.h, true);
        const auto it = all.find(c.widget);
        // The iterator is dereferenced next, so a missing widget must end the test here.
        ASSERT_NE(it, all.end()) << c.what;
        EXPECT_FLOAT_EQ(it->second.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(it->second.y, c.y) << c.what;
        EXPECT_FLOAT_EQ(it->second.scale, c.scale) << c.what;
    }
    const auto corner = byName(1080, 1920, true).at("01JM_CaiDanbutton");
    EXPECT_EQ(corner.anchorX, 0);
    EXPECT_EQ(corner.anchorY, 0);
    // Without endless mode its widgets are left out of the list altogether, not placed and then
    // hidden.
    const auto withoutEndless = byName(1080, 1920, false);
    EXPECT_FALSE(withoutEndless.contains("01JM_WuJinbutton"));
    EXPECT_FALSE(withoutEndless.contains("01JM_WuJinLiBaopanel"));
}

TEST(StageHudRulesTest, TheStarLabelReadsAgainstTheLevelOrTheOneBefore) {
    struct Case {
        const char* what;
        std::int64_t sum;
        stageHud::StarLevel current;
        std::optional<stageHud::StarLevel> previous;
        const char* label;
    };
    // A level's first number is the stars it needs; the second is 1 while it is open and 0 when
    // closed. The needed number decides the blank, not the sum: 97/150 has none although 97 is
    // below 100. A closed level falls back to its own number when there is no level before it.
    const Case cases[] = {
        {"below 100: one trailing blank", 12, {20, 1}, stageHud::StarLevel{15, 1}, "12/20 "},
        {"100 or more, open", 97, {150, 1}, stageHud::StarLevel{100, 1}, "97/150"},
        {"closed: the level before", 160, {999, 0}, stageHud::StarLevel{150, 1}, "160/150"},
        {"closed without a level before", 160, {999, 0}, std::nullopt, "160/999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageHud::starLabel(c.sum, c.current, c.previous), c.label) << c.what;
    }
}

TEST(StageHudRulesTest, CountdownsShowTheirTwoFiguresOnlyWhileTheyRun) {
    struct Case {
        const char* what;
        stageHud::Countdown got;
        stageHud::Countdown want;
    };
    // Energy time is cut to the part within one step, then split into minutes and seconds: 725 %
    // 600 = 125, which is 02 and 05. A step of 0 gives zeros. Unlimited time is split into hours
    // and minutes, 7500 s being 2 h 5 min, and shows only above 60 s. A hidden countdown still
    // carries its figures.
    const Case cases[] = {
        {"full energy hides it", stageHud::energyCountdown(125, 600, 5, 5), {"02", "05", false}},
        {"4 of 5 shows minutes and seconds", stageHud::energyCountdown(725, 600, 4, 5), {"02", "05", true}},
        {"a step of 0 reads 00:00", stageHud::energyCountdown(725, 0, 4, 5), {"00", "00", true}},
        {"unlimited with 61 s", stageHud::unlimitedCountdown(61), {"00", "01", true}},
        {"unlimited with 60 s hides", stageHud::unlimitedCountdown(60), {"00", "01", false}},
        {"unlimited with 2 h 5 min", stageHud::unlimitedCountdown(7500), {"02", "05", true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.first, c.want.first) << c.what;
        EXPECT_EQ(c.got.second, c.want.second) << c.what;
        EXPECT_EQ(c.got.visible, c.want.visible) << c.what;
    }
}

}  // namespace
