// Two roles of one development server, each the game's own road by script (headless on the paced clock,
// or in a window when a display exists): the first logs in and reports its position on the nearby page;
// the second finds it by its id and sends it a friend request, sees it among the recommended and the
// nearby players, and asks its own friends for energy. The server's records are read after: they hold
// the friend request to the first role and the energy requests to the second role's friends. The
// screenshots stay in the test's folder of the build tree.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

// Runs the game on `script` with its own save in `dir` and a phone that knows its position.
GameRun runScript(const std::filesystem::path& dir, int loginPort, const std::string& script) {
    writeServerSettings(dir / "settings.json", loginPort, "\"phone\": {\"location\": \"31.2:121.5\"}");
    return runGame(
        {HEXPOP_SHOTS_DIR, dir, dir / "settings.json"},
        scriptArguments(sourceScript("tests/integration/friends/scripts/" + script), displayOrHeadless()));
}

// The number of mails of `subject` from `sender` (0 for any) to `recver` (0 for any) in the server's file.
int mailCount(const std::filesystem::path& db, int subject, int sender, int recver) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return -1;
    }
    sqlite3_busy_timeout(handle, 2000);
    sqlite3_stmt* stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(handle,
                           "SELECT COUNT(*) FROM mails WHERE subject = ?1 AND (?2 = 0 OR sender = ?2) AND "
                           "(?3 = 0 OR recver = ?3)",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(stmt, 1, subject);
        sqlite3_bind_int(stmt, 2, sender);
        sqlite3_bind_int(stmt, 3, recver);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            n = sqlite3_column_int(stmt, 0);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return n;
}

TEST(FriendScriptTest, TwoRolesFindEachOtherAndTheSecondAsksItsFriendsForEnergy) {
    TempFolder dir;
    const std::filesystem::path db = dir.path() / "devserver.sqlite";
    // Every role gets three friends of its own at its first login: the first role is 10001 and its
    // friends 10002 to 10004, the second role 10005 and its friends 10006 to 10008.
    // The two runs of the game take about a minute; the server outlives them with room to spare.
    DevServerProcess server({"--db", db.string(), "--friends", "3", "--exit-after", "230"},
                            (dir.path() / "devserver.log").string());
    ASSERT_TRUE(server.started());

    const GameRun first = runScript(dir.path() / "role-a", server.loginPort(), "role-a.txt");
    EXPECT_EQ(first.status, 0) << first.output;
    expectInOrder(first.output,
                  {"scene stagemap", "shot friends-a-list.png", "nearby players: position reported",
                   "shot friends-a-nearby.png", "script finished"});

    const GameRun second = runScript(dir.path() / "role-b", server.loginPort(), "role-b.txt");
    EXPECT_EQ(second.status, 0) << second.output;
    expectInOrder(second.output, {"scene stagemap", "shot friends-b-list.png", "shot friends-b-found.png",
                                  "friends: friend request to 10001 sent", "shot friends-b-sent.png",
                                  "shot friends-b-recommended.png", "nearby players: position reported",
                                  "shot friends-b-nearby.png", "ask friends: tag 1 asked 3 friend(s)",
                                  "shot friends-b-asked.png", "script finished"});

    EXPECT_EQ(mailCount(db, 1, 10005, 10001), 1) << "the friend request waits for the first role";
    EXPECT_EQ(mailCount(db, 3, 10005, 0), 3) << "one energy request for each of the second role's friends";
    for (int friendRole = 10006; friendRole <= 10008; ++friendRole) {
        EXPECT_EQ(mailCount(db, 3, 10005, friendRole), 1) << friendRole;
    }
    EXPECT_EQ(mailCount(db, 3, 0, 10001), 0) << "the first role is not yet a friend of the second";
    for (const char* shot :
         {"friends-a-list.png", "friends-a-nearby.png", "friends-b-found.png", "friends-b-recommended.png",
          "friends-b-nearby.png", "friends-b-ask-energy.png"}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(HEXPOP_SHOTS_DIR) / shot)) << shot;
    }
}

}  // namespace
