/*
 * Works out from a picture's file name which placeholder to draw, then paints it pixel by pixel.
 * placeholderStyleFor cuts the name to its base, splits it into words and picks a kind, colour and
 * size; drawPlaceholder turns that style into an Image. Bubbles and boxes are sampled at pixel
 * centres, and the distance to their edge becomes alpha, which smooths the outline. No state is
 * kept between calls, so a name gives the same picture each time.
 */
#include "platform/render/PlaceholderArt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace platform::render {
namespace {

constexpr Size kBubbleSize{90, 90};
constexpr Size kPanelSize{480, 320};
constexpr Size kButtonSize{240, 96};
constexpr Size kMissingSize{64, 64};
constexpr int kCheckerCell = 8;

// Colour numbers of the game's bubbles: 1 red, 2 yellow, 3 blue, 4 green, 5 purple.
constexpr Color4B kColours[] = {
    {220, 45, 45, 255}, {245, 200, 40, 255}, {40, 90, 230, 255}, {50, 180, 75, 255}, {150, 65, 205, 255}};
constexpr Color4B kPanelColour{70, 85, 125, 235};
constexpr Color4B kButtonColour{55, 150, 220, 255};

// The directory goes first, so a dot in it is not taken for the extension: "v1.2/ball" gives
// "ball". Only the last extension is cut ("red.v2.png" gives "red.v2"), and a leading dot is kept.
std::string baseName(std::string_view name) {
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

// Words of the name, lower case: "Battle_spotRed01" gives battle, spot, red, 01.
std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    };
    // 0 means no word has begun, so the first character after a separator is never tested for a
    // split.
    char prev = 0;
    for (char ch : name) {
        // The ctype functions are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes.
        auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            flush();
            prev = 0;
            continue;
        }
        // Splits from lower to upper case and between digits and letters, but not from upper to
        // lower: "BGPanel" stays the one word "bgpanel", where has("bg") fails and
        // contains("panel") succeeds.
        bool split =
            prev != 0 && ((std::islower(static_cast<unsigned char>(prev)) && std::isupper(c)) ||
                          (std::isdigit(static_cast<unsigned char>(prev)) != 0) != (std::isdigit(c) != 0));
        if (split) {
            flush();
        }
        current.push_back(static_cast<char>(std::tolower(c)));
        prev = ch;
    }
    flush();
    return out;
}

struct Words {
    std::vector<std::string> list;
    std::string joined;  // the lower-case name, for long words found inside others ("bubbleblue")

    bool has(std::string_view word) const { return std::find(list.begin(), list.end(), word) != list.end(); }
    bool contains(std::string_view part) const { return joined.find(part) != std::string::npos; }
};

// Short words must match whole, since "red" also sits in "shared" and "lan" in "land"; the longer
// ones may match inside the joined name. The first match in this order wins, so a name with both
// red and blue is red.
std::optional<int> colourWord(const Words& w) {
    if (w.has("red") || w.has("hong")) {
        return 1;
    }
    if (w.contains("yellow") || w.has("huang")) {
        return 2;
    }
    if (w.contains("blue") || w.has("lan")) {
        return 3;
    }
    if (w.contains("green") || w.has("lv")) {
        return 4;
    }
    if (w.contains("purple") || w.has("zi")) {
        return 5;
    }
    return std::nullopt;
}

std::optional<int> colourNumber(const Words& w) {
    bool bubbly = w.contains("ball") || w.contains("bubble") || w.contains("bullet") || w.has("spot") ||
                  w.has("qiu") || w.has("pao");
    if (!bubbly) {
        return std::nullopt;
    }
    // The first whole word from 1 to 5 wins, leading zeros allowed: "ball_03" gives 3, and
    // "ball_12_4" passes over 12 and gives 4. A number too large for int fails to parse and is
    // passed over too.
    for (const std::string& word : w.list) {
        int value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec == std::errc() && end == word.data() + word.size() && value >= 1 && value <= 5) {
            return value;
        }
    }
    return std::nullopt;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4B mix(Color4B a, Color4B b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * clamp01(t)));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Only alpha is scaled and the colour is left unmultiplied, as ordinary alpha blending expects.
// Coverage above 1 counts as full.
Color4B withCoverage(Color4B c, float coverage) {
    c.a = static_cast<std::uint8_t>(std::lround(c.a * clamp01(coverage)));
    return c;
}

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

Image drawBubble(int w, int h, Color4B base) {
    Image img(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // One pixel short of the edge, so the soft rim fits: at 90 pixels r is 44, and coverage falls
    // from full at distance 43.5 to none at 44.5. With a side of 2 pixels or fewer r is at most 0,
    // and every pixel is skipped before the divisions by r below.
    const float r = std::min(w, h) / 2.0f - 1;
    // Lit from the upper left: lighter towards the light, darker at the far rim, one soft highlight.
    const float lx = cx - 0.35f * r, ly = cy - 0.35f * r;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = std::hypot(px - cx, py - cy);
            float coverage = r - d + 0.5f;
            if (coverage <= 0) {
                continue;
            }
            // 0 at the light and about 0.88 at the far rim (1.495 r / 1.7 r). Both branches give
            // the base colour at 0.3, so no ring shows where they meet.
            float t = std::hypot(px - lx, py - ly) / (1.7f * r);
            Color4B c = t < 0.3f ? mix(mix(base, kWhite, 0.35f), base, t / 0.3f)
                                 : mix(base, kBlack, (t - 0.3f) * 0.6f);
            // 1 at the light, falling to 0 at 0.22 r, about 10 pixels for a 90-pixel bubble.
            float spot = 1 - std::hypot(px - lx, py - ly) / (0.22f * r);
            if (spot > 0) {
                c = mix(c, kWhite, spot * 0.8f);
            }
            img.set(x, y, withCoverage(c, coverage));
        }
    }
    return img;
}

// Distance outside a rounded box (negative inside), measured from pixel centres.
float roundedBoxDistance(float px, float py, float w, float h, float radius) {
    // Folded into one quarter by symmetry and measured from the box shrunk by the radius on each
    // side.
    float qx = std::abs(px - w / 2) - (w / 2 - radius);
    float qy = std::abs(py - h / 2) - (h / 2 - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term serves the sides and round corners, the second the inside. At the centre of a
    // 240 x 96 box with radius 19.2, qy is -28.8 and the result -48, half the height.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

Image drawBox(int w, int h, Color4B base, bool border) {
    Image img(w, h);
    const float radius = std::min(w, h) * 0.2f;
    // 6% of the height but at least 3 pixels, so it still shows on small buttons; 96 high gives
    // 5.76.
    const float borderWidth = border ? std::max(3.0f, h * 0.06f) : 0;
    const Color4B rim = mix(base, kWhite, 0.55f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d =
                roundedBoxDistance(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h), radius);
            // Half covered right on the edge, full from half a pixel inside it.
            float coverage = 0.5f - d;
            if (coverage <= 0) {
                continue;
            }
            // Lighter at the top, as if lit from above.
            Color4B c = mix(mix(base, kWhite, 0.2f), mix(base, kBlack, 0.2f), static_cast<float>(y) / h);
            if (border && d > -borderWidth) {
                // Half rim colour at the border's inner edge and full half a pixel further out,
                // which softens that line.
                c = mix(c, rim, clamp01(d + borderWidth + 0.5f));
            }
            img.set(x, y, withCoverage(c, coverage));
        }
    }
    return img;
}

Image drawChecker(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cells whose column and row add up to an odd number are black: x = 7, y = 0 is
            // magenta and x = 8, y = 0 black.
            bool odd = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 != 0;
            img.set(x, y, odd ? Color4B{0, 0, 0, 255} : Color4B{255, 0, 255, 255});
        }
    }
    return img;
}

}  // namespace

PlaceholderStyle placeholderStyleFor(std::string_view name) {
    std::string base = baseName(name);
    Words w{words(base), {}};
    for (const std::string& word : w.list) {
        w.joined += word;
    }
    std::optional<int> colour = colourWord(w);
    // Colour numbers count from 1, the array from 0. Used before colourNumber is asked, so a
    // number never tints a button or panel.
    auto colourOr = [&](Color4B fallback) { return colour ? kColours[*colour - 1] : fallback; };
    if (w.contains("button") || w.contains("btn") || w.contains("anniu")) {
        return {PlaceholderKind::Button, colourOr(kButtonColour), kButtonSize};
    }
    if (w.contains("panel") || w.contains("background") || w.has("bg") || w.has("di")) {
        Color4B c = colourOr(kPanelColour);
        // A colour word brings full opacity with it; this keeps a tinted panel as translucent as
        // the default one.
        c.a = kPanelColour.a;
        return {PlaceholderKind::Panel, c, kPanelSize};
    }
    // A colour word outranks a number: "red_ball_3" is red, "ball_3" blue.
    if (!colour) {
        colour = colourNumber(w);
    }
    if (colour) {
        return {PlaceholderKind::Bubble, kColours[*colour - 1], kBubbleSize};
    }
    return {PlaceholderKind::Missing, {255, 0, 255, 255}, kMissingSize};
}

Image drawPlaceholder(const PlaceholderStyle& style) {
    // At least one pixel each way, so a zero or negative size still gives a picture that is not
    // empty.
    int w = std::max(1, static_cast<int>(std::lround(style.size.width)));
    int h = std::max(1, static_cast<int>(std::lround(style.size.height)));
    switch (style.kind) {
        case PlaceholderKind::Bubble:
            return drawBubble(w, h, style.color);
        case PlaceholderKind::Panel:
            return drawBox(w, h, style.color, false);
        case PlaceholderKind::Button:
            return drawBox(w, h, style.color, true);
        case PlaceholderKind::Missing:
            break;
    }
    return drawChecker(w, h);
}

}  // namespace platform::render
