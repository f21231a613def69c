// The headless battle scene and the scene manager: layers chosen by object name and by effect layer id,
// cell positions on the hanging board and on the release wheel, row scrolling, outcome flags.
#include "config/GameNumbers.h"
#include "world/system/game/scene/BattleScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "tests/support/TempDir.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/ClassicModeScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

using platform::Director;
using platform::Node;
using platform::RefPtr;
using platform::Value;

namespace {

constexpr float kFrame = 1.0f / 60;

// Runs headless scenes on a board the tests fill themselves. The scene gets a pointer to board,
// and the global g_gi points at the member g, so both must outlive the scene.
class BattleSceneTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The Director is shared by the whole process, so a scene left by an earlier test has to
        // go first. The event centre and the figures are in place before g_gi makes them reachable
        // and before any scene is created.
        Director::instance().reset();
        initGameDataInfo();
        g.eventCenter = EventProtocol::create();
        g.gameData = std::make_unique<GameData>();
        g_gi = &g;
        board.setRandom(random_);
    }
    void TearDown() override {
        // The running scene leaves while g_gi still points at g, because its exit removes
        // listeners from the event centre held there. Clearing the pointer first would take that
        // away from it.
        Director::instance().reset();
        g_gi = nullptr;
        BoardFixture::TearDown();
    }
    // Steps one frame after handing over the scene, so a test gets it back already running. The
    // returned reference keeps the scene alive even after the Director lets go of it.
    RefPtr<BattleScene> run(int stageType, int stageId = 1) {
        RefPtr<BattleScene> scene = BattleScene::create(stageType, stageId, &board);
        Director::instance().runWithScene(scene);
        Director::instance().stepFrame(kFrame);
        return scene;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Director::instance().stepFrame(kFrame);
        }
    }
    static void expectNear(platform::Vec2 actual, platform::Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
    }

    game g;
    MapData board;
};

// A leaf bumper or any other scene object shown by name.
class NamedAtom : public Atom {
  public:
    // Gives the atom a bare node as its view, so born has something to hang into a layer; the name
    // alone then decides which layer that is.
    explicit NamedAtom(std::string name) : Atom(std::move(name)) { _view = Node::create(); }
};

// The classic scene's markers over the empty cells of row 1: drawn at build time without flying stars,
// redrawn on each progress announcement, one per cell, and a flying star only while the top is in view
// once the launcher is ready.
TEST_F(BattleSceneTest, ClassicMarkersFollowTheEmptyTopCells) {
    LayoutCells cells(11, 3);
    for (int col = 1; col <= 11; ++col) {
        // Row 1 is full except for columns 2 and 5, and those two gaps are what the markers must
        // find. Row 2 is full, so it also supplies a bubble for filling a gap later.
        cells.set(1, col, col == 2 || col == 5 ? 0 : 101);
        cells.set(2, col, 101);
    }
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Top", cells)));
    board._currentRow = 0;  // as the battle's board set-up leaves it
    auto scene = ClassicModeScene::create(1, &board);
    Director::instance().runWithScene(scene);
    Director::instance().stepFrame(kFrame);
    scene->onBoardPlaced();
    // Lists the marked columns in the order of the scene's own list and checks on the way that
    // each marker hangs on the map layer.
    const auto columns = [&] {
        std::vector<int> cols;
        for (const auto& [col, marker] : scene->_starAniList) {
            EXPECT_EQ(marker->getParent(), scene->_mapView.get()) << "column " << col;
            cols.push_back(col);
        }
        return cols;
    };
    EXPECT_EQ(columns(), (std::vector<int>{2, 5}));
    EXPECT_EQ(scene->flyingStarsSent, 0) << "no star flies before the launcher is ready";
    EXPECT_EQ(scene->_roof->getView()->getParent(), scene->_mapView.get())
        << "the roof scrolls with the board";

    // From here on the launcher counts as ready, so a new marker may send a star. The two markers
    // drawn earlier must not send theirs belatedly.
    g.eventCenter->dispatchEvent(Value::record({{"name", std::string(g_name_event_controller_bullet_init)}}));
    const auto progress = [&] {
        g.eventCenter->dispatchEvent(Value::record({{"name", std::string(g_name_event_data_progress)}}));
    };
    progress();
    EXPECT_EQ(columns(), (std::vector<int>{2, 5}));
    EXPECT_EQ(scene->flyingStarsSent, 0) << "a refresh without a change makes nothing new";

    // Column 7 is freed and column 2 is filled between two announcements, so a single refresh has
    // to remove one marker and add another. Column 5 did not change and sends no second star,
    // which leaves the count at 1.
    board.setDataAt(1, 7, nullptr);
    board.setDataAt(1, 2, board.getDataAt(2, 1));
    progress();
    EXPECT_EQ(columns(), (std::vector<int>{5, 7})) << "a filled cell loses its marker, a freed one gets one";
    EXPECT_EQ(scene->flyingStarsSent, 1);

    // With two rows scrolled past, the top row is out of view. The gap at column 8 still gets its
    // marker, but the star count stays at 1.
    board._currentRow = 2;
    board.setDataAt(1, 8, nullptr);
    progress();
    EXPECT_EQ(columns(), (std::vector<int>{5, 7, 8}));
    EXPECT_EQ(scene->flyingStarsSent, 1) << "no star flies while the top is scrolled away";

    // The weak reference shows that the marker is destroyed, which an empty list alone would not
    // prove: the node could still hang on the map layer.
    const platform::WeakRef<Node> marker(scene->_starAniList.begin()->second.get());
    scene->setIsWin(true, false);
    EXPECT_TRUE(scene->_starAniList.empty()) << "the win takes every marker away";
    EXPECT_TRUE(marker.expired());
}

// The finished battle's stage log: sent once over the link when it is up; kept in the save when it is not,
// and sent once from there after the next login.
TEST_F(BattleSceneTest, TheStageLogIsSentOnlineOrKeptAndSentOnceLater) {
    const testsupport::TempDir dir("hexpop-stagelog");
    g._ud = std::make_unique<userDefaultData>();
    ASSERT_TRUE(g._ud->open((dir / "save.sqlite").string()));
    GAME_DATA_INFO.roleid_t.value = 77;
    std::vector<std::pair<std::string, Value>> sent;
    // Stands in for the link and records each request. It refers to a local list while g belongs
    // to the fixture, so it is taken off again before the test ends.
    g.requestSink = [&](std::string_view key, const Value& fields) {
        sent.emplace_back(std::string(key), fields);
    };
    // The link flag is a global that outlasts this test, so its value is kept and put back at the
    // end.
    const bool wasUp = g_connetNetStatus;
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Log", LayoutCells(11, 2))));
    RefPtr<BattleScene> scene = run(1, 3);
    g.gameData->setMoves(4);

    g_connetNetStatus = true;
    const StageLog won = scene->sendLogsvrStageLogInfo(true, true);
    EXPECT_EQ(won.succ, 1);
    EXPECT_EQ(won.stageid, 3);
    EXPECT_EQ(won.lastball, 4) << "leaving takes the moves left";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "logsvrStageLogInfo");
    EXPECT_EQ(sent[0].second.get("roleid").asText(), "77");
    EXPECT_TRUE(g._ud->storedStageLogs().empty());

    // The same scene now reports a loss with the link down, this time through the event and not by
    // a direct call. The log must land in the save and leave the sent list at one entry.
    g_connetNetStatus = false;
    g.eventCenter->dispatchEvent(
        Value::record({{"name", std::string(g_name_event_scene_sendLogsvrStageLogInfo)},
                       {"isWin", false},
                       {"isClosed", false}}));
    EXPECT_EQ(sent.size(), 1u) << "nothing goes out without the link";
    ASSERT_EQ(g._ud->storedStageLogs().size(), 1u);
    EXPECT_EQ(g._ud->storedStageLogs()[0].succ, 0);

    int uploads = 0;
    // The link state is passed in as a callback. The global flag is still false here, so the
    // upload depends on this answer and not on the flag.
    const auto up = [] { return true; };
    // The return value is the number of logs handed to the sender. The second call returns 0
    // because a log that was sent is no longer kept.
    EXPECT_EQ(g._ud->getAndSendStageLogInfo([&](const Value&) { ++uploads; }, up), 1u);
    EXPECT_EQ(g._ud->getAndSendStageLogInfo([&](const Value&) { ++uploads; }, up), 0u);
    EXPECT_EQ(uploads, 1) << "the kept log goes once";

    g_connetNetStatus = wasUp;
    g.requestSink = nullptr;
    // The save lies in the temporary directory, a local that is removed when the test returns, so
    // the store is closed before that.
    g._ud.reset();
}

// The pot values above the pots: shown while anything falls, doubled from a combo of 6, hidden when the
// last ball has landed.
TEST_F(BattleSceneTest, PotValuesShowWhileBallsFall) {
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Pots", LayoutCells(11, 2))));
    RefPtr<BattleScene> scene = run(1);
    const std::array<int, 5> table{100, 500, 1000, 500, 100};
    // Collects the visible labels in child order, which the expected lists read as pots 1 to 5.
    // Children that are not labels are skipped, and hidden labels count as not shown.
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const RefPtr<Node>& child : scene->_boardPanel->getChildren()) {
            if (auto* label = dynamic_cast<platform::Label*>(child.get());
                label != nullptr && label->isVisible()) {
                shown.push_back(label->getString());
            }
        }
        return shown;
    };
    // The steps share one scene, so each starts from what the last one left. Going from combo 6
    // back to 3 shows that the values are worked out anew from the table: 1000 becomes 2000 and
    // then 1000 again. The last step has a combo but nothing falling, and hides them all.
    const struct {
        int falling;
        int combo;
        std::vector<std::string> shown;
    } steps[] = {
        {0, 0, {}},
        {3, 0, {"100", "500", "1000", "500", "100"}},
        {2, 6, {"200", "1000", "2000", "1000", "200"}},
        {2, 3, {"100", "500", "1000", "500", "100"}},
        {0, 3, {}},
    };
    for (const auto& step : steps) {
        scene->updateDropBubble(step.falling, step.combo, table);
        EXPECT_EQ(texts(), step.shown) << step.falling << " falling, combo " << step.combo;
    }
}

}  // namespace

TEST_F(BattleSceneTest, ObjectsGoToTheLayerTheirNamePicks) {
    struct Case {
        int stageType;
        int bulletId;
        bool fireLayer;
    };
    // Bullet 146 goes to the fire layer in stage type 1 but to the bullet layer in type 2, so the
    // name alone does not settle it. Bullet 101 is the control that stays on the bullet layer in
    // both.
    for (const Case& c :
         std::vector<Case>{{1, 101, false}, {1, 146, true}, {2, 146, false}, {2, 101, false}}) {
        RefPtr<BattleScene> scene = run(c.stageType);
        RefPtr<Bullet> bullet = BulletFactory::createById(c.bulletId);
        bullet->born(*scene, {10, 20});
        EXPECT_EQ(bullet->_view->getParent(), c.fireLayer ? scene->_fireView.get() : scene->_bulletView.get())
            << "type " << c.stageType << ", bullet " << c.bulletId;
        EXPECT_EQ(bullet->_view->getPosition(), (platform::Vec2{10, 20}));
    }

    RefPtr<BattleScene> scene = run(1);
    auto spider = platform::makeRef<NamedAtom>(std::string(g_name_atom_spider));
    spider->born(*scene, {});
    EXPECT_EQ(spider->_view->getParent(), scene->_bulletView.get());
    auto bubble = platform::makeRef<NamedAtom>(std::string(g_name_atom_bubble));
    bubble->born(*scene, {});
    EXPECT_EQ(bubble->_view->getParent(), scene->_mapView.get());

    RefPtr<BattleScene> release = run(StageType::Release);
    RefPtr<Node> view = Node::create();
    // The bubble view goes in without an atom around it; on a release stage its parent must be the
    // turning box view and not the map layer.
    release->displayBubbleView(view);
    EXPECT_EQ(view->getParent(), release->_boxView.get()) << "release bubbles hang on the wheel";
}

TEST_F(BattleSceneTest, EffectsAreAddedToTheLayerOfTheirIdAtTheirZOrder) {
    RefPtr<BattleScene> scene = run(1);
    struct Case {
        int layerId;
        Node* layer;
    };
    const std::vector<Case> cases = {
        {SceneLayerIdTable::SCENE, scene.get()},
        {SceneLayerIdTable::BACKGROUND, scene->_bgView.get()},
        {SceneLayerIdTable::MAP_LAYER, scene->_mapView.get()},
        {SceneLayerIdTable::BULLET_LAYER, scene->_bulletView.get()},
        {SceneLayerIdTable::DISPLAY_LAYER, scene->_displayView.get()},
    };
    // The z-order of -2 differs from a node's default of 0, so a value lost on the way through the
    // event would be noticed.
    for (const Case& c : cases) {
        RefPtr<Node> node = Node::create();
        g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_addSceneEffect},
                                                    {"node", RefPtr<platform::Ref>(node.get())},
                                                    {"zOrder", -2},
                                                    {"layerId", c.layerId}}));
        EXPECT_EQ(node->getParent(), c.layer) << c.layerId;
        EXPECT_EQ(node->getLocalZOrder(), -2);
    }
    // An id that belongs to no layer leaves the node without a parent. The event after it carries
    // no node at all; there the test only needs the call to return.
    RefPtr<Node> lost = Node::create();
    scene->addEffect(
        Value::record({{"node", RefPtr<platform::Ref>(lost.get())}, {"zOrder", 0}, {"layerId", 99}}));
    EXPECT_EQ(lost->getParent(), nullptr);
    scene->addEffect(Value::record({{"zOrder", 0}, {"layerId", SceneLayerIdTable::SCENE}}));

    // The reset ends the running scene although the local reference still keeps the object alive.
    // The event must therefore find no listener, not merely a scene that is gone.
    Director::instance().reset();
    RefPtr<Node> afterExit = Node::create();
    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_addSceneEffect},
                                                {"node", RefPtr<platform::Ref>(afterExit.get())},
                                                {"zOrder", 0},
                                                {"layerId", SceneLayerIdTable::SCENE}}));
    EXPECT_EQ(afterExit->getParent(), nullptr) << "the scene's listener goes when it exits";
}

// An empty bat that leaves the board (g_name_event_scene_batfly, board-layer points): a node with the bat's
// armature playing its empty flight starts at srcPos on the board layer, dips below both ends on its curve,
// reaches dstPos after 2 to 3 s, and is gone then with its armature.
TEST_F(BattleSceneTest, AnEmptyBatFliesOffAlongItsCurveAndIsGoneAtItsEnd) {
    {
        // The armature's data is registered from its text under the path without the leading res/.
        // The later check that the bat is not empty relies on this having worked.
        std::ifstream in(boardSourceRoot() / "res/Battle/Animation/02_bat_Animation.ExportJson");
        std::stringstream text;
        text << in.rdbuf();
        platform::ArmatureDataManager::instance().addArmatureFileText(
            "Battle/Animation/02_bat_Animation.ExportJson", text.str());
    }
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "classic");
        RefPtr<BattleScene> scene = run(release ? StageType::Release : 1);
        const platform::Vec2 src{300, -250};
        const platform::Vec2 dst{1300, -150};
        const auto point = [](platform::Vec2 p) { return Value::record({{"x", p.x}, {"y", p.y}}); };
        g.eventCenter->dispatchEvent(Value::record({{"name", std::string(g_name_event_scene_batfly)},
                                                    {"srcPos", point(src)},
                                                    {"dstPos", point(dst)}}));
        Node* flying = scene->_mapView->getChildByName(BattleScene::kBatFlyName);
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->getLocalZOrder(), BattleScene::kBatFlyZ);
        expectNear(flying->getPosition(), src);
        ASSERT_EQ(flying->getChildren().size(), 1u);
        const auto* bat = dynamic_cast<const platform::Armature*>(flying->getChildren().front().get());
        ASSERT_NE(bat, nullptr);
        EXPECT_FALSE(bat->isEmpty());
        EXPECT_TRUE(bat->isVisible());
        EXPECT_EQ(bat->getAnimation()->getCurrentMovementID(), "02_BatFly_Empty_Animation");
        EXPECT_EQ(scene->batFlights, 1);

        // The flight owns its node, so the test holds it weakly and takes its expiry as the end of
        // the flight. A strong reference here would keep the node alive and the loop would run to
        // its limit.
        const platform::WeakRef<Node> node(flying);
        float lowest = src.y;
        platform::Vec2 last = src;
        int f = 0;
        // The position is read before each step, so last is where the bat was one frame before it
        // vanished; that is why the end point has a tolerance of 30. At 60 frames a second, 2 to 3
        // s are 120 to 180 frames, and the cap of 200 ends the loop if the node stays.
        for (; f < 200 && !node.expired(); ++f) {
            last = node.get()->getPosition();
            lowest = std::min(lowest, last.y);
            frames(1);
        }
        EXPECT_TRUE(node.expired()) << "removed at the end of its flight";
        EXPECT_GE(f, 119) << "at least 2 s";
        EXPECT_LE(f, 182) << "at most 3 s";
        EXPECT_NEAR(last.x, dst.x, 30) << "it reached dstPos";
        EXPECT_NEAR(last.y, dst.y, 30);
        // The control points lie 350 to 650 below the start and half that below the end.
        EXPECT_LT(lowest, dst.y - 100) << "the curve dips on its way";
    }
    // An event without points shows nothing.
    RefPtr<BattleScene> scene = run(1);
    g.eventCenter->dispatchEvent(Value::record({{"name", std::string(g_name_event_scene_batfly)}}));
    EXPECT_EQ(scene->_mapView->getChildByName(BattleScene::kBatFlyName), nullptr);
}

TEST_F(BattleSceneTest, CellsOfTheHangingBoardAndTheirWorldPointsConvertBothWays) {
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Board", LayoutCells(11, 9))));
    RefPtr<BattleScene> scene = run(1);
    SceneManager manager;
    manager.setCurrentScene(scene);
    EXPECT_EQ(manager.sceneType, 1);
    EXPECT_EQ(manager.getCurrentScene(), scene.get());
    // Columns are 95 apart and the first one is at 65, so column 3 is at 65 + 2 * 95 = 255. Even
    // rows are shifted by half a cell, 65 + 47.5 = 112.5, and a row is 95 * 0.866 = 82.27 high.
    // Rows go down, hence the negative y.
    expectNear(manager.getBubblePositionAt(1, 1), {65, 0});
    expectNear(manager.getBubblePositionAt(1, 3), {255, 0});
    expectNear(manager.getBubblePositionAt(2, 1), {112.5f, -82.27f});
    EXPECT_FLOAT_EQ(manager.getMapViewRotation(), 0);
    // The round trip covers the first cell, a cell in a shifted row and the last cell of the 11 by
    // 9 board.
    for (const MapPos cell : {MapPos{1, 1}, MapPos{2, 4}, MapPos{9, 11}}) {
        const platform::Vec2 world =
            scene->_mapView->convertToWorldSpace(manager.getBubblePositionAt(cell.row, cell.col));
        EXPECT_EQ(manager.getMapPosAt(world), cell);
    }
    EXPECT_FLOAT_EQ(scene->_mapView->getPositionY(),
                    BattleScene::kBoardPanelTop - BattleScene::kBoardLayerDrop);
}

TEST_F(BattleSceneTest, ReleaseCellsLieOnTheRotatingWheel) {
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Wheel", LayoutCells(11, 11))));
    RefPtr<BattleScene> scene = run(StageType::Release);
    // The board is loaded before this call, and the cell positions are asked for only after it.
    // Cell (6, 6) is the middle of the 11 by 11 layout and so the wheel's own origin.
    scene->initPosLogic();
    SceneManager manager;
    manager.setCurrentScene(scene);
    expectNear(manager.getBubblePositionAt(6, 6), {0, 0});
    // Cell positions are relative to the wheel, so turning it moves their world points. The way
    // back from the world point must undo the 30 degrees to find cell (4, 7) again.
    scene->_boxView->setRotation(30);
    EXPECT_FLOAT_EQ(manager.getMapViewRotation(), 30);
    const platform::Vec2 world = scene->_boxView->convertToWorldSpace(manager.getBubblePositionAt(4, 7));
    EXPECT_EQ(manager.getMapPosAt(world), (MapPos{4, 7}));
}

TEST_F(BattleSceneTest, AskingTheManagerForCellsWithoutABattleIsAFault) {
    SceneManager manager;
    EXPECT_EQ(manager.getCurrentScene(), nullptr);
    // The death test runs the call in a child process and matches the message it leaves, so this
    // process carries on.
    EXPECT_DEATH(manager.getBubblePositionAt(1, 1), "no battle scene is running");
}

TEST_F(BattleSceneTest, TheBoardScrollsSoItsLowestRowStaysInTheWindow) {
    LayoutCells cells(11, 12);
    for (int row = 1; row <= 12; ++row) {
        cells.set(row, 1, 101);
    }
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Tall", cells)));
    RefPtr<BattleScene> scene = run(1);
    const float top = scene->_topLine;
    const float pitch = 95 * 0.866f;

    board._currentRow = 0;  // as the scene's board set-up leaves it
    // Twelve rows move the board up by 3, which leaves nine in the window. The row number changes
    // at once, while the layer itself follows later and _view_moving stays set until it arrives.
    scene->checkTotalRow(0);
    EXPECT_EQ(board._currentRow, 3);
    EXPECT_TRUE(scene->_view_moving);
    // 29 frames are just short of the 0.5 s wait, so the layer may not have moved yet. The 60
    // frames after that cover the rest of the wait and the scroll.
    frames(29);
    EXPECT_FLOAT_EQ(scene->_mapView->getPositionY(), top) << "the scroll waits 0.5 s";
    frames(60);
    // A scrolled board rests half a row lower than full rows would put it: 3 * 82.27 - 41.14 is
    // about 205.7 above the top line. At row 0 there is no such half row, and the layer returns
    // exactly to the top line.
    EXPECT_NEAR(scene->_mapView->getPositionY(), top + 3 * pitch - pitch / 2, 1e-2);
    EXPECT_FALSE(scene->_view_moving);

    // Clearing rows 9 to 12 leaves 8 rows, fewer than the window holds. The first row then becomes
    // 0 and not a negative number.
    for (int row = 9; row <= 12; ++row) {
        board.setDataAt(row, 1, nullptr);
    }
    scene->pauseBattle();
    scene->checkTotalRow(1);
    EXPECT_EQ(board._currentRow, 3) << "nothing while paused";
    scene->resumeBattle();
    scene->checkTotalRow(1);
    EXPECT_EQ(board._currentRow, 0);
    frames(90);
    EXPECT_NEAR(scene->_mapView->getPositionY(), top, 1e-2);
}

TEST_F(BattleSceneTest, TheEndOfAPauseAndTheRowCheckEventCheckTheRows) {
    LayoutCells cells(11, 12);
    for (int row = 1; row <= 12; ++row) {
        cells.set(row, 1, 101);
    }
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Tall", cells)));
    RefPtr<BattleScene> scene = run(1);
    board._currentRow = 0;

    // Pauses nest: the count goes to 2, the first resume leaves 1 and the second ends the pause.
    // The third resume has nothing to undo and must leave the count at 0, or a later pause would
    // not hold.
    scene->pauseBattle();
    scene->pauseBattle();
    scene->checkTotalRow(1);
    scene->resumeBattle();
    EXPECT_EQ(board._currentRow, 0) << "still paused";
    scene->resumeBattle();
    EXPECT_EQ(board._currentRow, 3) << "the resume that ends the pause catches the check up";
    scene->resumeBattle();
    EXPECT_EQ(scene->state().pauseCount, 0);

    for (int row = 9; row <= 12; ++row) {
        board.setDataAt(row, 1, nullptr);
    }
    // The board was changed behind the scene's back, so the row stays at 3 until this event asks
    // for the check.
    g.eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_checktotalrow}}));
    EXPECT_EQ(board._currentRow, 0) << "an effect that changed the board asks for the check";

    // The frame after the replacement carries out the scene change. The local reference still
    // holds the old scene, so the listener must go with the exit and not with the object.
    Director::instance().replaceScene(platform::Scene::create());
    frames(1);
    EXPECT_FALSE(g.eventCenter->hasEventListener(g_name_event_ui_checktotalrow)) << "removed at the exit";
}

TEST_F(BattleSceneTest, WinAndFailAreDeclaredOnce) {
    RefPtr<BattleScene> scene = run(1);
    // A false first argument declares nothing, so the win that follows still counts as the first.
    scene->setIsWin(false, false);
    EXPECT_FALSE(scene->state().won);
    scene->setIsWin(true, false);
    // The second call differs in its last argument alone. If it were taken, volleyStarted would be
    // set, so the flag shows which declaration was kept.
    scene->setIsWin(true, true);
    EXPECT_TRUE(scene->state().won);
    EXPECT_FALSE(scene->state().volleyStarted) << "the first declaration stands";
    // A win already declared does not stop the fail flag from being set; the two are kept
    // separately.
    scene->setIsFail();
    EXPECT_TRUE(scene->state().failed);
}

TEST_F(BattleSceneTest, TheStageLogStartsWithEveryTrackedItemAtZero) {
    // The role id is set before the scene is created, because the log already carries it when the
    // scene starts.
    GAME_DATA_INFO.roleid_t.value = 77;
    RefPtr<BattleScene> scene = run(1, 12);
    const Value& log = scene->state().stageLog;
    EXPECT_EQ(log.get("roleid").asInt(), 77);
    EXPECT_EQ(log.get("stageid").asInt(), 12);
    EXPECT_EQ(log.get("lastball").asInt(), 0);
    ASSERT_EQ(log.get("itemlist").size(), GAME_DATA_INFO.stageLogInfo_itemlist.value.size());
    EXPECT_EQ(log.get("itemlist").at(0).get("id").asInt(), GAME_DATA_INFO.stageLogInfo_itemlist.value[0]);
    EXPECT_EQ(log.get("itemlist").at(0).get("num").asInt(), 0);
    // Both kept balls have an entry from the start, so the whole map can be compared and not just
    // the two counts.
    EXPECT_EQ(scene->state().givenBalls, (std::map<int, int>{{145, 0}, {148, 0}}));
    EXPECT_FALSE(scene->_view_moving);
    EXPECT_TRUE(run(StageType::Endless, 0)->_view_moving) << "the endless board starts moving";
}

TEST_F(BattleSceneTest, LastingPropsAreReadFromTheFigures) {
    RefPtr<BattleScene> scene = run(1);
    // A prop that was not set gives an empty optional, which is different from a stored value of
    // 0. The second reading sees the change without a new scene, so the figures are read at the
    // time of the call.
    EXPECT_EQ(scene->isUseProp(161), std::nullopt);
    g.gameData->setLastingProp(161, 1);
    EXPECT_EQ(scene->isUseProp(161), 1);
}

TEST_F(BattleSceneTest, TimedActionsOnTheHudRunWhileTheSceneRuns) {
    RefPtr<BattleScene> scene = run(1);
    bool ran = false;
    scene->_view->runAction(platform::Sequence::create(platform::DelayTime::create(0.13f),
                                                       platform::CallFunc::create([&] { ran = true; })));
    // 7 frames are 0.117 s, still short of the 0.13 s delay; 9 frames are 0.15 s and past it.
    frames(7);
    EXPECT_FALSE(ran);
    frames(2);
    EXPECT_TRUE(ran);
}

namespace {

// The outcome's timeline on the frame clock: a win waits for every falling ball, then the volley, then the
// success, which sends the stage log and shows the win result 0.8 s later; each step once.
TEST_F(BattleSceneTest, AWinWaitsForTheFallsThenTheVolleyAndShowsItsResultLater) {
    ASSERT_TRUE(board.loadMapInfo(writeLayout("Wide", LayoutCells(11, 2))));
    RefPtr<BattleScene> scene = run(1);
    std::vector<bool> results;
    scene->resultCallBack = [&](bool win) { results.push_back(win); };
    const std::array<int, 5> pots{100, 500, 1000, 500, 100};
    using Steps = std::vector<std::string>;

    // Three balls are falling before the win is declared, so the declaration alone may put nothing
    // but "win" on the timeline. Each later step is set off by a report of the falling count.
    scene->updateDropBubble(3, 0, pots);
    scene->setIsWin(true, false);
    EXPECT_EQ(scene->topClearColumn, 6) << "the middle cell of 11";
    scene->updateDropBubble(1, 0, pots);
    EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"win"})) << "balls still fall";
    scene->updateDropBubble(0, 0, pots);
    EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"win", "volley"}));
    EXPECT_TRUE(scene->state().volleyStarted);
    EXPECT_FALSE(scene->state().sentStageLog.has_value());
    // The second report of zero means the volley's balls are down as well, and that brings the
    // success. The stage log goes out at this point, ahead of the result screen.
    scene->updateDropBubble(0, 0, pots);
    EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"win", "volley", "success"}));
    ASSERT_TRUE(scene->state().sentStageLog.has_value());
    EXPECT_EQ(scene->state().sentStageLog->succ, 1);
    // A further zero must neither repeat the success nor restart the delay. 46 frames are 0.767 s,
    // just under 0.8 s, and 49 frames are 0.817 s, just over it.
    scene->updateDropBubble(0, 0, pots);
    frames(46);
    EXPECT_TRUE(results.empty()) << "the result waits 0.8 s";
    frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"win", "volley", "success", "result won"}));
    // Another second and one more zero would bring out a second result if the outcome were not
    // marked as shown.
    frames(60);
    scene->updateDropBubble(0, 0, pots);
    EXPECT_EQ(results.size(), 1u) << "shown once";
}

// A fail shows its result once nothing falls; a revive lets play go on, and a later fail runs again. Without
// the result screens the fail result sends the stage log as the fail screen does.
TEST_F(BattleSceneTest, AFailShowsItsResultOnceNothingFallsAndARevivePlaysOn) {
    using Steps = std::vector<std::string>;
    const std::array<int, 5> pots{100, 500, 1000, 500, 100};
    // With nothing falling the result comes inside setIsFail itself. With 2 falling it waits
    // through the report of 1 and comes with the report of 0, and from there both runs must look
    // the same.
    for (const int falling : {0, 2}) {
        RefPtr<BattleScene> scene = run(1);
        g.gameData->setMoves(0);
        scene->updateDropBubble(falling, 0, pots);
        scene->setIsFail();
        if (falling > 0) {
            EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"fail"})) << falling << " falling";
            EXPECT_FALSE(scene->state().failShown);
            scene->updateDropBubble(falling - 1, 0, pots);
            EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"fail"})) << "one ball still falls";
            scene->updateDropBubble(0, 0, pots);
        }
        EXPECT_EQ(scene->state().outcomeTimeline, (Steps{"fail", "result lost"})) << falling << " falling";
        ASSERT_TRUE(scene->state().sentStageLog.has_value());
        EXPECT_EQ(scene->state().sentStageLog->succ, 0);
        // Neither another zero nor a second fail may add to the two entries while the first fail
        // stands.
        scene->updateDropBubble(0, 0, pots);
        scene->setIsFail();
        EXPECT_EQ(scene->state().outcomeTimeline.size(), 2u) << "once";

        // The revive clears both fail flags, which is what allows a later fail to run again, and
        // sets the moves to the 5 it is given.
        scene->continueGame(5);
        EXPECT_FALSE(scene->state().failed);
        EXPECT_FALSE(scene->state().failShown);
        EXPECT_EQ(g.gameData->getMoves(), 5);
        g.gameData->setMoves(0);
        scene->setIsFail();
        // The timeline is not cleared by a revive, so the second fail is added behind the first.
        // Its result follows at once because nothing is falling.
        EXPECT_EQ(scene->state().outcomeTimeline,
                  (Steps{"fail", "result lost", "continue", "fail", "result lost"}));
    }
}

}  // namespace

namespace {

// A pay-to-continue purchase counts its package in the stage log, and the ball it gives joins the given
// balls (which are not counted when fired); a package the log does not track changes nothing.
TEST_F(BattleSceneTest, APayToContinuePurchaseCountsItsPackageAndItsGivenBall) {
    RefPtr<BattleScene> scene = run(1);
    const std::int64_t tracked = GAME_DATA_INFO.stageLogInfo_itemlist.value.front();
    // Returns -1 for a package that is not in the list, so a missing entry cannot be taken for one
    // with a count of 0.
    const auto numOf = [&](std::int64_t id) {
        const Value& items = scene->state().stageLog.get("itemlist");
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items.at(i).get("id").asInt() == id) {
                return items.at(i).get("num").asInt();
            }
        }
        return std::int64_t{-1};
    };
    // Announces a purchase as the event does it: the package picks the log entry to count, and the
    // ball is what the package gave.
    const auto buy = [&](std::int64_t package, int ball) {
        g.eventCenter->dispatchEvent(
            Value::record({{"name", std::string(g_name_event_scene_updateLogsvrStageLogInfo)},
                           {"randomPropId", package},
                           {"idProp", ball}}));
    };
    buy(tracked, 148);
    EXPECT_EQ(numOf(tracked), 1);
    EXPECT_EQ(scene->givenBalls(148), 1);
    // Ball 145 is one of the kept balls, so its count of 0 can only come from the untracked
    // package.
    buy(99999, 145);
    EXPECT_EQ(scene->givenBalls(145), 0) << "an untracked package gives nothing to count";
    // The reverse case: the package is tracked and counts up to 2, but ball 7 is not a kept one,
    // and asking for it gives 0.
    buy(tracked, 7);
    EXPECT_EQ(numOf(tracked), 2);
    EXPECT_EQ(scene->givenBalls(7), 0) << "only the lava and rainbow balls are kept as given";
}

}  // namespace
