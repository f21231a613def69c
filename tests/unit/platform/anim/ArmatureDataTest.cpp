/*
 * Feeds JSON manifests to the shared armature manager and checks the armature and animation data
 * it hands back. The tests cover the good path, with its defaults, ordering and tracks; the life
 * of a file, from loading through replacement to removal; and the refusal of bad files. A manifest
 * loads completely or not at all, and a refusal is checked through the fixture's log capture. The
 * manager is one object for the whole process, and the fixture clears it after each test, so names
 * such as "Coin" can be used again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/ArmatureData.h"
#include "platform/anim/ArmatureDataManager.h"
#include "unit/platform/anim/AnimFixture.h"

namespace platform {
namespace {

// The events and the scale keys are out of time order, one event is placed by frame and the other
// by seconds, and "Blank" has nothing but a name. Sorting, conversion and defaults therefore all
// show in the results.
const char* const kManifest = R"({
  "armatures": [
    {
      "name": "Coin",
      "size": [120, 80],
      "anchor": [0.5, 0],
      "shapes": [
        {"name": "face", "type": "circle", "position": [60, 40], "radius": 30, "color": "#ffcc00"},
        {"name": "edge", "type": "rect", "position": [60, 40], "size": [70, 10], "color": [10, 20, 30, 128],
         "filled": false, "z": -1},
        {"name": "shine", "type": "polygon", "points": [[0, 0], [10, 0], [5, 8]], "opacity": 100},
        {"name": "value", "type": "label", "text": "10", "fontSize": 24}
      ],
      "movements": [
        {"name": "Spin", "frames": 30, "loop": true,
         "events": [{"frame": 20, "name": "late"}, {"t": 0.25, "name": "early", "bone": "face"}],
         "tracks": [{"bone": "face", "property": "scale",
                     "keys": [{"frame": 30, "value": 1}, {"frame": 0, "value": [1, 0.2]}]}]},
        {"name": "Drop", "duration": 0.75}
      ]
    },
    {"name": "Blank"}
  ]
})";

using ArmatureDataTest = AnimFixture;

TEST_F(ArmatureDataTest, ManifestGivesSizesShapesAndMovementsInFileOrder) {
    auto& manager = ArmatureDataManager::instance();
    ASSERT_TRUE(manager.addArmatureFileInfo(writeFile("coin.json", kManifest)));

    const ArmatureData* coin = manager.getArmatureData("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->size, Size(120, 80));
    EXPECT_EQ(coin->anchor, Vec2(0.5f, 0));
    // Each shape becomes one bone, at the same index as in the file; z does not reorder them.
    ASSERT_EQ(coin->bones.size(), 4u);
    EXPECT_EQ(coin->bones[0].kind, ShapeKind::Circle);
    // A six-digit colour has no alpha and comes out opaque, while the array form below gives its
    // own 128.
    EXPECT_EQ(coin->bones[0].color, Color4F(Color4B(255, 204, 0, 255)));
    EXPECT_EQ(coin->bones[1].kind, ShapeKind::Rect);
    EXPECT_EQ(coin->bones[1].color, Color4F(Color4B(10, 20, 30, 128)));
    EXPECT_FALSE(coin->bones[1].filled);
    EXPECT_EQ(coin->bones[1].z, -1);
    EXPECT_EQ(coin->bones[2].points.size(), 3u);
    EXPECT_EQ(coin->bones[2].opacity, 100);
    EXPECT_EQ(coin->bones[3].text, "10");

    const AnimationData* anim = manager.getAnimationData("Coin");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->movements.size(), 2u);
    const MovementData& spin = anim->movements[0];
    EXPECT_EQ(spin.name, "Spin");
    // Lengths convert at 60 frames a second: 30 frames are 0.5 s, and the 0.75 s of "Drop" are 45
    // frames.
    EXPECT_DOUBLE_EQ(spin.duration, 0.5);
    EXPECT_EQ(spin.frameCount(), 30);
    EXPECT_TRUE(spin.loop);
    // Events and keys come out in time order whatever the file's order.
    ASSERT_EQ(spin.events.size(), 2u);
    EXPECT_EQ(spin.events[0].name, "early");
    // 0.25 s times 60 is frame 15, which puts this event ahead of the one at frame 20 that comes
    // first in the file.
    EXPECT_EQ(spin.events[0].frame, 15);
    EXPECT_EQ(spin.events[0].bone, "face");
    EXPECT_EQ(spin.events[1].frame, 20);
    ASSERT_EQ(spin.tracks.size(), 1u);
    // The key of frame 0 is second in the file but first here.
    EXPECT_EQ(spin.tracks[0].keys.front().value, Vec2(1, 0.2f));
    const MovementData& drop = anim->movements[1];
    EXPECT_EQ(drop.frameCount(), 45);
    // "Drop" does not mention loop, so this checks the default.
    EXPECT_FALSE(drop.loop);
    EXPECT_EQ(anim->indexOf("Drop"), 1);

    const ArmatureData* blank = manager.getArmatureData("Blank");
    ASSERT_NE(blank, nullptr);
    // With only a name given, the size is zero and the anchor is the centre.
    EXPECT_EQ(blank->size, Size(0, 0));
    EXPECT_EQ(blank->anchor, Vec2(0.5f, 0.5f));
    // Names come back sorted; the file has "Coin" first.
    EXPECT_EQ(manager.armatureNames(), (std::vector<std::string>{"Blank", "Coin"}));
}

TEST(TrackDataTest, HoldsBeforeAndAfterItsKeysAndInterpolatesBetween) {
    TrackData track;
    // Two keys share the time 1.0, which makes a jump: the value climbs towards 20 and is 40 from
    // that moment on.
    track.keys = {{0.5, {10, 0}}, {1.0, {20, 0}}, {1.0, {40, 0}}, {2.0, {0, 0}}};
    struct Case {
        double time;
        float value;
    };
    // At 0.75, halfway from 10 to 20, the value is 15. At 1.5 it is halfway from 40 down to 0, so
    // 20. Times before the first key or after the last hold the nearest value.
    const Case cases[] = {{0, 10}, {0.5, 10}, {0.75, 15}, {1.0, 40}, {1.5, 20}, {2.0, 0}, {9, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(track.valueAt(c.time).x, c.value) << "at " << c.time;
    }
}

TEST_F(ArmatureDataTest, SpritesListTheirPicturesAndDisplayTracksStepThroughThem) {
    auto& manager = ArmatureDataManager::instance();
    // The text comes straight from memory, and the first argument is the name it is registered
    // under.
    ASSERT_TRUE(manager.addArmatureFileText("pop.json", R"({
      "sheets": ["Fx/Pop.plist"],
      "armatures": [{"name": "Pop", "shapes": [
          {"name": "fx", "type": "sprite", "frames": ["pop_00.png", "pop_01.png", "Fx/still.png"], "display": 2,
           "color": "#ff8080"}],
        "movements": [{"name": "Go", "frames": 12, "tracks": [{"bone": "fx", "property": "display",
          "keys": [{"frame": 8, "value": 2}, {"frame": 0, "value": 0}, {"frame": 4, "value": 1}]}]}]},
        {"name": "Plain"}]})"));
    const ArmatureData* pop = manager.getArmatureData("Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->sheets, (std::vector<std::string>{"Fx/Pop.plist"}));
    // Sheets belong to the file, so an armature that uses no sprite lists them as well.
    EXPECT_EQ(manager.getArmatureData("Plain")->sheets, pop->sheets);
    ASSERT_EQ(pop->bones.size(), 1u);
    EXPECT_EQ(pop->bones[0].kind, ShapeKind::Sprite);
    EXPECT_EQ(pop->bones[0].frames, (std::vector<std::string>{"pop_00.png", "pop_01.png", "Fx/still.png"}));
    // Counted from 0, so 2 is the third picture.
    EXPECT_EQ(pop->bones[0].display, 2);

    // Each key holds its picture until the next one: no picture lies between two.
    const TrackData& track = manager.getAnimationData("Pop")->movements[0].tracks[0];
    EXPECT_EQ(track.property, TrackProperty::Display);
    struct Case {
        int frame;
        float display;
    };
    // Frames 3 and 7 are the last before a switch and must still show the old picture; 4 and 8
    // must already show the new one. Interpolation as in a scale track would give 0.75 at frame 3.
    const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {12, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(track.valueAt(c.frame / 60.0).x, c.display) << "at frame " << c.frame;
    }
}

TEST_F(ArmatureDataTest, AFileIsReadOnceUntilRemoved) {
    auto& manager = ArmatureDataManager::instance();
    const std::string path = writeFile("once.json", kManifest);
    ASSERT_TRUE(manager.addArmatureFileInfo(path));
    // Not read again: a broken file on disk changes nothing while the first reading stands.
    writeFile("once.json", "{ broken");
    // A file that is already loaded counts as success without touching the disk.
    EXPECT_TRUE(manager.addArmatureFileInfo(path));
    EXPECT_NE(manager.getArmatureData("Coin"), nullptr);
    EXPECT_EQ(countLog(LogLevel::Error, "once.json"), 0);

    manager.removeArmatureFileInfo(path);
    EXPECT_FALSE(manager.isFileLoaded(path));
    EXPECT_EQ(manager.getArmatureData("Coin"), nullptr);
    // Removing a file drops the animation data along with the armatures, for each armature it
    // defined.
    EXPECT_EQ(manager.getAnimationData("Blank"), nullptr);
    // Once removed, the path is read again and meets the broken text. The single error in the log
    // belongs to this call.
    EXPECT_FALSE(manager.addArmatureFileInfo(path));
    EXPECT_EQ(countLog(LogLevel::Error, "once.json"), 1);
}

TEST_F(ArmatureDataTest, BadFilesAddNothingAndNameTheFileAndThePlace) {
    // Each file starts with a good armature, so a partial load would show.
    const std::string good = R"({"name": "Good", "shapes": [{"name": "s", "type": "circle", "radius": 5}]})";
    // The case under test is always the second armature, so messages about it refer to
    // armatures[1].
    auto wrap = [&](const std::string& second) { return R"({"armatures": [)" + good + "," + second + "]}"; };
    struct Case {
        const char* label;
        std::string text;
        // Text that the one logged error must contain: the place in the file or the rule that was
        // broken.
        const char* fragment;
    };
    // Each entry breaks one rule. Some sit right at a limit: an event at frame 11 of a 10-frame
    // movement, a polygon of two points, and picture 1 of a sprite whose only picture is number 0.
    // Others give the wrong kind of value, such as picture 0.5, or a single number for a position,
    // which needs a pair.
    const Case cases[] = {
        {"not-json", "{ \"armatures\": [", "not valid JSON"},
        {"no-list", R"({"armature": []})", "\"armatures\""},
        {"no-name", wrap(R"({"size": [1, 1]})"), "armatures[1]"},
        {"twice", wrap(good), "repeats the armature name 'Good'"},
        {"shape-type", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "star"}]})"), "shapes[0].type"},
        {"no-radius", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle"}]})"), "radius"},
        {"thin-polygon", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "polygon",
                                 "points": [[0, 0], [1, 1]]}]})"),
         "at least 3 points"},
        {"bad-colour", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle", "radius": 1,
                               "color": "#12345"}]})"),
         "shapes[0].color"},
        {"same-shape", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle", "radius": 1},
                               {"name": "x", "type": "circle", "radius": 1}]})"),
         "repeats the shape name"},
        {"both-lengths", wrap(R"({"name": "B", "movements": [{"name": "m", "frames": 3, "duration": 1}]})"),
         "exactly one of \"duration\""},
        {"no-length", wrap(R"({"name": "B", "movements": [{"name": "m"}]})"), "movements[0]"},
        {"same-movement", wrap(R"({"name": "B", "movements": [{"name": "m", "frames": 1},
                                  {"name": "m", "frames": 2}]})"),
         "repeats the movement name 'm'"},
        {"late-event", wrap(R"({"name": "B", "movements": [{"name": "m", "frames": 10,
                               "events": [{"frame": 11, "name": "e"}]}]})"),
         "events[0]"},
        {"event-bone", wrap(R"({"name": "B", "movements": [{"name": "m", "frames": 10,
                               "events": [{"frame": 1, "name": "e", "bone": "arm"}]}]})"),
         "names no shape"},
        {"track-property", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle", "radius": 1}],
                                   "movements": [{"name": "m", "frames": 10, "tracks": [{"bone": "x",
                                   "property": "skew", "keys": [{"frame": 0, "value": 1}]}]}]})"),
         "property"},
        {"sprite-no-frames", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "sprite"}]})"),
         "\"frames\""},
        {"sprite-empty", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "sprite", "frames": []}]})"),
         "at least one picture"},
        {"sprite-frame-name", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "sprite",
                                      "frames": ["a.png", 3]}]})"),
         "frames[1]"},
        {"sprite-rest", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "sprite", "frames": ["a.png"],
                                "display": 1}]})"),
         "picture number 0 to 0"},
        {"display-index",
         wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "sprite", "frames": ["a", "b"]}],
                                  "movements": [{"name": "m", "frames": 10, "tracks": [{"bone": "x",
                                  "property": "display", "keys": [{"frame": 0, "value": 0.5}]}]}]})"),
         "keys[0].value"},
        {"display-of-circle", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle", "radius": 1}],
                                      "movements": [{"name": "m", "frames": 10, "tracks": [{"bone": "x",
                                      "property": "display", "keys": [{"frame": 0, "value": 0}]}]}]})"),
         "needs a sprite"},
        {"sheet-name", R"({"sheets": [7], "armatures": []})", "sheets[0]"},
        {"track-value", wrap(R"({"name": "B", "shapes": [{"name": "x", "type": "circle", "radius": 1}],
                                "movements": [{"name": "m", "frames": 10, "tracks": [{"bone": "x",
                                "property": "position", "keys": [{"frame": 0, "value": 1}]}]}]})"),
         "keys[0].value"},
    };
    auto& manager = ArmatureDataManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = std::string(c.label) + ".ExportJson";
        // Lines from earlier cases would upset the count of exactly one below.
        log_.clear();
        EXPECT_FALSE(manager.addArmatureFileInfo(writeFile(file, c.text)));
        // The first armature is valid, yet it must not appear: one bad entry refuses the whole
        // file.
        EXPECT_EQ(manager.getArmatureData("Good"), nullptr);
        EXPECT_FALSE(manager.isFileLoaded(file));
        // Information lines are allowed. What remains must be a single error, so a refusal may not
        // add warnings of its own.
        std::erase_if(log_, [](const Line& line) { return line.level < LogLevel::Warning; });
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_EQ(log_[0].level, LogLevel::Error);
        EXPECT_NE(log_[0].text.find(file), std::string::npos) << log_[0].text;
        EXPECT_NE(log_[0].text.find(c.fragment), std::string::npos) << log_[0].text;
    }
}

TEST_F(ArmatureDataTest, AMissingFileLogsAnErrorNamingIt) {
    // A name new to the process, so the message cannot have been held back as one already logged.
    const std::string missing = (dir_ / uniqueName("nowhere")).string() + ".ExportJson";
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo(missing));
    EXPECT_EQ(countLog(LogLevel::Error, missing), 1);
}

TEST_F(ArmatureDataTest, ALaterFileReplacesAnArmatureOfTheSameName) {
    auto& manager = ArmatureDataManager::instance();
    ASSERT_TRUE(manager.addArmatureFileText("a.json", R"({"armatures": [{"name": "Shared", "size": [1, 1]},
                                                                      {"name": "OnlyA"}]})"));
    ASSERT_TRUE(
        manager.addArmatureFileText("b.json", R"({"armatures": [{"name": "Shared", "size": [2, 2]}]})"));
    // The same name in two files is only a warning and the later file wins, whereas twice in one
    // file is an error that refuses the file.
    EXPECT_EQ(countLog(LogLevel::Warning, "'Shared'"), 1);
    EXPECT_EQ(manager.getArmatureData("Shared")->size, Size(2, 2));

    // Removing the first file leaves the armature that the second one now defines.
    manager.removeArmatureFileInfo("a.json");
    ASSERT_NE(manager.getArmatureData("Shared"), nullptr);
    // "OnlyA" still belonged to the first file and goes with it; "Shared" had passed to b.json and
    // stays until that file is removed.
    EXPECT_EQ(manager.getArmatureData("OnlyA"), nullptr);
    manager.removeArmatureFileInfo("b.json");
    EXPECT_EQ(manager.getArmatureData("Shared"), nullptr);
}

}  // namespace
}  // namespace platform
