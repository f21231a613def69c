// The stage catalogue: its figures agree with each other and with the stage table, and the shipped
// layouts (when present) load into boards that keep them.
#include "world/system/game/logic/StageCatalogue.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RelativeLogic.h"
#include "world/system/game/logic/StageLayout.h"

namespace {

// Adds up how many layouts the entries cover, leaving their values aside. If an entry were missing
// or counted twice, this sum would differ from the number of layouts it is compared with.
int tallyLayouts(std::span<const CatalogueTally> tally) {
    return std::accumulate(tally.begin(), tally.end(), 0,
                           [](int sum, const CatalogueTally& t) { return sum + t.layouts; });
}

// The id has to be in the catalogue: the search result is dereferenced without a check for the
// end.
const CatalogueIdUse& idUse(int id) {
    const auto& ids = stageCatalogue().ids;
    return *std::find_if(ids.begin(), ids.end(), [&](const CatalogueIdUse& u) { return u.id == id; });
}

}  // namespace

TEST(StageCatalogueTest, GroupsPartitionTheSeventyFiveStagesAndTheirTalliesAddUp) {
    const StageCatalogue& c = stageCatalogue();
    std::set<int> stages;
    int members = 0;
    for (const StageGroupFigures& g : c.groups) {
        // The set drops duplicates while the member count keeps them, so a stage listed in two
        // groups shows up as a difference between the two. 75 distinct whole numbers with smallest
        // 1 and largest 75 leave no gap.
        stages.insert(g.members.begin(), g.members.end());
        members += static_cast<int>(g.members.size());
        // Each layout has one colour number, so the tally by colour number must cover the group
        // exactly once.
        EXPECT_EQ(tallyLayouts(g.colorNum), static_cast<int>(g.members.size())) << g.name;
        EXPECT_TRUE(std::is_sorted(g.members.begin(), g.members.end())) << g.name;
    }
    EXPECT_EQ(members, c.layoutCount);
    EXPECT_EQ(stages.size(), 75u);
    EXPECT_EQ(*stages.begin(), 1);
    EXPECT_EQ(*stages.rbegin(), 75);
    EXPECT_EQ(stageGroupOf(26)->stageType, 4);
    // A stage outside the catalogue gives a null group, so a caller with an unchecked stage number
    // must test the pointer.
    EXPECT_EQ(stageGroupOf(76), nullptr);
    EXPECT_EQ(stageLayoutName(5), "Stage_005");
}

TEST(StageCatalogueTest, CellCountsAgreeWithTheArrangementRules) {
    const StageCatalogue& c = stageCatalogue();
    const int cells = std::accumulate(c.ids.begin(), c.ids.end(), 0,
                                      [](int sum, const CatalogueIdUse& u) { return sum + u.cells; });
    EXPECT_EQ(cells, c.occupiedCells);
    // The cells of id 136 are not an independent figure: they follow from the counts of ids 135
    // and 134 and the two per-animal amounts. Changing one of these figures in the catalogue means
    // changing the others with it.
    EXPECT_EQ(idUse(136).cells, c.airPerBig * idUse(135).cells + c.airPerMiddle * idUse(134).cells);
    EXPECT_EQ(idUse(144).cells, c.fillersPerBoss * idUse(138).cells);
    int bosses = 0;
    for (const CatalogueTally& t : c.bossTally) {
        // The tally maps a number of bosses per layout to the number of layouts that have it. An
        // entry of value 2 for 3 layouts stands for 6 cells of id 138.
        bosses += t.value * t.layouts;
    }
    EXPECT_EQ(bosses, idUse(138).cells);
    // The tally must cover just the layouts that contain id 138, so a zero entry for layouts
    // without a boss would break this equality.
    EXPECT_EQ(tallyLayouts(c.bossTally), idUse(138).layouts);
    EXPECT_EQ(idUse(137).cells, static_cast<int>(stageGroupOf(5)->members.size()))
        << "one ghost per release layout";
}

TEST(StageCatalogueTest, TheCatalogueRecordNamesGroupsAndIds) {
    const platform::Value v = stageCatalogueValue();
    EXPECT_EQ(v.get("groups").size(), 4u);
    EXPECT_EQ(v.get("ids").size(), stageCatalogue().ids.size());
    // This picks the entry by position, so inserting or reordering ids in the catalogue moves the
    // expectation to another id.
    EXPECT_EQ(v.get("ids").at(9).get("groups"), platform::Value::list({"classic", "save", "defeat"}));
    EXPECT_EQ(v.get("release").get("ghostRow"), platform::Value(9));
}

// The shipped config tables, read from the source tree.
class StageTableTest : public ::testing::Test {
  protected:
    // The file lookup is a process-wide singleton, so its root and search paths are saved before
    // they are replaced. The table manager is created last, when lookups already go to the source
    // tree.
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(boardSourceRoot().string());
        files.setSearchPaths({""});
        tables_ = std::make_unique<mdataManager>();
    }
    void TearDown() override {
        // TearDown also runs after a derived fixture has skipped in its SetUp before reaching the
        // base one. Nothing was saved then, and restoring would overwrite the shared root and
        // search paths with empty values.
        if (!tables_) {
            return;
        }
        // The tables go before the paths are put back, so they do not outlive the lookup settings
        // they were created under.
        tables_.reset();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    // The fixed seed makes the random choices of the boards repeat from run to run, so a failing
    // layout fails again.
    platform::Random random_{7};

  private:
    // Doubles as the sign that SetUp ran to its end: it stays null when the test was skipped
    // earlier.
    std::unique_ptr<mdataManager> tables_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(StageTableTest, TheStageTableNamesEachLayoutWithTheTypeOfItsGroup) {
    for (int stage = 1; stage <= 75; ++stage) {
        const auto row = g_mdata_c_stage->getById(stage);
        ASSERT_TRUE(row) << stage;
        // The table stores a dotted module path without the resource prefix, for example
        // "Stage.Data.Stage_005" for stage 5.
        EXPECT_EQ(row->getMap(), "Stage.Data." + stageLayoutName(stage));
        EXPECT_EQ(row->getType(), stageGroupOf(stage)->stageType) << stage;
    }
    // The catalogue repeats type and colour of each id it uses. This ties those copies to the
    // bubble table, so an edit on one side alone is noticed.
    for (const CatalogueIdUse& use : stageCatalogue().ids) {
        const auto kind = g_mdata_Bubble->getById(use.id);
        ASSERT_TRUE(kind) << use.id;
        EXPECT_EQ(kind->getType(), use.type) << use.id;
        EXPECT_EQ(kind->getColor(), use.color) << use.id;
    }
}

// The shipped stage layouts, when they are there.
class ShippedStagesTest : public StageTableTest {
  protected:
    void SetUp() override {
        // The check comes before the base SetUp because GTEST_SKIP returns at once: the shared
        // file settings are then still untouched. The presence of the first stage stands for the
        // whole folder.
        const std::filesystem::path folder = boardSourceRoot() / "res/iphone5/Stage/Data";
        if (!std::filesystem::exists(folder / "Stage_001.json")) {
            GTEST_SKIP() << "no shipped stage layouts under " << folder;
        }
        StageTableTest::SetUp();
    }
};

TEST_F(ShippedStagesTest, EveryLayoutLoadsWithItsHeightAndTheKindsItsBytesName) {
    for (int stage = 1; stage <= 75; ++stage) {
        const std::string path = std::string(kStageLayoutModulePrefix) + stageLayoutName(stage);
        const std::optional<StageLayout> layout = readStageLayout(path);
        ASSERT_TRUE(layout) << path;
        std::string text = layout->data;
        // The stored text may lack its trailing padding, and the decoder is given a length that is
        // a multiple of four. A text of 10 characters gets two '=' signs; one of 12 gets none,
        // which is what the outer modulo is for.
        text.append((4 - text.size() % 4) % 4, '=');
        const std::vector<std::uint8_t> bytes = MapLoader::decode(text).value();
        MapData board;
        // The random source is handed over before loading, since loading settles the colour table
        // and the bubble colours checked below.
        board.setRandom(random_);
        ASSERT_TRUE(board.loadMapInfo(path)) << board.loadError();
        EXPECT_EQ(board._total_row, layout->height) << path;
        if (stage == 1) {
            EXPECT_EQ(board._currentRow, -5);
        }
        const std::vector<int>& table = board._color_table;
        for (int row = 1; row <= layout->height; ++row) {
            // The number of columns is asked per row, while the bytes use one fixed width for all
            // rows. A row with fewer columns than the width leaves its last bytes unread.
            for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
                // Rows and columns count from 1 and the bytes from 0, row after row. With a width
                // of 11, row 2 column 1 would be byte 11.
                const int byte = bytes[static_cast<std::size_t>((row - 1) * layout->width + col - 1)];
                const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                // A zero byte is an empty cell. The assertion ends the test on a mismatch, because
                // a bubble standing on a zero byte would be looked up below with an id of 0.
                ASSERT_EQ(static_cast<bool>(bubble), byte != 0) << path << " " << row << "," << col;
                if (!bubble) {
                    continue;
                }
                const auto kind = g_mdata_Bubble->getById(byte);
                EXPECT_EQ(bubble->_type, kind->getType()) << path;
                const int colour = kind->getColor();
                // Colour 99 in the bubble table leaves the choice to the board, so the test can
                // require no more than membership in the board's colour table. Type 19 is the
                // exception: it keeps 99 and is checked in the last branch.
                if (colour == 99 && bubble->_type != 19) {
                    EXPECT_NE(std::find(table.begin(), table.end(), bubble->_color), table.end()) << path;
                } else if (colour != 0 && colour != 99) {
                    // A fixed colour is a position in the board's colour table and not the final
                    // colour. It wraps at the layout's colour number: colour 5 with 4 colours
                    // reads index 1.
                    EXPECT_EQ(bubble->_color, table[static_cast<std::size_t>(colour % layout->colorNum)])
                        << path;
                } else {
                    // Two cases arrive here: colour 0, and colour 99 on type 19. Both are kept as
                    // the table gives them.
                    EXPECT_EQ(bubble->_color, colour) << path;
                }
            }
        }
    }
}

TEST_F(ShippedStagesTest, EveryAirBubbleOfASaveLayoutBelongsToExactlyOneAnimal) {
    for (const int stage : stageGroupOf(10)->members) {
        MapData board;
        board.setRandom(random_);
        ASSERT_TRUE(board.loadMapInfo(std::string(kStageLayoutModulePrefix) + stageLayoutName(stage)));
        std::vector<platform::RefPtr<Bubble>> frogs;
        std::vector<platform::RefPtr<Bubble>> owls;
        std::vector<platform::RefPtr<Bubble>> air;
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
                const auto b = board.getDataAt(row, col);
                if (!b) {
                    continue;
                }
                if (b->_type == 15) {
                    frogs.push_back(b);
                } else if (b->_type == 16) {
                    owls.push_back(b);
                } else if (b->_type == 17) {
                    air.push_back(b);
                }
            }
        }
        // The lists were gathered in row order before this point. The two calls attach the
        // surrounding air bubbles to the animals through _sons, which is what the counting below
        // reads.
        RelativeLogic::setMidRelative(board, frogs);
        RelativeLogic::setMaxRelative(board, owls);
        // Raw pointers serve as keys because identity matters, not equal contents. The
        // reference-counted lists keep the bubbles alive for as long as the map is used.
        std::map<const Bubble*, int> claims;
        for (const auto& animal : frogs) {
            for (const auto& son : animal->_sons) {
                ++claims[son.get()];
            }
        }
        for (const auto& animal : owls) {
            for (const auto& son : animal->_sons) {
                ++claims[son.get()];
            }
        }
        for (const auto& a : air) {
            // An air bubble that no animal took is absent from the map, and the lookup then yields
            // 0. So 0 reports an orphan and 2 a bubble shared by two animals, and both fail.
            EXPECT_EQ(claims[a.get()], 1)
                << stageLayoutName(stage) << " air at " << a->_row << "," << a->_col;
        }
    }
}

TEST_F(ShippedStagesTest, EveryLayoutTheTablesNameLoads) {
    std::vector<std::pair<std::string, std::pair<double, double>>> wanted;
    auto stages = g_mdata_c_stage->iterator();
    // The iterator is a callable that hands out one row per call and a false value at the end, so
    // it can be walked once.
    while (const auto row = stages()) {
        wanted.push_back({"res.iphone5." + row->getMap(), {row->getMinthr(), row->getMaxthr()}});
    }
    auto bands = g_mdata_c_endless->iterator();
    while (const auto row = bands()) {
        const int band = row->getId();
        // Both ends belong to the range: from 1 to 3 means three layouts. The table holds the
        // bounds as doubles, hence the conversion.
        for (int n = static_cast<int>(row->getMinstage()); n <= static_cast<int>(row->getMaxstage()); ++n) {
            // The band number selects the family of file names. Band 101 with n 3 gives
            // "Relaxed_101_03", band 7 with n 3 gives "Endless_07_03".
            const std::string name = band > 100 ? fmt::format("Relaxed_{}_{:02d}", band, n)
                                                : fmt::format("Endless_{:02d}_{:02d}", band, n);
            wanted.push_back(
                {std::string(kStageLayoutModulePrefix) + name, {row->getMinthr(), row->getMaxthr()}});
        }
    }
    // Without this an empty table would let the loop below pass without loading anything. The 75
    // stages alone do not satisfy it either, so the endless bands must contribute.
    ASSERT_GT(wanted.size(), 75u);
    for (const auto& [path, band] : wanted) {
        MapData board;
        board.setRandom(random_);
        // The two thresholds of the table row go along with the path, so the layout is loaded
        // under the limits its own row sets.
        EXPECT_TRUE(board.loadMapInfo(path, band.first, band.second)) << board.loadError();
    }
}
