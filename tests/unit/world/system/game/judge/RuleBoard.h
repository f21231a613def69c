#pragma once
// A small board for the rule and trigger tests, drawn as text: the shipped bubble table as g_mdata_Bubble,
// a board store with a seeded generator, rule services whose reports and cell changes are recorded, and
// a picture format of one token per cell.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Random.h"
#include "platform/base/Value.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"

// A cell as (row, column).
using CellSet = std::set<std::pair<int, int>>;

// A bubble whose fall is only recorded.
class FallingProbe : public Bubble {
  public:
    using Bubble::Bubble;
    void drop(std::optional<platform::Vec2> impulse) override { drops.push_back(impulse); }
    std::vector<std::optional<platform::Vec2>> drops;
};

// One report seen on the event center.
struct Report {
    platform::Ref* currentTarget = nullptr;
    BubbleList bubbles;
    bool isFireBullet = false;
};

class RuleBoardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        table_ = new mdata::BubbleContainer((boardSourceRoot() / "data/Bubble.json").string());
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }

    void SetUp() override {
        savedTable_ = g_mdata_Bubble;
        g_mdata_Bubble = table_;
        board.setRandom(random);
        events->addEventListener(g_name_event_controller_bubbleEliminate, [this](const platform::Value& e) {
            eliminated.push_back(readReport(e, "eliminateList"));
        });
        events->addEventListener(g_name_event_controller_bubbleDrop, [this](const platform::Value& e) {
            dropped.push_back(readReport(e, "dropList"));
        });
        services.createBubbleAtHook = [this](int row, int col, int id) {
            created.push_back({row, col, id});
            board.createTestBubbleAt(row, col, id);
            return board.getDataAt(row, col);
        };
        services.turnToAVineHook = [this](Bubble& bubble) { vined.push_back(&bubble); };
        services.setLavaIceHook = [this] { ++lavaIce; };
        services.playEffectHook = [this](std::string_view sound) { sounds.emplace_back(sound); };
    }
    void TearDown() override { g_mdata_Bubble = savedTable_; }

    // Fills the board from a picture, row 1 first: one token per cell, "." empty, r y b g p for the plain
    // bubbles of colours 1 to 5, or a bubble-table id; a token may end in flags: f frozen, v vine branch,
    // c vine core, y flying. Odd rows hold `cols` cells, even rows one fewer.
    void draw(const std::vector<std::string>& rows, int cols = 11) {
        board._total_col = cols;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::istringstream line(rows[r]);
            std::string token;
            int col = 0;
            while (line >> token) {
                ++col;
                put(static_cast<int>(r) + 1, col, token);
            }
        }
    }
    // Puts one token's bubble into a cell and returns it.
    platform::RefPtr<Bubble> put(int row, int col, const std::string& token) {
        if (token == ".") {
            return nullptr;
        }
        std::size_t end = 0;
        int id = 0;
        static const std::string colours = "rybgp";
        if (const auto pos = colours.find(token[0]); pos != std::string::npos) {
            id = 101 + static_cast<int>(pos);
            end = 1;
        } else {
            while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) {
                ++end;
            }
            id = std::stoi(token.substr(0, end));
        }
        board.createTestBubbleAt(row, col, id);
        auto bubble = board.getDataAt(row, col);
        EXPECT_TRUE(bubble) << "no bubble of token " << token;
        for (const char flag : token.substr(end)) {
            bubble->_isfreeze |= flag == 'f';
            bubble->_isvine |= flag == 'v';
            bubble->_iscore |= flag == 'c';
            bubble->_fly |= flag == 'y';
        }
        return bubble;
    }

    // A recording bubble of a table id stored in a cell.
    platform::RefPtr<FallingProbe> probe(int id, int row, int col) {
        const auto kind = g_mdata_Bubble->getById(id);
        auto bubble = platform::makeRef<FallingProbe>(kind->getType(), kind->getColor());
        bubble->_row = row;
        bubble->_col = col;
        board.registerView(bubble);
        board.setDataAt(row, col, bubble);
        return bubble;
    }

    static CellSet cellsOf(const BubbleList& bubbles) {
        CellSet cells;
        for (const auto& bubble : bubbles) {
            cells.insert({bubble->_row, bubble->_col});
        }
        return cells;
    }

    struct Created {
        int row;
        int col;
        int id;
    };

    MapData board;
    platform::Random random{11};
    platform::RefPtr<EventProtocol> events = EventProtocol::create();
    RuleServices services{events};
    std::vector<Report> eliminated;
    std::vector<Report> dropped;
    std::vector<Created> created;
    std::vector<Bubble*> vined;
    std::vector<std::string> sounds;
    int lavaIce = 0;

  private:
    static Report readReport(const platform::Value& event, std::string_view listField) {
        return {event.get("currentTarget").asHandle().get(), RuleServices::bubblesOf(event.get(listField)),
                event.get("isFireBullet").asBool()};
    }

    static inline mdata::BubbleContainer* table_ = nullptr;
    const mdata::BubbleContainer* savedTable_ = nullptr;
};
