// Query-string escaping both ways and the request line.
#include "world/utils/cmdHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::string plain;
    std::string encoded;
};

// Even "-._~" is escaped. A newline becomes CR LF, so one character turns into "%0D%0A", and other
// characters are written byte by byte in UTF-8 with upper-case hex.
TEST(cmdHelperTest, UrlEncodeEscapesAllButLettersDigitsAndSpaces) {
    const std::vector<Case> cases = {
        {"a b", "a+b"},
        {"-._~", "%2D%2E%5F%7E"},
        {"line\nnext", "line%0D%0Anext"},
        {"汉", "%E6%B1%89"},
        {"Az09", "Az09"},
        {"100%", "100%25"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdHelper::url_encode(c.plain), c.encoded) << c.plain;
    }
}

// Lower-case hex is accepted, CR LF turns back into one newline, and a "%" without two hex digits
// after it stays as it is.
TEST(cmdHelperTest, UrlDecodeUndoesTheEscapes) {
    const std::vector<Case> cases = {
        {"a bA", "a+b%41"},  {"line\nnext", "line%0D%0Anext"},
        {"汉", "%e6%b1%89"}, {"50% off", "50%+off"},
        {"%4", "%4"},        {"%zz", "%zz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdHelper::url_decode(c.encoded), c.plain) << c.encoded;
    }
    for (const std::string text : {"a b-c\nd", "名字 = 1&2"}) {
        EXPECT_EQ(cmdHelper::url_decode(cmdHelper::url_encode(text)), text);
    }
}

// Each pair ends in "&", the last one too, and the "?" stays without parameters. "k y" keeps its
// space.
TEST(cmdHelperTest, AssembleEncodesValuesButNotKeys) {
    cmdHelper helper;
    EXPECT_EQ(helper.assemble({"10.0.0.1", 8080, "query", {}}), "10.0.0.1:8080/query?");
    EXPECT_EQ(helper.assemble({"host", 1, "cmd", {{"name", "a b"}}}), "host:1/cmd?name=a+b&");
    EXPECT_EQ(helper.assemble({"host", 1, "cmd", {{"k y", "1"}, {"v", "x&y"}}}), "host:1/cmd?k y=1&v=x%26y&");
}

}  // namespace
