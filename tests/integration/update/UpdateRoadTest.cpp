// The hot update end to end: signed indexes and packages served by Python's http.server on 127.0.0.1,
// downloaded by the updater over libcurl on headless frames, checked, unpacked and switched in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/native/HttpClient.h"
#include "platform/native/PackageArchive.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempDir.h"
#include "upgrade/UpdateModule.h"

namespace {

namespace fs = std::filesystem;
using platform::ArchiveEntry;
using platform::Bytes;

// A file that cannot be opened reads as an empty string, so a check on its content fails instead
// of throwing. Binary mode matters because sign() signs exactly what this returns.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, so a shorter package served under a name used before leaves no tail of
// the longer one.
void writeBytes(const fs::path& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A package of a version: its data files and its own UpdateConfig.
std::vector<ArchiveEntry> packageOf(const std::string& version, std::vector<ArchiveEntry> files) {
    files.push_back({"UpdateConfig.json", "{\"currentVersion\": \"" + version + "\"}"});
    return files;
}

// Gives each test a new key pair, a temporary directory with site/ (what the server hands out) and
// writable/ (what the updater fills), and reset global state. A test starts the server, serves
// packages and an index, calls runUpdate() and then looks at gameStarts_, lastError() and
// installedVersion(). The server must be started before runUpdate(), which takes the index address
// from it.
class UpdateRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "site");
        fs::create_directories(dir_ / "writable");
        auto keys = platform::generateEd25519();
        ASSERT_TRUE(keys);
        privateKey_ = keys->first;
        publicKey_ = keys->second;
        auto& files = platform::FileUtils::instance();
        // FileUtils is one instance for the whole process, so the paths are kept here and put back
        // in TearDown() for the tests that follow.
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(HEXPOP_SOURCE_DIR);
        files.setSearchPaths({"res/", ""});
        files.setWritablePath((dir_ / "writable").string());
        resetUpdateRun();
        platform::Director::instance().reset();
        platform::Director::instance().runWithScene(platform::Scene::create());
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    // Runs after a failed ASSERT in a test body too, so the server is stopped and the shared state
    // restored however the test ends.
    void TearDown() override {
        stopServer();
        platform::FileUtils::instance().setSearchPaths(savedPaths_);
        platform::Director::instance().reset();
        resetUpdateRun();
    }

    void startServer() {
        server_.start([this](const std::string& port) {
            return std::vector<std::string>{
                PYTHON3_PROGRAM,          "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                (dir_ / "site").string(), port};
        });
    }
    void stopServer() { server_.stop(); }
    std::string url(const std::string& file) const { return server_.url(file); }

    // The signature goes beside the file, as index.json.sig for index.json, and covers the bytes
    // now on disk. Sign after the last write: any later change to the file makes the signature
    // stale. A failed ASSERT here leaves only this helper, not the calling test.
    void sign(const fs::path& file) {
        const std::string text = readText(file);
        auto signature = platform::signEd25519(privateKey_, Bytes(text.begin(), text.end()));
        ASSERT_TRUE(signature);
        writeBytes(file.string() + ".sig", *signature);
    }
    // Serves `bytes` as the package of `version`, signed, and returns its index entry.
    std::string servePackage(const std::string& version, const Bytes& bytes, std::size_t indexSize = 0) {
        const std::string name = "p-" + version + ".zip";
        writeBytes(dir_ / "site" / name, bytes);
        sign(dir_ / "site" / name);
        // The entry is a fragment without braces, which serveIndex() pastes in after "next". An
        // indexSize of 0 stands for the real size, so an index that claims 0 bytes cannot be made
        // this way.
        return "\"package\": \"" + name +
               "\", \"size\": " + std::to_string(indexSize ? indexSize : bytes.size());
    }
    // The index: `chain` lists (version, package entry or "") in order; the last has no successor.
    void serveIndex(const std::string& newest,
                    const std::vector<std::pair<std::string, std::string>>& chain) {
        std::string versions;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::string next = i + 1 < chain.size() ? chain[i + 1].first : "";
            versions += (i ? ", " : "") + ("\"" + chain[i].first + "\": {\"next\": \"" + next + "\"") +
                        (chain[i].second.empty() ? "" : ", " + chain[i].second) + "}";
        }
        // The stream is a temporary that closes at the end of this statement, so the index is
        // complete on disk before sign() reads it back.
        std::ofstream(dir_ / "site" / "index.json")
            << "{\"newest\": \"" << newest << "\", \"versions\": {" << versions << "}}";
        sign(dir_ / "site" / "index.json");
    }

    // Runs the updater on headless frames until it starts the game (or 20 s pass).
    std::unique_ptr<UpdateModule> runUpdate() {
        UpdateModule::Options options;
        options.indexUrl = url("index.json");
        options.publicKeyPem = publicKey_;
        options.root = (dir_ / "writable").string();
        // Stands in for starting the game: the count ends the loop below and is what the tests
        // check.
        options.startGame = [this] { ++gameStarts_; };
        auto module = std::make_unique<UpdateModule>(options);
        module->run();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The limit is wall-clock time, while each frame reports 1/60 s however short it really
        // was. The sleep leaves the download real time to proceed between frames.
        while (gameStarts_ == 0 && std::chrono::steady_clock::now() < end) {
            platform::Director::instance().stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Returned after a timeout as well, so a caller has to check gameStarts_ before it relies
        // on the result.
        return module;
    }

    // Reads the state from disk through a new InstalledContent rather than from a module, so it
    // also works after a child process was killed. The updater gets writable/ as its root and
    // keeps its content in the update folder below it. With nothing installed the tests expect
    // 1.0.0.0.
    std::string installedVersion() const {
        platform::InstalledContent content((dir_ / "writable" / "update").string());
        return UpdateConfig::read(content.activeDir()).currentVersion;
    }

    // Declared before server_, so it is destroyed after it and the served directory outlives the
    // server object.
    testsupport::TempDir dir_{"hexpop-update"};
    std::string privateKey_, publicKey_;
    std::vector<std::string> savedPaths_;
    testsupport::LocalServer server_;
    // runUpdate() does not reset this. A test that runs the updater again after a start must set
    // it to 0 first, or the frame loop ends at once.
    int gameStarts_ = 0;
};

// A failed archive is recorded as a test failure and an empty one is returned, so the calling test
// goes on.
Bytes zip(const std::vector<ArchiveEntry>& entries) {
    auto bytes = platform::makeArchive(entries);
    EXPECT_TRUE(bytes);
    return bytes.value_or(Bytes{});
}

TEST_F(UpdateRoadTest, VersionsInstallOneByOneAndStopBeforeTheTearingVersion) {
    startServer();
    serveIndex(
        "1.1.0.0",
        {{"1.0.0.0", ""},
         {"1.0.1.0", servePackage("1.0.1.0", zip(packageOf("1.0.1.0", {{"data/c_extra.json", "[1]"}})))},
         {"1.0.2.0", servePackage("1.0.2.0", zip(packageOf("1.0.2.0", {{"res/Login/new.json", "{}"}})))},
         {"1.1.0.0", servePackage("1.1.0.0", zip(packageOf("1.1.0.0", {{"data/c_torn.json", "[]"}})))}});
    auto module = runUpdate();
    ASSERT_EQ(gameStarts_, 1) << module->lastError();
    EXPECT_EQ(module->lastError(), "");
    EXPECT_EQ(installedVersion(), "1.0.2.0");
    ASSERT_TRUE(Update_Data);
    EXPECT_EQ(Update_Data->targetVersion, "1.1.0.0");
    EXPECT_EQ(Update_Data->versionCount, 3);
    EXPECT_EQ(Update_Data->currentCount, 2);
    const fs::path active = module->activeDir();
    EXPECT_EQ(readText(active / "data/c_extra.json"), "[1]");  // kept from the earlier version
    EXPECT_TRUE(fs::exists(active / "res/Login/new.json"));
    EXPECT_FALSE(fs::exists(active / "data/c_torn.json"));
    // The content in use stands first on the search paths.
    EXPECT_EQ(platform::FileUtils::instance().searchPaths().front(), active.string() + "/res/");
    EXPECT_EQ(platform::FileUtils::instance().fullPathForFilename("data/c_extra.json"),
              (active / "data/c_extra.json").string());
    // Nothing is left of the staging.
    for (const auto& entry : fs::directory_iterator(dir_ / "writable" / "update")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("staging-")) << entry.path();
    }
}

TEST_F(UpdateRoadTest, EveryRefusedPackageLeavesTheInstalledContentInUse) {
    struct Case {
        const char* what;
        Bytes package;
        std::size_t indexSize;  // 0: the package's own size
        bool badSignature;
    };
    const Bytes good = zip(packageOf("1.0.1.0", {{"data/c_new.json", "[2]"}}));
    // Cut before it is served, so its signature and index size match the shortened bytes and only
    // the archive itself is broken.
    const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // All but the first case carry a signature by the right key, so their refusal has to come from
    // a later check than the signature.
    const std::vector<Case> cases = {
        {"signature of another key", good, 0, true},
        {"size other than the index says", good, good.size() + 7, false},
        {"truncated archive", truncated, 0, false},
        {"absolute path", zip(packageOf("1.0.1.0", {{"/etc/hexpop-owned", "x"}})), 0, false},
        {"parent path", zip(packageOf("1.0.1.0", {{"data/../../escape.json", "x"}})), 0, false},
        {"link entry", zip(packageOf("1.0.1.0", {{"data/link.json", "/etc/passwd", 0120777}})), 0, false},
        {"file outside the data folders", zip(packageOf("1.0.1.0", {{"src/main.lua", "x"}})), 0, false},
        {"package without its own version", zip({{"data/c_new.json", "[2]"}}), 0, false},
    };
    startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetUpdateRun();
        gameStarts_ = 0;
        serveIndex("1.0.1.0",
                   {{"1.0.0.0", ""}, {"1.0.1.0", servePackage("1.0.1.0", c.package, c.indexSize)}});
        // servePackage() has already written a matching signature. This replaces it with a
        // well-formed one over the same bytes by a different key, so only the key is wrong.
        if (c.badSignature) {
            auto other = platform::generateEd25519();
            ASSERT_TRUE(other);
            auto signature = platform::signEd25519(other->first, c.package);
            writeBytes(dir_ / "site" / "p-1.0.1.0.zip.sig", *signature);
        }
        auto module = runUpdate();
        // A refused update must still let the player in: the game starts once, with the error
        // recorded.
        EXPECT_EQ(gameStarts_, 1);
        EXPECT_NE(module->lastError(), "");
        EXPECT_EQ(installedVersion(), "1.0.0.0");
        EXPECT_EQ(module->activeDir(), "");
        EXPECT_FALSE(fs::exists(dir_ / "escape.json"));
        EXPECT_FALSE(fs::exists("/etc/hexpop-owned"));
        EXPECT_TRUE(Update_Data && Update_Data->hasError);
    }
}

TEST_F(UpdateRoadTest, AMissingIndexOrPackageStartsTheGameOnWhatIsInstalled) {
    startServer();
    auto module = runUpdate();  // no index served at all
    EXPECT_EQ(gameStarts_, 1);
    EXPECT_NE(module->lastError(), "");
    resetUpdateRun();
    gameStarts_ = 0;
    // This index is signed and valid, but gone.zip was never written to the site, so the run gets
    // past the index and fails at the package.
    serveIndex("1.0.1.0", {{"1.0.0.0", ""}, {"1.0.1.0", "\"package\": \"gone.zip\", \"size\": 10"}});
    module = runUpdate();
    EXPECT_EQ(gameStarts_, 1);
    EXPECT_EQ(installedVersion(), "1.0.0.0");
}

TEST_F(UpdateRoadTest, AnIndexSignedByAnotherKeyIsNotFollowed) {
    startServer();
    serveIndex("1.0.1.0",
               {{"1.0.0.0", ""},
                {"1.0.1.0", servePackage("1.0.1.0", zip(packageOf("1.0.1.0", {{"data/x.json", "[]"}})))}});
    auto other = platform::generateEd25519();
    ASSERT_TRUE(other);
    // The index and package keep their signatures by the first key, while the updater now gets a
    // public key that matches neither. It has to be swapped before runUpdate(), which copies it
    // into the options.
    publicKey_ = other->second;
    auto module = runUpdate();
    EXPECT_EQ(gameStarts_, 1);
    EXPECT_NE(module->lastError().find("not signed"), std::string::npos);
    EXPECT_EQ(installedVersion(), "1.0.0.0");
}

// Each child process runs the updater and kills itself at a named step of the install. The parent
// then checks the directory both share on disk.
TEST_F(UpdateRoadTest, AKillDuringTheSwapLeavesOneWholeVersionInUse) {
    startServer();
    serveIndex("1.0.1.0",
               {{"1.0.0.0", ""},
                {"1.0.1.0", servePackage("1.0.1.0", zip(packageOf("1.0.1.0", {{"data/v.json", "[1]"}})))}});
    for (const char* step : {"before-rename", "before-pointer", "before-swap"}) {
        SCOPED_TRACE(step);
        const pid_t child = ::fork();
        if (child == 0) {
            static std::string stopAt;
            stopAt = step;
            // Set in the child only, so the parent's later run is not stopped. The lambda captures
            // nothing and reads the static stopAt instead. SIGKILL runs no destructors, so the
            // child cannot delete the temporary directory or stop the parent's server.
            platform::InstalledContent::stepHook = [](const char* at) {
                if (stopAt == at) {
                    ::kill(::getpid(), SIGKILL);
                }
            };
            runUpdate();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child whose hook never fired leaves through _exit(0) and is caught here, so a renamed
        // step cannot pass unnoticed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not stopped at " << step;
        EXPECT_EQ(installedVersion(), "1.0.0.0");
    }
    // The next start sweeps what the killed runs left and installs the version whole.
    auto module = runUpdate();
    // Still counts from 0, because the children changed only their own copies of gameStarts_.
    ASSERT_EQ(gameStarts_, 1) << module->lastError();
    EXPECT_EQ(installedVersion(), "1.0.1.0");
    EXPECT_EQ(readText(fs::path(module->activeDir()) / "data/v.json"), "[1]");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_ / "writable" / "update")) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before the exact comparison,
    // which also rules out leftover staging folders.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"active", "v1.0.1.0"}));
}

TEST_F(UpdateRoadTest, ThePackagingToolMakesPackagesTheUpdaterTakes) {
    const fs::path work = dir_ / "tool";
    fs::create_directories(work / "content/data");
    std::ofstream(work / "content/data/c_tool.json") << "[7]";
    // Lies outside data/, so pack is expected to leave it out; the last check of the test looks
    // for it.
    std::ofstream(work / "content/notes.txt") << "left out";
    auto run = [](const std::string& args) {
        return std::system((std::string(PKGSIGN_PROGRAM) + " " + args).c_str());
    };
    // std::system returns a wait status with the exit code in the high byte: 2 << 8 is 512, an
    // exit code of 2.
    ASSERT_EQ(run((work / "key.pem").string() + " x"), 2 << 8);  // usage
    ASSERT_EQ(run("keygen " + (work / "key.pem").string() + " " + (work / "pub.pem").string()), 0);
    ASSERT_EQ(run("pack " + (dir_ / "site/p-1.0.1.0.zip").string() + " 1.0.1.0 " +
                  (work / "content").string() + " >/dev/null 2>&1"),
              0);
    ASSERT_EQ(run("sign " + (work / "key.pem").string() + " " + (dir_ / "site/p-1.0.1.0.zip").string()), 0);
    // The tool's keys replace the fixture's before serveIndex(), so the index is signed by the
    // same key as the package and the updater can check both with one public key.
    privateKey_ = readText(work / "key.pem");
    publicKey_ = readText(work / "pub.pem");
    startServer();
    // The entry is written by hand because servePackage() would overwrite the tool's package and
    // signature with its own.
    serveIndex("1.0.1.0", {{"1.0.0.0", ""},
                           {"1.0.1.0", "\"package\": \"p-1.0.1.0.zip\", \"size\": " +
                                           std::to_string(fs::file_size(dir_ / "site/p-1.0.1.0.zip"))}});
    auto module = runUpdate();
    ASSERT_EQ(gameStarts_, 1) << module->lastError();
    EXPECT_EQ(installedVersion(), "1.0.1.0");
    EXPECT_EQ(readText(fs::path(module->activeDir()) / "data/c_tool.json"), "[7]");
    EXPECT_FALSE(fs::exists(fs::path(module->activeDir()) / "notes.txt"));
}

}  // namespace
