/*
 * Exercises FileUtils on real files in a temporary directory: finding names through search paths
 * and two read-only roots, reading bytes, and writing under a separate writable path. The fixture
 * points one FileUtils at three folders there, and its helpers prepare files and inspect results
 * with the standard library, so that FileUtils is not judged only by its own answers. Lookups come
 * first, together with the cache that must be dropped when paths or roots change. The write tests
 * then check content, modes and leftovers on disk. A lookup that finds nothing is silent, whereas
 * a failed write, rename or removal must return false and log a problem.
 */
#include "platform/files/FileUtils.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "support/FileModes.h"
#include "support/ScopedEnv.h"
#include "tests/support/ProblemLog.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {
namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    // These calls only name the three folders, and nothing here creates them. Tests make the
    // inputs they need through put().
    void SetUp() override {
        files_.setResourceRoot((dir_ / "res").string());
        files_.setAssetRoot((dir_ / "gen").string());
        files_.setWritablePath((dir_ / "w").string());
    }

    // Writes `content` at `relative` under the temp dir, creating directories.
    fs::path put(const std::string& relative, const std::string& content) {
        fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given. The unnamed stream closes at the end of this
        // statement, so the content can be read back as soon as put() returns.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A file that cannot be opened also gives an empty string, so this cannot prove that a file is
    // gone; tests use fs::exists for that.
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists one level only, with directories included, so a stray temporary file next to a target
    // shows up.
    std::vector<std::string> entries(const fs::path& path) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no set order, and the expected lists are sorted by name.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before `files_`, so the directory is set up first and outlives the object that
    // works in it.
    testsupport::TempDir dir_{"hexpop-files"};
    FileUtils files_;
};

TEST_F(FileUtilsTest, LooksUpSearchPathsInOrder) {
    put("res/a/x.txt", "a-x");
    put("res/b/x.txt", "b-x");
    put("res/b/y.txt", "b-y");
    put("res/top.txt", "top");
    put("abs/z.txt", "abs-z");
    // A directory that matches the name must not count as a hit; the case for "sub" relies on
    // this.
    fs::create_directories(dir_ / "res/a/sub");
    const std::string absDir = (dir_ / "abs").string();

    struct Case {
        std::vector<std::string> paths;
        std::string name;
        std::string expected;  // relative to the temp dir; "" for not found
    };
    // An empty list searches the resource root itself, as does an empty entry. With only "a"
    // listed, top.txt is not found, so the root is no silent fallback. Absolute entries are used
    // as they are, and a trailing slash makes no difference.
    const Case cases[] = {
        {{"a", "b"}, "x.txt", "res/a/x.txt"},
        {{"b", "a"}, "x.txt", "res/b/x.txt"},
        {{"a", "b"}, "y.txt", "res/b/y.txt"},
        {{"a/", "b/"}, "y.txt", "res/b/y.txt"},
        {{"a", absDir}, "z.txt", "abs/z.txt"},
        {{}, "top.txt", "res/top.txt"},
        {{"", "a"}, "top.txt", "res/top.txt"},
        {{"a"}, "top.txt", ""},
        {{"a", "b"}, "missing.txt", ""},
        {{"a"}, "sub", ""},
        {{"a"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "name '" << c.name << "' with " << c.paths.size() << " paths");
        files_.setSearchPaths(c.paths);
        const std::string expected = c.expected.empty() ? "" : (dir_ / c.expected).string();
        EXPECT_EQ(files_.fullPathForFilename(c.name), expected);
        EXPECT_EQ(files_.isFileExist(c.name), !expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(files_.getStringFromFile(c.name), slurp(expected));
        }
    }
}

TEST_F(FileUtilsTest, GeneratedAssetsAreFoundAfterTheResourceRoot) {
    put("res/res/shared.png", "source");
    put("gen/res/shared.png", "generated");
    put("gen/res/only.png", "generated only");
    put("gen/top.png", "generated top");
    struct Case {
        std::string assetRoot;  // relative to the temp dir; "-" for none
        std::string name;
        std::string expected;  // relative to the temp dir; "" for not found
    };
    const Case cases[] = {
        {"gen", "shared.png", "res/res/shared.png"},
        {"gen", "only.png", "gen/res/only.png"},
        {"gen", "top.png", "gen/top.png"},
        {"-", "only.png", ""},
        {"elsewhere", "only.png", ""},
    };
    // Search paths apply under both roots. shared.png therefore has two candidates,
    // res/res/shared.png and gen/res/shared.png, and the resource root wins; top.png is reached
    // through the empty entry.
    files_.setSearchPaths({"res/", ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assetRoot + " " + c.name);
        // An empty asset root turns the second root off. Since only.png was found under "gen" two
        // cases earlier, changing the root must also forget that cached answer.
        files_.setAssetRoot(c.assetRoot == "-" ? "" : (dir_ / c.assetRoot).string());
        const std::string expected = c.expected.empty() ? "" : (dir_ / c.expected).string();
        EXPECT_EQ(files_.fullPathForFilename(c.name), expected);
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassSearchPaths) {
    const std::string outside = put("elsewhere/f.bin", "data").string();
    // "a" does not exist in this test, so a hit can come only from the absolute name itself.
    files_.setSearchPaths({"a"});
    EXPECT_EQ(files_.fullPathForFilename(outside), outside);
    EXPECT_EQ(files_.getStringFromFile(outside), "data");
    EXPECT_EQ(files_.fullPathForFilename((dir_ / "elsewhere/none.bin").string()), "");
}

TEST_F(FileUtilsTest, MissingFilesAreQuiet) {
    files_.setSearchPaths({"a", "b"});
    testsupport::ProblemLog log;
    EXPECT_EQ(files_.fullPathForFilename("nope.png"), "");
    EXPECT_FALSE(files_.isFileExist("nope.png"));
    // A missing file reads as nullopt rather than as empty content, so callers can tell the two
    // apart.
    EXPECT_EQ(files_.getStringFromFile("nope.png"), std::nullopt);
    EXPECT_EQ(files_.getDataFromFile("nope.png"), std::nullopt);
    EXPECT_TRUE(log.problems().empty());
}

TEST_F(FileUtilsTest, AddSearchPathAppendsOrPrepends) {
    files_.setSearchPaths({"m"});
    files_.addSearchPath("back");
    files_.addSearchPath("front", true);
    EXPECT_EQ(files_.searchPaths(), (std::vector<std::string>{"front", "m", "back"}));
}

// Each read stores a result for the same name before the next change, so a change that failed to
// drop the cache would return the previous letter.
TEST_F(FileUtilsTest, CacheFollowsSearchPathAndRootChanges) {
    put("res/a/x.txt", "a");
    put("res/b/x.txt", "b");
    put("res/c/x.txt", "c");
    put("other/a/x.txt", "other");
    files_.setSearchPaths({"a", "b"});
    EXPECT_EQ(files_.getStringFromFile("x.txt"), "a");

    files_.setSearchPaths({"b", "a"});
    EXPECT_EQ(files_.getStringFromFile("x.txt"), "b");
    files_.addSearchPath("c", true);
    EXPECT_EQ(files_.getStringFromFile("x.txt"), "c");
    // "a" is already in the list, at the back; adding it to the front must still make it win over
    // "c".
    files_.addSearchPath("a", true);
    EXPECT_EQ(files_.getStringFromFile("x.txt"), "a");
    files_.setResourceRoot((dir_ / "other").string());
    EXPECT_EQ(files_.getStringFromFile("x.txt"), "other");

    // A cached hit stays until the cache is purged, even if the file goes away.
    const std::string cached = files_.fullPathForFilename("x.txt");
    fs::remove(cached);
    // A hit is not checked against the disk again, so the returned path may name a file that no
    // longer exists.
    EXPECT_EQ(files_.fullPathForFilename("x.txt"), cached);
    files_.purgeCache();
    EXPECT_EQ(files_.fullPathForFilename("x.txt"), "");
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
    // The explicit length is needed because the text starts with a zero byte, where a plain C
    // string would end. The line-ending bytes would expose any text-mode conversion.
    const std::string binary("\0\x01\xff\r\n\x7f end", 10);
    put("res/bin.dat", binary);
    put("res/empty.txt", "");
    EXPECT_EQ(files_.getStringFromFile("bin.dat"), binary);
    EXPECT_EQ(files_.getDataFromFile("bin.dat"), std::vector<uint8_t>(binary.begin(), binary.end()));

    // An empty file exists: present and empty, unlike a missing one.
    ASSERT_TRUE(files_.getStringFromFile("empty.txt").has_value());
    EXPECT_EQ(*files_.getStringFromFile("empty.txt"), "");
    ASSERT_TRUE(files_.getDataFromFile("empty.txt").has_value());
    EXPECT_TRUE(files_.getDataFromFile("empty.txt")->empty());
}

// The order is the path set in code, then the first variable, then XDG_DATA_HOME, then HOME. Only
// the last two get a subfolder added. An empty first variable counts as absent, a relative
// XDG_DATA_HOME is passed over, and trailing slashes are removed.
TEST_F(FileUtilsTest, WritablePathPrecedence) {
    const std::string d = dir_.string();
    struct Case {
        std::string set;
        std::optional<std::string> hexpop, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {d + "/set/", d + "/env", d + "/xdg", d + "/home", d + "/set"},
        {"", d + "/env//", d + "/xdg", d + "/home", d + "/env"},
        {"", std::nullopt, d + "/xdg", d + "/home", d + "/xdg/hexpop"},
        {"", "", d + "/xdg/", d + "/home", d + "/xdg/hexpop"},
        {"", std::nullopt, std::nullopt, d + "/home", d + "/home/.local/share/hexpop"},
        {"", std::nullopt, "relative/xdg", d + "/home", d + "/home/.local/share/hexpop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv hexpop("HEXPOP_WRITABLE_DIR", c.hexpop);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // A new object is needed because the fixture's one already has a path set, and an answer
        // from an earlier case must not carry over. The variables are set before it is made.
        FileUtils files;
        files.setWritablePath(c.set);
        EXPECT_EQ(files.writablePath(), c.expected);
        // Asking for the path also creates it, with missing parents such as .local/share.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(FileUtilsTest, UncreatableWritablePathIsEmpty) {
    // A plain file where a parent folder is needed makes creation fail even for root, which a
    // permission bit would not.
    put("blocker", "a file");
    files_.setWritablePath((dir_ / "blocker/w").string());
    testsupport::ProblemLog log;
    EXPECT_EQ(files_.writablePath(), "");
    EXPECT_FALSE(files_.writeStringToFile("x", "f.txt"));
    EXPECT_FALSE(log.problems().empty());
}

TEST_F(FileUtilsTest, WritesRelativeToWritablePathAndReplacesWholeFile) {
    ASSERT_TRUE(files_.writeStringToFile("a long first version", "saves/slot.json"));
    const fs::path target = dir_ / "w/saves/slot.json";
    EXPECT_EQ(slurp(target), "a long first version");

    // The second text is shorter on purpose: writing over the old bytes without cutting the file
    // would leave "shortg first version".
    ASSERT_TRUE(files_.writeStringToFile("short", "saves/slot.json"));
    EXPECT_EQ(slurp(target), "short");
    // Nothing but the target may remain, so a temporary file used for the write has to be gone.
    EXPECT_EQ(entries(dir_ / "w/saves"), std::vector<std::string>{"slot.json"});

    const std::vector<uint8_t> bytes = {0, 1, 2, 0xfe, 0xff, 0};
    const std::string absolute = (dir_ / "abs/data.bin").string();
    // An absolute name bypasses the writable path, and its missing folder is created here too.
    ASSERT_TRUE(files_.writeDataToFile(bytes, absolute));
    EXPECT_EQ(files_.getDataFromFile(absolute), bytes);
    // Empty data still produces a file, which reads back as present and empty.
    ASSERT_TRUE(files_.writeDataToFile({}, absolute));
    EXPECT_EQ(files_.getDataFromFile(absolute), std::vector<uint8_t>{});
}

TEST_F(FileUtilsTest, PlayerFilesArePrivateAndFoldersThatExistKeepTheirMode) {
    using testsupport::modeOf;
    // Held for the whole test, because the process umask takes bits away from the modes of new
    // files and folders.
    const testsupport::ScopedUmask umask;
    files_.setWritablePath((dir_ / "w/player").string());
    ASSERT_EQ(files_.writablePath(), (dir_ / "w/player").string());
    ASSERT_TRUE(files_.writeStringToFile("account", "saves/slot.json"));
    ASSERT_TRUE(files_.createDirectory("cache/images"));
    // The list includes folders made only on the way to a deeper one, such as "w"; they must be as
    // private as the last.
    for (const char* folder :
         {"w", "w/player", "w/player/saves", "w/player/cache", "w/player/cache/images"}) {
        EXPECT_EQ(modeOf(dir_ / folder), 0700u) << folder;
    }
    EXPECT_EQ(modeOf(dir_ / "w/player/saves/slot.json"), 0600u);

    // A folder of the player's own choosing stays as it is; a file replaced in it becomes private.
    fs::create_directories(dir_ / "shared");
    // Modes are set explicitly here and for the file below, since those given at creation pass
    // through the umask.
    fs::permissions(dir_ / "shared", fs::perms(0755));
    put("shared/device.txt", "old");
    fs::permissions(dir_ / "shared/device.txt", fs::perms(0644));
    files_.setWritablePath((dir_ / "shared").string());
    ASSERT_TRUE(files_.writeStringToFile("new", "device.txt"));
    EXPECT_EQ(modeOf(dir_ / "shared"), 0755u);
    EXPECT_EQ(modeOf(dir_ / "shared/device.txt"), 0600u);
}

TEST_F(FileUtilsTest, WriteSwapsInANewFileInsteadOfOverwriting) {
    // A reader holding the old file (here a hard link) keeps the old bytes: the new content arrived by
    // rename, so a crash halfway through a write can never leave a half-written file at the target.
    ASSERT_TRUE(files_.writeStringToFile("old", "f.txt"));
    fs::create_hard_link(dir_ / "w/f.txt", dir_ / "old-link");
    ASSERT_TRUE(files_.writeStringToFile("new", "f.txt"));
    EXPECT_EQ(slurp(dir_ / "w/f.txt"), "new");
    EXPECT_EQ(slurp(dir_ / "old-link"), "old");
}

TEST_F(FileUtilsTest, FailedWritesWarnAndLeaveNoTrace) {
    put("w/file.txt", "keep");
    fs::create_directories(dir_ / "w/adir");
    // In turn: the target is a directory, a parent is a plain file, the name is empty, and the
    // name ends as a directory would.
    const std::string cases[] = {"adir", "file.txt/inner.txt", "", "adir/"};
    for (const std::string& path : cases) {
        SCOPED_TRACE("'" + path + "'");
        testsupport::ProblemLog log;
        EXPECT_FALSE(files_.writeStringToFile("x", path));
        EXPECT_EQ(log.problems().size(), 1u);
    }
    EXPECT_EQ(slurp(dir_ / "w/file.txt"), "keep");
    // Failure must not leave a temporary file beside the target or inside it, nor harm what was
    // there before.
    EXPECT_EQ(entries(dir_ / "w"), (std::vector<std::string>{"adir", "file.txt"}));
    EXPECT_TRUE(entries(dir_ / "w/adir").empty());
}

TEST_F(FileUtilsTest, DirectoryAndFileHelpers) {
    EXPECT_TRUE(files_.createDirectory("a/b/c"));
    EXPECT_TRUE(fs::is_directory(dir_ / "w/a/b/c"));
    // Creating a folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(files_.createDirectory("a/b/c"));

    ASSERT_TRUE(files_.writeStringToFile("one", "a/f.txt"));
    EXPECT_TRUE(files_.renameFile("a/f.txt", "a/b/g.txt"));
    EXPECT_EQ(slurp(dir_ / "w/a/b/g.txt"), "one");
    EXPECT_FALSE(fs::exists(dir_ / "w/a/f.txt"));

    // Renaming onto an existing file replaces it, and a relative source may be paired with an
    // absolute destination.
    ASSERT_TRUE(files_.writeStringToFile("two", "a/h.txt"));
    EXPECT_TRUE(files_.renameFile("a/h.txt", (dir_ / "w/a/b/g.txt").string()));
    EXPECT_EQ(slurp(dir_ / "w/a/b/g.txt"), "two");

    EXPECT_TRUE(files_.removeFile("a/b/g.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "w/a/b/g.txt"));

    struct Failure {
        const char* what;
        // Stored as a callable so that the operation runs inside the loop, once that case's log is
        // listening.
        std::function<bool()> call;
    };
    put("w/plain", "x");
    // The missing file is the one removed just above, and a/b still holds "c", so the order of
    // these steps matters.
    const Failure failures[] = {
        {"directory over a file", [&] { return files_.createDirectory("plain/sub"); }},
        {"remove a missing file", [&] { return files_.removeFile("a/b/g.txt"); }},
        {"remove a directory", [&] { return files_.removeFile("a/b"); }},
        {"rename a missing file", [&] { return files_.renameFile("none", "other"); }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        testsupport::ProblemLog log;
        EXPECT_FALSE(failure.call());
        EXPECT_EQ(log.problems().size(), 1u);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "w/a/b/c"));
}

}  // namespace
}  // namespace platform
