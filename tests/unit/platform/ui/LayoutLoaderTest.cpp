// Loading layout files: faults reported with the file and the widget path (never a crash), unknown
// keys warned about once per file, reading through FileUtils, and the timeline's animations played
// by name on frame time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/ui/Layout.h"
#include "unit/platform/ui/UiFixture.h"

namespace {

using platform::Vec2;
using platform::ui::LayoutFile;
using platform::ui::LayoutLoader;
using platform::ui::Timeline;
using platform::ui::Widget;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds no state of its own. It exists so the loader tests carry their own suite name while sharing
// the running scene and the captured warnings and errors of the UI fixture.
class UiLayoutLoaderTest : public UiFixture {};

// One broken document and what its error has to say. The name doubles as the suffix of the
// generated test name, so it must be unique and made of letters, digits or underscores, as
// GoogleTest requires.
struct BadCase {
    const char* name;
    const char* json;
    // Every fragment has to appear somewhere in the error; their order is not checked. A row
    // usually gives the widget path and a piece of the message.
    std::vector<const char*> mentions;  // besides the file name
};

// Joins the log capture of the loader tests with a BadCase parameter, so one test body can check
// both the returned error and what was logged.
class UiBadLayoutTest : public UiLayoutLoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Loads from a string under a made-up file name, so the name in the error can come only from the
// second argument.
TEST_P(UiBadLayoutTest, FailsWithAnErrorNamingTheFileAndThePlace) {
    LayoutFile layout = LayoutLoader::loadFromString(GetParam().json, "ui/01_Test.json");
    EXPECT_FALSE(layout.ok());
    // A failed load hands back neither a tree nor a timeline, even when the fault lies deep inside
    // or in the animations after a valid root. Callers therefore never see a half-built layout.
    EXPECT_EQ(layout.root, nullptr);
    EXPECT_EQ(layout.timeline, nullptr);
    EXPECT_THAT(layout.error, HasSubstr("layout 'ui/01_Test.json'"));
    for (const char* part : GetParam().mentions) {
        EXPECT_THAT(layout.error, HasSubstr(part));
    }
    // Exactly one error is logged and its text equals the returned one. A second report of the
    // same fault, for example one per parent level, would fail here.
    EXPECT_THAT(errors, ElementsAre(layout.error));
}

// The rows pin down how a place is written. Widget names are joined by slashes, and a child
// without a name is shown by its index: the second Text in "panel" becomes Genroot/panel/[1].
// Faults outside the tree use (file) or (root), and animation faults use a path such as
// animations/show/tracks[0]/keyframes[0].
INSTANTIATE_TEST_SUITE_P(
    Faults, UiBadLayoutTest,
    ::testing::Values(
        BadCase{"NotJson", R"({"version": 1, "root": )", {"not JSON"}},
        BadCase{"NotAnObject", R"([1, 2])", {"(file)", "must be an object"}},
        BadCase{"NoVersion", R"({"root": {"kind": "Layout"}})", {"\"version\" is missing"}},
        BadCase{"NewerVersion", R"({"version": 2, "root": {"kind": "Layout"}})", {"\"version\" is 2"}},
        BadCase{"NoRoot", R"({"version": 1})", {"\"root\" is missing"}},
        BadCase{"RootNotAWidget", R"({"version": 1, "root": []})", {"(root)", "must be an object"}},
        BadCase{
            "NoKind", R"({"version": 1, "root": {"name": "Genroot"}})", {"Genroot", "\"kind\" is missing"}},
        BadCase{"UnknownKind",
                R"({"version": 1, "root": {"name": "Genroot", "kind": "Layout",
                    "children": [{"name": "ok", "kind": "Buton"}]}})",
                {"Genroot/ok", "\"Buton\" is not a widget kind"}},
        BadCase{"PositionNotAPair",
                R"({"version": 1, "root": {"name": "Genroot", "kind": "Layout",
                    "children": [{"name": "ok", "kind": "Button", "position": "10,20"}]}})",
                {"Genroot/ok", "\"position\" must be [x, y]"}},
        BadCase{"UnnamedDeepWidget",
                R"({"version": 1, "root": {"name": "Genroot", "kind": "Layout", "children": [
                    {"name": "panel", "kind": "Layout", "children": [
                      {"kind": "Text"}, {"kind": "Text", "fontSize": "big"}]}]}})",
                {"Genroot/panel/[1]", "\"fontSize\" must be a number"}},
        BadCase{"ColourOutOfRange",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout", "color": [0, 0, 300]}})",
                {"r", "\"color\" must be [r, g, b]"}},
        BadCase{"NegativeSize",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout", "size": [-1, 5]}})",
                {"\"size\" must not be negative"}},
        BadCase{"UnknownChoice",
                R"({"version": 1, "root": {"name": "r", "kind": "ScrollView", "direction": "up"}})",
                {"\"direction\" must be one of none, vertical, horizontal, both"}},
        BadCase{"ChildrenNotAList",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout", "children": {"a": 1}}})",
                {"\"children\" must be an array"}},
        BadCase{"ChildNotAWidget",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout", "children": [5]}})",
                {"r/[0]", "a widget must be an object"}},
        BadCase{"AtlasWithoutCharMap",
                R"({"version": 1, "root": {"name": "score", "kind": "TextAtlas"}})",
                {"score", "\"charMap\" is missing"}},
        BadCase{"TrackOfNoWidget",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout"},
                    "animations": {"show": {"duration": 1, "tracks": [{"widget": "star", "keyframes": []}]}}})",
                {"animations/show/tracks[0]", "names no widget", "star"}},
        BadCase{"KeyframeWithoutTime",
                R"({"version": 1, "root": {"name": "r", "kind": "Layout"},
                    "animations": {"show": {"tracks": [{"widget": "r", "keyframes": [{"opacity": 3}]}]}}})",
                {"animations/show/tracks[0]/keyframes[0]", "\"t\""}}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// Unknown keys sit at file level, on the root and on two children, yet the load succeeds with a
// single warning that lists them as place.key. Whether a key is known depends on the widget kind:
// "text" is accepted on the Button but reported on the ImageView.
TEST_F(UiLayoutLoaderTest, UnknownKeysAreIgnoredWithOneWarningPerFile) {
    LayoutFile layout = LayoutLoader::loadFromString(R"({"version": 1, "editor": "x",
      "root": {"name": "Genroot", "kind": "Layout", "colour": [1, 2, 3], "children": [
        {"name": "ok", "kind": "Button", "text": "OK", "sound": "click.wav"},
        {"name": "pic", "kind": "ImageView", "text": "not for images"}]}})",
                                                     "ui/02_Test.json");
    ASSERT_TRUE(layout.ok()) << layout.error;
    // Must be fatal, because the checks below index warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("layout 'ui/02_Test.json'"));
    for (const char* key : {"(file).editor", "Genroot.colour", "Genroot/ok.sound", "Genroot/pic.text"}) {
        EXPECT_THAT(warnings[0], HasSubstr(key));
    }
    EXPECT_THAT(errors, IsEmpty());
}

// Most values differ from what a plain widget would be expected to have, so a key that is parsed
// but not applied shows up as a failed getter.
TEST_F(UiLayoutLoaderTest, CommonKeysSetTheWidget) {
    LayoutFile layout = show(R"({"version": 1, "root": {"name": "r", "kind": "Layout", "children": [
        {"name": "w", "kind": "Widget", "tag": 12, "position": [10, 20], "size": [30, 40], "anchor": [0, 1],
         "scale": 2, "rotation": 45, "visible": false, "opacity": 100, "color": [1, 2, 3], "zOrder": -3,
         "touchEnabled": true, "enabled": false, "bright": false, "swallowTouches": false},
        {"name": "s", "kind": "Widget", "scale": [1, -1]}]}})");
    Widget* w = find(layout, "w");
    EXPECT_EQ(w->getTag(), 12);
    EXPECT_EQ(w->getPosition(), Vec2(10, 20));
    EXPECT_EQ(w->getContentSize(), platform::Size(30, 40));
    EXPECT_EQ(w->getAnchorPoint(), Vec2(0, 1));
    // A single number for "scale" covers both axes. Checking Y proves this, since a loader that
    // set just X would leave Y unchanged.
    EXPECT_FLOAT_EQ(w->getScaleY(), 2);
    EXPECT_FLOAT_EQ(w->getRotation(), 45);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->getOpacity(), 100);
    EXPECT_EQ(w->getColor(), platform::Color3B({1, 2, 3}));
    EXPECT_EQ(w->getLocalZOrder(), -3);
    EXPECT_TRUE(w->isTouchEnabled());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(w->isBright());
    EXPECT_FALSE(w->isSwallowTouches());
    // The pair form of "scale" sets the axes separately: [1, -1] gives a Y scale of -1, so
    // negative values pass through as a mirror image.
    EXPECT_FLOAT_EQ(find(layout, "s")->getScaleY(), -1);
    // No key used above may be reported as unknown, which ties the list of accepted keys to the
    // ones that are really applied.
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(UiLayoutLoaderTest, FilesAreReadThroughFileUtils) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from sharing, and then
    // deleting, one directory.
    fs::path dir = fs::temp_directory_path() / ("hexpop-ui-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Battle");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the loader opens it.
    std::ofstream(dir / "Battle" / "02_Test.json")
        << R"({"version": 1, "root": {"name": "02T_Genroot", "kind": "Layout"}})";
    platform::FileUtils& files = platform::FileUtils::instance();
    // The FileUtils instance is shared with other tests in the process, so its search paths are
    // kept here and put back below.
    std::vector<std::string> saved = files.searchPaths();
    files.setSearchPaths({dir.string()});

    LayoutFile found = LayoutLoader::load("Battle/02_Test.json");
    LayoutFile missing = LayoutLoader::load("Battle/99_Missing.json");

    // Restoring the paths and deleting the directory come before the first assertion. A failing
    // ASSERT leaves the function at once and would otherwise leave both behind for later tests.
    files.setSearchPaths(saved);
    fs::remove_all(dir);
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.root->getName(), "02T_Genroot");
    // The layout records the name it was asked for, not the full path found through the search
    // paths.
    EXPECT_EQ(found.file, "Battle/02_Test.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_THAT(missing.error, HasSubstr("'Battle/99_Missing.json'"));
}

// ---- timelines ----

// "star" fades in and moves over 0.5 s and shows from 0.25 s; "pulse" scales it for 0.2 s.
constexpr const char* kAnimated = R"({"version": 1,
  "root": {"name": "root", "kind": "Layout", "children": [
    {"name": "star", "kind": "ImageView", "position": [5, 5]}]},
  "animations": {
    "show": {"duration": 0.5, "tracks": [{"widget": "star", "keyframes": [
      {"t": 0, "position": [0, 0], "opacity": 0, "visible": false},
      {"t": 0.25, "visible": true},
      {"t": 0.5, "position": [100, 50], "opacity": 255}]}]},
    "pulse": {"duration": 0.2, "unitTime": 0.05, "tracks": [{"widget": "star", "keyframes": [
      {"t": 0.1, "scale": 2}]}]}}})";

// Shows the animated layout and keeps shortcuts into it. The pointers for star and timeline are
// raw, and layout holds the objects they come from, so it has to live as long as they are used.
class UiTimelineTest : public UiLayoutLoaderTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because show() adds the root to the scene created there.
        UiLayoutLoaderTest::SetUp();
        layout = show(kAnimated);
        star = find(layout, "star");
        timeline = layout.timeline.get();
    }
    LayoutFile layout;
    Widget* star = nullptr;
    Timeline* timeline = nullptr;
    // Counts calls of the end callbacks. One test adds 10 instead of 1 to tell two animations
    // apart.
    int ends = 0;
};

TEST_F(UiTimelineTest, TheRootHoldsTheLayoutsTimeline) {
    EXPECT_EQ(layout.root->getTimeline(), timeline);
    // The names come back as "pulse", "show", although the JSON lists "show" first, so callers
    // must not rely on file order.
    EXPECT_THAT(timeline->getAnimationNames(), ElementsAre("pulse", "show"));
    EXPECT_FLOAT_EQ(timeline->getDuration("show"), 0.5f);
    EXPECT_FLOAT_EQ(timeline->getUnitTime("pulse"), 0.05f);
}

// The first frame after play() applies time 0, and later frames each add 1/60 s. An animation of
// 0.5 s therefore ends in frame 31: 1 + 15 + 14 + 1.
TEST_F(UiTimelineTest, AnAnimationPlaysByNameAndCallsItsEndInTheRightFrame) {
    ASSERT_TRUE(timeline->play("show", false, [this] { ++ends; }));
    frames(1);  // time 0
    EXPECT_EQ(star->getPosition(), Vec2(0, 0));
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_FALSE(star->isVisible());
    frames(15);  // 0.25 s
    // The keyframe at 0.25 s has no position, so the value runs straight from (0, 0) at 0 s to
    // (100, 50) at 0.5 s and is (50, 25) halfway. The tolerance covers the rounding of summed
    // frame times.
    EXPECT_NEAR(star->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(star->getPositionY(), 25, 1e-3);
    // Half of 255 is 127.5, which is rounded up rather than cut off.
    EXPECT_EQ(star->getOpacity(), 128);
    // Visibility has no values in between: it stays false from the keyframe at 0 s and switches in
    // the frame that reaches 0.25 s.
    EXPECT_TRUE(star->isVisible());
    frames(14);
    // 29 frames after the first, the time is about 0.483 s, so the end must not have been called
    // yet.
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(timeline->isPlaying("show"));
    frames(1);  // 0.5 s: 30 frames after the first
    EXPECT_EQ(ends, 1);
    // An exact comparison: the last frame lands on the final keyframe itself, not merely close to
    // it.
    EXPECT_EQ(star->getPosition(), Vec2(100, 50));
    EXPECT_EQ(star->getOpacity(), 255);
    EXPECT_FALSE(timeline->isPlaying("show"));
    // A finished animation that does not loop stays finished, so its end is not called again.
    frames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiTimelineTest, AShorterUnitTimePlaysFaster) {
    // The duration scales with the unit time: 0.5 s x 0.05 / 0.1 = 0.25 s.
    timeline->setUnitTime("show", 0.05f);  // written for 0.1 s frames: twice as fast
    EXPECT_FLOAT_EQ(timeline->getDuration("show"), 0.25f);
    timeline->play("show", false, [this] { ++ends; });
    // Fifteen frames reach 14/60 s, just short of 0.25 s; the sixteenth reaches 15/60 s and ends
    // the animation.
    frames(15);
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
}

// The sole keyframe of "pulse" is at 0.1 s, yet the scale is already 2 in the frame at time 0.
// There is no blend from the value the widget had before.
TEST_F(UiTimelineTest, APropertyIsHeldBeforeItsFirstKeyframe) {
    timeline->play("pulse");
    frames(1);
    EXPECT_FLOAT_EQ(star->getScaleX(), 2);
    EXPECT_FLOAT_EQ(star->getScaleY(), 2);
    EXPECT_EQ(star->getPosition(), Vec2(5, 5));  // no track touches it
}

// The first pass ends in frame 31 and the second in frame 61. The end of one pass is also the
// start of the next, so no extra frame is spent at time 0 between them.
TEST_F(UiTimelineTest, ALoopCallsItsEndEveryPassUntilStopped) {
    timeline->play("show", true, [this] { ++ends; });
    frames(31);
    EXPECT_EQ(ends, 1);
    frames(30);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(timeline->isPlaying("show"));
    // Stopping is not an end: the callback stays at two calls.
    timeline->stop("show");
    EXPECT_FALSE(timeline->isPlaying("show"));
    frames(60);
    EXPECT_EQ(ends, 2);
}

TEST_F(UiTimelineTest, AnimationsRunSideBySideAndAnEndMayStartTheNext) {
    timeline->play("pulse", false, [this] {
        ++ends;
        // The callback changes the set of running animations while the timeline is still handling
        // the end of one, so play() must work when called from inside an end callback.
        timeline->play("show", false, [this] { ends += 10; });
    });
    EXPECT_TRUE(timeline->isPlaying("pulse"));
    frames(13);  // pulse: 0.2 s at its own 0.05 s frames, written for them: ends after 12 frames
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(timeline->isPlaying("show"));
    frames(31);
    // 1 from "pulse" plus 10 from "show": each ended exactly once.
    EXPECT_EQ(ends, 11);
}

TEST_F(UiTimelineTest, PlayingAgainRestartsFromTheBeginning) {
    timeline->play("show", false, [this] { ++ends; });
    frames(20);
    // The second play() starts again at time 0 and drops the first callback. Had the first run
    // gone on, it would have ended 11 frames later, well within the next 30.
    timeline->play("show", false, [this] { ++ends; });
    frames(30);
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
}

// The layout still holds the root after it leaves the scene, so the timeline can be asked
// afterwards. Being removed counts as a stop, not as an end, so the callback is not called.
TEST_F(UiTimelineTest, AnAnimationStopsWithItsRoot) {
    timeline->play("show", false, [this] { ++ends; });
    frames(5);
    layout.root->removeFromParent();  // with clean-up
    EXPECT_FALSE(timeline->isPlaying("show"));
    frames(60);
    EXPECT_EQ(ends, 0);
}

// A name that is not in the file gives false and one warning that contains it, so a misspelt
// animation can be found from the log.
TEST_F(UiTimelineTest, AnUnknownNameIsRefused) {
    EXPECT_FALSE(timeline->play("hide"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("hide"));
}

}  // namespace
