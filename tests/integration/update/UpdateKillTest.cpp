// A kill -9 of the game while it updates, at points spread over the download, the check and the install
// of a package: after each kill the installed content is wholly the old version or wholly the new one,
// and the next start of the updater ends on the new version whole, with nothing of the killed run left.
// The points are the frames of the download (the site sends the package slowly), each entry's check and
// each entry's write, and the steps of staging and of the switch. By default a sample of them runs;
// HEXPOP_KILL_POINTS=all runs every one (the long form; README).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "UpdateSite.h"
#include "platform/native/HttpClient.h"

namespace {

using namespace updatesite;

constexpr int kFiles = 120;
constexpr const char* kRate = R"({"mode": "rate", "bytes_per_second": 80000})";

// Where a point lies: the labels of the step hook, and "frame" for a frame of the download.
std::string phaseOf(const std::string& label) {
    if (label == "frame") {
        return "download";
    }
    if (label == "check-entry") {
        return "check";
    }
    return "install";
}

// A child stops at the n-th point of one label (the download's frames vary in number from run to run,
// the other points do not); the label goes to the parent through `g_report` first.
std::vector<std::string> g_points;
std::string g_stopLabel;
std::size_t g_stopNth = 0;
std::map<std::string, std::size_t> g_seen;
int g_report = -1;

void point(const char* label) {
    g_points.emplace_back(label);
    if (++g_seen[label] == g_stopNth && g_stopLabel == label) {
        if (g_report >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(g_report, label, std::strlen(label));
        }
        ::kill(::getpid(), SIGKILL);
    }
}

void frameHook() {
    if (platform::HttpClient::instance().busy()) {
        point("frame");
    }
}

class UpdateKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        site_.start();
        std::vector<ArchiveEntry> newFiles = {{"data/c_first.json", "[2]"}};
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "data/kill/c_%03d.json", i);
            // Content that does not pack away, so the download takes a while.
            std::string text;
            for (int j = 0; j < 40; ++j) {
                text += std::to_string((i * 7919 + j * 104729) % 1000003) + ",";
            }
            newFiles.push_back({name, "[" + text + "0]"});
        }
        site_.serveIndex(
            "1.0.1.0",
            {{"1.0.0.0", ""},
             {"1.0.1.0", site_.servePackage("p-1.0.1.0.zip",
                                            zip(packageOf("1.0.1.0", {{"data/c_first.json", "[1]"}})))}});
        UpdateRun first = runUpdate(site_);
        ASSERT_EQ(site_.installedVersion(), "1.0.1.0") << first.module->lastError();
        oldPicture_ = picture(site_.activeDir());
        pristine_ = site_.dir() / "pristine";
        fs::copy(site_.updateRoot(), pristine_, fs::copy_options::recursive);
        site_.serveIndex(
            "1.0.2.0",
            {{"1.0.1.0", ""},
             {"1.0.2.0", site_.servePackage("p-1.0.2.0.zip", zip(packageOf("1.0.2.0", newFiles)))}});
    }
    void TearDown() override { platform::InstalledContent::stepHook = nullptr; }

    // Puts the installed content back to the old version, as a fresh start would find it.
    void restoreOld() {
        fs::remove_all(site_.updateRoot());
        fs::copy(pristine_, site_.updateRoot(), fs::copy_options::recursive);
    }

    Site site_;
    UpdaterWorld world_{site_};
    std::map<std::string, std::string> oldPicture_;
    fs::path pristine_;
};

TEST_F(UpdateKillTest, AKillAtAnyPointLeavesOneWholeVersionAndTheNextStartFinishes) {
    // A run without a kill: the points it meets and the new version's content.
    site_.rules({{"p-1.0.2.0.zip", kRate}});
    platform::InstalledContent::stepHook = point;
    g_points.clear();
    g_stopNth = 0;
    UpdateRun dry = runUpdate(site_, 15, 60, frameHook);
    platform::InstalledContent::stepHook = nullptr;
    ASSERT_EQ(site_.installedVersion(), "1.0.2.0") << dry.module->lastError();
    const auto newPicture = picture(site_.activeDir());
    const std::vector<std::string> labels = g_points;
    ASSERT_GT(labels.size(), 200u);

    // The points to kill at: every one for the long form, else four of each phase, spread over it.
    const char* all = std::getenv("HEXPOP_KILL_POINTS");
    const bool every = all != nullptr && std::strcmp(all, "all") == 0;
    // Each point as (label, its n-th time), grouped by phase.
    std::map<std::string, std::vector<std::pair<std::string, std::size_t>>> byPhase;
    std::map<std::string, std::size_t> count;
    for (const std::string& label : labels) {
        byPhase[phaseOf(label)].push_back({label, ++count[label]});
    }
    std::vector<std::pair<std::string, std::size_t>> stops;
    for (const auto& [phase, points] : byPhase) {
        const std::size_t step = every ? 1 : std::max<std::size_t>(1, points.size() / 4);
        for (std::size_t i = every ? 0 : step / 2; i < points.size(); i += step) {
            stops.push_back(points[i]);
        }
        if (!every) {
            stops.push_back(points.back());
        }
    }
    std::map<std::string, int> killed, oldAfter, newAfter;
    int unreached = 0;
    for (const auto& [stopLabel, stopNth] : stops) {
        SCOPED_TRACE("kill at " + stopLabel + " " + std::to_string(stopNth));
        restoreOld();
        site_.rules({{"p-1.0.2.0.zip", kRate}});
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            g_report = report[1];
            platform::InstalledContent::stepHook = point;
            g_points.clear();
            g_seen.clear();
            g_stopLabel = stopLabel;
            g_stopNth = stopNth;
            runUpdate(site_, 15, 60, frameHook);
            ::_exit(0);
        }
        ::close(report[1]);
        char label[64] = {};
        [[maybe_unused]] const ssize_t got = ::read(report[0], label, sizeof label - 1);
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || label[0] == 0) {
            // The download took fewer frames in this run than in the dry run.
            ++unreached;
            continue;
        }
        const std::string phase = phaseOf(label);
        ++killed[phase];
        const auto after = picture(site_.activeDir());
        const bool old = after == oldPicture_;
        const bool now = after == newPicture;
        EXPECT_TRUE(old || now) << "a mix of the two versions is in use";
        ++(old ? oldAfter : newAfter)[phase];

        // The next start: the game starts, on the new version whole, and nothing of the killed run is left.
        site_.rules({});
        UpdateRun next = runUpdate(site_);
        EXPECT_EQ(next.gameStarts, 1);
        EXPECT_EQ(site_.installedVersion(), "1.0.2.0") << next.module->lastError();
        EXPECT_EQ(picture(site_.activeDir()), newPicture);
        for (const auto& entry : fs::directory_iterator(site_.updateRoot())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "active" || entry.path().string() == site_.activeDir()) << name;
        }
    }
    int total = 0;
    for (const auto& [phase, n] : killed) {
        total += n;
        std::printf("kill points in %s: %d (then the old version in use: %d, the new: %d)\n", phase.c_str(),
                    n, oldAfter[phase], newAfter[phase]);
    }
    std::printf("kill points: %d of %zu planned (%d not reached), points met by a whole run: %zu\n", total,
                stops.size(), unreached, labels.size());
    EXPECT_GE(killed["download"], every ? 60 : 2);
    EXPECT_GE(killed["check"], every ? 60 : 2);
    EXPECT_GE(killed["install"], every ? 60 : 2);
}

}  // namespace
