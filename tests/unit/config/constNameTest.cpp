/*
 * Pins the names, tags, masks and lookups that the game compares by value. Cases loop over a
 * whole-table list or over local rows, and stream a row's name so that a failure points to its
 * entry. Expected table sizes are literals, so adding a constant to a counted list fails a case
 * until the number is raised too. The tables are otherwise read only; the login case alone writes
 * globals, and it calls resetConstNameState before it ends.
 */
#include "config/constName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// insert().second is false when the set already holds the value, so the message names the later of
// two constants with one text. Two events sharing a text would reach each other's listeners,
// because dispatch selects listeners by that text.
TEST(ConstNameEvents, ValuesAreDistinct) {
    std::set<std::string_view> seen;
    for (const NamedText& event : g_allEventNames) {
        EXPECT_TRUE(seen.insert(event.value).second) << event.name << " repeats " << event.value;
    }
    // Counted apart from the loop, since an entry dropped from the list would simply not be
    // visited, and an empty list would pass.
    EXPECT_EQ(g_allEventNames.size(), 113u);
}

// The stage map dispatches loaded image paths as event names; no constant may be taken for one.
TEST(ConstNameEvents, NoValueLooksLikeAnImagePath) {
    for (const NamedText& event : g_allEventNames) {
        // Either character is enough to fail: the slash catches a path with folders, the dot a
        // bare file name with an extension.
        EXPECT_EQ(event.value.find('/'), std::string_view::npos) << event.name;
        EXPECT_EQ(event.value.find('.'), std::string_view::npos) << event.name;
    }
}

// Channel-SDK results are dispatched as "Dorviksdk_" + result type, so these constants carry exactly those
// names, and nothing else may start that way.
TEST(ConstNameEvents, DorviksdkValuesAreTheSdkResultNames) {
    constexpr std::string_view sdkPrefix = "Dorviksdk_";
    constexpr std::string_view constantPrefix = "g_name_event_Dorviksdk_";
    int sdkEvents = 0;
    for (const NamedText& event : g_allEventNames) {
        bool sdkConstant = event.name.starts_with(constantPrefix);
        // Comparing the two flags covers both directions: a prefixed constant whose value lacks
        // the prefix fails, and so does a prefixed value held by a constant named otherwise.
        EXPECT_EQ(sdkConstant, event.value.starts_with(sdkPrefix)) << event.name;
        if (sdkConstant) {
            ++sdkEvents;
            EXPECT_EQ(event.value.substr(sdkPrefix.size()), event.name.substr(constantPrefix.size()));
        }
    }
    // Without this count the loop could match nothing and still pass, as each row would compare
    // false with false.
    EXPECT_EQ(sdkEvents, 13);
}

// Listeners match on the exact text, so tidying a spelling would cut the constant off from whoever
// still uses the old literal.
TEST(ConstNameEvents, OddlySpelledValuesStayAsTheyAre) {
    EXPECT_EQ(g_name_event_game_enter_foreground, "game_engter_foreground");
    EXPECT_EQ(g_name_event_ui_Qvadgv_showstatus, "g_name_event_ui_Qvadgv_showstatus");
    EXPECT_EQ(g_name_event_bulletController_changeCurrentBullet, "bulletChange_changeCurerntBullet");
}

// Tags share a parent (the running scene or the stage map), and the derived tags of the login-status
// prompts (twice the alert tag) and the good-luck panel (overlay tag + 1) must not meet another tag.
TEST(ConstNameTags, ScreenTagsAndDerivedTagsAreDistinct) {
    std::set<int> tags;
    for (const NamedTag& tag : g_allUITags) {
        EXPECT_TRUE(tags.insert(tag.value).second) << tag.name;
    }
    EXPECT_EQ(g_allUITags.size(), 31u);
    // Looked up after the loop has filled the set, so each derived tag is compared with the whole
    // table.
    EXPECT_FALSE(tags.contains(2 * g_UI_tag_Alert_UI));
    EXPECT_FALSE(tags.contains(g_UI_tag_Loading_Top_UI + 1));
}

// Derived orders follow the same arithmetic as derived tags: an alert order of 10 would rule out
// 20 for the other entries. The set drops duplicates, so equal sizes mean that no two of the five
// orders coincide.
TEST(ConstNameTags, LayerOrdersAreDistinctWithTheirDerivedOrders) {
    std::vector<int> orders = {g_gameUILayer.g_UI_tag_Alert, g_gameUILayer.g_UI_tag_Loading,
                               g_gameUILayer.g_UI_tag_Transiting_UI, 2 * g_gameUILayer.g_UI_tag_Alert,
                               g_gameUILayer.g_UI_tag_Loading + 1};
    EXPECT_EQ(std::set<int>(orders.begin(), orders.end()).size(), orders.size());
}

// Contact handlers put the body with the smaller tag first and test (smaller, larger) pairs.
TEST(ConstNamePhysics, TagsSortAsTheContactHandlersExpect) {
    struct Pair {
        const char* what;
        int smaller;
        int larger;
    };
    // Since the smaller tag comes first, a handler can test one order per pair. If renumbering put
    // bullet above bubble, the pair would arrive as (bubble, bullet) and a test for (bullet,
    // bubble) would miss it.
    const Pair pairs[] = {
        {"bullet < bubble", g_physics_tag_bullet, g_physics_tag_bubble},
        {"bubble < wall", g_physics_tag_bubble, g_physics_tag_wall},
        {"bubble < wallbottom", g_physics_tag_bubble, g_physics_tag_wallbottom},
        {"bullet < wallbottom", g_physics_tag_bullet, g_physics_tag_wallbottom},
        {"bullet < wall", g_physics_tag_bullet, g_physics_tag_wall},
        {"container < drop_bubble", g_physics_tag_container, g_physics_tag_drop_bubble},
        {"recycler < drop_bubble", g_physics_tag_recycler, g_physics_tag_drop_bubble},
        {"drop_bubble < spider", g_physics_tag_drop_bubble, g_physics_tag_spider},
        {"subline < bubble", g_physics_tag_subline, g_physics_tag_bubble},
        {"subline < roof", g_physics_tag_subline, g_physics_tag_roof},
    };
    for (const Pair& pair : pairs) {
        EXPECT_LT(pair.smaller, pair.larger) << pair.what;
    }
    const std::vector<int> all = {g_physics_tag_bullet,   g_physics_tag_bubble,     g_physics_tag_drop_bubble,
                                  g_physics_tag_wall,     g_physics_tag_wallbottom, g_physics_tag_container,
                                  g_physics_tag_recycler, g_physics_tag_spider,     g_physics_tag_roof,
                                  g_physics_tag_subline};
    // The pairs above leave unrelated tags, such as spider and roof, free to be equal; here all
    // ten must differ.
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
}

// Each body's cat must share a bit with the other's con. With a = {cat 1, con 2} and b = {cat 2,
// con 1}, both 1 & 1 and 2 & 2 are nonzero, so contact is reported; setting b's con to 0 ends it.
bool reportsContact(const PhysicsBitmask& a, const PhysicsBitmask& b) {
    return (a.cat & b.con) != 0 && (b.cat & a.con) != 0;
}

// Kept apart from the contact rule because a pair may collide without being reported, as the
// falling ball and the wall do below.
bool collides(const PhysicsBitmask& a, const PhysicsBitmask& b) {
    return (a.cat & b.col) != 0 && (b.cat & a.col) != 0;
}

// Both rules are checked from both sides, so the masks work whichever body the engine tests first.
TEST(ConstNamePhysics, MasksReportTheContactsTheBattleHandles) {
    struct Case {
        const char* what;
        PhysicsBitmask a;
        PhysicsBitmask b;
        bool contact;
        bool collision;
    };
    const Case cases[] = {
        {"bullet with bullet (and board bubble)", g_bitmask_bullet, g_bitmask_bullet, true, true},
        {"bullet with wall and floor", g_bitmask_bullet, g_bitmask_wall, true, true},
        {"falling ball with pot floor", g_bitmask_drop_bubble, g_bitmask_recycler, true, true},
        {"falling ball with pot wall", g_bitmask_drop_bubble, g_bitmask_container, true, true},
        {"falling ball with leaf bumper", g_bitmask_drop_bubble, g_bitmask_spider, true, true},
        {"falling ball with wall", g_bitmask_drop_bubble, g_bitmask_wall, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportsContact(c.a, c.b), c.contact) << c.what;
        EXPECT_EQ(reportsContact(c.b, c.a), c.contact) << c.what;
        EXPECT_EQ(collides(c.a, c.b), c.collision) << c.what;
        EXPECT_EQ(collides(c.b, c.a), c.collision) << c.what;
    }
    // The release type's bottom wall keeps the wall's category and contact test with collision 0.
    const PhysicsBitmask bottom{g_bitmask_wall.cat, 0, g_bitmask_wall.con};
    EXPECT_TRUE(reportsContact(g_bitmask_bullet, bottom));
    // The bullet's cat & 0 is 0, so the result is false whatever the bullet's own masks hold;
    // contact does not read col and is unaffected.
    EXPECT_FALSE(collides(g_bitmask_bullet, bottom));
}

TEST(ConstNameEnumerations, LoginValuesMeetWhatTheSaveAndTheLoginNeed) {
    EXPECT_EQ(g_LoginDemoType.LOGIN_STATUS, 0);
    const std::vector<int> types = {g_LoginDemoType.LOGIN_STATUS, g_LoginDemoType.LOGIN_YK,
                                    g_LoginDemoType.LOGIN_Qv,     g_LoginDemoType.LOGIN_Qv_S,
                                    g_LoginDemoType.LOGIN_DJ,     g_LoginDemoType.LOGIN_DJ_Y,
                                    g_LoginDemoType.LOGIN_DJ_Qv};
    // With LOGIN_STATUS fixed at 0, distinct values also keep the six other types away from 0.
    EXPECT_EQ(std::set<int>(types.begin(), types.end()).size(), types.size());

    const std::set<int> channels = {g_LoginChannel.LOGINC_START, g_LoginChannel.LOGINC_GAMING,
                                    g_LoginChannel.LOGINC_GAMINGSHOP, g_LoginChannel.LOGINC_BIND};
    EXPECT_EQ(channels.size(), 4u);
    // LOGINC_STATUS holds 0 after a reset, so a channel numbered 0 would look the same as no
    // channel chosen.
    EXPECT_FALSE(channels.contains(0));

    // The channels are constants even though the table's slot is not.
    static_assert(g_LoginChannel.LOGINC_BIND != 0);
    // The slot must hold something other than its reset value, or a reset that did nothing would
    // pass; LOGINC_BIND was just asserted to be nonzero.
    g_LoginChannel.LOGINC_STATUS = g_LoginChannel.LOGINC_BIND;
    g_GameModel_Type = g_GameModelType_t.GameBreak_Model;
    gp_payorderId = "77-1700000000";
    resetConstNameState();
    EXPECT_EQ(g_LoginChannel.LOGINC_STATUS, 0);
    EXPECT_EQ(g_GameModel_Type, constNameDefaults::g_GameModel_Type);
    EXPECT_EQ(gp_payorderId, "");
}

TEST(ConstNameCountry, LookupFallsBackToTheFirstEntry) {
    struct Case {
        std::string_view deviceCountry;
        std::string_view expected;
    };
    // Matching is exact and respects case: "China" gives CN, while "china" falls back like an
    // unknown name. The back() row catches a search that ends one entry early.
    const Case cases[] = {
        {"China", "CN"},
        {COUNTRY_CODE.back().name, COUNTRY_CODE.back().value},
        {"Atlantis", COUNTRY_CODE.front().value},
        {"", COUNTRY_CODE.front().value},
        {"china", COUNTRY_CODE.front().value},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countryCodeFor(c.deviceCountry), c.expected) << c.deviceCountry;
    }
}

TEST(ConstNameAnalytics, StarEventIsBuiltFromTheStageBandAndStars) {
    struct Case {
        int stage;
        int stars;
        std::string_view expected;
    };
    // 199 and 200 stand on either side of the band's upper edge: the first still has a name, the
    // second gives an empty one. Stars count from 1 to 3, so 0 and 4 give an empty name even for
    // stage 5, which lies inside the band.
    const Case cases[] = {
        {1, 1, g_name_analytics_0_star_1},
        {40, 2, g_name_analytics_0_star_2},
        {75, 3, g_name_analytics_0_star_3},
        {199, 3, g_name_analytics_0_star_3},
        {200, 1, ""},
        {10001, 2, ""},
        {5, 0, ""},
        {5, 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(analyticsStarEventName(c.stage, c.stars), c.expected) << c.stage << " " << c.stars;
    }
}

}  // namespace
