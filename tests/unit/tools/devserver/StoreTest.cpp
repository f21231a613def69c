/*
 * Exercises the development server's Store through its public calls and checks what each call
 * leaves behind. The tests about the file itself (its bytes, its mode, its reopening) use a path
 * on disk. The others open ":memory:", which gives each test an empty database of its own. Inner
 * blocks end a Store or a Transaction before the checks that depend on it being closed. A fresh
 * store hands out role ids from 10001, and two tests rely on that number.
 */
#include "tests/support/TempDir.h"
#include "tools/devserver/Store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace devserver {
namespace {

TEST(DevServerStore, TheStateFileNeverHoldsATokenInTheClear) {
    const testsupport::TempDir dir("hexpop-devserver-token");
    const auto path = dir / "state.sqlite";
    {
        // The store must be closed before the file is read: with a write-ahead log, fresh rows can
        // sit in the -wal file until the last connection closes and moves them into the main file.
        Store store(path.string());
        const RoleRecord role = store.createRole("device-t", 1, 1, "Tia", 100);
        store.setToken(role.roleid, "secret-token-4242", 100);
        // Shows that the token really was stored and can be looked up by its clear text; without
        // this, a store that dropped it would pass the search below.
        EXPECT_EQ(store.roleOfToken("secret-token-4242"), std::optional<RoleId>(role.roleid));
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as no bytes, and the search below would then pass
    // without testing anything.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("secret-token-4242"), std::string::npos);
}

// The permission bits of a file or folder.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
    // gives 0, which matches no mode expected below, so a missing file fails the check.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(DevServerStore, TheStateFileIsTheOwnersOnlyAndSoAreTheFoldersMadeForIt) {
    // The process id keeps test runs that overlap out of each other's folder, and remove_all
    // clears what an earlier process with the same id may have left.
    const auto root =
        std::filesystem::temp_directory_path() / ("hexpop-devserver-modes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directory(root);
    ::chmod(root.c_str(), 0755);
    // With no umask the modes seen are the ones the server asks for.
    const mode_t previousMask = ::umask(0);
    // Each case lists the paths to look at once the store is open. The root is in both lists with
    // 0755, because a folder that was there before must keep its mode.
    struct Case {
        const char* what;
        std::filesystem::path database;
        std::vector<std::pair<std::filesystem::path, mode_t>> modes;
    };
    const Case cases[] = {
        {"a new file in an existing folder",
         root / "state.sqlite",
         {{root / "state.sqlite", 0600}, {root / "state.sqlite-wal", 0600}, {root, 0755}}},
        {"a new file in folders it makes",
         root / "a" / "b" / "state.sqlite",
         {{root / "a" / "b" / "state.sqlite", 0600},
          {root / "a" / "b", 0700},
          {root / "a", 0700},
          {root, 0755}}},
    };
    for (const Case& c : cases) {
        // The store stays open while the modes are read: SQLite deletes the -wal file when the
        // last connection closes, and modeOf would then give 0 for it.
        Store store(c.database.string());
        store.createRole("device-m", 1, 1, "Mo", 100);
        for (const auto& [path, mode] : c.modes) {
            EXPECT_EQ(modeOf(path), mode) << c.what << ": " << path;
        }
    }
    const auto existing = root / "existing.sqlite";
    // With the umask cleared the stream creates the file as 0666. The chmod to 0640 picks a mode
    // that differs both from that and from the 0600 of a file the store makes, so the check can
    // tell who set it.
    std::ofstream(existing).close();
    ::chmod(existing.c_str(), 0640);
    { Store store(existing.string()); }
    EXPECT_EQ(modeOf(existing), 0640u) << "an existing file keeps its mode";
    ::umask(previousMask);
    std::filesystem::remove_all(root);
}

TEST(DevServerStore, RolesTokensAndValues) {
    Store store(":memory:");
    const RoleRecord first = store.createRole("device-a", 1, 1, "Ann", 100);
    const RoleRecord second = store.createRole("device-a", 1, 1, "Bob", 101);
    // Ids count up from 10001 in order of creation, and one device may own several roles.
    EXPECT_EQ(first.roleid, 10001u);
    EXPECT_EQ(second.roleid, 10002u);
    EXPECT_EQ(store.rolesOf("device-a").size(), 2u);
    EXPECT_TRUE(store.rolesOf("device-b").empty());

    store.setToken(first.roleid, "t1", 100);
    store.setToken(first.roleid, "t2", 200);
    EXPECT_EQ(store.roleOfToken("t1"), std::nullopt) << "a new log-on replaces the role's token";
    EXPECT_EQ(store.roleOfToken("t2"), std::optional<RoleId>(first.roleid));

    // The third argument is what a role without a stored value gets: 50 here, then the stored 7
    // once setValue has run. The second role still gets 50, as values are kept per role.
    EXPECT_EQ(store.value(first.roleid, "money", 50), 50);
    store.setValue(first.roleid, "money", 7);
    EXPECT_EQ(store.value(first.roleid, "money", 50), 7);
    EXPECT_EQ(store.value(second.roleid, "money", 50), 50);
}

TEST(DevServerStore, TextWithQuotesIsStoredAsGiven) {
    Store store(":memory:");
    // If the name were pasted into the SQL text, its quote would end the literal and the rest
    // would run as a statement. Reading the role back and listing the device show that neither the
    // name nor the table was touched.
    const std::string name = "Robert'); DROP TABLE roles;--";
    const RoleRecord role = store.createRole("device", 1, 1, name, 1);
    EXPECT_EQ(store.role(role.roleid)->name, name);
    EXPECT_EQ(store.rolesOf("device").size(), 1u);
}

TEST(DevServerStore, ItemsMailFriendsAndHelpers) {
    Store store(":memory:");
    store.setItem(1, 145, 3);
    // Covers both ways to reach zero: item 146 is set to 0 without ever being held, while 145 goes
    // from 3 to 0.
    store.setItem(1, 146, 0);
    store.setItem(1, 145, 0);
    EXPECT_TRUE(store.items(1).empty()) << "a count of 0 is not kept";

    MailRecord request;
    request.recver = 2;
    request.sender = 1;
    request.subject = 1;
    request.items = {{0, 0, 0}};
    MailRecord gift = request;
    gift.subject = 5;
    gift.items = {{2, 2001, 10}, {50, 145, 1}};
    const std::uint32_t requestId = store.addMail(request);
    const std::uint32_t giftId = store.addMail(gift);
    // Two mails go to role 2 and each value of the flag counts one of them. The two items found
    // under true show that it selects the gift.
    EXPECT_EQ(store.mailCount(2, false), 1);
    EXPECT_EQ(store.mailCount(2, true), 1);
    ASSERT_EQ(store.mails(2, true).size(), 1u);
    EXPECT_EQ(store.mails(2, true)[0].items.size(), 2u);
    EXPECT_EQ(store.mail(giftId)->items[1].key, 145u);
    store.removeMail(requestId);
    EXPECT_EQ(store.mail(requestId), std::nullopt);

    store.addFriendship(1, 2);
    EXPECT_TRUE(store.areFriends(2, 1)) << "friendship goes both ways";
    store.removeFriendship(2, 1);
    EXPECT_FALSE(store.areFriends(1, 2));

    // The same helper added twice for one kind is listed once, and kinds are kept apart: clearing
    // Ticket removes 5 but leaves 6 under ChapterLock.
    store.addHelper(1, HelpKind::Ticket, 5);
    store.addHelper(1, HelpKind::Ticket, 5);
    store.addHelper(1, HelpKind::ChapterLock, 6);
    EXPECT_EQ(store.helpers(1, HelpKind::Ticket), std::vector<RoleId>{5});
    store.clearHelpers(1, HelpKind::Ticket);
    EXPECT_TRUE(store.helpers(1, HelpKind::Ticket).empty());
    EXPECT_EQ(store.helpers(1, HelpKind::ChapterLock).size(), 1u);
}

TEST(DevServerStore, ARequestThatFailsHalfWayChangesNothing) {
    Store store(":memory:");
    store.setValue(1, "money", 50);
    try {
        // The throw leaves this scope with the transaction unfinished, so its destructor undoes
        // the write of 20 and the value is 50 again.
        Store::Transaction transaction(store);
        store.setValue(1, "money", 20);
        throw std::runtime_error("the request failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store.value(1, "money"), 50);
    {
        // No commit call is needed: leaving the scope without an exception keeps the 30.
        Store::Transaction transaction(store);
        store.setValue(1, "money", 30);
    }
    EXPECT_EQ(store.value(1, "money"), 30);
}

TEST(DevServerStore, AnOrderIsCreditedOnce) {
    Store store(":memory:");
    EXPECT_TRUE(store.creditOrder("o-1", 1, "p", 1));
    // The repeat differs only in its last argument, which does not make it a new order.
    EXPECT_FALSE(store.creditOrder("o-1", 1, "p", 2));
}

TEST(DevServerStore, AFileKeepsTheStateAcrossRestarts) {
    const testsupport::TempDir dir("hexpop-devserver-store");
    const auto path = dir / "state.sqlite";
    {
        Store store(path.string());
        const RoleRecord role = store.createRole("device", 1, 1, "Kept", 5);
        store.setStageScore(role.roleid, 3, {1200, 2});
    }
    {
        Store store(path.string());
        ASSERT_EQ(store.rolesOf("device").size(), 1u);
        // 10001 is the id the first store gave the role, the first one in a new file. The score
        // must be found under the same id after reopening.
        EXPECT_EQ(store.stageScores(10001).at(3).score, 1200u);
    }
}

}  // namespace
}  // namespace devserver
