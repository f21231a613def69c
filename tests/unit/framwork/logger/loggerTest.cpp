/*
 * Pins down which logger calls produce output and in what form, by capturing the written lines.
 * Levelled lines depend on a numeric threshold, while separate switches turn off ordinary lines,
 * subsystem lines, warnings and checks. Most tests use a fresh logger, often through linesOf, so
 * thresholds and switches do not carry over; the plain print switch is process-wide and is turned
 * back on by the test that changes it.
 */
#include "framwork/logger/logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framwork/logger/PlainPrint.h"
#include "tests/unit/framwork/LogCapture.h"

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

using Level = logger::enumLevel;

// Lines written by `write` on a fresh logger at `threshold`.
std::vector<std::string> linesOf(int threshold, const std::function<void(logger&)>& write) {
    // The capture covers just the call to write, and its lines are copied out before it is
    // destroyed.
    logger log(threshold);
    LogCapture capture;
    write(log);
    return capture.lines;
}

}  // namespace

TEST(LoggerTest, LevelledLinesFollowTheThreshold) {
    struct Case {
        const char* what;
        int threshold;
        std::function<void(logger&)> write;
        bool written;
    };
    // A levelled line is written when its level does not exceed the threshold: debug_1 passes at
    // debug_1, and debug_2 does not. At release even errors are held back, while log() has no
    // level of its own and still writes.
    const Case cases[] = {
        {"error at default", Level::debug_3, [](logger& l) { l.error("fw() - invalid target"); }, true},
        {"debug at default", Level::debug_3, [](logger& l) { l.debug("fw() - invalid target"); }, true},
        {"info at default", Level::debug_3, [](logger& l) { l.info("fw() - invalid target"); }, false},
        {"info at 6", Level::info, [](logger& l) { l.info("fw() - invalid target"); }, true},
        {"error at 1", Level::release, [](logger& l) { l.error("fw() - invalid target"); }, false},
        {"debug at 1", Level::release, [](logger& l) { l.debug("fw() - invalid target"); }, false},
        {"log at 1", Level::release, [](logger& l) { l.log("fw() - invalid target"); }, true},
        {"logl debug_2 at debug_1", Level::debug_1,
         [](logger& l) { l.logl(Level::debug_2, "fw() - invalid target"); }, false},
        {"logl debug_1 at debug_1", Level::debug_1,
         [](logger& l) { l.logl(Level::debug_1, "fw() - invalid target"); }, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = linesOf(c.threshold, c.write);
        if (c.written) {
            EXPECT_THAT(lines, ElementsAre("log: fw() - invalid target")) << c.what;
        } else {
            EXPECT_THAT(lines, IsEmpty()) << c.what;
        }
    }
}

TEST(LoggerTest, SetLevelChangesTheThreshold) {
    logger log;
    EXPECT_EQ(log.getLevel(), Level::debug_3);
    LogCapture capture;
    log.info("hidden");
    // Raises the threshold from the default to 6, the level of info, so the same kind of call is
    // now written.
    log.setLevel(6);
    log.info("shown %d", 6);
    EXPECT_THAT(capture.lines, ElementsAre("log: shown 6"));
}

TEST(LoggerTest, FormattingIsPrintfStyleAndIgnoresExtraArguments) {
    // The format takes a std::string for %s, which C's printf does not, and the surplus "x" is
    // dropped.
    EXPECT_THAT(
        linesOf(Level::debug_3, [](logger& l) { l.log("%s has %d, %.1f", std::string("pot"), 3, 2.5, "x"); }),
        ElementsAre("log: pot has 3, 2.5"));
}

TEST(LoggerTest, WarningIsAFourPartBlockAndIgnoresTheThreshold) {
    std::vector<std::string> lines = linesOf(Level::release, [](logger& l) { l.warning("method %s", "x"); });
    // The block is a line of 40 dashes, the message with its own newline, a stack trace and the
    // dashes again. Other tests rely on this count of four when they count warnings.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(40, '-'));
    EXPECT_EQ(lines[1], "GAME WARNING: method x\n");
    EXPECT_THAT(lines[2], StartsWith("stack traceback:"));
    EXPECT_EQ(lines[3], std::string(40, '-'));

    // The variant with a level does follow the threshold: a warning at error level is dropped at
    // release and written at error.
    EXPECT_THAT(linesOf(Level::release, [](logger& l) { l.warningl(Level::error, "x"); }), IsEmpty());
    EXPECT_EQ(linesOf(Level::error, [](logger& l) { l.warningl(Level::error, "x"); }).size(), 4u);
}

TEST(LoggerTest, CheckReportsFailuresAndReturnsTheCondition) {
    logger log;
    {
        LogCapture capture;
        EXPECT_TRUE(log.check(true, "fine"));
        EXPECT_THAT(capture.lines, IsEmpty());
    }
    {
        LogCapture capture;
        // Nil fails the check and is handed back unchanged, so a caller can test and use the value
        // in one expression.
        EXPECT_TRUE(log.check(Value(), "missing %s", "x").isNil());
        ASSERT_EQ(capture.lines.size(), 4u);
        EXPECT_EQ(capture.lines[1], "GAME WARNING: missing x\n");
    }
    {
        LogCapture capture;
        // Zero passes, unlike in C++ conditions; the failures shown here are nil and false.
        EXPECT_EQ(log.check(Value(0), "zero is true"), Value(0));
        // A level above the threshold silences the report, yet the false condition is still
        // returned.
        EXPECT_FALSE(log.checkl(Level::info, false, "above the threshold"));
        EXPECT_THAT(capture.lines, IsEmpty());
    }
    // Failed checks are reported as warnings, so switching warnings off silences them too.
    log.openWarning(false);
    LogCapture capture;
    EXPECT_FALSE(log.check(false, "silent"));
    EXPECT_THAT(capture.lines, IsEmpty());
}

TEST(LoggerTest, CheckSwitchOffSilencesChecksOnly) {
    logger log;
    log.openCheck(false);
    LogCapture capture;
    EXPECT_FALSE(log.check(false, "silent"));
    // A direct warning is not a check, so its four lines still appear.
    log.warning("still");
    EXPECT_EQ(capture.lines.size(), 4u);
}

TEST(LoggerTest, LogSwitchOffSilencesLevelledLinesButNotWarnings) {
    logger log;
    log.openLog(false);
    LogCapture capture;
    log.log("x");
    log.info("x");
    log.debug("x");
    log.error("x");
    log.systemLog("net", "x");
    // The four ordinary calls write nothing; the one line comes from systemLog, which has a switch
    // of its own. The warning then adds its four, making five.
    EXPECT_EQ(capture.lines.size(), 1u);
    log.warning("w");
    EXPECT_EQ(capture.lines.size(), 5u);
}

TEST(LoggerTest, SystemLogLines) {
    EXPECT_THAT(linesOf(Level::debug_3,
                        [](logger& l) { l.systemLog("network", "connected to %s:%d", "host", 21411); }),
                ElementsAre("network: connected to host:21411"));
    EXPECT_THAT(linesOf(Level::debug_1, [](logger& l) { l.systemLogl(Level::debug_2, "network", "x"); }),
                IsEmpty());
    EXPECT_THAT(linesOf(Level::debug_3,
                        [](logger& l) {
                            // With the switch off the call returns before the subsystem name is
                            // examined, so the empty name passes here and ends the process on the
                            // logger below, where the switch is on.
                            l.openSystemLog(false);
                            l.systemLog("", "no assertion while the switch is off");
                        }),
                IsEmpty());
    logger log;
    EXPECT_DEATH(log.systemLog("", "x"), "subsystem name is missing");
}

TEST(LoggerTest, KeepsWritingAfterPlainPrintingIsSwitchedOff) {
    logger log;
    // Affects PlainPrint alone: "plain" and "plain 1" are dropped while the logger's line still
    // comes through.
    PlainPrint::setOn(false);
    LogCapture capture;
    PlainPrint::print("plain");
    PlainPrint::printf("plain %d", 1);
    log.log("logger");
    // Restores the shared switch, and the line printed next shows that the capture would have seen
    // plain output.
    PlainPrint::setOn(true);
    PlainPrint::printf("plain %d", 2);
    EXPECT_THAT(capture.lines, ElementsAre("log: logger", "plain 2"));
}
