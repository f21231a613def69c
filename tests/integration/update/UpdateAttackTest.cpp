// The updater against a hostile or broken update site over real HTTP: packages that try to write outside
// the data folders or through links, zip bombs, truncated and slow downloads, missing and wrong
// signatures, indexes that lie about sizes, and versions offered again. Each attack ends with a clear
// reason, the game started on what is installed, and the installed content exactly as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UpdateSite.h"

namespace {

using namespace updatesite;

class UpdateAttackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        site_.start();
        // Version 1.0.1.0 is installed first, over the same site.
        serveChain(site_.servePackage("p-1.0.2.0.zip", installed_));
        // This run must succeed, or the later comparisons would hold for a site where nothing was
        // ever installed.
        UpdateRun first = runUpdate(site_);
        ASSERT_EQ(first.gameStarts, 1);
        ASSERT_EQ(site_.installedVersion(), "1.0.2.0") << first.module->lastError();
    }

    // The index of the site: 1.0.0.0, then 1.0.1.0 with its package entry, then 1.0.2.0 with `offer`.
    void serveChain(const std::string& offer) {
        site_.serveIndex(
            "1.0.2.0",
            {{"1.0.0.0", ""}, {"1.0.1.0", site_.servePackage("p-1.0.1.0.zip", older_)}, {"1.0.2.0", offer}});
    }

    Site site_;
    // Built from site_, so it has to stay declared after it: members are initialised in
    // declaration order.
    UpdaterWorld world_{site_};
    const Bytes older_ = zip(packageOf("1.0.1.0", {{"data/c_first.json", "[1]"}}));
    const Bytes installed_ =
        zip(packageOf("1.0.2.0", {{"data/c_first.json", "[1]"}, {"res/Login/keep.json", "{}"}}));
};

TEST_F(UpdateAttackTest, EveryAttackIsRefusedAndLeavesTheInstalledContentAsItWas) {
    const std::string outside = (site_.dir() / "outside").string();
    // The process id keeps the path apart from that of another run on the same machine, so a file
    // found there at the end points to this run.
    const std::string absolute = "/tmp/hexpop-attack-" + std::to_string(::getpid());
    const Bytes good = zip(packageOf("1.0.3.0", {{"data/c_new.json", "[3]"}}));
    struct Case {
        const char* what;
        std::function<void()> serve;  // serves the index (and what it names) of the attack
        const char* reason;           // a part of the updater's reason; "" when nothing is due at all
    };
    auto offer = [this](const Bytes& package, std::uint64_t indexSize = 0) {
        site_.serveIndex("1.0.3.0", {{"1.0.2.0", ""},
                                     {"1.0.3.0", site_.servePackage("p-1.0.3.0.zip", package, indexSize)}});
    };
    const std::vector<Case> cases = {
        {"a parent path",
         [&] {
             offer(zip(packageOf("1.0.3.0", {{"data/../../outside", "x"}})));
         },
         "\"..\""},
        {"a parent path to the config",
         [&] {
             offer(zip(packageOf("1.0.3.0", {{"res/../UpdateConfig.json", "{}"}})));
         },
         "\"..\""},
        {"an absolute path",
         [&] {
             offer(zip(packageOf("1.0.3.0", {{absolute, "x"}})));
         },
         "an absolute path"},
        {"a link entry",
         [&] {
             // The mode is octal and its high bits, 0120000, mark a symbolic link; the entry's
             // content is then the link's target.
             offer(zip(packageOf("1.0.3.0", {{"data/c_first.json", "/etc/passwd", 0120777}})));
         },
         "not a plain file or folder"},
        {"a link to a folder and a file through it",
         [&] {
             // The order of entries matters: the link comes first, so writing the second entry
             // through it would land in the outside folder.
             offer(zip(packageOf("1.0.3.0", {{"data/out", outside, 0120777}, {"data/out/c_x.json", "x"}})));
         },
         "not a plain file or folder"},
        {"a device entry",
         [&] {
             // Here the high bits are 020000, a character device, with ordinary 0644 permissions
             // below them.
             offer(zip(packageOf("1.0.3.0", {{"data/dev", "", 020644}})));
         },
         "not a plain file or folder"},
        {"a zip bomb past the total",
         [&] {
             // 300u << 20 is 314,572,800 bytes of one character, which packs very small. The
             // expected reason is the total, not the ratio.
             offer(zip(packageOf("1.0.3.0", {{"data/bomb.json", std::string(300u << 20, '0')}})));
         },
         "unpacks to more than allowed"},
        {"a zip bomb by its ratio",
         [&] {
             // At 20,971,520 bytes this one is expected to fail on the ratio instead, so the two
             // limits are covered separately.
             offer(zip(packageOf("1.0.3.0", {{"data/bomb.json", std::string(20u << 20, '0')}})));
         },
         "times its packed size"},
        {"a truncated download",
         [&] {
             offer(good);
             site_.rules({{"p-1.0.3.0.zip", R"({"mode": "truncate"})"}});
         },
         "cannot be fetched"},
        {"a signature of another key",
         [&] {
             offer(good);
             auto other = platform::generateEd25519();
             // Signs the served package again with a freshly generated key, after offer has put
             // the package in place. The signature is well formed but belongs to the wrong key,
             // unlike the ten bytes used further down.
             site_.sign(site_.site() / "p-1.0.3.0.zip", other->first);
         },
         "is not signed by the update key"},
        {"a missing signature",
         [&] {
             offer(good);
             fs::remove(site_.site() / "p-1.0.3.0.zip.sig");
         },
         ".sig: HTTP status 404"},
        {"a signature that is no signature",
         [&] {
             offer(good);
             writeBytes(site_.site() / "p-1.0.3.0.zip.sig", Bytes(10, 7));
         },
         "is not signed by the update key"},
        {"an index that lists the package larger than it is", [&] { offer(good, good.size() + 1000); },
         "is not of the size the index gives"},
        {"an index that lists the package past the limit", [&] { offer(good, 1ull << 40); },
         "no package of a usable size"},
        {"an older signed package offered as the next version",
         [&] {
             site_.serveIndex("1.0.3.0",
                              {{"1.0.2.0", ""}, {"1.0.3.0", site_.servePackage("p-1.0.3.0.zip", older_)}});
         },
         "does not carry its own version"},
        {"an index whose chain goes back to an older version",
         [&] {
             site_.serveIndex("1.0.3.0",
                              {{"1.0.2.0", ""}, {"1.0.1.0", site_.servePackage("p-1.0.1.0.zip", older_)}});
         },
         "does not rise"},
        {"an older signed index offered again",
         [&] {
             site_.serveIndex("1.0.1.0",
                              {{"1.0.0.0", ""}, {"1.0.1.0", site_.servePackage("p-1.0.1.0.zip", older_)}});
         },
         ""},
        {"a package that comes a few bytes a second",
         [&] {
             offer(good);
             // Bytes keep arriving here, so a check for silence alone would not end the transfer;
             // the stall cases below cover silence.
             site_.rules({{"p-1.0.3.0.zip", R"({"mode": "dribble", "bytes_per_second": 16})"}});
         },
         "too slowly or not at all"},
        {"a package the server never answers",
         [&] {
             offer(good);
             site_.rules({{"p-1.0.3.0.zip", R"({"mode": "stall"})"}});
         },
         "too slowly or not at all"},
        {"an index the server never answers",
         [&] {
             offer(good);
             site_.rules({{"index.json", R"({"mode": "stall"})"}});
         },
         "the version index cannot be fetched"},
    };
    const std::string active = site_.activeDir();
    // Taken over the whole update root and not just the active folder, so that leftovers beside it
    // count as a change too.
    const auto before = picture(site_.updateRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the rules of the case before. The package name is the same in nearly all cases,
        // so an old truncate or stall rule would otherwise spoil the next one.
        site_.rules({});
        c.serve();
        UpdateRun run = runUpdate(site_);
        EXPECT_EQ(run.gameStarts, 1);
        // The empty reason needs its own branch: searching for an empty string succeeds in any
        // text and would let every error pass.
        if (*c.reason == 0) {
            EXPECT_EQ(run.module->lastError(), "");
        } else {
            EXPECT_NE(run.module->lastError().find(c.reason), std::string::npos) << run.module->lastError();
        }
        // A stalled transfer is given up after the stall time, not the total.
        EXPECT_LT(run.seconds, 15);
        EXPECT_EQ(site_.installedVersion(), "1.0.2.0");
        EXPECT_EQ(site_.activeDir(), active);
        // The content is not reset between cases, so this check also confirms the starting state
        // of the next one.
        EXPECT_EQ(picture(site_.updateRoot()), before);
        EXPECT_FALSE(fs::exists(site_.dir() / "outside"));
        EXPECT_FALSE(fs::exists(site_.writable() / "outside"));
        EXPECT_FALSE(fs::exists(absolute));
    }
}

}  // namespace
