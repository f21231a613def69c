// The chapter map's rules as tables: chapters shown per scroll position, the order the background images
// load in, the lock of stage buttons and chapter gates, the centring of the view (short maps included),
// the stars' layout, the follow-up after a battle and the look of a prop slot.
#include "world/system/login/StageSy/StageMapRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/system/StageSelPropRules.h"

namespace {

using stageMap::egg_Status;

// A scroll position is zero or negative, and its negation is the height in the map at which the
// view's bottom stands. The chapter holding that height is the lowest one shown, and the next two
// follow it. Scroll -1500 puts the view's bottom at 1500, between 1080 and 2160, so chapter 2
// leads and chapters 2, 3 and 4 are shown.
TEST(StageMapRulesTest, TheLowestChapterInViewAndTheTwoAboveItAreShown) {
    // Six chapters of 1080 each, as the map builds them.
    const std::vector<float> bottoms = {0, 1080, 2160, 3240, 4320, 5400};
    // The result has one flag per chapter, lowest chapter first, so each expected list is as long
    // as bottoms.
    struct Case {
        const char* what;
        float scroll;
        std::vector<bool> shown;
    };
    // The rows cover the inside of a chapter, an exact boundary and both ends. At -1080 the
    // boundary belongs to the chapter that begins there, so chapter 1 is already hidden. At -4560,
    // which is 1920 - 6480, chapter 5 leads and just one chapter is left above it. At -6000 the
    // view's bottom lies in the last chapter, which does not lead a group, so nothing is shown.
    const Case cases[] = {
        {"at the very bottom", 0, {true, true, true, false, false, false}},
        {"the view's bottom inside chapter 2", -1500, {false, true, true, true, false, false}},
        {"exactly at chapter 2's bottom", -1080, {false, true, true, true, false, false}},
        {"the view's bottom inside chapter 4", -3300, {false, false, false, true, true, true}},
        {"at the top: the last chapter only as the second or third",
         -4560,
         {false, false, false, false, true, true}},
        {"beyond the top", -6000, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageMap::visibleChapters(bottoms, c.scroll), c.shown) << c.what;
    }
    // No chapters give an empty list, not a failure on a missing first element.
    EXPECT_TRUE(stageMap::visibleChapters(std::vector<float>{}, 0).empty());
    // A lone chapter is also the last one, and since the last chapter does not lead, its flag is
    // false even at scroll 0.
    EXPECT_EQ(stageMap::visibleChapters(std::vector<float>{0}, 0), std::vector<bool>{false}) << "one chapter";
}

// The second argument of imagePlan is the highest image index, so 12 means thirteen images. The
// rows fit a window from 2 * chapter - 3 to 2 * chapter + 4, cut to the indexes that exist:
// chapter 3 gives 3 to 10, chapter 1 gives -1 to 6 cut to 0 to 6, and chapter 6 gives 9 to 16 cut
// to 9 to 12. In each row the two lists together name each image once.
TEST(StageMapRulesTest, ImagesAroundTheChapterLoadAtOnceAndTheOthersNearestFirst) {
    struct Case {
        const char* what;
        std::optional<int> chapter;
        std::vector<int> atOnce;
        std::vector<int> queued;
    };
    // The queue works outwards from the window, the lower neighbour first: for chapter 3 it is 2,
    // 11, 1, 12, 0. When one side runs out, the other goes on alone, as in the rows for chapters 1
    // and 6. Without a chapter nothing loads at once and the queue spreads from the middle image,
    // 6, taking the upper neighbour first.
    const Case cases[] = {
        {"chapter 1", 1, {0, 1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}},
        {"chapter 6", 6, {9, 10, 11, 12}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"chapter 3", 3, {3, 4, 5, 6, 7, 8, 9, 10}, {2, 11, 1, 12, 0}},
        {"no chapter", std::nullopt, {}, {6, 7, 5, 8, 4, 9, 3, 10, 2, 11, 1, 12, 0}},
    };
    for (const Case& c : cases) {
        const stageMap::ImagePlan plan = stageMap::imagePlan(c.chapter, 12);
        EXPECT_EQ(plan.atOnce, c.atOnce) << c.what;
        EXPECT_EQ(plan.queued, c.queued) << c.what;
    }
    // The index is padded to two digits. From 63 on, 60 is taken off, so 63 uses picture 03 and 80
    // uses picture 20, while 60 to 62 keep pictures of their own.
    EXPECT_EQ(stageMap::imagePath(0), "Stage/Image/Stage_pic_map_00.jpg");
    EXPECT_EQ(stageMap::imagePath(12), "Stage/Image/Stage_pic_map_12.jpg");
    EXPECT_EQ(stageMap::imagePath(62), "Stage/Image/Stage_pic_map_62.jpg");
    EXPECT_EQ(stageMap::imagePath(63), "Stage/Image/Stage_pic_map_03.jpg") << "after 62 the images repeat";
    EXPECT_EQ(stageMap::imagePath(80), "Stage/Image/Stage_pic_map_20.jpg");
    // What is unloaded is the complement of the same window: chapter 2 keeps 1 to 8, which leaves
    // 0 and 9 to 12. Without a chapter no window exists, so each index from 0 to the highest is
    // listed.
    EXPECT_EQ(stageMap::imagesToUnload(2, 12), (std::vector<int>{0, 9, 10, 11, 12}));
    EXPECT_EQ(stageMap::imagesToUnload(std::nullopt, 3), (std::vector<int>{0, 1, 2, 3}));
}

// In these rows a stage above curMaxStage is closed, and a stage already reached is closed too
// while its chapter is the one named by unLockChapter and lockStatus is 1. The pair on stage 31
// shows the lock alone deciding: with curMaxStage 31 it is closed under lock 1 and open under lock
// 0.
TEST(StageMapRulesTest, StageButtonsOpenByTheChapterLock) {
    struct Case {
        int chapter, stage, unLockChapter, lockStatus, curMaxStage;
        bool open;
    };
    // The numbering behind the rows is fifteen stages a chapter, so 16 begins chapter 2, 31
    // chapter 3 and 76 chapter 6. Stage 20 of chapter 2 stays open while chapter 3 is locked, as
    // the lock does not reach back to earlier chapters.
    const Case cases[] = {
        {1, 5, 1, 0, 5, true},    {1, 6, 1, 0, 5, false},   {2, 16, 1, 0, 5, false},
        {2, 20, 3, 1, 31, true},  {3, 31, 3, 1, 31, false}, {3, 31, 3, 0, 31, true},
        {3, 32, 3, 0, 31, false}, {6, 76, 6, 1, 76, false}, {5, 75, 6, 0, 76, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageMap::stageOpen(c.chapter, c.stage, c.unLockChapter, c.lockStatus, c.curMaxStage),
                  c.open)
            << "chapter " << c.chapter << " stage " << c.stage << " U " << c.unLockChapter << " lock "
            << c.lockStatus << " max " << c.curMaxStage;
    }
}

// A gate belongs to the chapter below the one it leads to. Chapter 2's gate waits when
// unLockChapter is 3 and the lock is 1, and opens once the lock is 0. Gates of the unlocked
// chapter itself stay closed.
TEST(StageMapRulesTest, TheGateBeforeTheLockedChapterWaits) {
    struct Case {
        int chapter, unLockChapter, lockStatus;
        egg_Status egg;
    };
    // Both rows with unLockChapter 6, the same number as the fourth argument passed below, expect
    // Close. That holds for chapter 1 too, although its gate is open when unLockChapter is 3, so
    // this case has to be decided ahead of the comparison of chapters.
    const Case cases[] = {
        {1, 1, 0, egg_Status::Close}, {1, 1, 1, egg_Status::Close}, {1, 3, 1, egg_Status::Open},
        {2, 3, 1, egg_Status::Wait},  {2, 3, 0, egg_Status::Open},  {3, 3, 1, egg_Status::Close},
        {5, 6, 0, egg_Status::Close}, {1, 6, 1, egg_Status::Close}, {4, 5, 1, egg_Status::Wait},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageMap::eggState(c.chapter, c.unLockChapter, c.lockStatus, 6), c.egg)
            << "chapter " << c.chapter << " U " << c.unLockChapter << " lock " << c.lockStatus;
    }
}

// The wanted position is view / 2 - screenY, held between view - map and 0. For screenY 3000 in a
// view of 1920 that is 960 - 3000 = -2040. For 6300 it would be -5340, and the limit 1920 - 6480 =
// -4560 takes over.
TEST(StageMapRulesTest, TheViewCentresOnTheStageAsFarAsTheEndsAllow) {
    struct Case {
        const char* what;
        float screenY, view, map, content;
    };
    // For a map of 1000 the lower limit view - map is +920, above the upper limit of 0. The result
    // must still be 0, so the order in which the two limits are applied matters.
    const Case cases[] = {
        {"in the middle", 3000, 1920, 6480, -2040},
        {"less than half a view above the bottom", 500, 1920, 6480, 0},
        {"less than half a view below the top", 6300, 1920, 6480, -4560},
        {"a map shorter than the view", 300, 1920, 1000, 0},
        {"a map exactly the view's height", 1500, 1920, 1920, 0},
        {"an empty map", 0, 1920, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(stageMap::centredContentY(c.screenY, c.view, c.map), c.content) << c.what;
    }
}

// Counts outside 1 to 3 give no places, so a caller can pass a score's star count unchecked.
// Offsets scale with the second argument: at 40 two stars stand at -24 and 24, which is 0.6 of it,
// and the outer star of three at -48, which is 1.2 of it.
TEST(StageMapRulesTest, StarsStandInALineOrAnArc) {
    EXPECT_TRUE(stageMap::starPlaces(0, 40).empty());
    EXPECT_TRUE(stageMap::starPlaces(4, 40).empty());
    EXPECT_TRUE(stageMap::starPlaces(-1, 40).empty());
    ASSERT_EQ(stageMap::starPlaces(1, 40).size(), 1u);
    EXPECT_FLOAT_EQ(stageMap::starPlaces(2, 40)[0].dx, -24);
    EXPECT_FLOAT_EQ(stageMap::starPlaces(2, 40)[1].dx, 24);
    // Three stars form the arc: the outer ones are turned by 30 and -30 and the middle one is
    // enlarged to 1.2.
    const auto arc = stageMap::starPlaces(3, 40);
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_FLOAT_EQ(arc[0].dx, -48);
    EXPECT_FLOAT_EQ(arc[0].rotation, 30);
    EXPECT_FLOAT_EQ(arc[1].scale, 1.2f);
    EXPECT_FLOAT_EQ(arc[2].rotation, -30);
}

// Code and lock decide together. Codes 0 and 1 lead to the start panel when nothing is locked and
// differ under a lock, where 0 gives nothing and 1 the unlock offer. Codes 2 and 3 ignore the
// lock, and the unknown code 7 gives no follow-up.
TEST(StageMapRulesTest, TheFollowUpAfterABattleGoesByCodeAndChapterLock) {
    using F = stageMap::ReturnFollowUp;
    struct Case {
        int code, lock;
        F followUp;
    };
    const Case cases[] = {
        {0, 0, F::StartPanel},   {0, 1, F::None},         {1, 0, F::StartPanel},
        {1, 1, F::UnlockOffer},  {2, 0, F::StartPanel},   {2, 1, F::StartPanel},
        {3, 0, F::EndlessPanel}, {3, 1, F::EndlessPanel}, {7, 0, F::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageMap::returnFollowUp(c.code, c.lock), c.followUp)
            << "code " << c.code << " lock " << c.lock;
    }
}

// The states overlap, so their order decides: locked comes before chosen, chosen before free, free
// before the counts. The locked row sets a choice, a free use and a stock of 3 as well, to prove
// that the lock wins over all of them.
TEST(StageMapRulesTest, ASlotShowsItsPropByTheFirstRowThatApplies) {
    struct Case {
        const char* what;
        PropInfo prop;
        bool drawSelection;
        bool lock, countFrame;
        // An empty optional is not equal to one holding false. The locked row therefore demands
        // that these parts are left unset, while the other rows demand an explicit true or false.
        std::optional<bool> check, count, plus, freeBadge;
        std::int64_t number;
    };
    // Builds a record from the five values the look depends on. The id and the type are the same
    // in each row, so a difference in look comes from these values or from drawSelection.
    auto prop = [](std::int64_t active, std::int64_t sel, std::int64_t freeNum, std::int64_t sum,
                   std::int64_t given) {
        PropInfo p;
        p.id = 1;
        p.propType = 148;
        p.propActive = active;
        p.SelStatus = sel;
        p.freeNum = freeNum;
        p.propSum = sum;
        p.localGivNum = given;
        return p;
    };
    // With drawSelection false the chosen prop falls through to the stock row and shows its count
    // of 3. The count adds propSum and localGivNum, 2 + 1 = 3 in the last row. A free use drops
    // the count frame, also while the prop is chosen.
    const Case cases[] = {
        {"locked", prop(0, 1, 1, 3, 0), true, true, false, {}, {}, {}, {}, 0},
        {"chosen", prop(1, 1, 0, 3, 0), true, false, true, true, false, false, false, 0},
        {"chosen with a free use", prop(1, 1, 2, 3, 0), true, false, false, true, false, false, false, 0},
        {"chosen, opening draw: as in stock", prop(1, 1, 0, 3, 0), false, false, true, false, true, false,
         false, 3},
        {"free", prop(1, 0, 1, 0, 0), true, false, false, false, false, false, true, 0},
        {"none left", prop(1, 0, 0, 0, 0), true, false, true, false, false, true, false, 0},
        {"in stock, owned and given", prop(1, 0, 0, 2, 1), true, false, true, false, true, false, false, 3},
    };
    for (const Case& c : cases) {
        const stageProps::SlotLook look = stageProps::slotLook(c.prop, c.drawSelection);
        EXPECT_EQ(look.lock, c.lock) << c.what;
        EXPECT_EQ(look.countFrame, c.countFrame) << c.what;
        EXPECT_EQ(look.check, c.check) << c.what;
        EXPECT_EQ(look.count, c.count) << c.what;
        EXPECT_EQ(look.plus, c.plus) << c.what;
        EXPECT_EQ(look.freeBadge, c.freeBadge) << c.what;
        // The number has a meaning just where the count is shown, so the zeros in the other rows
        // are fillers and are not compared.
        if (c.count.value_or(false)) {
            EXPECT_EQ(look.number, c.number) << c.what;
        }
    }
}

// Marks find their record by id, whereas chosenProps answers with prop types: record 2 is marked
// and 149 comes back.
TEST(StageMapRulesTest, KeptMarksGoBackOnTheRecordsTheyName) {
    std::vector<PropInfo> props(3);
    for (int i = 0; i < 3; ++i) {
        props[static_cast<std::size_t>(i)].id = i + 1;
        props[static_cast<std::size_t>(i)].propType = 148 + i;
    }
    props[1].SelStatus = 1;
    const std::vector<SavedPropMark> marks = stageProps::marksOf(props);
    // The marks are cleared between saving and restoring, so the choice found afterwards can have
    // come from the saved marks alone.
    for (PropInfo& p : props) {
        p.SelStatus = 0;
    }
    stageProps::restoreMarks(props, marks);
    EXPECT_EQ(stageProps::chosenProps(props), std::vector<int>{149});
    // Restoring does not clear records that the marks leave out: record 2 keeps its earlier mark,
    // so 149 stands beside the new 150.
    stageProps::restoreMarks(props, {{3, 1}, {9, 1}});
    EXPECT_EQ(stageProps::chosenProps(props), (std::vector<int>{149, 150}))
        << "a mark naming no record is ignored";
}

}  // namespace

namespace {

// Rows are built from the friends who have a score in the reply, plus the player's own row, and
// are sorted by score. The ranks are counted afresh: the reply's own rank values, 9 and 99 here,
// do not reach the rows.
TEST(StageMapRulesTest, RankingRowsComeFromFriendsAndThePlayerByScore) {
    auto friendsOf = [](int n) {
        std::vector<FriendEntry> list;
        for (int i = 1; i <= n; ++i) {
            FriendEntry f;
            f.roleid = 100 + i;
            // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
            f.name = 'f';
            f.name += std::to_string(i);
            f.iconid = i % 3;  // some 0
            list.push_back(f);
        }
        return list;
    };
    // Scores fall by one per friend, base - 1 for the first, so the friends are already in order
    // and the player's place follows from the score given to the own row.
    auto scoresOf = [](int n, std::int64_t base) {
        std::vector<stageProps::ReplyScore> reply;
        for (int i = 1; i <= n; ++i) {
            reply.push_back({100 + i, base - i, 99});
        }
        return reply;
    };
    const RankRow own{7, 1, "Me", 0, "own.png"};
    auto withScore = [own](std::int64_t score) {
        RankRow row = own;
        row.score = score;
        return row;
    };

    std::vector<FriendEntry> friends = friendsOf(2);
    // Having friends is not enough for a row, a score is needed, and an own score of 0 counts as
    // none unless the last argument asks for the own row regardless.
    EXPECT_TRUE(stageProps::rankRows({}, friends, own, false).empty()) << "online, nobody has a score";
    ASSERT_EQ(stageProps::rankRows({}, friends, own, true).size(), 1u) << "endless: the player alone";
    EXPECT_EQ(stageProps::rankRows({{555, 900, 1}}, friends, own, false).size(), 0u)
        << "not a friend: no row";

    const auto rows = stageProps::rankRows({{101, 500, 9}, {102, 300, 9}}, friends, withScore(400), false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].score, 500);
    EXPECT_EQ(rows[1].id, 7);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[2].rank, 3);
    EXPECT_EQ(friends[1].iconid, 2);
    // Picture numbers start at 0 and icons at 1, so the icon is lowered by one for the path.
    EXPECT_EQ(rows[0].img, "CommonRes/Image/Common_pic_touxiang_00.png") << "icon 1";

    // The friend list is passed as a changeable object and corrected in place, so the returned
    // rows can be dropped here. The third friend is the one built with icon 0.
    std::vector<FriendEntry> zero = friendsOf(3);
    stageProps::rankRows({{103, 10, 1}}, zero, own, false);
    EXPECT_EQ(zero[2].iconid, 1) << "an icon 0 becomes 1 in the friend list";

    std::vector<FriendEntry> many = friendsOf(31);
    // Thirty friends score 999 to 970 and the player 1, which is rank 31. The own row is moved up
    // one place to index 29 but keeps rank 31, and the friend it displaces keeps rank 30 at index
    // 30, so index and rank part company here.
    const auto thirty = stageProps::rankRows(scoresOf(30, 1000), many, withScore(1), false);
    ASSERT_EQ(thirty.size(), 31u);
    EXPECT_EQ(thirty[29].id, 7) << "ranking 31st: moved to place 30";
    EXPECT_EQ(thirty[29].rank, 31);
    EXPECT_EQ(thirty[30].rank, 30);
    // One more scoring friend makes the player 32nd. The move applies to rank 31 alone, so the own
    // row stays at index 31.
    const auto below = stageProps::rankRows(scoresOf(31, 1000), many, withScore(1), false);
    EXPECT_EQ(below[31].id, 7) << "ranking 32nd: not among the first 30";
    const auto some = stageProps::rankRows(scoresOf(29, 1000), many, withScore(5000), false);
    ASSERT_EQ(some.size(), 30u);
    EXPECT_EQ(some[0].id, 7);
    EXPECT_EQ(some[29].rank, 30);
}

// The friend list holds the player's own entry and the server ranks the player among the friends: the
// player still has one row, the own one, on both panels.
TEST(StageMapRulesTest, ThePlayerRankedByTheServerIsOneRow) {
    // Id 7 appears as a friend, in the reply with 450 and as the own row. The friend entry and the
    // reply's score must both be passed over, or the player would be listed twice.
    std::vector<FriendEntry> friends(2);
    friends[0].roleid = 7;  // the player's own entry
    friends[0].name = "own entry";
    friends[1].roleid = 101;
    friends[1].name = "f1";
    friends[1].iconid = 1;
    const RankRow own{7, 1, "Me", 400, "own.png"};
    struct Case {
        const char* what;
        std::int64_t ownScore;
        bool alwaysOwn;
        std::size_t rows;
    };
    // With an own score of 0 and no forced row, the server's 450 does not bring the player back,
    // and just friend 101 remains.
    const Case cases[] = {
        {"stage panel, a best score", 400, false, 2},
        {"stage panel, no best score here", 0, false, 1},
        {"endless panel", 400, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RankRow mine = own;
        mine.score = c.ownScore;
        const auto rows = stageProps::rankRows({{7, 450, 1}, {101, 500, 2}}, friends, mine, c.alwaysOwn);
        ASSERT_EQ(rows.size(), c.rows);
        const auto ownRows =
            std::count_if(rows.begin(), rows.end(), [](const RankRow& r) { return r.id == 7; });
        // Friend 101 takes one row in each case, so whatever is left of the expected count must be
        // the player's: one row in the first and third case, none in the second.
        EXPECT_EQ(static_cast<std::size_t>(ownRows), c.rows - 1);
        for (const RankRow& r : rows) {
            EXPECT_NE(r.name, "own entry") << "the player's row is the own row, named by the language text";
        }
    }
}

}  // namespace

namespace {

// The player, id 7, is first taken out of whichever entry holds it, an entry left without figures
// is dropped, and then the player goes to the front of the entry for stage 20. While a chapter
// waits, the last step is left out.
TEST(StageMapRulesTest, ThePlayersAvatarStandsFirstAtTheHighestStageWhileNoChapterWaits) {
    auto entry = [](std::int64_t stage, std::vector<std::int64_t> roles) {
        StageRankEntry e;
        e.pStageId = stage;
        for (std::int64_t r : roles) {
            e.pSarsranks.push_back({r, 1, 2});
        }
        return e;
    };
    struct Case {
        const char* what;
        std::vector<StageRankEntry> before;
        bool waiting;
        std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> after;  // stage, roles
    };
    // A stage without an entry gets a new one at the end of the list, so the expected order
    // matters: stage 5 or 19 stays ahead of the added 20.
    const Case cases[] = {
        {"friends at the stage", {entry(20, {11, 12})}, false, {{20, {7, 11, 12}}}},
        {"no one there yet", {entry(5, {11})}, false, {{5, {11}}, {20, {7}}}},
        {"moved on from the last stage, which empties", {entry(19, {7})}, false, {{20, {7}}}},
        {"the old place keeps its friends", {entry(19, {7, 11})}, false, {{19, {11}}, {20, {7}}}},
        {"a chapter waits: nowhere", {entry(20, {7, 11})}, true, {{20, {11}}}},
    };
    for (const Case& c : cases) {
        std::vector<StageRankEntry> entries = c.before;
        stageMap::placeOwnAvatar(entries, 7, 3, 20, c.waiting);
        ASSERT_EQ(entries.size(), c.after.size()) << c.what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].pStageId, c.after[i].first) << c.what;
            std::vector<std::int64_t> roles;
            for (const StageRankFriend& f : entries[i].pSarsranks) {
                roles.push_back(f.roleid);
            }
            EXPECT_EQ(roles, c.after[i].second) << c.what;
        }
    }
    EXPECT_EQ(stageMap::avatarTag(1, 1), 2415);
    // With 0 as the second argument the step is a fifth of the third, 20 of 100. With 1 it grows
    // with the first argument, 60, 70 and 80 for 2, 3 and 4, but 1 keeps the step of 20.
    EXPECT_FLOAT_EQ(stageMap::figureStep(4, 1, 100), 80);
    EXPECT_FLOAT_EQ(stageMap::figureStep(3, 1, 100), 70);
    EXPECT_FLOAT_EQ(stageMap::figureStep(2, 1, 100), 60);
    EXPECT_FLOAT_EQ(stageMap::figureStep(4, 0, 100), 20);
    EXPECT_FLOAT_EQ(stageMap::figureStep(1, 1, 100), 20);
}

}  // namespace

namespace {

// The check returns corrected values together with the decision to run. Three steps already done
// turn 0, 0 into the finished 3, 1, while two steps leave it due. A state of 1, 0 goes back to 0,
// 0 whether or not a ticket is held, and the ticket decides just whether the step runs.
TEST(StageMapRulesTest, TheEndlessTutorialStateIsAdjustedBeforeItsOutsideStep) {
    struct Case {
        std::int64_t s1, s2, steps;
        bool ticket;
        std::int64_t s1After, s2After;
        bool run;
    };
    const Case cases[] = {
        {0, 0, 3, true, 3, 1, false},   // counted as done
        {0, 0, 2, true, 0, 0, true},    // the start step is due
        {1, 0, 0, true, 0, 0, true},    // the start step again
        {1, 0, 0, false, 0, 0, false},  // no ticket: adjusted, not run
        {2, 1, 5, true, 2, 1, true},    // the outside prop step
        {3, 1, 5, true, 3, 1, false},   // done
    };
    for (const Case& c : cases) {
        const stageProps::EndlessGuideState state =
            stageProps::endlessGuideCheck(c.s1, c.s2, c.steps, c.ticket);
        // The messages name the values put in, not those that came out, so a failure points to its
        // row of the table.
        EXPECT_EQ(state.s1, c.s1After) << c.s1 << "," << c.s2;
        EXPECT_EQ(state.s2, c.s2After) << c.s1 << "," << c.s2;
        EXPECT_EQ(state.run, c.run) << c.s1 << "," << c.s2;
    }
}

// The answer holds zero-based places in the record list, neither ids nor types. Of the first five
// records, place 1 is inactive and place 3 has no uses left, which leaves 0, 2 and 4.
TEST(StageMapRulesTest, PropHintCandidatesAreTheUnlockedOwnedPropsOfTheFirstFive) {
    std::vector<PropInfo> props(7);
    // The loop below runs to props.size() and reads this array by the same index, so both need the
    // same length. The last two types stand at places 5 and 6 and are there to be left out,
    // although their records are active and owned.
    const std::int64_t types[] = {148, 149, 145, 146, 147, 9, 150};
    for (std::size_t i = 0; i < props.size(); ++i) {
        props[i].id = static_cast<std::int64_t>(i + 1);
        props[i].propType = types[i];
        props[i].propActive = 1;
        props[i].propSum = 1;
    }
    props[1].propActive = 0;
    props[3].propSum = 0;
    EXPECT_EQ(stageProps::hintCandidates(props), (std::vector<int>{0, 2, 4}));
    // Being a candidate does not mean having a slot on the panel: place 2 is a candidate above and
    // yet has none.
    EXPECT_TRUE(stageProps::hintHasSlot(0));
    EXPECT_TRUE(stageProps::hintHasSlot(1));
    EXPECT_FALSE(stageProps::hintHasSlot(2));
}

}  // namespace
