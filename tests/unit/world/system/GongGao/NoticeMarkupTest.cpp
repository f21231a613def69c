// The notice board's text layout: which texts hold markup, how a text breaks into lines and what each
// line takes from the tags, the content height and scroll share of both layouts, and texts that try to
// ask for too much (huge sizes, long values, endless lines) or cut characters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "world/system/GongGao/NoticeMarkup.h"

namespace {

using noticeMarkup::Box;
using noticeMarkup::Layout;
using platform::Color3B;
using platform::TextHAlignment;

std::string repeat(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += piece;
    }
    return s;
}

std::vector<std::string> texts(const Layout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        out.push_back(line.text);
    }
    return out;
}

// A 640-wide widget at size 40 holds 16 wide characters a line.
constexpr Box kBox{640, 40, 400};

TEST(NoticeMarkupTest, TellsMarkedUpTextsFromPlainOnes) {
    struct Case {
        const char* text;
        bool markup;
    };
    for (const Case& c : std::vector<Case>{{"<C=1>x", true},
                                           {"before <H=e>", true},
                                           {"<S=", true},
                                           {"<V=oops>", true},
                                           {"<c=1>x", false},
                                           {"<X=1>x", false},
                                           {"<C1>", false},
                                           {"a<b", false},
                                           {"<", false},
                                           {"", false}}) {
        EXPECT_EQ(noticeMarkup::hasMarkup(c.text), c.markup) << c.text;
    }
}

TEST(NoticeMarkupTest, BreaksLinesWhereTheTagsAndTheWidthSay) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string wide = "泡";
    const std::vector<Case> cases = {
        {repeat(wide, 20), {repeat(wide, 16), repeat(wide, 4)}},
        {repeat("a", 40), {repeat("a", 31), repeat("a", 9)}},
        {"<R=2>" + repeat(wide, 20), {repeat(wide, 14), repeat(wide, 6)}},
        {"<C=4>abc\n<C=e>def\nghi", {"abc", "def", "ghi"}},
        {"abc<C=e>", {"abc"}},
        {"abc\n<C=e>", {"abc", ""}},
        {"abc\n", {"abc"}},
        {"a\r\nb", {"a", "", "b"}},
        {repeat(wide, 16) + "\n", {repeat(wide, 16), ""}},
        {"<C=9>x", {"x"}},
        {"<C=red>x", {"<C=red>x"}},
        {"a<b", {"a<b"}},
        {"<C=>x", {"<C=>x"}},
        {"<C=1.>x<C=+2>y<C=-.5>z", {"xyz"}},
        {"<Q=1>x", {"<Q=1>x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(noticeMarkup::layOutMarkup(c.text, kBox)), c.lines) << c.text;
    }
}

TEST(NoticeMarkupTest, EachLineTakesTheFormatsInForceAndTheLineOfTheirEnd) {
    const Layout colours = noticeMarkup::layOutMarkup("<C=4>abc\n<C=e>def\nghi", kBox);
    ASSERT_EQ(colours.lines.size(), 3u);
    EXPECT_EQ(colours.lines[0].colour, (Color3B{100, 163, 198}));
    EXPECT_EQ(colours.lines[1].colour, (Color3B{100, 163, 198}));
    EXPECT_EQ(colours.lines[2].colour, std::nullopt);

    const Layout sizes = noticeMarkup::layOutMarkup("<S=60>title<S=e>\nbody", kBox);
    ASSERT_EQ(sizes.lines.size(), 2u);
    EXPECT_EQ(sizes.lines[0].fontSize, 60);
    EXPECT_EQ(sizes.lines[1].fontSize, 40);

    const Layout aligned = noticeMarkup::layOutMarkup("<H=2>a\nb<H=e>\nc\n<H=3>d\n<H=7>e", kBox);
    std::vector<TextHAlignment> alignments;
    for (const auto& line : aligned.lines) {
        alignments.push_back(line.align);
    }
    EXPECT_EQ(alignments, (std::vector<TextHAlignment>{TextHAlignment::Center, TextHAlignment::Center,
                                                       TextHAlignment::Left, TextHAlignment::Right,
                                                       TextHAlignment::Left}));

    // An ended space still adds itself above the next two lines.
    const Layout spaced = noticeMarkup::layOutMarkup("<V=1>a\nb\nc<V=e>\nd\ne\nf", kBox);
    ASSERT_EQ(spaced.lines.size(), 6u);
    std::vector<float> steps;
    for (std::size_t n = 1; n < spaced.lines.size(); ++n) {
        steps.push_back((spaced.lines[n].depth - spaced.lines[n - 1].depth) / 40);
    }
    EXPECT_EQ(steps, (std::vector<float>{2.25f, 2.25f, 2.25f, 1.25f, 1.25f}));

    // The indent moves the label's centre by whole font sizes, from 40 right of the widget's middle.
    const Layout indented = noticeMarkup::layOutMarkup("<R=2>a<R=e>\nb", kBox);
    ASSERT_EQ(indented.lines.size(), 2u);
    EXPECT_EQ(indented.lines[0].x, 320 + 40 + 80);
    EXPECT_EQ(indented.lines[1].x, 320 + 40);
}

TEST(NoticeMarkupTest, ContentHeightAndScrollShareOfBothLayouts) {
    struct Case {
        const char* what;
        bool markup;
        std::string text;
        float height;
        float share;
    };
    const std::string twelve = repeat("line\n", 11) + "line";
    const std::vector<Case> cases = {
        {"plain, 3 lines fit", false, "a\nb\nc", 400, 0},
        {"plain, 12 lines", false, twelve, 630, 230.0f / 630},
        {"markup, 12 lines", true, "<C=1>" + twelve, 630, 230.0f / 630},
        {"markup, 3 lines fit but keep half a line", true, "<C=1>a\nb\nc", 420, 20.0f / 420},
        {"markup, nothing", true, "<C=1>", 420, 20.0f / 420},
    };
    for (const Case& c : cases) {
        const Layout layout =
            c.markup ? noticeMarkup::layOutMarkup(c.text, kBox) : noticeMarkup::layOutPlain(c.text, kBox);
        EXPECT_FLOAT_EQ(layout.height, c.height) << c.what;
        EXPECT_FLOAT_EQ(layout.scrollShare, c.share) << c.what;
    }
    const Layout markup = noticeMarkup::layOutMarkup("<C=1>" + twelve, kBox);
    ASSERT_EQ(markup.lines.size(), 12u);
    EXPECT_EQ(markup.lines.front().depth, 20);
    EXPECT_EQ(markup.lines.back().depth, 570);
}

TEST(NoticeMarkupTest, TagsCannotAskForHugeLabelsOrEndlessContent) {
    // Sizes are held to their range; a value of 0 or less is the widget's size.
    struct SizeCase {
        const char* text;
        float size;
    };
    for (const SizeCase& c : std::vector<SizeCase>{{"<S=100000>x", noticeMarkup::kMaxFontSize},
                                                   {"<S=0.001>x", noticeMarkup::kMinFontSize},
                                                   {"<S=-5>x", 40},
                                                   {"<S=0>x", 40}}) {
        const Layout layout = noticeMarkup::layOutMarkup(c.text, kBox);
        ASSERT_EQ(layout.lines.size(), 1u) << c.text;
        EXPECT_EQ(layout.lines[0].fontSize, c.size) << c.text;
    }
    const Layout spaced = noticeMarkup::layOutMarkup("<V=100000>a\nb", kBox);
    ASSERT_EQ(spaced.lines.size(), 2u);
    EXPECT_EQ(spaced.lines[1].depth - spaced.lines[0].depth, 40 * (1.25f + noticeMarkup::kMaxSpace));
    const Layout indented = noticeMarkup::layOutMarkup("<R=100000>a", kBox);
    ASSERT_EQ(indented.lines.size(), 1u);
    EXPECT_EQ(indented.lines[0].x, 360 + 40 * noticeMarkup::kMaxIndent);

    // A value longer than any number is plain text, read once.
    const std::string long_value = "<C=" + repeat("1", 5000) + ">x";
    EXPECT_EQ(texts(noticeMarkup::layOutMarkup(long_value, {1000000, 10, 10})),
              std::vector<std::string>{long_value});

    // Lines stop at the limit, in both layouts; the plain text shown is cut where they stop.
    const std::string many = repeat("x\n", 1000);
    EXPECT_EQ(noticeMarkup::layOutMarkup("<C=1>" + many, kBox).lines.size(), noticeMarkup::kMaxLines);
    const Layout plain = noticeMarkup::layOutPlain(many, kBox);
    EXPECT_EQ(plain.lineCount, noticeMarkup::kMaxLines);
    EXPECT_EQ(plain.shownBytes, 2 * noticeMarkup::kMaxLines);
}

TEST(NoticeMarkupTest, LinesNeverEndInsideACharacter) {
    // Two- and four-byte characters are wide characters too, and stay whole.
    for (const std::string& piece : {std::string("é"), std::string("😀"), std::string("泡")}) {
        const Layout layout = noticeMarkup::layOutMarkup("<C=1>" + repeat(piece, 40), kBox);
        ASSERT_EQ(layout.lines.size(), 3u) << piece;
        for (const auto& line : layout.lines) {
            EXPECT_EQ(line.text.size() % piece.size(), 0u) << piece;
        }
        EXPECT_EQ(layout.lines[0].text, repeat(piece, 16)) << piece;
    }
    // Bytes that are no UTF-8 keep the byte rule: a lead byte takes itself and the next two.
    const std::string bytes = "\xB0\x41\x42\x43";
    EXPECT_EQ(texts(noticeMarkup::layOutMarkup(bytes, {40, 40, 40})),
              (std::vector<std::string>{"\xB0\x41\x42", "\x43"}));
}

}  // namespace
