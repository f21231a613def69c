// The shop's rules on the shipped tables: the price of a purchase row (the one the server charges), the
// numbers the labels write, the energy offer of each energy level, the rows each prop is sold under,
// the countdowns and the result texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/FileUtils.h"
#include "tools/devserver/Tables.h"
#include "world/mdata/mdataManager.h"
#include "world/system/shoping/ShopFollowUps.h"
#include "world/system/shoping/ShopRules.h"

namespace {

// The shipped tables loaded for the test's run.
class ShopRulesTest : public ::testing::Test {
  protected:
    // The file utilities are one shared instance, so the root and search paths are saved before
    // they are changed. The manager is made last, when the paths already lead to the source tree.
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(HEXPOP_SOURCE_DIR);
        files.setSearchPaths({""});
        manager_ = std::make_unique<mdataManager>();
    }
    void TearDown() override {
        // The tables go first, while the paths they were loaded under still stand. Then the saved
        // paths return for the tests that follow.
        manager_.reset();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

  private:
    std::unique_ptr<mdataManager> manager_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

// The price drops the fraction: 15 x 0.85 is 12.75 and costs 12, and 7 x 0.55 is 3.85 and costs 3.
// The percentage must not be cut in the same way: 0.57 x 100 lies just under 57 in floating point,
// which makes the price 56 but the label 57.
TEST(ShopRules, ALeafPriceIsTheDiscountedGoldRoundedDown) {
    struct Case {
        double gold, discount;
        std::int64_t price, percent;
    };
    for (const Case& c : {Case{30, 0.8, 24, 80}, Case{15, 0.85, 12, 85}, Case{100, 0.57, 56, 57},
                          Case{90, 0.9, 81, 90}, Case{40, 1, 40, 100}, Case{7, 0.55, 3, 55}}) {
        SCOPED_TRACE(testing::Message() << c.gold << " x " << c.discount);
        EXPECT_EQ(shopRules::leafPrice(c.gold, c.discount), c.price);
        EXPECT_EQ(shopRules::discountPercent(c.discount), c.percent);
    }
}

TEST(ShopRules, NumbersAreWrittenInTheirShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The two products carry floating-point noise, 0.55 x 100 just above 55 and 0.57 x 100 just
    // below 57. The text must show neither the noise nor a number cut down to 56.
    for (const Case& c : {Case{0.99, "0.99"}, Case{5, "5"}, Case{80, "80"}, Case{0.55 * 100, "55"},
                          Case{0.57 * 100, "57"}, Case{1.5, "1.5"}}) {
        EXPECT_EQ(shopRules::shortNumber(c.value), c.text) << c.value;
    }
}

// The units are what is missing up to 5, and the row is 100 plus the units: energy 3 lacks 2, so
// row 102. At 5 or more there is no offer and both are 0. Negative energy counts as empty, so -2
// gives 5 units and not 7.
TEST(ShopRules, TheEnergyOfferBuysEveryMissingUnit) {
    struct Case {
        std::int64_t energy;
        int row, units;
    };
    for (const Case& c : {Case{0, 105, 5}, Case{1, 104, 4}, Case{3, 102, 2}, Case{4, 101, 1}, Case{5, 0, 0},
                          Case{7, 0, 0}, Case{-2, 105, 5}}) {
        EXPECT_EQ(shopRules::energyOfferRow(c.energy), c.row) << "energy " << c.energy;
        EXPECT_EQ(shopRules::energyOfferUnits(c.energy), c.units) << "energy " << c.energy;
    }
}

// Two values stand for "not sold this way": 0 in the first three columns and -1 for the real-money
// pack. Prop 161 has an ordinary offer, row 213, but no discounted one, and 2002 has no row at
// all.
TEST(ShopRules, EachPropIsSoldUnderItsRows) {
    struct Case {
        std::int64_t prop;
        int bundle;      // in-battle bundles
        int pack;        // prop offer
        int discounted;  // discounted offer
        int recharge;    // real-money pack
    };
    const Case cases[] = {
        {145, 201, 201, 201, 12}, {146, 204, 204, 204, 13}, {147, 207, 207, 207, 14},
        {148, 0, 210, 210, 10},   {149, 0, 211, 211, 11},   {150, 0, 212, 212, -1},
        {161, 0, 213, 0, -1},     {164, 0, 610, 610, -1},   {165, 0, 611, 611, -1},
        {166, 0, 612, 612, -1},   {167, 601, 601, 601, -1}, {168, 604, 604, 604, -1},
        {169, 607, 607, 607, -1}, {2003, 0, 401, 401, -1},  {2004, 0, 402, 402, -1},
        {2005, 0, 403, 403, -1},  {2002, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        EXPECT_EQ(shopRules::battleBundleRow(c.prop), c.bundle);
        EXPECT_EQ(shopRules::offerPackRow(c.prop, false), c.pack);
        EXPECT_EQ(shopRules::offerPackRow(c.prop, true), c.discounted);
        EXPECT_EQ(shopRules::offerRechargeRow(c.prop), c.recharge);
    }
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Negative time shows as zero. Two digits are a
// minimum, not a limit: 360000 seconds are 100 hours and keep all three digits.
TEST(ShopRules, CountdownsSplitIntoTwoDigitParts) {
    struct Case {
        std::int64_t seconds;
        std::array<const char*, 3> parts;
    };
    for (const Case& c :
         {Case{3725, {"01", "02", "05"}}, Case{10800, {"03", "00", "00"}}, Case{0, {"00", "00", "00"}},
          Case{-5, {"00", "00", "00"}}, Case{360000, {"100", "00", "00"}}}) {
        const auto parts = shopRules::countdownTexts(c.seconds);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(parts[i], c.parts[i]) << c.seconds << " part " << i;
        }
    }
    // At the cap the remaining 125 seconds are ignored and zeros are shown. With unlimited energy
    // the seconds are left out, so 3725 becomes 1 hour and 2 minutes.
    EXPECT_EQ(shopRules::energyCountdown(125, false, false), "02 : 05") << "to the next unit";
    EXPECT_EQ(shopRules::energyCountdown(125, false, true), "00 : 00") << "at the cap";
    EXPECT_EQ(shopRules::energyCountdown(3725, true, false), "01 : 02")
        << "unlimited energy: hours and minutes";
}

TEST(ShopRules, TheResultTextTellsLeavesFromRealMoney) {
    EXPECT_EQ(shopResultTextId(true, false), 101);
    EXPECT_EQ(shopResultTextId(false, false), 103);
    EXPECT_EQ(shopResultTextId(true, true), 107);
    EXPECT_EQ(shopResultTextId(false, true), 109);
}

// Compares the price on the screen with the server's for every purchase row, both taken from the
// same game tables. The fixed rows below also pin the values, so an error shared by both sides
// would still show.
TEST_F(ShopRulesTest, EveryPriceShownIsThePriceTheServerCharges) {
    const devserver::ServerTables server = devserver::ServerTables::fromGameTables();
    // With no purchases the loop would check nothing and the test would pass for no reason.
    ASSERT_FALSE(server.purchases.empty());
    for (const auto& [id, offer] : server.purchases) {
        const auto shown = shopRules::rowPrice(static_cast<int>(id));
        // Must stop the test on a missing row, as the optional is dereferenced next.
        ASSERT_TRUE(shown.has_value()) << "row " << id;
        EXPECT_EQ(*shown, static_cast<std::int64_t>(offer.price)) << "row " << id;
    }
    struct Case {
        int row;
        std::int64_t price;
    };
    for (const Case& c : {Case{105, 40}, Case{101, 10}, Case{201, 30}, Case{203, 120}, Case{210, 48},
                          Case{401, 56}, Case{701, 30}}) {
        EXPECT_EQ(shopRules::rowPrice(c.row), c.price) << "row " << c.row;
    }
    // An unknown row gives no price at all rather than a price of 0, which could pass for a free
    // item.
    EXPECT_FALSE(shopRules::rowPrice(99999).has_value());
}

TEST_F(ShopRulesTest, GiftPacksShowTheirOwnPicturesAndPropsTheirBubblePicture) {
    EXPECT_EQ(shopRules::offerPicture(2003), "Shop/Image/Shop_pic_daojv_01.png");
    EXPECT_EQ(shopRules::offerPicture(2004), "Shop/Image/Shop_pic_daojv_00.png");
    EXPECT_EQ(shopRules::offerPicture(2005), "Shop/Image/Shop_pic_daojv_02.png");
    const std::string rainbow = shopRules::offerPicture(145);
    // The exact picture name is left open. The length check makes sure that something stands
    // before the extension.
    EXPECT_TRUE(rainbow.ends_with(".png") && rainbow.size() > 4) << rainbow;
}

}  // namespace
