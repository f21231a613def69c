#pragma once
// The game server: logs a role in with the token its log-on issued, sends the player record and the
// pushes that close the client's sync, answers every request of the catalogue with its reply and
// pushes, and pushes to other players what concerns them (mail, friends, help). The role of a request is
// the role logged in on its connection, whatever role id or sender the request carries.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/Service.h"
#include "tools/devserver/Store.h"
#include "tools/devserver/Tables.h"

namespace PbCommon {
class FriendCliInfo;
}
namespace immortaldb {
class Task;
}

namespace devserver {

class GameService : public Service {
  public:
    struct Config {
        int pageSize = 20;         // entries per page of paged replies
        std::string notice;        // the notice-board text pushed at login; none when empty
        bool everyoneIsGm = true;  // every role may use the GM console
        int maxFriends = 100;
        // Friends made for every role at its first game-server login, each with a best score on every
        // stage (for the friends' rankings); 0 makes none.
        int seededFriends = 0;
        // The leaves of a role that has none stored yet; below 0, kStartMoney.
        std::int64_t startMoney = -1;
        // A new role has reached this stage: at its first game-server login it gets a one-star best on
        // every stage before it; 0 or 1 gives none.
        int reachedStage = 0;
        // The ad flag pushed at every game-server login: videos and interstitials on (adisshow 1) or
        // off (0). The control line `ads on|off` changes it while the server runs.
        bool showAds = false;
    };

    GameService(Store& store, const ServerTables& tables, Config config, std::function<std::int64_t()> now);

    ServerKind kind() const override { return ServerKind::Game; }
    void closed(ConnId conn) override;
    void handle(ConnId conn, const ReceivedFrame& frame, Answer& out) override;
    bool loggedIn(ConnId conn) const override { return sessions_.count(conn) != 0; }
    // `pay ORDER`: the carrier's back end reports the order paid; it is credited once, with the recharge
    // notice and the pushes to its role when that role is online. `notice TEXT`: the notice board's text
    // (a typed "\n" is a line break) pushed to every role online.
    bool command(const std::string& line, Answer& out, std::string& reply) override;

    // The role logged in on a connection, if any.
    std::optional<RoleId> roleOf(ConnId conn) const;

    // Starting values of a new role.
    static constexpr std::int64_t kStartMoney = 50;
    // The leaves a role holds while none are stored: Config::startMoney, else kStartMoney.
    std::int64_t startMoney() const { return config_.startMoney >= 0 ? config_.startMoney : kStartMoney; }
    static constexpr std::int64_t kStartSpirit = 5;
    static constexpr std::int64_t kStartTickets = 1;

  private:
    struct Request {
        ConnId conn;
        RoleId role;
        const ReceivedFrame& frame;
        Answer& out;
    };
    // What a change of the role's goods touched, so that one push of each kind follows.
    struct Changes {
        bool money = false;
        bool items = false;
        bool spirit = false;
    };
    using Handler = void (GameService::*)(Request&);

    static const std::map<std::uint32_t, Handler>& handlers();

    // Helpers.
    bool parse(Request& r, google::protobuf::Message& message);
    void reply(Request& r, std::uint32_t cmd, const google::protobuf::Message& message);
    void refuse(Request& r, std::uint16_t code);
    void pushTo(RoleId role, std::uint32_t cmd, const google::protobuf::Message& message, Answer& out);
    void pushChanges(RoleId role, const Changes& changes, Answer& out);
    void pushMoney(RoleId role, Answer& out);
    void pushItems(RoleId role, Answer& out);
    // The role's items as its item lists name them: the endless tickets held among them (item 2006), so
    // that a login reply names the server's ticket count even when no upload asks for it.
    std::map<std::uint32_t, std::uint32_t> listedItems(RoleId role);
    void pushSpirit(RoleId role, Answer& out);
    void pushMailCounts(RoleId role, Answer& out);
    void pushLockState(RoleId role, std::uint32_t behavior, Answer& out);
    // The ad settings (1030): the day's counted leaves videos, the interstitial's range, Config::showAds.
    void pushAdFlag(RoleId role, Answer& out);
    void grant(RoleId role, const std::vector<Goods>& goods, Changes& changes);
    bool spend(RoleId role, std::uint32_t price, Changes& changes);
    // Spends the offer's price and grants its goods; refuses the request (false) for an unknown offer or too
    // few leaves.
    bool purchase(Request& r, std::uint32_t offerId, Changes& changes);
    void fillFriendInfo(RoleId role, PbCommon::FriendCliInfo& info);
    std::uint32_t currentStage(RoleId role);
    // What a new role is given at its first game-server login: the seeded friends
    // (Config::seededFriends) and the stages reached (Config::reachedStage), once.
    void seedFriends(RoleId role);
    std::uint32_t totalStars(RoleId role);
    std::int64_t day() const { return now_() / 86400; }
    std::int64_t week() const { return (now_() / 86400 + 3) / 7; }
    void rollDailyState(RoleId role);
    void applyTask(RoleId role, const immortaldb::Task& task);
    void sendStageScores(Request& r);

    // Login and the sync.
    void login(Request& r);
    void sendSync(Request& r, bool firstLoginOfDay);

    // Requests, by area; each area's handlers live in the file named, and handlers() maps commands to them.
    // Player (GamePlayerRequests.cpp).
    void logout(Request& r);
    void ping(Request& r);
    void notServed(Request& r);
    void gmInstruction(Request& r);
    void changeIcon(Request& r);
    void changeName(Request& r);
    void commitSpirit(Request& r);
    void dataDone(Request& r);
    // Mail (GameMailRequests.cpp).
    void sendMail(Request& r);
    void checkMail(Request& r);
    void batchMail(Request& r);
    void mailList(Request& r);
    void systemMailList(Request& r);
    // The day's count `key` of a role's mail ("energy_given", "gifts_accepted"), 0 on a new day.
    std::int64_t mailDayCount(RoleId role, std::string_view key);
    void addMailDayCount(RoleId role, std::string_view key);
    // The control line `mail FROM TO SUBJECT`: a mail from one role to another, as their game would send.
    bool mailCommand(const std::string& line, Answer& out, std::string& reply);
    // The control lines that prepare roles for a test: `friend A B` (two roles become friends) and `lock
    // ROLE CHAPTER SECONDS` (the role waits SECONDS for CHAPTER); false for any other line.
    bool prepareCommand(const std::string& line, Answer& out, std::string& reply);
    // The control line `achieve ROLE ID NUM`: the role's progress on achievement ID becomes NUM, its stars
    // kept; its game learns it at its next login.
    bool achieveCommand(std::istringstream& words, std::string& reply);
    static constexpr long long kMaxAchieveValue = 1000000000;
    // The control line `weekaward ROLE RANK LEVEL`: the role ended last week's endless ranking at RANK with
    // the award of LEVEL waiting (a row of c_endless_rankaward); its game learns it at its next login.
    bool weekAwardCommand(std::istringstream& words, std::string& reply);
    static constexpr long long kMaxWeekRank = 1000000;
    static constexpr long long kMaxWeekAwardLevel = 100;
    // The control line `squirrel ROLE TASK NUM`: the role holds squirrel task TASK (a row of c_squirrel)
    // with NUM collected (0 to the row's target; at the target it has succeeded). A task the role does not
    // hold yet is offered not started, as the win screen would create it; one it holds keeps its start and
    // state. Its game learns it at its next login.
    bool squirrelCommand(std::istringstream& words, std::string& reply);
    // The control line `newcomer ROLE DAYS`: the role's newcomer task started DAYS (1 to 6) days earlier
    // than it did, its days' rows with it, so that the days it did not claim have run out; its game learns
    // it at its next login.
    bool newcomerCommand(std::istringstream& words, std::string& reply);
    // The control line `ads on|off`: ads shown from now on or not, pushed to every role online and at
    // every later login.
    bool adsCommand(std::istringstream& words, Answer& out, std::string& reply);
    // `state ROLE`: one line of what the server holds of the role's synced things (tests compare it).
    bool stateCommand(std::istringstream& words, std::string& reply);
    // `set ROLE money|spirit|tickets N` and `set ROLE item ID N`: the server changes the role's figure, as
    // a purchase elsewhere or a GM would; an online role gets the push of it.
    bool setCommand(std::istringstream& words, Answer& out, std::string& reply);
    // Friends (GameFriendRequests.cpp).
    void getUserInfo(Request& r);
    void deleteFriend(Request& r);
    void updateGeoPosition(Request& r);
    void neighbours(Request& r);
    void recommendFriends(Request& r);
    void inviteInfo(Request& r);
    // Goods and purchases (GameShopRequests.cpp).
    void buyItem(Request& r);
    void buyRevive(Request& r);
    void deleteItem(Request& r);
    void giftCode(Request& r);
    void chargeNotice(Request& r);
    void adAward(Request& r);
    void orderId(Request& r);
    // Stages and chapters (GameStageRequests.cpp).
    void starAward(Request& r);
    void chapterUnlockByMoney(Request& r);
    void updateChapterLockState(Request& r);
    void stageScoreSync(Request& r);
    void setStageScore(Request& r);
    void stageLog(Request& r);
    // Endless mode and rankings (GameRankRequests.cpp).
    void endlessScore(Request& r);
    void dailyBox(Request& r);
    void countryRank(Request& r);
    // The control line `notice TEXT`; false for any other line.
    bool noticeCommand(const std::string& line, Answer& out, std::string& reply);
    // The number a notice text goes out with: the same text, the same number.
    static std::uint32_t noticeId(const std::string& text);
    void friendStageRank(Request& r);
    void friendEndlessRank(Request& r);
    void endlessRank(Request& r);
    void updateTicket(Request& r);
    void weekAward(Request& r);
    void firstAward(Request& r);
    // Tasks, achievements and sign-in (GameTaskRequests.cpp).
    void achieveAward(Request& r);
    void achieveValueUpdate(Request& r);
    void signAward(Request& r);
    void updateTask(Request& r);
    void syncTasks(Request& r);
    void buyTaskRestart(Request& r);
    void newerTaskTime(Request& r);
    void taskAward(Request& r);

    Store& store_;
    const ServerTables& tables_;
    Config config_;
    std::function<std::int64_t()> now_;
    std::map<ConnId, RoleId> sessions_;
    // Energy requests agreed and not yet answered by their gift: request mail id to {giver, asker}.
    std::map<std::uint32_t, std::pair<RoleId, RoleId>> agreedEnergyRequests_;
    std::map<RoleId, ConnId> online_;
    std::uint64_t orders_ = 0;
    // Carrier orders handed out and not paid yet: order id to role and recharge id.
    struct PendingOrder {
        RoleId role = 0;
        std::uint32_t rechargeId = 0;
    };
    std::map<std::string, PendingOrder, std::less<>> pendingOrders_;
};

}  // namespace devserver
