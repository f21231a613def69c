// The widget formatters: the countdown and K/M/G texts, the formatted bindings on a real screen (shown at
// once, refreshed on change, released by unbind), the value-against-demand colours and the language texts.
#include "world/utils/UIFormatUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framwork/mvc/modelBase.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "support/DeepJson.h"
#include "tests/unit/framwork/mvc/ScreenFixture.h"

namespace {

using platform::Color3B;
using platform::Value;

// Input is a Value so that one table can mix whole numbers, fractions, numeric text, other text,
// nil and booleans.
struct FormatCase {
    Value input;
    std::string expected;
};

// Below one day the fields are hours, minutes and seconds; from 86400 on they are days, hours and
// minutes, and the seconds drop out. So 90061, which is 1 day, 1 hour, 1 minute and 1 second,
// gives "01:01:01", and 3600 * 99 = 356400 is 4 days and 3 hours. Numeric text is converted,
// fractions are cut, negatives become zero, and other text, nil and booleans give "err". The first
// field may outgrow two digits. 1e300 comes out as 1e15 seconds would: 11574074074 days, 1 hour,
// 46 minutes.
TEST(UIFormatUtilTextTest, TimeFormatStringPicksFieldsByDays) {
    const std::vector<FormatCase> cases = {
        {5, "00:00:05"},        {3725, "01:02:05"},
        {86400, "01:00:00"},    {90061, "01:01:01"},
        {"3725", "01:02:05"},   {59.9, "00:00:59"},
        {-3, "00:00:00"},       {"soon", "err"},
        {Value(), "err"},       {true, "err"},
        {360000, "04:04:00"},   {3600 * 99, "04:03:00"},
        {8640000, "100:00:00"}, {1e300, "11574074074:01:46"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(UIFormatUtilModule::getTimeFormatString(c.input), c.expected) << c.input.dump();
    }
}

// Units are cut, not rounded: 1999 is "1K" and 999999 stays "999K" instead of turning into "1M".
// Values below 1000 keep their own text, fraction included, and that covers every negative, so
// -5000 is not shortened.
TEST(UIFormatUtilTextTest, KmgFormatAbbreviatesWholeUnits) {
    const std::vector<FormatCase> cases = {
        {999, "999"},    {1000, "1K"},    {1999, "1K"},       {999999, "999K"},
        {1000000, "1M"}, {2500000, "2M"}, {1000000000, "1G"}, {"12345", "12K"},
        {12.5, "12.5"},  {"lots", "err"}, {Value(), "err"},   {-5000, "-5000"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(UIFormatUtilModule::kmgFormat(c.input), c.expected) << c.input.dump();
    }
}

constexpr const char* kLayoutPath = "Test/FormatUtil.json";
// The names are what the tests look widgets up by. "$101" is a language id carried in the widget's
// own text, and the button is there as a widget without a text to bind.
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"name": "FU_root", "kind": "Layout", "size": [1080, 1920], "children": [
    {"name": "FU_timetext", "kind": "Text", "position": [540, 1500], "text": ""},
    {"name": "FU_cointext", "kind": "Text", "position": [540, 1400], "text": ""},
    {"name": "FU_inputfield", "kind": "TextField", "position": [540, 1300], "size": [300, 60]},
    {"name": "FU_langtext", "kind": "Text", "position": [540, 1200], "text": "$101"},
    {"name": "FU_okbutton", "kind": "Button", "position": [200, 200], "size": [120, 60]}
  ]}
})";

// Here model_ holds the shown value and demand_ the value it is compared with; they are separate
// so that a test can change or drop one without the other.
class UIFormatUtilBindTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The layout has to be written before uiBase::create reads it from the same path.
        writeFile(kLayoutPath, kLayout);
        screen_ = uiBase::create(kLayoutPath);
        model_ = modelBase::create("player");
        demand_ = modelBase::create("demand");
    }
    void TearDown() override {
        // Releases the screen before the base fixture tears down; left to the member's destructor
        // it would go only afterwards.
        screen_ = nullptr;
        ScreenFixture::TearDown();
    }

    // Looks up TextBase, so it serves the Text widgets and the TextField alike. The result is used
    // unchecked: the name must be in kLayout.
    std::string shown(const char* name) const {
        return screen_->seekWidgetByName<platform::ui::TextBase>(name)->getString();
    }
    Color3B colourOf(const char* name) const {
        const platform::Color4B c = screen_->seekWidgetByName<platform::ui::TextBase>(name)->getTextColor();
        // Alpha is left out because the expected colours are Color3B.
        return {c.r, c.g, c.b};
    }

    UIFormatUtilModule util_;
    NodePtr<uiBase> screen_;
    platform::RefPtr<modelBase> model_;
    platform::RefPtr<modelBase> demand_;
};

TEST_F(UIFormatUtilBindTest, FormattedBindingsShowNowFollowChangesAndAreReleasedByUnbind) {
    // Both values are set before binding, so the first texts can come only from the bind calls
    // themselves, not from a change.
    model_->setValue("energyTime", 3725);
    model_->setValue("money", 1999);
    util_.bindTimeText(*screen_, model_.get(), "energyTime", "FU_timetext");
    util_.bindKMGFormatValue(*screen_, model_.get(), "money", "FU_cointext");
    EXPECT_EQ(shown("FU_timetext"), "01:02:05");
    EXPECT_EQ(shown("FU_cointext"), "1K");
    ASSERT_EQ(screen_->_bind_container.count("FU_timetext"), 1u);
    // The container is keyed by widget name, and the entry records the model key.
    EXPECT_EQ(screen_->_bind_container.at("FU_timetext").key, "energyTime");

    model_->setValue("energyTime", 5);
    model_->setValue("money", 2000000);
    EXPECT_EQ(shown("FU_timetext"), "00:00:05");
    EXPECT_EQ(shown("FU_cointext"), "2M");

    screen_->unbindAll();
    // A surviving listener would now show "01:00:00" and "7"; the old texts prove that both are
    // gone.
    model_->setValue("energyTime", 86400);
    model_->setValue("money", 7);
    EXPECT_EQ(shown("FU_timetext"), "00:00:05");
    EXPECT_EQ(shown("FU_cointext"), "2M");
}

TEST_F(UIFormatUtilBindTest, BindingAgainReplacesTheEarlierListener) {
    model_->setValue("money", 1);
    util_.bindKMGFormatValue(*screen_, model_.get(), "money", "FU_cointext");
    util_.bindTimeText(*screen_, model_.get(), "money", "FU_cointext");
    model_->setValue("money", 5000);
    // 5000 seconds are 1 hour, 23 minutes and 20 seconds. If the first listener still ran last,
    // the widget would read "5K".
    EXPECT_EQ(shown("FU_cointext"), "01:23:20");
}

TEST_F(UIFormatUtilBindTest, MissingModelLeavesTheWidgetAlone) {
    util_.bindTimeText(*screen_, nullptr, "energyTime", "FU_timetext");
    util_.presentNdemandTextBind2(*screen_, nullptr, "money", 10, "FU_cointext");
    EXPECT_EQ(shown("FU_timetext"), "");
    EXPECT_EQ(shown("FU_cointext"), "");
    EXPECT_TRUE(screen_->_bind_container.empty());
}

TEST_F(UIFormatUtilBindTest, MissingWidgetStopsOnTheLookupAssertion) {
    // EXPECT_DEATH runs the call in a child process and matches the message on its error output,
    // so the abort does not end the test run.
    EXPECT_DEATH(util_.bindTimeText(*screen_, model_.get(), "energyTime", "FU_nosuchtext"),
                 "can't find widget named: FU_nosuchtext");
}

TEST_F(UIFormatUtilBindTest, DemandColoursByComparisonWithEqualAsBig) {
    struct Case {
        int value;
        int compared;
        Color3B colour;
    };
    // White is the default below the demand and red the default from the demand upward; the middle
    // row, 10 against 10, fixes the boundary.
    const Color3B white{255, 255, 255}, red{255, 0, 0};
    for (const Case& c : {Case{5, 10, white}, Case{10, 10, red}, Case{11, 10, red}}) {
        model_->setValue("money", c.value);
        util_.presentNdemandTextBind2(*screen_, model_.get(), "money", c.compared, "FU_cointext");
        EXPECT_EQ(shown("FU_cointext"), std::to_string(c.value));
        EXPECT_EQ(colourOf("FU_cointext"), c.colour) << c.value << " against " << c.compared;
    }
}

TEST_F(UIFormatUtilBindTest, DemandOptionsGetDefaultsAndChooseFormatAndColours) {
    UIFormatUtilModule::DemandOptions options;
    options.kmgformat = true;
    options.smallColor = Color3B{0, 128, 0};
    model_->setValue("money", 4500);
    demand_->setValue("price", 5000);
    // The options go in by pointer and the call writes the missing bigColor back into them. 4500
    // is below 5000, so the text is "4K" in the custom small colour.
    util_.presentNdemandTextBind(*screen_, model_.get(), "money", demand_.get(), "price", "FU_inputfield",
                                 &options);
    EXPECT_EQ(options.bigColor, Color3B(255, 0, 0));
    EXPECT_EQ(shown("FU_inputfield"), "4K");
    EXPECT_EQ(colourOf("FU_inputfield"), Color3B(0, 128, 0));

    // A change of the demand alone does not refresh; the next change of the value reads it.
    demand_->setValue("price", 100);
    EXPECT_EQ(colourOf("FU_inputfield"), Color3B(0, 128, 0));
    // 4600 is now compared with the price of 100, so the colour turns to the big one.
    model_->setValue("money", 4600);
    EXPECT_EQ(colourOf("FU_inputfield"), Color3B(255, 0, 0));
}

TEST_F(UIFormatUtilBindTest, DemandBindingSkipsWidgetsThatShowNoText) {
    model_->setValue("money", 3);
    util_.presentNdemandTextBind2(*screen_, model_.get(), "money", 1, "FU_okbutton");
    EXPECT_TRUE(screen_->_bind_container.empty());
}

TEST_F(UIFormatUtilBindTest, DemandBindingDoesNotKeepTheComparedModelAlive) {
    model_->setValue("money", 3);
    demand_->setValue("price", 5);
    util_.presentNdemandTextBind(*screen_, model_.get(), "money", demand_.get(), "price", "FU_cointext");
    // The weak reference does not count as an owner, so it reads null as soon as demand_, the last
    // owner, lets go.
    platform::WeakRef<modelBase> demand(demand_.get());
    demand_ = nullptr;
    EXPECT_EQ(demand.get(), nullptr);

    // Without a compared value the text follows and the colour stays as it was.
    model_->setValue("money", 10);
    // 10 would be red against the old price of 5; staying white shows that the comparison is
    // skipped.
    EXPECT_EQ(shown("FU_cointext"), "10");
    EXPECT_EQ(colourOf("FU_cointext"), Color3B(255, 255, 255));
}

TEST_F(UIFormatUtilBindTest, LanguageTextTakesTheIdFromTheLayoutAndFormatsValues) {
    util_.setLanguageTable({{101, {{"chn", "剩余%d次"}, {"en", "%d left"}}}, {102, {{"chn", "%s: %.1f"}}}});
    // With no id given, the id is read from the widget's text: "$101" selects row 101, and its
    // "chn" text takes the 3.
    util_.displayLanguage(*screen_, "FU_langtext", std::nullopt, {3});
    EXPECT_EQ(shown("FU_langtext"), "剩余3次");
    // An explicit id needs no "$" text in the widget. 2.26 under %.1f rounds to 2.3.
    util_.displayLanguage(*screen_, "FU_cointext", 102, {"rate", 2.26});
    EXPECT_EQ(shown("FU_cointext"), "rate: 2.3");
}

TEST_F(UIFormatUtilBindTest, LanguageTextWithoutARowShowsNothing) {
    util_.displayLanguage(*screen_, "FU_langtext", 999);
    // The widget keeps its raw "$101"; the missing row is reported in the log only.
    EXPECT_EQ(shown("FU_langtext"), "$101");
    EXPECT_TRUE(logged("no language text 999"));
}

TEST_F(UIFormatUtilBindTest, LanguageTableLoadsFromAJsonArray) {
    writeFile("lang.json",
              R"([{"id": 7, "chn": "七", "en": "seven"}, {"name": "no id"}, {"id": 8, "chn": "八"}])");
    ASSERT_TRUE(util_.loadLanguageTable("lang.json"));
    // Three rows go in and two are kept: the one without an id is skipped, and the load still
    // succeeds.
    EXPECT_EQ(util_.languageTable().size(), 2u);
    EXPECT_EQ(util_.languageTable().at(7).at("en"), "seven");

    // Valid JSON, but an object where an array is expected, so the load is refused.
    writeFile("broken.json", R"({"id": 1})");
    EXPECT_FALSE(util_.loadLanguageTable("broken.json"));
    // 300 nested lists exceed the limit of 256, and the whole file is refused, including its
    // well-formed first row.
    writeFile("deep.json", R"([{"id": 9, "en": "nine"}, )" + testsupport::nestedLists(300) + "]");
    EXPECT_FALSE(util_.loadLanguageTable("deep.json"));
    EXPECT_TRUE(logged("language table deep.json is not JSON (nested deeper than 256 levels)"));
    EXPECT_FALSE(util_.loadLanguageTable("missing.json"));
    // After three failed loads the table still has its two rows.
    EXPECT_EQ(util_.languageTable().size(), 2u);
}

}  // namespace
