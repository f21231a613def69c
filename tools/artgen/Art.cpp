/*
 * Paints the pictures of a bubble game as vector art on a cairo context that the caller supplies:
 * balls, icons, buttons, panels, backdrops, map strips and the frames of short animations. Small
 * helpers add a path or fill and stroke a shape, two tables map names to drawing recipes, and the
 * public functions look up a recipe or compose the helpers. Later shapes cover earlier ones, so
 * the order of the calls is part of each picture. Sizes are fractions of the measure passed in,
 * with some line widths held to a minimum. Scattered details come from fixed arithmetic instead of
 * a random source, so equal arguments repeat the same layout.
 */
#include "tools/artgen/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

namespace artgen {
namespace {

constexpr double kPi = std::numbers::pi;
// One full turn in radians. Cairo's y axis points down, so growing angles run clockwise on the
// canvas: -kPi / 2 is twelve o'clock, 0 is three o'clock and kPi / 2 is six o'clock.
constexpr double kTau = 2 * kPi;

const Rgb kWhite{1, 1, 1};
const Rgb kBlack{0, 0, 0};
const Rgb kDarkInk = Rgb::hex(0x2b1d10);

// Adds a closed-looking round outline to the current path without painting it. The new sub-path
// matters: cairo_arc otherwise draws a straight line from the current point to the start of the
// arc, which would join neighbouring circles when several are collected before one fill.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Paints a disc and leaves the path empty, because cairo_fill consumes it. Callers that want a rim
// as well must therefore add the circle again before they stroke. Whatever was left in the path
// beforehand would be filled along with the disc.
void fillCircle(cairo_t* cr, double x, double y, double r, const Rgb& c, double a = 1) {
    circle(cr, x, y, r);
    setColor(cr, c, a);
    cairo_fill(cr);
}

// Strokes whatever path has been collected and then clears it. The colour, width and round caps
// and joins stay set on the context afterwards, so a later bare cairo_stroke inherits them unless
// it sets its own or a cairo_restore comes between.
void strokeWith(cairo_t* cr, const Rgb& c, double width, double a = 1) {
    setColor(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A pair of eyes looking slightly up-left; `angry` slants brows over them.
void eyes(cairo_t* cr, double cx, double cy, double spread, double r, bool angry) {
    // The spread is measured from the middle to one eye, so the two eye centres lie 2 * spread
    // apart. With cx = 50 and spread = 10 they sit at 40 and 60.
    for (int side : {-1, 1}) {
        const double x = cx + side * spread;
        fillCircle(cr, x, cy, r, kWhite);
        circle(cr, x, cy, r);
        strokeWith(cr, kDarkInk, r * 0.18);
        // The pupil is shifted by 0.15r and 0.1r, about 0.18r in total, and has radius 0.5r. Its
        // far edge is thus about 0.68r from the middle of the eye and stays within the white. The
        // glint has to follow it, or the pupil would cover it.
        fillCircle(cr, x - r * 0.15, cy - r * 0.1, r * 0.5, kDarkInk);
        fillCircle(cr, x - r * 0.3, cy - r * 0.3, r * 0.16, kWhite);
        if (angry) {
            cairo_move_to(cr, x - side * r * 1.1, cy - r * 1.6);
            cairo_line_to(cr, x + side * r * 0.9, cy - r * 1.0);
            strokeWith(cr, kDarkInk, r * 0.35);
        }
    }
}

// The mouth is the lowest quarter of a circle whose centre lies above it, from 45 to 135 degrees.
// For w = 100 the centre is 40 above cy and the radius 60, so the ends fall about 2 below cy, 42
// to either side, and the lowest point 20 below it.
void smile(cairo_t* cr, double cx, double cy, double w) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - w * 0.4, w * 0.6, 0.25 * kPi, 0.75 * kPi);
    strokeWith(cr, kDarkInk, w * 0.16);
}

// A curved arrow on a circle of radius r, from a0 to a1 (radians, clockwise when a1 > a0).
void curvedArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width,
                 const Rgb& c) {
    // The direction is read from the order of the two angles. cairo_arc adds full turns to the end
    // angle until it exceeds the start, so an anticlockwise arrow needs cairo_arc_negative;
    // otherwise it would run the long way round.
    cairo_new_sub_path(cr);
    if (a1 > a0) {
        cairo_arc(cr, cx, cy, r, a0, a1);
    } else {
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    }
    strokeWith(cr, c, width);
    // The head is a triangle built on the end of the arc. At a1 = 0 the end is the rightmost point
    // and a clockwise arrow has the tangent (0, 1), so its head points down; for an anticlockwise
    // one the sign flips it upwards.
    const double dir = a1 > a0 ? 1 : -1;
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // tangent along the arrow
    const double nx = std::cos(a1), ny = std::sin(a1);
    // The tip reaches 1.6 line widths past the end angle and the base spreads 1.3 widths to either
    // side of the line. Anyone placing an arrow has to leave that extra room beyond a1.
    cairo_move_to(cr, ex + tx * width * 1.6, ey + ty * width * 1.6);
    cairo_line_to(cr, ex + nx * width * 1.3, ey + ny * width * 1.3);
    cairo_line_to(cr, ex - nx * width * 1.3, ey - ny * width * 1.3);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// Each table row holds a horizontal offset, a vertical offset and a radius, in units of s. The
// circles go into one path and are filled together, so where they overlap a translucent cloud
// keeps a single even opacity instead of showing darker or denser lenses.
void cloudPuffs(cairo_t* cr, double cx, double cy, double s, double alpha) {
    const std::array<std::array<double, 3>, 5> puffs = {
        {{-0.55, 0.1, 0.32}, {-0.2, -0.12, 0.4}, {0.25, -0.05, 0.38}, {0.6, 0.15, 0.28}, {0.0, 0.2, 0.36}}};
    for (const auto& p : puffs) {
        circle(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s);
    }
    setColor(cr, kWhite, alpha);
    cairo_fill(cr);
}

// Draws the same outline twice, first at full size in the outer colour and then at 0.55 of it in
// the inner colour. Both share the base line, so the small flame stands in the foot of the large
// one. With h = 100 the tips are 100 and 55 above base.
void flame(cairo_t* cr, double cx, double base, double w, double h, const Rgb& outer, const Rgb& inner) {
    for (int layer = 0; layer < 2; ++layer) {
        const double k = layer == 0 ? 1.0 : 0.55;
        cairo_move_to(cr, cx, base - h * k);
        cairo_curve_to(cr, cx + w * 0.2 * k, base - h * 0.6 * k, cx + w * 0.6 * k, base - h * 0.45 * k,
                       cx + w * 0.5 * k, base - h * 0.1 * k);
        // The underside bulges below the base line: its ends are 0.1h above and its control points
        // 0.12h below, which puts the lowest point about 0.065h under base. Leave that much room
        // when placing a flame near an edge.
        cairo_curve_to(cr, cx + w * 0.45 * k, base + h * 0.12 * k, cx - w * 0.45 * k, base + h * 0.12 * k,
                       cx - w * 0.5 * k, base - h * 0.1 * k);
        // The left flank uses slightly different control points from the right one, so the tip
        // leans a little and the flame isn't a mirror image of itself.
        cairo_curve_to(cr, cx - w * 0.6 * k, base - h * 0.45 * k, cx - w * 0.1 * k, base - h * 0.55 * k, cx,
                       base - h * k);
        setColor(cr, layer == 0 ? outer : inner);
        cairo_fill(cr);
    }
}

void lightningBolt(cairo_t* cr, double cx, double cy, double s, const Rgb& fill) {
    const std::array<std::array<double, 2>, 7> p = {
        {{0.12, -0.5}, {-0.3, 0.06}, {-0.02, 0.06}, {-0.14, 0.5}, {0.3, -0.08}, {0.02, -0.08}, {0.12, -0.5}}};
    cairo_move_to(cr, cx + p[0][0] * s, cy + p[0][1] * s);
    for (const auto& q : p) {
        cairo_line_to(cr, cx + q[0] * s, cy + q[1] * s);
    }
    cairo_close_path(cr);
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    strokeWith(cr, fill.shade(-0.55), s * 0.05);
}

// Leaves a heart in the current path for the caller to fill or stroke. It starts at the point,
// 0.42s below the centre, climbs the left side to the notch 0.2s above the centre and returns down
// the right side with mirrored control points.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.5, cy - s * 0.5, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.5, cx + s * 0.6, cy, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

// Leaves a leaf in the path, tip to tip along len and turned clockwise by angle. The control
// points stand wid away from the axis, but such a curve reaches three quarters of that: wid = 20
// gives a leaf 30 across at its broadest.
void leafPath(cairo_t* cr, double cx, double cy, double len, double wid, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 4, -wid, len / 4, -wid, len / 2, 0);
    cairo_curve_to(cr, len / 4, wid, -len / 4, wid, -len / 2, 0);
    cairo_close_path(cr);
    // Restoring brings back the old matrix but not an old path, since cairo keeps the path outside
    // the saved state. The turned leaf therefore survives, and a later stroke gets an even pen.
    cairo_restore(cr);
}

// The gradient spans exactly the height of the star, from cy - r to cy + r, so a star of any size
// runs through the full range from the lighter top to the darker bottom. The inner corners lie at
// 0.48 of the outer radius.
void shinyStar(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    starPath(cr, cx, cy, r, r * 0.48);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    const Rgb top = c.shade(0.5), bottom = c.shade(-0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so the pattern can be released while it
    // is still set. Without this call each drawn star would leak one pattern.
    cairo_pattern_destroy(p);
    strokeWith(cr, c.shade(-0.55), r * 0.09);
}

// The five board colours as wedges of one ball, for "any colour" bubbles and the rainbow prop.
void wedgeSphere(cairo_t* cr, double cx, double cy, double r) {
    // Five slices of 72 degrees, clockwise from twelve o'clock. The palette index is i + 1 because
    // entry 0 isn't one of the five colours; slice 0 takes entry 1 and slice 4 takes entry 5.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, -kPi / 2 + i * kTau / 5, -kPi / 2 + (i + 1) * kTau / 5);
        cairo_close_path(cr);
        setColor(cr, palette::kBubble[i + 1]);
        cairo_fill(cr);
    }
    // One gradient shades the flat slices into a ball: 35% white near the upper left, nothing at
    // 60% of the way, 35% black at the rim. It has to be painted after the slices and before the
    // outline and highlight.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0.6, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.35);
    circle(cr, cx, cy, r);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    circle(cr, cx, cy, r);
    strokeWith(cr, Rgb::hex(0x3a2a4a), r * 0.05, 0.8);
    glassHighlight(cr, cx, cy, r);
}

// Maps a colour number to the palette without reading outside it. Numbers 1 to 5 pick their own
// entry; 0, 99, negative and larger numbers share a slightly darkened entry 0.
Rgb colorOf(int color) {
    return color >= 1 && color <= 5 ? palette::kBubble[color] : palette::kBubble[0].shade(-0.1);
}

// A sphere of the bubble's colour, or the colour wedges when it may be any colour.
void colourBody(cairo_t* cr, double c, double r, int color) {
    // 99 is the number that selects the wedges. Other numbers outside 1 to 5 still give a plain
    // ball, through the fallback in colorOf.
    if (color == 99) {
        wedgeSphere(cr, c, c, r);
    } else {
        glossySphere(cr, c, c, r, colorOf(color));
    }
}

using BubbleDraw = std::function<void(cairo_t*, double c, double r, int color)>;

// The table is built on the first call and shared from then on, so the reference stays valid for
// the rest of the program. A recipe gets one c for both coordinates, as the canvas is square, and
// draws relative to that centre in units of r. The recipes from "normal" to "boss" use the colour
// number; the later ones leave that parameter unnamed and have fixed colours.
const std::map<std::string, BubbleDraw>& bubbleKinds() {
    static const std::map<std::string, BubbleDraw> kinds = {
        {"normal",
         [](cairo_t* cr, double c, double r, int color) {
             colourBody(cr, c, r, color);
             if (color == 99) {
                 // The question mark is added for colour 99 alone, on top of the wedges.
                 centredText(cr, "?", c, c, r * 1.0, kWhite, kDarkInk, r * 0.08);
             }
         }},
        {"fog",
         [](cairo_t* cr, double c, double r, int color) {
             colourBody(cr, c, r, color);
             // The cloud lies a quarter radius below the centre and is 85% opaque, so the top of
             // the ball stays visible and its colour shows faintly through the rest.
             cloudPuffs(cr, c, c + r * 0.25, r * 0.95, 0.85);
         }},
        {"bat",
         [](cairo_t* cr, double c, double r, int color) {
             colourBody(cr, c, r, color);
             // Wings folded over the top of the ball, and two small eyes.
             for (int side : {-1, 1}) {
                 cairo_move_to(cr, c, c - r * 0.35);
                 // Both wings start and end at the middle of the ball's top, and side mirrors the
                 // horizontal offsets. The two inner curves cut the scalloped lower edge on the
                 // way back.
                 cairo_curve_to(cr, c + side * r * 0.5, c - r * 1.0, c + side * r * 1.05, c - r * 0.75,
                                c + side * r * 1.0, c - r * 0.2);
                 cairo_curve_to(cr, c + side * r * 0.8, c - r * 0.35, c + side * r * 0.65, c - r * 0.3,
                                c + side * r * 0.55, c - r * 0.15);
                 cairo_curve_to(cr, c + side * r * 0.45, c - r * 0.35, c + side * r * 0.3, c - r * 0.3, c,
                                c - r * 0.35);
                 setColor(cr, Rgb::hex(0x35243f));
                 cairo_fill(cr);
             }
             // Drawn after the wings so that they can't cover the eyes.
             eyes(cr, c, c + r * 0.05, r * 0.26, r * 0.15, false);
         }},
        {"colorchange",
         [](cairo_t* cr, double c, double r, int color) {
             colourBody(cr, c, r, color);
             // The arrows sweep 135 degrees each, one over the top from -162 to -27 and one under
             // the bottom from 18 to 153, which leaves two gaps of 45 degrees. A head reaches
             // about 21 degrees past its end at this radius and width, so it fits in the gap
             // before the other arrow's tail.
             curvedArrow(cr, c, c, r * 0.5, -0.9 * kPi, -0.15 * kPi, r * 0.12, kWhite);
             curvedArrow(cr, c, c, r * 0.5, 0.1 * kPi, 0.85 * kPi, r * 0.12, kWhite);
         }},
        {"boss",
         [](cairo_t* cr, double c, double r, int color) {
             colourBody(cr, c, r, color);
             for (int side : {-1, 1}) {  // horns
                 cairo_move_to(cr, c + side * r * 0.35, c - r * 0.8);
                 // The control point at 1.1r would lie just off the canvas, 0.506 of its size from
                 // the centre, but the curve itself rises only to about 1.01r and so stays inside.
                 // Raising the horns much further would cut them off.
                 cairo_curve_to(cr, c + side * r * 0.55, c - r * 1.1, c + side * r * 0.8, c - r * 1.0,
                                c + side * r * 0.85, c - r * 0.95);
                 cairo_line_to(cr, c + side * r * 0.7, c - r * 0.6);
                 cairo_close_path(cr);
                 setColor(cr, Rgb::hex(0xfff0c8));
                 cairo_fill_preserve(cr);
                 strokeWith(cr, kDarkInk, r * 0.05);
             }
             eyes(cr, c, c - r * 0.05, r * 0.3, r * 0.18, true);
             cairo_move_to(cr, c - r * 0.3, c + r * 0.4);
             cairo_line_to(cr, c + r * 0.3, c + r * 0.4);
             strokeWith(cr, kDarkInk, r * 0.08);
         }},
        {"bossfill",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x7a2b3a));
             for (int i = 0; i < 3; ++i) {
                 // i - 1 places the stars at the left, the middle and the right, and the middle
                 // one sits a little higher. They collect in one path and take the colour from the
                 // single fill after the loop.
                 starPath(cr, c + (i - 1) * r * 0.45, c + (i == 1 ? -0.1 : 0.15) * r, r * 0.16, r * 0.07, 4);
             }
             setColor(cr, Rgb::hex(0xffd36e), 0.9);
             cairo_fill(cr);
         }},
        {"lineclear",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x3fd0e0));
             // The bar reaches 0.95r to either side, and the arrowheads below put their tips at
             // the same distance. Their bases at 0.55r are wider than the bar, 0.32r against 0.13r
             // on either side of the middle line, so they stand out as heads.
             cairo_rectangle(cr, c - r * 0.95, c - r * 0.13, r * 1.9, r * 0.26);
             setColor(cr, kWhite, 0.9);
             cairo_fill(cr);
             for (int side : {-1, 1}) {
                 cairo_move_to(cr, c + side * r * 0.95, c);
                 cairo_line_to(cr, c + side * r * 0.55, c - r * 0.32);
                 cairo_line_to(cr, c + side * r * 0.55, c + r * 0.32);
                 cairo_close_path(cr);
                 setColor(cr, kWhite);
                 cairo_fill(cr);
             }
             // The highlight comes last so that the bar and arrows seem to lie under the glass.
             glassHighlight(cr, c, c, r);
         }},
        {"stone",
         [](cairo_t* cr, double c, double r, int) {
             // A matte rock: no gloss, chipped outline and cracks.
             cairo_new_sub_path(cr);
             // Eleven corners at radii between 0.82r and 0.98r make the chipped edge. The sine
             // serves as a fixed jumble, so the rock has the same shape in every run. After the
             // new sub-path there is no current point, and the first cairo_line_to then acts as a
             // move.
             for (int i = 0; i < 11; ++i) {
                 const double a = i * kTau / 11;
                 const double rr = r * (0.9 + 0.08 * std::sin(i * 2.7));
                 cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
             }
             cairo_close_path(cr);
             cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.4, r * 0.1, c, c, r);
             cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.76, 0.8);
             cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.31, 0.36);
             cairo_set_source(cr, p);
             cairo_fill_preserve(cr);
             cairo_pattern_destroy(p);
             strokeWith(cr, Rgb::hex(0x2b2d33), r * 0.06);
             // One crack of two segments, then a branch that starts again from the bend at (-0.1r,
             // -0.1r). Moving the bend means changing it in both places.
             cairo_move_to(cr, c - r * 0.4, c - r * 0.5);
             cairo_line_to(cr, c - r * 0.1, c - r * 0.1);
             cairo_line_to(cr, c - r * 0.25, c + r * 0.3);
             cairo_move_to(cr, c - r * 0.1, c - r * 0.1);
             cairo_line_to(cr, c + r * 0.4, c + r * 0.05);
             strokeWith(cr, Rgb::hex(0x2b2d33), r * 0.05, 0.8);
         }},
        {"blackhole",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x3b1d5e));
             // Three arms start 120 degrees apart. Along an arm t runs from 0 to 1 in 40 steps,
             // while the radius grows evenly to 0.8r and the angle by 2.6 * kPi, which is 1.3
             // turns.
             for (int arm = 0; arm < 3; ++arm) {
                 cairo_new_sub_path(cr);
                 for (int i = 0; i <= 40; ++i) {
                     const double t = i / 40.0;
                     const double a = arm * kTau / 3 + t * 2.6 * kPi;
                     cairo_line_to(cr, c + r * 0.8 * t * std::cos(a), c + r * 0.8 * t * std::sin(a));
                 }
                 strokeWith(cr, Rgb::hex(0xc89bff), r * 0.07, 0.85);
             }
             // The arms meet in the middle, and this disc covers the tangle there.
             fillCircle(cr, c, c, r * 0.16, kBlack);
         }},
        {"bomb",
         [](cairo_t* cr, double c, double r, int) {
             // The body is smaller than a normal ball and set lower, so its top is at 0.82r above
             // the centre and its bottom at 0.98r below. That leaves room for the cap, the fuse
             // and the spark.
             glossySphere(cr, c, c + r * 0.08, r * 0.9, Rgb::hex(0x3a3d48));
             cairo_rectangle(cr, c + r * 0.2, c - r * 0.95, r * 0.35, r * 0.25);
             setColor(cr, Rgb::hex(0x6b6f7a));
             cairo_fill(cr);
             cairo_move_to(cr, c + r * 0.38, c - r * 0.95);
             cairo_curve_to(cr, c + r * 0.45, c - r * 1.1, c + r * 0.7, c - r * 1.05, c + r * 0.72,
                            c - r * 0.9);
             strokeWith(cr, Rgb::hex(0xc9a26b), r * 0.07);
             // The spark is centred close to the end of the fuse at (0.72r, -0.9r) and drawn after
             // it, so it hides the line's end.
             starPath(cr, c + r * 0.74, c - r * 0.86, r * 0.2, r * 0.08, 6);
             setColor(cr, Rgb::hex(0xffd23a));
             cairo_fill(cr);
             centredText(cr, "!", c, c + r * 0.12, r * 0.8, Rgb::hex(0xff6a3a), kDarkInk, 0);
         }},
        {"threeeyes",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x6fcf4a));
             eyes(cr, c, c + r * 0.05, r * 0.36, r * 0.17, false);
             // The third eye is made by hand because eyes() draws a pair. Its pupil is 0.03r above
             // the middle of the white, so it looks upwards.
             fillCircle(cr, c, c - r * 0.42, r * 0.17, kWhite);
             fillCircle(cr, c, c - r * 0.45, r * 0.09, kDarkInk);
             smile(cr, c, c + r * 0.55, r * 0.4);
         }},
        {"infect",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x8fa83c));
             // Rows of horizontal offset, vertical offset and radius in units of r. The spots go
             // on before the eyes and the mouth, which keeps the face readable where they come
             // near each other.
             for (const auto& s : std::array<std::array<double, 3>, 4>{
                      {{-0.45, 0.3, 0.16}, {0.4, 0.35, 0.12}, {0.25, -0.5, 0.1}, {-0.1, 0.6, 0.09}}}) {
                 fillCircle(cr, c + s[0] * r, c + s[1] * r, s[2] * r, Rgb::hex(0x5b3a6b), 0.85);
             }
             eyes(cr, c, c - r * 0.1, r * 0.3, r * 0.16, false);
             cairo_move_to(cr, c - r * 0.3, c + r * 0.35);
             cairo_line_to(cr, c - r * 0.1, c + r * 0.25);
             cairo_line_to(cr, c + r * 0.1, c + r * 0.38);
             cairo_line_to(cr, c + r * 0.3, c + r * 0.27);
             strokeWith(cr, kDarkInk, r * 0.07);
         }},
        {"extramoves",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, palette::kGold);
             // The text is painted into the picture and doesn't depend on an argument, so another
             // number needs another recipe or an edit here.
             centredText(cr, "+3", c, c + r * 0.05, r * 0.85, kWhite, Rgb::hex(0xa0600a), r * 0.1);
         }},
        {"revolveright",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x8fa4b8));
             // A clockwise sweep of 1.3 * kPi, or 234 degrees, from the left over the top to the
             // lower right. The next recipe is its mirror image.
             curvedArrow(cr, c, c, r * 0.55, -0.95 * kPi, 0.35 * kPi, r * 0.13, kWhite);
         }},
        {"revolveleft",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x8fa4b8));
             // Mirroring an angle about the vertical axis gives kPi minus that angle: -0.95 * kPi
             // becomes 1.95 * kPi, the same direction as -0.05 * kPi, and 0.35 * kPi becomes 0.65
             // * kPi, the same as -1.35 * kPi. The end is written as the smaller number so that
             // curvedArrow turns anticlockwise.
             curvedArrow(cr, c, c, r * 0.55, -0.05 * kPi, -1.35 * kPi, r * 0.13, kWhite);
         }},
        {"mouse",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xbfe6ff));
             for (int side : {-1, 1}) {
                 fillCircle(cr, c + side * r * 0.42, c - r * 0.35, r * 0.25, Rgb::hex(0x9a9aa5));
                 fillCircle(cr, c + side * r * 0.42, c - r * 0.35, r * 0.14, Rgb::hex(0xf2a5b5));
             }
             // The head goes over the inner parts of the ears, so it has to follow them.
             fillCircle(cr, c, c + r * 0.12, r * 0.42, Rgb::hex(0xa8a8b2));
             eyes(cr, c, c + r * 0.02, r * 0.16, r * 0.09, false);
             fillCircle(cr, c, c + r * 0.25, r * 0.07, Rgb::hex(0xe0607a));
             // Painted over the finished animal, so that it appears to be inside the bubble and
             // not stuck on it. The frog, the owl and the chick end the same way.
             glassHighlight(cr, c, c, r);
         }},
        {"frog",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xbfe6ff));
             fillCircle(cr, c, c + r * 0.18, r * 0.45, Rgb::hex(0x4fb848));
             for (int side : {-1, 1}) {
                 // Green bumps behind the eyes. Their centres, 0.24r to the side and 0.2r up, are
                 // the same as those handed to eyes() below, so the two have to be moved together.
                 fillCircle(cr, c + side * r * 0.24, c - r * 0.2, r * 0.17, Rgb::hex(0x4fb848));
             }
             eyes(cr, c, c - r * 0.2, r * 0.24, r * 0.1, false);
             smile(cr, c, c + r * 0.45, r * 0.35);
             glassHighlight(cr, c, c, r);
         }},
        {"owl",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xbfe6ff));
             fillCircle(cr, c, c + r * 0.12, r * 0.46, Rgb::hex(0xa8703a));
             for (int side : {-1, 1}) {
                 // The ear triangles begin inside the head disc and end outside it; having the
                 // same colour, they merge with it without a visible join.
                 cairo_move_to(cr, c + side * r * 0.2, c - r * 0.25);
                 cairo_line_to(cr, c + side * r * 0.42, c - r * 0.52);
                 cairo_line_to(cr, c + side * r * 0.45, c - r * 0.15);
                 setColor(cr, Rgb::hex(0xa8703a));
                 cairo_fill(cr);
             }
             eyes(cr, c, c + r * 0.02, r * 0.2, r * 0.15, false);
             cairo_move_to(cr, c - r * 0.07, c + r * 0.22);
             cairo_line_to(cr, c + r * 0.07, c + r * 0.22);
             cairo_line_to(cr, c, c + r * 0.34);
             setColor(cr, Rgb::hex(0xf0a030));
             cairo_fill(cr);
             glassHighlight(cr, c, c, r);
         }},
        {"air",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xbfe6ff));
             // A little chick that floats in the bubble.
             fillCircle(cr, c, c + r * 0.12, r * 0.4, Rgb::hex(0xffd84a));
             eyes(cr, c, c + r * 0.02, r * 0.15, r * 0.08, false);
             // The beak is a triangle with its point downwards. With no cairo_close_path it still
             // fills whole, because a fill closes open sub-paths by itself.
             cairo_move_to(cr, c - r * 0.08, c + r * 0.18);
             cairo_line_to(cr, c + r * 0.08, c + r * 0.18);
             cairo_line_to(cr, c, c + r * 0.3);
             setColor(cr, Rgb::hex(0xf07a20));
             cairo_fill(cr);
             glassHighlight(cr, c, c, r);
         }},
        {"ghost",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x6a5acd));
             cairo_move_to(cr, c - r * 0.5, c + r * 0.55);
             cairo_line_to(cr, c - r * 0.5, c - r * 0.1);
             // Half a turn from kPi to kTau passes through twelve o'clock, so this arc is the top
             // of the head and joins the two straight sides, which lie 0.5r from the middle.
             cairo_arc(cr, c, c - r * 0.1, r * 0.5, kPi, kTau);
             cairo_line_to(cr, c + r * 0.5, c + r * 0.55);
             // The hem runs from right to left in four scallops of 0.25r, which add up to the
             // body's width of r and end exactly at the starting point. Another number of scallops
             // needs another step. The control points lie above the end points, so the hem is
             // notched upwards.
             for (int i = 0; i < 4; ++i) {
                 const double x0 = c + r * 0.5 - i * r * 0.25;
                 cairo_curve_to(cr, x0 - r * 0.05, c + r * 0.42, x0 - r * 0.2, c + r * 0.42, x0 - r * 0.25,
                                c + r * 0.55);
             }
             cairo_close_path(cr);
             setColor(cr, Rgb::hex(0xf4f4ff));
             cairo_fill(cr);
             fillCircle(cr, c - r * 0.18, c - r * 0.1, r * 0.08, kDarkInk);
             fillCircle(cr, c + r * 0.18, c - r * 0.1, r * 0.08, kDarkInk);
             fillCircle(cr, c, c + r * 0.15, r * 0.09, kDarkInk);
         }},
        {"giftchest",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xffa8c8));
             roundedRect(cr, c - r * 0.5, c - r * 0.2, r * 1.0, r * 0.7, r * 0.08);
             setColor(cr, Rgb::hex(0xe84a6a));
             cairo_fill(cr);
             cairo_rectangle(cr, c - r * 0.58, c - r * 0.38, r * 1.16, r * 0.24);
             setColor(cr, Rgb::hex(0xff6a8a));
             cairo_fill(cr);
             // The ribbon covers both lid and box: it starts at the lid's top, -0.38r, and with a
             // height of 0.88r ends at the box's bottom, 0.5r.
             cairo_rectangle(cr, c - r * 0.09, c - r * 0.38, r * 0.18, r * 0.88);
             setColor(cr, palette::kGold);
             cairo_fill(cr);
             for (int side : {-1, 1}) {
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, c + side * r * 0.2, c - r * 0.5, r * 0.16, 0, kTau);
                 strokeWith(cr, palette::kGold, r * 0.08);
             }
         }},
        {"firedragon",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xe8542a));
             // The flame stands on 0.55r below the centre and its tip is 0.55r above it, so it
             // fills the middle of the ball. The eyes are added after it to stay in front.
             flame(cr, c, c + r * 0.55, r * 1.0, r * 1.1, Rgb::hex(0xffb030), Rgb::hex(0xfff0a0));
             eyes(cr, c, c + r * 0.15, r * 0.25, r * 0.12, true);
         }},
        {"vinefill",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x5aa23a));
             // Two leaves tilted opposite ways, each filled before the next path is made, because
             // they have different greens.
             leafPath(cr, c - r * 0.15, c, r * 0.9, r * 0.35, -0.6);
             setColor(cr, Rgb::hex(0xb8f07a));
             cairo_fill(cr);
             leafPath(cr, c + r * 0.25, c + r * 0.2, r * 0.6, r * 0.25, 0.7);
             setColor(cr, Rgb::hex(0x9ae05a));
             cairo_fill(cr);
         }},
        {"rainbow",
         [](cairo_t* cr, double c, double r, int) {
             wedgeSphere(cr, c, c, r);
             shinyStar(cr, c, c, r * 0.4, kWhite);
         }},
        {"fireball",
         [](cairo_t* cr, double c, double r, int) {
             // The ball is small and low because the flame over it needs the height: from a base
             // at 0.7r below the centre it rises 1.6r, to 0.9r above.
             glossySphere(cr, c, c + r * 0.1, r * 0.8, Rgb::hex(0xff6a1a));
             flame(cr, c, c + r * 0.7, r * 1.2, r * 1.6, Rgb::hex(0xff8a20), Rgb::hex(0xffe070));
         }},
        {"magicwand",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x8a5ad8));
             cairo_move_to(cr, c - r * 0.5, c + r * 0.5);
             cairo_line_to(cr, c + r * 0.15, c - r * 0.15);
             strokeWith(cr, Rgb::hex(0x3a2050), r * 0.16);
             // The star is centred just beyond the end of the stick and covers it, so the wand
             // seems to end in the star.
             shinyStar(cr, c + r * 0.25, c - r * 0.25, r * 0.38, palette::kGold);
         }},
        {"lavaball",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x8a2a10));
             cairo_move_to(cr, c - r * 0.6, c - r * 0.2);
             cairo_line_to(cr, c - r * 0.1, c);
             cairo_line_to(cr, c + r * 0.2, c - r * 0.5);
             cairo_move_to(cr, c - r * 0.1, c);
             cairo_line_to(cr, c + r * 0.1, c + r * 0.6);
             cairo_move_to(cr, c + r * 0.1, c + r * 0.3);
             cairo_line_to(cr, c + r * 0.65, c + r * 0.2);
             strokeWith(cr, Rgb::hex(0xffb020), r * 0.1);
         }},
        {"tenshots",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x2f9ed0));
             centredText(cr, "10", c, c, r * 0.95, kWhite, Rgb::hex(0x134a66), r * 0.1);
         }},
        {"fairy",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xff9ad5));
             for (int side : {-1, 1}) {
                 // Multiplying the tilt by side turns one wing clockwise and the other
                 // anticlockwise by the same amount. The wings are painted before the head so that
                 // it hides their inner ends.
                 leafPath(cr, c + side * r * 0.35, c - r * 0.2, r * 0.7, r * 0.28, side * -0.6);
                 setColor(cr, kWhite, 0.8);
                 cairo_fill(cr);
             }
             fillCircle(cr, c, c + r * 0.1, r * 0.2, Rgb::hex(0xffe0b0));
             starPath(cr, c, c - r * 0.5, r * 0.16, r * 0.07);
             setColor(cr, palette::kGold);
             cairo_fill(cr);
         }},
        {"reserved",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xb0b4c0));
             centredText(cr, "?", c, c, r * 1.0, kWhite, Rgb::hex(0x505460), r * 0.08);
         }},
        {"longaim",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x3aa87a));
             circle(cr, c, c, r * 0.5);
             strokeWith(cr, kWhite, r * 0.09);
             // Four ticks at right angles, each from 0.25r to 0.75r, so they cross the ring at
             // 0.5r and leave the middle free for the red dot.
             for (int i = 0; i < 4; ++i) {
                 const double a = i * kPi / 2;
                 cairo_move_to(cr, c + r * 0.25 * std::cos(a), c + r * 0.25 * std::sin(a));
                 cairo_line_to(cr, c + r * 0.75 * std::cos(a), c + r * 0.75 * std::sin(a));
             }
             strokeWith(cr, kWhite, r * 0.09);
             fillCircle(cr, c, c, r * 0.08, Rgb::hex(0xff4040));
         }},
        {"multiplier",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xf08a20));
             centredText(cr, "x2", c, c, r * 0.9, kWhite, Rgb::hex(0x7a3a05), r * 0.1);
         }},
        {"impact",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0xd83a3a));
             starPath(cr, c, c, r * 0.7, r * 0.35, 8);
             setColor(cr, Rgb::hex(0xffe070));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a2a10), r * 0.05);
         }},
        {"shield",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x3a6ad8));
             cairo_move_to(cr, c, c - r * 0.6);
             cairo_line_to(cr, c + r * 0.5, c - r * 0.4);
             cairo_curve_to(cr, c + r * 0.5, c + r * 0.2, c + r * 0.2, c + r * 0.5, c, c + r * 0.65);
             cairo_curve_to(cr, c - r * 0.2, c + r * 0.5, c - r * 0.5, c + r * 0.2, c - r * 0.5, c - r * 0.4);
             cairo_close_path(cr);
             setColor(cr, Rgb::hex(0xe8f0ff));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x1a3a80), r * 0.06);
         }},
        {"rebound",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x2ab8a8));
             // The bent line is the path of a shot that bounces. It ends at (0.35r, -0.3r), which
             // is about the middle of the arrowhead's base between (0.2r, -0.42r) and (0.48r,
             // -0.18r), so the head sits squarely on the line.
             cairo_move_to(cr, c - r * 0.55, c - r * 0.4);
             cairo_line_to(cr, c - r * 0.1, c + r * 0.4);
             cairo_line_to(cr, c + r * 0.35, c - r * 0.3);
             strokeWith(cr, kWhite, r * 0.12);
             cairo_move_to(cr, c + r * 0.55, c - r * 0.55);
             cairo_line_to(cr, c + r * 0.2, c - r * 0.42);
             cairo_line_to(cr, c + r * 0.48, c - r * 0.18);
             cairo_close_path(cr);
             setColor(cr, kWhite);
             cairo_fill(cr);
         }},
        {"pause",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x5ab0f0));
             // An hourglass: time stands still.
             cairo_move_to(cr, c - r * 0.4, c - r * 0.55);
             // The outline crosses itself in the centre: along the top, diagonally to the lower
             // left, along the bottom and back up. Both triangles are filled, because the crossing
             // only reverses the direction in one of them.
             cairo_line_to(cr, c + r * 0.4, c - r * 0.55);
             cairo_line_to(cr, c - r * 0.4, c + r * 0.55);
             cairo_line_to(cr, c + r * 0.4, c + r * 0.55);
             cairo_close_path(cr);
             setColor(cr, kWhite);
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x1a4a80), r * 0.06);
         }},
        {"meteor",
         [](cairo_t* cr, double c, double r, int) {
             glossySphere(cr, c, c, r, Rgb::hex(0x40307a));
             // The tails are drawn first and the glowing head covers their upper ends. For i = 0,
             // 1, 2 they start at (0.1r, -0.55r), (0.25r, -0.4r) and (0.4r, -0.25r) and trail off
             // to the lower left.
             for (int i = 0; i < 3; ++i) {
                 cairo_move_to(cr, c + r * (0.1 + i * 0.15), c - r * (0.55 - i * 0.15));
                 cairo_line_to(cr, c - r * (0.4 - i * 0.1), c + r * (0.05 + i * 0.12));
             }
             strokeWith(cr, Rgb::hex(0xffc060), r * 0.08, 0.9);
             fillCircle(cr, c + r * 0.25, c - r * 0.3, r * 0.22, Rgb::hex(0xffa040));
             fillCircle(cr, c + r * 0.25, c - r * 0.3, r * 0.12, Rgb::hex(0xfff0a0));
         }},
    };
    return kinds;
}

// Shows n as a number and as a ring of eighths. The thin full ring is the scale, and the thicker
// arc over it starts at twelve o'clock and covers n / 8 of the turn clockwise: n = 2 ends at three
// o'clock and n = 8 closes the circle. drawBubble lets only 1 to 8 through.
void countdownBubble(cairo_t* cr, double c, double r, int n) {
    glossySphere(cr, c, c, r, Rgb::hex(0x4a4e6a));
    circle(cr, c, c, r * 0.72);
    strokeWith(cr, Rgb::hex(0xffd050), r * 0.06);
    // The part of the ring still to count down.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, r * 0.72, -kPi / 2, -kPi / 2 + kTau * n / 8.0);
    strokeWith(cr, Rgb::hex(0xff6040), r * 0.12);
    centredText(cr, std::to_string(n), c, c, r * 0.9, kWhite, kDarkInk, r * 0.08);
}

using IconDraw = std::function<void(cairo_t*, double s)>;

// Like the bubble table, built once and then shared. These recipes get the side s of a square
// canvas and measure from its top left corner, so s / 2 is the middle. To put an icon inside
// another picture, move the origin first, as the lock on a stage button does.
const std::map<std::string, IconDraw>& icons() {
    static const std::map<std::string, IconDraw> all = {
        {"energy",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.42, Rgb::hex(0x2fa8e0));
             lightningBolt(cr, s / 2, s / 2, s * 0.62, palette::kGold);
         }},
        {"bottle",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.4, s * 0.12, s * 0.2, s * 0.2, s * 0.03);
             setColor(cr, Rgb::hex(0xc08a50));
             cairo_fill(cr);
             // The body begins at 0.3s, a little above the end of the neck at 0.32s, and is
             // painted over it so that no gap shows between them.
             roundedRect(cr, s * 0.25, s * 0.3, s * 0.5, s * 0.58, s * 0.14);
             setColor(cr, Rgb::hex(0x7fd8ff), 0.9);
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x1a5a80), s * 0.03);
             lightningBolt(cr, s / 2, s * 0.6, s * 0.36, palette::kGold);
             glassHighlight(cr, s / 2, s * 0.6, s * 0.25);
         }},
        {"leaf",
         [](cairo_t* cr, double s) {
             // The leaf is turned by -45 degrees, so it points to the upper right. Its ends lie
             // about 0.3s from the middle in both directions, at 0.2s and 0.8s; the vein drawn
             // below from 0.22s to 0.72s therefore stops short of the tip.
             leafPath(cr, s / 2, s / 2, s * 0.85, s * 0.3, -kPi / 4);
             cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, s, s);
             cairo_pattern_add_color_stop_rgb(p, 0, 0.6, 0.92, 0.35);
             cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.6, 0.15);
             cairo_set_source(cr, p);
             cairo_fill(cr);
             cairo_pattern_destroy(p);
             cairo_move_to(cr, s * 0.22, s * 0.78);
             cairo_line_to(cr, s * 0.72, s * 0.28);
             strokeWith(cr, Rgb::hex(0x2a6a1a), s * 0.04);
         }},
        {"star", [](cairo_t* cr, double s) { shinyStar(cr, s / 2, s * 0.53, s * 0.45, palette::kGold); }},
        {"star_empty",
         [](cairo_t* cr, double s) {
             // The centre, the radius and the inner ratio of 0.48 are those of the "star" icon,
             // which takes its ratio from shinyStar. The full star thus covers the empty one
             // exactly when one replaces the other, and the two have to be changed together.
             starPath(cr, s / 2, s * 0.53, s * 0.45, s * 0.45 * 0.48);
             setColor(cr, Rgb::hex(0x6a5a4a), 0.55);
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x4a3a2a), s * 0.04);
         }},
        {"coin",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kGold);
             circle(cr, s / 2, s / 2, s * 0.32);
             strokeWith(cr, Rgb::hex(0xc08a10), s * 0.04);
             centredText(cr, "$", s / 2, s / 2, s * 0.42, Rgb::hex(0xfff0b0), Rgb::hex(0xa06a00), s * 0.03);
         }},
        {"heart",
         [](cairo_t* cr, double s) {
             heartPath(cr, s / 2, s * 0.5, s * 0.95);
             setColor(cr, Rgb::hex(0xf04a6a));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a1a30), s * 0.04);
             glassHighlight(cr, s * 0.5, s * 0.5, s * 0.35);
         }},
        {"ticket",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.1, s * 0.28, s * 0.8, s * 0.44, s * 0.06);
             setColor(cr, Rgb::hex(0xff8a3a));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a3a0a), s * 0.04);
             // Four dots at 0.33s, 0.44s, 0.55s and 0.66s imitate the perforation, all within the
             // ticket's height from 0.28s to 0.72s.
             for (int i = 0; i < 4; ++i) {
                 fillCircle(cr, s * 0.68, s * (0.33 + i * 0.11), s * 0.02, Rgb::hex(0xfff0d0));
             }
             starPath(cr, s * 0.38, s * 0.5, s * 0.14, s * 0.06);
             setColor(cr, Rgb::hex(0xfff0d0));
             cairo_fill(cr);
         }},
        {"props",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.14, s * 0.36, s * 0.72, s * 0.5, s * 0.06);
             setColor(cr, Rgb::hex(0x8a5ad8));
             cairo_fill(cr);
             roundedRect(cr, s * 0.1, s * 0.26, s * 0.8, s * 0.16, s * 0.04);
             setColor(cr, Rgb::hex(0xa87af0));
             cairo_fill(cr);
             // The strip is painted after the box and the lid, so it runs unbroken across both of
             // them.
             cairo_rectangle(cr, s * 0.45, s * 0.26, s * 0.1, s * 0.6);
             setColor(cr, palette::kGold);
             cairo_fill(cr);
             shinyStar(cr, s * 0.5, s * 0.18, s * 0.12, palette::kGold);
         }},
        {"moves",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.42, palette::kBubble[3]);
             cairo_move_to(cr, s * 0.5, s * 0.22);
             cairo_line_to(cr, s * 0.72, s * 0.5);
             cairo_line_to(cr, s * 0.58, s * 0.5);
             cairo_line_to(cr, s * 0.58, s * 0.76);
             cairo_line_to(cr, s * 0.42, s * 0.76);
             cairo_line_to(cr, s * 0.42, s * 0.5);
             cairo_line_to(cr, s * 0.28, s * 0.5);
             cairo_close_path(cr);
             setColor(cr, kWhite);
             cairo_fill(cr);
         }},
        {"score",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.42, Rgb::hex(0xf08a20));
             shinyStar(cr, s / 2, s * 0.52, s * 0.26, Rgb::hex(0xfff0a0));
         }},
        {"clock",
         [](cairo_t* cr, double s) {
             fillCircle(cr, s / 2, s / 2, s * 0.42, kWhite);
             circle(cr, s / 2, s / 2, s * 0.42);
             strokeWith(cr, palette::kWoodDark, s * 0.07);
             cairo_move_to(cr, s / 2, s / 2);
             cairo_line_to(cr, s / 2, s * 0.24);
             cairo_move_to(cr, s / 2, s / 2);
             cairo_line_to(cr, s * 0.68, s * 0.58);
             strokeWith(cr, palette::kWoodDark, s * 0.06);
         }},
        {"pause",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[4]);
             for (int side : {-1, 1}) {
                 // 0.055s is half the width of a bar, so the bars are centred on 0.4s and 0.6s
                 // with 0.09s of free space between them. They share the fill after the loop.
                 roundedRect(cr, s / 2 + side * s * 0.1 - s * 0.055, s * 0.3, s * 0.11, s * 0.4, s * 0.03);
             }
             setColor(cr, kWhite);
             cairo_fill(cr);
         }},
        {"settings",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[3]);
             // An eight-pointed star with shallow notches serves as the gear wheel. The hole in
             // its middle is a disc in the ball's base colour, not a transparent opening.
             starPath(cr, s / 2, s / 2, s * 0.3, s * 0.22, 8);
             setColor(cr, kWhite);
             cairo_fill(cr);
             fillCircle(cr, s / 2, s / 2, s * 0.1, palette::kBubble[3]);
         }},
        {"sound",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[3]);
             cairo_move_to(cr, s * 0.28, s * 0.42);
             cairo_line_to(cr, s * 0.38, s * 0.42);
             cairo_line_to(cr, s * 0.52, s * 0.3);
             cairo_line_to(cr, s * 0.52, s * 0.7);
             cairo_line_to(cr, s * 0.38, s * 0.58);
             cairo_line_to(cr, s * 0.28, s * 0.58);
             cairo_close_path(cr);
             setColor(cr, kWhite);
             cairo_fill(cr);
             cairo_new_sub_path(cr);
             // An arc of 54 degrees above and below three o'clock, centred on the speaker's front
             // edge, makes the sound wave. It starts its own sub-path so that no line leads into
             // it.
             cairo_arc(cr, s * 0.52, s / 2, s * 0.16, -0.3 * kPi, 0.3 * kPi);
             strokeWith(cr, kWhite, s * 0.04);
         }},
        {"music",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[5]);
             // Two eighth notes joined by a beam.
             setColor(cr, kWhite);
             // The heads are ellipses made by stretching a circle to 1.3 times its width. The
             // matrix is restored before the fill, and the white set above the loop stays in
             // force, since it was already set when the state was saved.
             for (const double x : {0.36, 0.62}) {
                 cairo_save(cr);
                 cairo_translate(cr, s * x, s * (x < 0.5 ? 0.68 : 0.62));
                 cairo_scale(cr, 1.3, 1.0);
                 cairo_arc(cr, 0, 0, s * 0.07, 0, kTau);
                 cairo_restore(cr);
                 cairo_fill(cr);
             }
             // The stems stand at 0.44s and 0.7s, near the right edges of the two heads, and are
             // one line with the upper beam. The second, thicker stroke makes the beam below it.
             cairo_move_to(cr, s * 0.44, s * 0.68);
             cairo_line_to(cr, s * 0.44, s * 0.3);
             cairo_line_to(cr, s * 0.7, s * 0.24);
             cairo_line_to(cr, s * 0.7, s * 0.62);
             strokeWith(cr, kWhite, s * 0.045);
             cairo_move_to(cr, s * 0.44, s * 0.36);
             cairo_line_to(cr, s * 0.7, s * 0.3);
             strokeWith(cr, kWhite, s * 0.07);
         }},
        {"lock",
         [](cairo_t* cr, double s) {
             cairo_new_sub_path(cr);
             // Half a circle over the top forms the shackle. Its ends are at 0.4s, the upper edge
             // of the body, and the body is painted afterwards so that it hides the round line
             // ends.
             cairo_arc(cr, s / 2, s * 0.4, s * 0.17, kPi, kTau);
             strokeWith(cr, Rgb::hex(0x8a8f99), s * 0.08);
             roundedRect(cr, s * 0.25, s * 0.4, s * 0.5, s * 0.4, s * 0.06);
             setColor(cr, palette::kGold);
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a5a0a), s * 0.04);
             fillCircle(cr, s / 2, s * 0.57, s * 0.05, palette::kWoodDark);
         }},
        {"back",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[2]);
             cairo_move_to(cr, s * 0.58, s * 0.28);
             cairo_line_to(cr, s * 0.36, s * 0.5);
             cairo_line_to(cr, s * 0.58, s * 0.72);
             strokeWith(cr, kWhite, s * 0.1);
         }},
        {"combo",
         [](cairo_t* cr, double s) {
             starPath(cr, s / 2, s / 2, s * 0.46, s * 0.3, 10);
             setColor(cr, Rgb::hex(0xff5a3a));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a1a0a), s * 0.03);
             // The letter is part of the badge and stands for no count.
             centredText(cr, "x", s / 2, s / 2, s * 0.4, kWhite, kDarkInk, s * 0.03);
         }},
        // The stage map's function buttons.
        {"calendar",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.14, s * 0.18, s * 0.72, s * 0.68, s * 0.08);
             setColor(cr, kWhite);
             cairo_fill_preserve(cr);
             strokeWith(cr, palette::kWoodDark, s * 0.04);
             // The red header is laid over the upper edge of the finished sheet, including part of
             // its outline.
             cairo_rectangle(cr, s * 0.14, s * 0.18, s * 0.72, s * 0.18);
             setColor(cr, Rgb::hex(0xe04a4a));
             cairo_fill(cr);
             centredText(cr, "1", s / 2, s * 0.6, s * 0.34, Rgb::hex(0xe04a4a), kDarkInk, s * 0.02);
         }},
        {"mail",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.12, s * 0.26, s * 0.76, s * 0.5, s * 0.05);
             setColor(cr, Rgb::hex(0xfff4d8));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a5a2a), s * 0.04);
             cairo_move_to(cr, s * 0.14, s * 0.3);
             cairo_line_to(cr, s * 0.5, s * 0.56);
             cairo_line_to(cr, s * 0.86, s * 0.3);
             strokeWith(cr, Rgb::hex(0x8a5a2a), s * 0.04);
         }},
        {"trophy",
         [](cairo_t* cr, double s) {
             cairo_move_to(cr, s * 0.26, s * 0.16);
             cairo_line_to(cr, s * 0.74, s * 0.16);
             // The two curves mirror each other about the middle and meet at the foot of the bowl,
             // 0.58s down, where the stem's rectangle begins.
             cairo_curve_to(cr, s * 0.74, s * 0.5, s * 0.6, s * 0.58, s * 0.5, s * 0.58);
             cairo_curve_to(cr, s * 0.4, s * 0.58, s * 0.26, s * 0.5, s * 0.26, s * 0.16);
             setColor(cr, palette::kGold);
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x8a5a0a), s * 0.04);
             cairo_rectangle(cr, s * 0.45, s * 0.58, s * 0.1, s * 0.14);
             setColor(cr, palette::kGold);
             cairo_fill(cr);
             roundedRect(cr, s * 0.3, s * 0.72, s * 0.4, s * 0.12, s * 0.03);
             setColor(cr, palette::kWoodDark);
             cairo_fill(cr);
         }},
        {"acorn",
         [](cairo_t* cr, double s) {
             cairo_save(cr);
             cairo_translate(cr, s / 2, s * 0.58);
             // The nut is a circle squeezed to 0.8 of its width. The restore comes before the
             // stroke, or the pen would be squeezed too and the outline would be thinner at the
             // sides.
             cairo_scale(cr, 0.8, 1.0);
             circle(cr, 0, 0, s * 0.28);
             cairo_restore(cr);
             setColor(cr, Rgb::hex(0xc88a40));
             cairo_fill_preserve(cr);
             strokeWith(cr, Rgb::hex(0x6a3a10), s * 0.04);
             roundedRect(cr, s * 0.22, s * 0.24, s * 0.56, s * 0.2, s * 0.08);
             setColor(cr, Rgb::hex(0x7a4a1a));
             cairo_fill(cr);
             cairo_rectangle(cr, s * 0.47, s * 0.12, s * 0.06, s * 0.14);
             // The stem is filled with the cap's brown, which is still the current source.
             cairo_fill(cr);
         }},
        {"flower",
         [](cairo_t* cr, double s) {
             for (int i = 0; i < 5; ++i) {
                 // Petals every 72 degrees, starting at the top. Their centres are 0.2s from the
                 // middle and their radius is 0.16s; the golden disc goes on last and covers the
                 // place where they meet.
                 const double a = kTau * i / 5.0 - kPi / 2;
                 fillCircle(cr, s / 2 + std::cos(a) * s * 0.2, s / 2 + std::sin(a) * s * 0.2, s * 0.16,
                            Rgb::hex(0xff8ab0));
             }
             fillCircle(cr, s / 2, s / 2, s * 0.13, palette::kGold);
         }},
        {"menu",
         [](cairo_t* cr, double s) {
             glossySphere(cr, s / 2, s / 2, s * 0.44, palette::kBubble[1]);
             for (int i = 0; i < 3; ++i) {
                 // Three bars with their tops at 0.34s, 0.47s and 0.6s, each 0.07s high, so the
                 // gaps between them are 0.06s.
                 roundedRect(cr, s * 0.3, s * (0.34 + i * 0.13), s * 0.4, s * 0.07, s * 0.03);
                 setColor(cr, kWhite);
                 cairo_fill(cr);
             }
         }},
        {"gift",
         [](cairo_t* cr, double s) {
             roundedRect(cr, s * 0.16, s * 0.38, s * 0.68, s * 0.46, s * 0.05);
             setColor(cr, Rgb::hex(0xa05ad8));
             cairo_fill(cr);
             roundedRect(cr, s * 0.12, s * 0.28, s * 0.76, s * 0.14, s * 0.04);
             setColor(cr, Rgb::hex(0xc07af0));
             cairo_fill(cr);
             cairo_rectangle(cr, s * 0.45, s * 0.28, s * 0.1, s * 0.56);
             setColor(cr, palette::kGold);
             cairo_fill(cr);
             fillCircle(cr, s * 0.42, s * 0.24, s * 0.07, palette::kGold);
             fillCircle(cr, s * 0.58, s * 0.24, s * 0.07, palette::kGold);
         }},
    };
    return all;
}

// Stacks three rounded shapes: a dark base, a face with a gradient and outline, and a band of
// gloss. For h = 100 a normal button has its base from 8 to 100 and its face from 0 to 92, so a
// lip of 8 shows below. Pressed, the face runs from 5 to 101 and the lip disappears, which makes
// the button look pushed in.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, const Rgb& color, ButtonState state) {
    // A disabled button ignores the colour it was given; grey replaces it before the shades are
    // derived, so the base, the face and the outline turn grey together.
    const Rgb base = state == ButtonState::Disabled ? Rgb::hex(0xa8a8a8) : color;
    const double lift = state == ButtonState::Pressed ? h * 0.03 : h * 0.08;
    const double press = state == ButtonState::Pressed ? h * 0.05 : 0;
    const double r = h * 0.3;
    // The darker base that gives the button its depth.
    roundedRect(cr, x, y + lift, w, h - lift, r);
    setColor(cr, base.shade(-0.45));
    cairo_fill(cr);
    roundedRect(cr, x, y + press, w, h - lift - press * 0.2, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    // The pressed face starts hardly lighter than its colour, 0.05 instead of 0.3, so it looks
    // less lit from above.
    const Rgb top = base.shade(state == ButtonState::Pressed ? 0.05 : 0.3), bottom = base.shade(-0.12);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, base.shade(-0.55));
    // The outline grows with the button but is held to at least 2 units, which takes effect for
    // heights below about 57.
    cairo_set_line_width(cr, std::max(2.0, h * 0.035));
    cairo_stroke(cr);
    // The gloss band over the top half.
    roundedRect(cr, x + w * 0.04, y + press + h * 0.07, w * 0.92, (h - lift) * 0.38, r * 0.7);
    setColor(cr, kWhite, state == ButtonState::Disabled ? 0.15 : 0.35);
    cairo_fill(cr);
}

// Looks up one of a theme's three colours: stop 0 is the top of the sky, 1 the middle and 2 the
// ground. The stop isn't checked, so callers must keep to that range.
Rgb themeSky(const std::string& theme, int stop) {
    static const std::map<std::string, std::array<uint32_t, 3>> skies = {
        {"chapter1", {0x7fd0ff, 0xc8f0ff, 0x8fd870}}, {"chapter2", {0x5ab890, 0xbfe8c0, 0x3a8a50}},
        {"chapter3", {0x4ab8f0, 0xfff0c0, 0xf0d090}}, {"chapter4", {0xff9a6a, 0xffd8a0, 0xc8705a}},
        {"chapter5", {0x9ac8f0, 0xf0f8ff, 0xd8e8f8}}, {"chapter6", {0x1a1a4a, 0x4a3a8a, 0x2a2a5a}},
        {"endless", {0x4a2a8a, 0xa05ad8, 0x2a1a5a}},  {"title", {0x5ac8ff, 0xd8f4ff, 0x7ad060}},
        {"map", {0x8ad8ff, 0xe0f8ff, 0x6ac050}},      {"loading", {0x3a7ad8, 0x8ac8ff, 0x2a5ab0}},
    };
    auto it = skies.find(theme);
    // An unknown theme falls back to chapter 1 rather than failing. That entry therefore has to
    // stay in the table, as at() throws if it is missing.
    const auto& s = it != skies.end() ? it->second : skies.at("chapter1");
    return Rgb::hex(s[static_cast<std::size_t>(stop)]);
}

}  // namespace

// Answers from the name alone and draws nothing. Any name that begins with "countdown_" counts as
// a kind here; whether its number can be drawn is decided by drawBubble, which accepts 1 to 8.
bool isBubbleKind(const std::string& kind) {
    return bubbleKinds().count(kind) != 0 || kind.starts_with("countdown_");
}

// Draws one ball on a square canvas and reports whether it did. The radius is 0.46 of the size, so
// size = 100 gives c = 50 and r = 46 with a margin of 4 for outlines. On false the canvas is
// untouched, as the checks come before the first drawing call.
bool drawBubble(cairo_t* cr, const std::string& kind, int color, double size) {
    const double c = size / 2, r = size * 0.46;
    if (kind.starts_with("countdown_")) {
        // 10 is the length of "countdown_", so this reads what follows the prefix. atoi gives 0
        // when no digits are there, and the range check then rejects it together with numbers
        // above 8.
        const int n = std::atoi(kind.c_str() + 10);
        if (n < 1 || n > 8) {
            return false;
        }
        countdownBubble(cr, c, r, n);
        return true;
    }
    auto it = bubbleKinds().find(kind);
    if (it == bubbleKinds().end()) {
        return false;
    }
    it->second(cr, c, r, color);
    return true;
}

bool isIconName(const std::string& name) {
    return icons().count(name) != 0;
}

// Draws the named icon into the square from the current origin to (size, size), or returns false
// without drawing when the name is unknown. Other pictures use it as a building block after moving
// the origin.
bool drawIcon(cairo_t* cr, const std::string& name, double size) {
    auto it = icons().find(name);
    if (it == icons().end()) {
        return false;
    }
    it->second(cr, size);
    return true;
}

// Leaves a margin of 2% at the sides and 4% above and below, so that the outline isn't cut at the
// edge. A canvas of 200 by 100 gives a body from (4, 4) that is 192 wide and 92 high.
void drawButton(cairo_t* cr, double w, double h, const Rgb& color, ButtonState state) {
    buttonBody(cr, w * 0.02, h * 0.04, w * 0.96, h * 0.92, color, state);
}

void drawCloseButton(cairo_t* cr, double size, ButtonState state) {
    const Rgb base = state == ButtonState::Disabled ? Rgb::hex(0xa8a8a8) : palette::kBubble[1];
    const double s = size, press = state == ButtonState::Pressed ? s * 0.03 : 0;
    // The dark disc beneath stays where it is and is larger than the ball, so it shows as a rim.
    // When pressed, the ball and the cross move down by 0.03s towards it, which gives the sense of
    // depth.
    fillCircle(cr, s / 2, s / 2 + s * 0.04, s * 0.44, base.shade(-0.5));
    glossySphere(cr, s / 2, s / 2 + press, s * 0.42, base);
    cairo_move_to(cr, s * 0.34, s * 0.34 + press);
    cairo_line_to(cr, s * 0.66, s * 0.66 + press);
    cairo_move_to(cr, s * 0.66, s * 0.34 + press);
    cairo_line_to(cr, s * 0.34, s * 0.66 + press);
    strokeWith(cr, kWhite, s * 0.11);
}

void drawPanel(cairo_t* cr, double w, double h) {
    // The corner radius and the rim follow the shorter side, so a long, flat panel keeps moderate
    // corners. For 600 by 400 the radius is 32 and the rim m, set further down, is 18.
    const double r = std::min(w, h) * 0.08;
    roundedRect(cr, 0, h * 0.01, w, h * 0.99, r);
    setColor(cr, palette::kWoodDark);
    cairo_fill(cr);
    // The wooden board ends at 0.985h, and the darker copy painted before it reaches h, so a thin
    // dark edge remains visible below. Later measures use 0.985h too, because that is the board's
    // real lower edge.
    roundedRect(cr, 0, 0, w, h * 0.985, r);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = palette::kWood.shade(0.2), bottom = palette::kWood.shade(-0.15);
    cairo_pattern_add_color_stop_rgb(wood, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(wood, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    const double m = std::min(w, h) * 0.045;
    roundedRect(cr, m, m, w - 2 * m, h * 0.985 - 2 * m, r * 0.7);
    cairo_pattern_t* cream = cairo_pattern_create_linear(0, m, 0, h - m);
    const Rgb c0 = palette::kCream.shade(0.3), c1 = palette::kCream.shade(-0.06);
    cairo_pattern_add_color_stop_rgb(cream, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(cream, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, cream);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cream);
    setColor(cr, palette::kWoodDark, 0.6);
    cairo_set_line_width(cr, std::max(2.0, m * 0.2));
    cairo_stroke(cr);
    // Four nail heads at the corners of the rim.
    for (double x : {m * 0.5, w - m * 0.5}) {
        for (double y : {m * 0.5, h * 0.985 - m * 0.5}) {
            fillCircle(cr, x, y, m * 0.22, palette::kGold.shade(-0.1));
        }
    }
}

// A light card over a tinted shadow. The shadow is the same width but sits 2% of the height lower
// and is slightly taller, so it peeks out at the bottom.
void drawPlate(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) * 0.18;
    roundedRect(cr, w * 0.01, h * 0.03, w * 0.98, h * 0.95, r);
    setColor(cr, palette::kWood, 0.35);
    cairo_fill(cr);
    roundedRect(cr, w * 0.01, h * 0.01, w * 0.98, h * 0.93, r);
    setColor(cr, Rgb::hex(0xfffaf0));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kWood, 0.55);
    cairo_set_line_width(cr, std::max(2.0, h * 0.025));
    cairo_stroke(cr);
}

void drawRibbon(cairo_t* cr, double w, double h, const Rgb& color) {
    // With w = 1000 the band runs from 100 to 900, and each tail starts 220 in from its end, so
    // 120 of it lies hidden behind the band. The band is 0.7h high and the tails reach further
    // down, to 0.96h.
    const double tail = w * 0.1, band = h * 0.7, top = h * 0.04;
    // The tails, behind and lower than the band, each with a notch cut into its outer end.
    for (int side : {-1, 1}) {
        const double outer = side < 0 ? 0 : w, inner = side < 0 ? tail * 2.2 : w - tail * 2.2;
        const double y0 = h * 0.26, y1 = h * 0.96;
        cairo_move_to(cr, inner, y0);
        cairo_line_to(cr, outer, y0);
        // Subtracting side times the depth moves the notch inwards on both ends: for w = 1000 its
        // point is at 55 on the left and at 945 on the right.
        cairo_line_to(cr, outer - side * tail * 0.55, (y0 + y1) / 2);
        cairo_line_to(cr, outer, y1);
        cairo_line_to(cr, inner, y1);
        cairo_close_path(cr);
        setColor(cr, color.shade(-0.3));
        cairo_fill_preserve(cr);
        setColor(cr, color.shade(-0.6));
        cairo_set_line_width(cr, std::max(2.0, h * 0.03));
        cairo_stroke(cr);
        // The fold where the tail goes behind the band.
        const double fold = side < 0 ? tail : w - tail;
        cairo_move_to(cr, fold, top + band);
        cairo_line_to(cr, fold + side * tail * 1.2, y1);
        cairo_line_to(cr, fold + side * tail * 1.2, top + band * 0.7);
        cairo_close_path(cr);
        setColor(cr, color.shade(-0.55));
        cairo_fill(cr);
    }
    cairo_move_to(cr, tail, top);
    // The control points are raised by 0.08h, which lifts the middle of the band by 0.06h. The
    // lower edge is raised by the same amount on its way back, so the band keeps its height along
    // its whole length.
    cairo_curve_to(cr, w * 0.35, top - h * 0.08, w * 0.65, top - h * 0.08, w - tail, top);
    cairo_line_to(cr, w - tail, top + band);
    cairo_curve_to(cr, w * 0.65, top + band - h * 0.08, w * 0.35, top + band - h * 0.08, tail, top + band);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + band);
    const Rgb c0 = color.shade(0.3), c1 = color.shade(-0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, color.shade(-0.55));
    cairo_set_line_width(cr, std::max(2.0, h * 0.04));
    cairo_stroke(cr);
    // Stitching along the band.
    cairo_save(cr);
    const double dash[] = {h * 0.06, h * 0.05};
    // Dashes belong to the saved state, and the restore after the stroke removes them. Without
    // that pair of calls the next picture on this context would have dashed outlines.
    cairo_set_dash(cr, dash, 2, 0);
    for (double y : {top + band * 0.14, top + band * 0.86}) {
        cairo_move_to(cr, tail * 1.3, y - h * 0.03);
        cairo_curve_to(cr, w * 0.35, y - h * 0.1, w * 0.65, y - h * 0.1, w - tail * 1.3, y - h * 0.03);
    }
    strokeWith(cr, color.shade(0.55), std::max(1.5, h * 0.02), 0.8);
    cairo_restore(cr);
}

void drawLauncher(cairo_t* cr, double w, double h) {
    // The ring's radius depends on the width and its centre on the height, so the ring stays round
    // whatever the proportions, while its place on the stand shifts with them.
    const double cx = w / 2, cy = h * 0.42, r = w * 0.2;
    softShadow(cr, cx, h * 0.9, w * 0.4, h * 0.07, 0.35);
    // A wooden stand with a brass ring that holds the ball.
    cairo_move_to(cr, w * 0.22, h * 0.92);
    cairo_curve_to(cr, w * 0.26, h * 0.55, w * 0.74, h * 0.55, w * 0.78, h * 0.92);
    cairo_close_path(cr);
    setColor(cr, palette::kWood);
    cairo_fill_preserve(cr);
    strokeWith(cr, palette::kWoodDark, w * 0.02);
    circle(cr, cx, cy, r);
    setColor(cr, Rgb::hex(0x3a2a1a), 0.35);
    cairo_fill(cr);
    // The circle is added a second time because the fill of the dark opening has consumed the
    // first one.
    circle(cr, cx, cy, r);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(brass, 0, 1.0, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgb(brass, 1, 0.65, 0.42, 0.1);
    cairo_set_source(cr, brass);
    cairo_set_line_width(cr, w * 0.05);
    cairo_stroke(cr);
    cairo_pattern_destroy(brass);
    // Eight rivets, 45 degrees apart, on the middle line of the brass ring.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kTau / 8;
        fillCircle(cr, cx + r * std::cos(a), cy + r * std::sin(a), w * 0.012, Rgb::hex(0xfff0b0));
    }
}

void drawPot(cairo_t* cr, double w, double h, int points) {
    static const std::array<uint32_t, 3> bands = {0x47bd55, 0x3a8ee8, 0xe8403a};
    // The clamp protects the three-entry table: 0 or less takes the first colour and anything
    // above 3 the last. The number of stars further down uses points as it was passed.
    const Rgb band = Rgb::hex(bands[static_cast<std::size_t>(std::clamp(points, 1, 3) - 1)]);
    cairo_move_to(cr, w * 0.08, h * 0.2);
    cairo_line_to(cr, w * 0.92, h * 0.2);
    cairo_curve_to(cr, w * 0.9, h * 0.7, w * 0.8, h * 0.96, w * 0.5, h * 0.96);
    cairo_curve_to(cr, w * 0.2, h * 0.96, w * 0.1, h * 0.7, w * 0.08, h * 0.2);
    cairo_close_path(cr);
    cairo_pattern_t* clay = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(clay, 0, 0.85, 0.52, 0.3);
    cairo_pattern_add_color_stop_rgb(clay, 0.35, 0.95, 0.65, 0.4);
    cairo_pattern_add_color_stop_rgb(clay, 1, 0.55, 0.3, 0.16);
    cairo_set_source(cr, clay);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(clay);
    strokeWith(cr, Rgb::hex(0x5a2a10), w * 0.025);
    cairo_rectangle(cr, w * 0.12, h * 0.42, w * 0.76, h * 0.14);
    setColor(cr, band);
    cairo_fill(cr);
    // The rim spans 0.1h to 0.24h and is painted after the body, whose upper edge at 0.2h it
    // covers.
    roundedRect(cr, 0, h * 0.1, w, h * 0.14, h * 0.06);
    setColor(cr, Rgb::hex(0xc8784a));
    cairo_fill_preserve(cr);
    strokeWith(cr, Rgb::hex(0x5a2a10), w * 0.025);
    for (int i = 0; i < points; ++i) {
        // Spreads the stars evenly around the middle, 0.2w apart. One star stands at 0.5w, two at
        // 0.4w and 0.6w, three at 0.3w, 0.5w and 0.7w; with no points the loop draws none.
        shinyStar(cr, w * (0.5 + (i - (points - 1) / 2.0) * 0.2), h * 0.7, w * 0.08, palette::kGold);
    }
}

void drawRoof(cairo_t* cr, double w, double h) {
    // A wooden beam with leaves hanging from it.
    cairo_rectangle(cr, 0, 0, w, h * 0.55);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, h * 0.55);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.72, 0.48, 0.26);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.42, 0.26, 0.12);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    // Grain marks 0.08w long, one every 0.12w. They gather in one path for the stroke after the
    // loop.
    for (double x = w * 0.02; x < w; x += w * 0.12) {
        cairo_move_to(cr, x, h * 0.12);
        cairo_line_to(cr, x + w * 0.08, h * 0.12);
    }
    strokeWith(cr, palette::kWoodDark, h * 0.03, 0.5);
    cairo_rectangle(cr, 0, h * 0.5, w, h * 0.06);
    setColor(cr, palette::kWoodDark);
    cairo_fill(cr);
    for (int i = 0; i < 26; ++i) {
        // The half step centres a leaf in each of the 26 equal columns, so the first and last are
        // equally far from the edges.
        const double x = w * (i + 0.5) / 26;
        // Lengths vary between 0.18h and 0.42h through a sine of the index, which looks irregular
        // but repeats exactly. The leaf's centre is 0.4 of its length below the beam's edge, so
        // its upper tenth overlaps the wood and it seems to grow from there.
        const double len = h * (0.3 + 0.12 * std::sin(i * 1.7));
        leafPath(cr, x, h * 0.55 + len * 0.4, len, len * 0.32, kPi / 2 + 0.4 * std::sin(i * 2.3));
        setColor(cr, i % 2 == 0 ? Rgb::hex(0x5ab83a) : Rgb::hex(0x3a962a));
        cairo_fill(cr);
    }
}

void drawBattleFrame(cairo_t* cr, double w, double h) {
    // Both posts are 0.035 of the width: at w = 1000 they cover 0 to 35 and 965 to 1000. The space
    // between them is left undrawn, so whatever lies behind the frame shows there.
    const double post = w * 0.035;
    for (double x : {0.0, w - post}) {
        cairo_rectangle(cr, x, 0, post, h);
        // The gradient runs across the post, dark at both sides and lightest at 40%, so a flat
        // rectangle reads as a round pole. It is made anew for each post because its coordinates
        // are absolute.
        cairo_pattern_t* wood = cairo_pattern_create_linear(x, 0, x + post, 0);
        cairo_pattern_add_color_stop_rgb(wood, 0, 0.45, 0.28, 0.13);
        cairo_pattern_add_color_stop_rgb(wood, 0.4, 0.75, 0.5, 0.28);
        cairo_pattern_add_color_stop_rgb(wood, 1, 0.4, 0.24, 0.1);
        cairo_set_source(cr, wood);
        cairo_fill(cr);
        cairo_pattern_destroy(wood);
        for (double y = h * 0.05; y < h; y += h * 0.1) {
            // The vertical position is used directly as an angle in radians. That scatters the
            // tilts down the post without a table, and it also means that another height gives
            // other tilts.
            leafPath(cr, x + post / 2, y, post * 1.6, post * 0.5, 0.5 + y);
            setColor(cr, Rgb::hex(0x4aa832), 0.9);
            cairo_fill(cr);
        }
    }
    const double rail = h * 0.03;
    cairo_rectangle(cr, 0, h - rail, w, rail);
    setColor(cr, palette::kWood);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - rail, w, rail * 0.2);
    setColor(cr, palette::kWoodDark);
    cairo_fill(cr);
}

void drawBackground(cairo_t* cr, double w, double h, const std::string& theme) {
    // The three stops come from one theme, and the ground colour is used again for the hills
    // below, so sky and land match.
    const Rgb top = themeSky(theme, 0), middle = themeSky(theme, 1), ground = themeSky(theme, 2);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, ground.r, ground.g, ground.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // These two themes count as night. The flag replaces the sun and the clouds with stars and a
    // pale disc, and it darkens the hills.
    const bool night = theme == "chapter6" || theme == "endless";
    // The light: a sun in the upper left, or stars at night.
    if (night) {
        for (int i = 0; i < 60; ++i) {
            // Large multiples wrapped into the canvas scatter the stars in a repeatable way. For a
            // canvas of 1080 by 1920, star 1 is at 7919 mod 1080 = 359 and 4801 mod 1152 = 193.
            // The height wraps at 0.6h, so the stars keep to the upper sky. The width and height
            // must be above zero, as fmod has no result for a zero divisor.
            const double x = std::fmod(i * 7919.0, w), y = std::fmod(i * 4801.0, h * 0.6);
            fillCircle(cr, x, y, 2 + (i % 3), kWhite, 0.4 + 0.15 * (i % 4));
        }
        fillCircle(cr, w * 0.22, h * 0.12, w * 0.07, Rgb::hex(0xfff6d0), 0.9);
    } else {
        cairo_pattern_t* sun = cairo_pattern_create_radial(w * 0.18, h * 0.1, 0, w * 0.18, h * 0.1, w * 0.4);
        cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.9, 0.9);
        cairo_pattern_add_color_stop_rgba(sun, 0.25, 1, 0.97, 0.8, 0.5);
        cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 1, 0);
        // The whole canvas is painted with the glow. Beyond its radius the gradient goes on with
        // the last stop, which is fully clear, so no edge appears.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, sun);
        cairo_fill(cr);
        cairo_pattern_destroy(sun);
        for (int i = 0; i < 4; ++i) {
            // The clouds are 0.27w apart, and the fourth is centred at 1.01w, so the right edge
            // cuts it in half.
            cloudPuffs(cr, w * (0.2 + 0.27 * i), h * (0.2 + 0.07 * (i % 2)), w * (0.1 + 0.02 * (i % 3)),
                       0.55);
        }
    }
    // Rolling hills in front, darker as they come closer.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = h * (0.72 + 0.09 * layer);
        cairo_move_to(cr, 0, h);
        // Two sines of different pace form the ridge in 24 steps, and the layer shifts the phase
        // so that the ridges don't run in parallel. The path starts at the lower left corner and
        // ends at the lower right one, so everything below the ridge is filled.
        for (int i = 0; i <= 24; ++i) {
            const double x = w * i / 24.0;
            cairo_line_to(cr, x,
                          base - h * 0.035 * std::sin(i * 0.7 + layer * 2.1) - h * 0.02 * std::sin(i * 1.9));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColor(cr, ground.shade(-0.12 * layer - (night ? 0.3 : 0)), 0.85);
        cairo_fill(cr);
    }
    // Bubbles drifting up in the air, for the title, the map and the loading screen.
    if (theme == "title" || theme == "map" || theme == "loading") {
        for (int i = 0; i < 14; ++i) {
            // The same wrapping as for the stars. The added 0.05h puts the centres between 0.05h
            // and 0.75h, clear of the top edge and above the nearest hill.
            const double x = std::fmod(i * 3571.0, w), y = std::fmod(i * 2713.0, h * 0.7) + h * 0.05;
            const double r = w * (0.02 + 0.012 * (i % 4));
            cairo_save(cr);
            // The ball is painted into a group and the finished group is laid down at 55%. Fading
            // its layers one by one would let the lower ones shine through those on top.
            cairo_push_group(cr);
            glossySphere(cr, x, y, r, palette::kBubble[1 + i % 5]);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.55);
            cairo_restore(cr);
        }
    }
}

// A ring of light around a ball. The gradient starts at 0.2 of the size with an opacity of zero,
// so the middle stays clear; it is strongest at 0.2 + 0.45 * 0.3 = 0.335 of the size and fades out
// at the edge. Colour numbers outside 1 to 5 give white.
void drawLaunchHalo(cairo_t* cr, double size, int color) {
    const Rgb c = color >= 1 && color <= 5 ? palette::kBubble[color] : kWhite;
    const double m = size / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, size * 0.2, m, m, size * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    circle(cr, m, m, size * 0.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 12; ++i) {  // rays, so the turning reads
        const double a = i * kTau / 12;
        cairo_move_to(cr, m + size * 0.3 * std::cos(a), m + size * 0.3 * std::sin(a));
        // The outer end is turned by another 0.08 radians, so the rays lean slightly instead of
        // pointing straight outwards.
        cairo_line_to(cr, m + size * 0.46 * std::cos(a + 0.08), m + size * 0.46 * std::sin(a + 0.08));
    }
    strokeWith(cr, c.shade(0.6), size * 0.025, 0.7);
}

void drawSunshine(cairo_t* cr, double size) {
    // A ball's shine: a soft highlight where the light from the upper left strikes it, with a small bright
    // glint inside; the rest stays clear, so the ball keeps its colour under it.
    auto spot = [cr](double x, double y, double r, double alpha) {
        // Both stops have the same tint and differ in opacity alone, so the spot fades out without
        // a visible rim. Its radius is also that of the gradient, which has reached zero there.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.97, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.97, 0);
        circle(cr, x, y, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    spot(size * 0.38, size * 0.34, size * 0.17, 0.45);
    spot(size * 0.33, size * 0.29, size * 0.05, 0.85);
}

void drawLeafBumper(cairo_t* cr, double size, int color) {
    static constexpr double kTints[3][3] = {{0.98, 0.80, 0.22}, {0.90, 0.25, 0.20}, {0.35, 0.78, 0.30}};
    // Colours 1 to 3 select a row, and other numbers are pulled to the nearest of them, so the
    // table is never read outside its bounds.
    const double* tint = kTints[std::clamp(color, 1, 3) - 1];
    const double c = size / 2;
    const double r = size * 0.46;
    // A broad leaf from its stem at the lower left to its tip at the upper right.
    const double x0 = c - r * 0.8;
    const double y0 = c + r * 0.8;
    const double x1 = c + r * 0.8;
    const double y1 = c - r * 0.8;
    // Drops whatever path an earlier call may have left, as the fill below would include it.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    // One side bulges to the upper left and the other to the lower right, with control points
    // mirrored about the diagonal from stem to tip. They lie as far out as 1.25r, but the curves
    // themselves stay well inside that.
    cairo_curve_to(cr, c - r * 1.25, c - r * 0.35, c - r * 0.35, c - r * 1.25, x1, y1);
    cairo_curve_to(cr, c + r * 0.35, c + r * 1.25, c + r * 1.25, c + r * 0.35, x0, y0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.3, r * 0.1, c, c, r);
    // The lighter stop adds 0.2 to each channel, and the cap keeps it in cairo's range of 0 to 1:
    // a channel of 0.98 becomes 1.0, not 1.18.
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, tint[0] + 0.2), std::min(1.0, tint[1] + 0.2),
                                     std::min(1.0, tint[2] + 0.2));
    cairo_pattern_add_color_stop_rgb(p, 1, tint[0] * 0.7, tint[1] * 0.7, tint[2] * 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, size * 0.03);
    cairo_stroke(cr);
    // The midrib, with a short stem beyond the leaf, and two pairs of veins.
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.65);
    cairo_set_line_width(cr, size * 0.035);
    cairo_move_to(cr, x0 - r * 0.12, y0 + r * 0.12);
    cairo_line_to(cr, x1 - r * 0.1, y1 + r * 0.1);
    // A vein pair starts at (c + r * t, c - r * t), a point on the midrib. The offsets (0.4, 0.1)
    // and (-0.1, -0.4) mirror each other about that diagonal, so the veins leave it at equal
    // angles. One stroke after the loop paints them together with the midrib.
    for (const double t : {-0.3, 0.15}) {
        const double x = c + r * t;
        const double y = c - r * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + r * 0.4, y + r * 0.1);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - r * 0.1, y - r * 0.4);
    }
    cairo_stroke(cr);
}

// Lays the characters side by side in cells of equal size, so character i starts at cellW * i;
// with cells 40 wide the third one begins at 80. The text is taken byte by byte, so it must
// consist of single-byte characters.
void drawDigitAtlas(cairo_t* cr, const std::string& text, double cellW, double cellH) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const double x = cellW * static_cast<double>(i);
        cairo_save(cr);
        cairo_rectangle(cr, x, 0, cellW, cellH);
        // The clip keeps the thick outline and the shadow out of the neighbouring cells. It is
        // lifted by the restore at the end of the loop, without which the next cell would be
        // clipped away.
        cairo_clip(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, cellH * 0.78);
        const char glyph[2] = {text[i], 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, glyph, &ext);
        // Centres the visible ink rather than the advance width. In a cell 40 wide, a glyph 20
        // wide with a bearing of 2 starts at x + 20 - 10 - 2 = x + 8, so its ink covers x + 10 to
        // x + 30.
        const double gx = x + cellW / 2 - ext.width / 2 - ext.x_bearing;
        // One baseline for every cell, where the digits sit centred.
        cairo_text_extents_t digit;
        cairo_text_extents(cr, "0", &digit);
        // The bearing is negative for ink above the baseline. For a cell of 50 and a zero of
        // height 30 with bearing -30, the baseline is at 25 - 15 + 30 = 40 and the digit fills 10
        // to 40.
        const double gy = cellH / 2 - digit.height / 2 - digit.y_bearing;
        // A drop shadow to the lower right, then the outline and the lit body.
        cairo_move_to(cr, gx + cellW * 0.04, gy + cellH * 0.04);
        cairo_text_path(cr, glyph);
        setColor(cr, palette::kWoodDark, 0.55);
        cairo_set_line_width(cr, cellW * 0.16);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, gx, gy);
        cairo_text_path(cr, glyph);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, cellW * 0.14);
        // Half of the outline's width falls inside the glyph, and the fill that follows covers it.
        // About 0.07 of the cell width remains visible around the body.
        cairo_stroke_preserve(cr);
        // The gradient is tied to the cell and not to the glyph, so characters of different
        // heights share the same light.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cellH * 0.15, 0, cellH * 0.85);
        const Rgb top = palette::kGold.shade(0.7), bottom = palette::kGold.shade(-0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, palette::kGold.r, palette::kGold.g, palette::kGold.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

// A glow, ten rays and a golden star, painted from back to front. The rays are shifted by half a
// step, so the first points 18 degrees below three o'clock.
void drawStarMarker(cairo_t* cr, double size) {
    const double m = size / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(m, m, 0, m, m, m);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.75, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.85, 0.35, 0.4);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0);
    circle(cr, m, m, m);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 10; ++i) {  // rays, so the turning reads
        const double a = i * kTau / 10 + kTau / 20;
        cairo_move_to(cr, m + size * 0.3 * std::cos(a), m + size * 0.3 * std::sin(a));
        cairo_line_to(cr, m + size * 0.47 * std::cos(a), m + size * 0.47 * std::sin(a));
    }
    strokeWith(cr, palette::kGold.shade(0.6), size * 0.03, 0.8);
    shinyStar(cr, m, m, size * 0.3, palette::kGold);
    // The highlight at the upper left of the star.
    fillCircle(cr, m - size * 0.07, m - size * 0.1, size * 0.05, kWhite, 0.8);
}

// Draws the emblem for a goal. "ghost" and "paw" return early; any other name, including an empty
// one, ends at the witch's hat.
void drawGoalIcon(cairo_t* cr, const std::string& goal, double size) {
    const double s = size;
    if (goal == "ghost") {
        // A round head and a wavy hem, with two dark eyes.
        cairo_new_path(cr);
        // The end angle is smaller than the start, so cairo adds a full turn and the arc runs from
        // the left over the top to the right. It spans 0.2s to 0.8s, the width of the body below.
        cairo_arc(cr, s / 2, s * 0.42, s * 0.3, kPi, 0);
        cairo_line_to(cr, s * 0.8, s * 0.82);
        // Four scallops of 0.15s lead from 0.8s back to 0.2s, and closing the path then draws the
        // left side up to the start of the arc.
        for (int i = 0; i < 4; ++i) {
            const double x = s * 0.8 - (i + 1) * s * 0.15;
            cairo_curve_to(cr, x + s * 0.11, s * 0.72, x + s * 0.04, s * 0.72, x, s * 0.82);
        }
        cairo_close_path(cr);
        setColor(cr, Rgb::hex(0xf4f8ff));
        cairo_fill_preserve(cr);
        strokeWith(cr, Rgb::hex(0x6a7aa0), s * 0.035);
        fillCircle(cr, s * 0.41, s * 0.42, s * 0.05, kDarkInk);
        fillCircle(cr, s * 0.59, s * 0.42, s * 0.05, kDarkInk);
        fillCircle(cr, s * 0.4, s * 0.3, s * 0.05, kWhite, 0.9);
        return;
    }
    if (goal == "paw") {
        const Rgb pad = Rgb::hex(0xe08a4a);
        fillCircle(cr, s / 2, s * 0.62, s * 0.2, pad);
        // The first element names std::pair so that the plain pairs of numbers after it can be
        // deduced; each holds a toe's position in fractions of s.
        for (const auto& [x, y] : {std::pair{0.27, 0.4}, {0.42, 0.27}, {0.58, 0.27}, {0.73, 0.4}}) {
            fillCircle(cr, s * x, s * y, s * 0.09, pad);
        }
        // The outline is meant for the large pad; the toes have none. It has to be added again
        // because fillCircle has used up the path.
        circle(cr, s / 2, s * 0.62, s * 0.2);
        strokeWith(cr, pad.shade(-0.45), s * 0.03);
        fillCircle(cr, s * 0.44, s * 0.56, s * 0.05, kWhite, 0.7);
        return;
    }
    // The witch: a tall purple hat with a gold band on a brim.
    cairo_move_to(cr, s * 0.3, s * 0.68);
    cairo_curve_to(cr, s * 0.42, s * 0.5, s * 0.5, s * 0.2, s * 0.72, s * 0.12);
    cairo_curve_to(cr, s * 0.62, s * 0.3, s * 0.66, s * 0.5, s * 0.72, s * 0.68);
    cairo_close_path(cr);
    setColor(cr, palette::kBubble[5]);
    cairo_fill_preserve(cr);
    strokeWith(cr, palette::kBubble[5].shade(-0.5), s * 0.03);
    cairo_save(cr);
    cairo_translate(cr, s / 2, s * 0.72);
    // Flattens a circle into the brim, 0.8s wide and 0.224s high. The matrix is restored before
    // painting so that the outline keeps an even width.
    cairo_scale(cr, 1, 0.28);
    circle(cr, 0, 0, s * 0.4);
    cairo_restore(cr);
    setColor(cr, palette::kBubble[5].shade(-0.2));
    cairo_fill_preserve(cr);
    strokeWith(cr, palette::kBubble[5].shade(-0.5), s * 0.03);
    // The band comes last because the brim's upper edge, at about 0.61s, overlaps it; painted
    // earlier, the lower part of the band would be hidden.
    cairo_rectangle(cr, s * 0.33, s * 0.6, s * 0.37, s * 0.06);
    setColor(cr, palette::kGold);
    cairo_fill(cr);
}

void drawIceShell(cairo_t* cr, double size) {
    // At 0.48 of the size the shell is slightly larger than the 0.46 that drawBubble uses, so at
    // equal sizes it encloses the ball.
    const double c = size / 2, r = size * 0.48;
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.1, c, c, r);
    // The stops are translucent, thinnest at 70% of the radius and densest at the rim, so what
    // lies underneath stays recognisable.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.98, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.62, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.72, 0.95, 0.7);
    cairo_arc(cr, c, c, r, 0, kTau);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeWith(cr, Rgb::hex(0xeaf8ff), r * 0.1, 0.95);
    // Frost cracks from the rim inwards.
    for (int i = 0; i < 5; ++i) {
        // The five cracks are 72 degrees apart. Each bends forward by 0.2 radians and then back to
        // -0.1 on its way from 0.95r to 0.35r, which gives the jagged look.
        const double a = i * kTau / 5 + 0.4;
        cairo_move_to(cr, c + r * 0.95 * std::cos(a), c + r * 0.95 * std::sin(a));
        cairo_line_to(cr, c + r * 0.55 * std::cos(a + 0.2), c + r * 0.55 * std::sin(a + 0.2));
        cairo_line_to(cr, c + r * 0.35 * std::cos(a - 0.1), c + r * 0.35 * std::sin(a - 0.1));
        strokeWith(cr, kWhite, r * 0.05, 0.85);
    }
    glassHighlight(cr, c, c, r);
}

void drawVinePiece(cairo_t* cr, double w, double h, int piece) {
    const Rgb stem = Rgb::hex(0x4a9a2a);
    // Pieces 5 and 6 are stretches of stem from edge to edge and differ only in the tilt of their
    // leaf. Other numbers give a round knot, larger and lighter for piece 1.
    if (piece == 5 || piece == 6) {
        roundedRect(cr, 0, h * 0.3, w, h * 0.4, h * 0.2);
        setColor(cr, stem);
        cairo_fill_preserve(cr);
        strokeWith(cr, Rgb::hex(0x2a5a1a), h * 0.08);
        leafPath(cr, w * 0.5, h * 0.3, w * 0.35, h * 0.22, piece == 5 ? -0.5 : 0.5);
        setColor(cr, Rgb::hex(0x8ad85a));
        cairo_fill(cr);
        return;
    }
    fillCircle(cr, w / 2, h / 2, std::min(w, h) * (piece == 1 ? 0.45 : 0.35),
               piece == 1 ? Rgb::hex(0x6ab83a) : stem);
    // The fill has cleared the path, so the knot's circle is repeated for the outline. Its radius
    // expression has to match the one above.
    circle(cr, w / 2, h / 2, std::min(w, h) * (piece == 1 ? 0.45 : 0.35));
    strokeWith(cr, Rgb::hex(0x2a5a1a), std::min(w, h) * 0.08);
}

// Paints one layer of a lava ball, to be stacked by the caller. The radius is the same 0.46 of the
// size as in drawBubble, so the layers line up with ordinary balls.
void drawLavaLayer(cairo_t* cr, double size, const std::string& layer) {
    const double c = size / 2, r = size * 0.46;
    if (layer == "bottom") {
        glossySphere(cr, c, c, r, Rgb::hex(0xb8300a));
    } else if (layer == "top") {
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.6, 0.1, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.4, 0, 0);
        circle(cr, c, c, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        glassHighlight(cr, c, c, r);
    } else {
        // "mark1" has five longer spokes, and any other remaining name has seven shorter ones. The
        // outer end of a spoke is turned by 0.3 radians, so the marks look swirled.
        const int spokes = layer == "mark1" ? 5 : 7;
        const double rr = layer == "mark1" ? r * 0.75 : r * 0.55;
        for (int i = 0; i < spokes; ++i) {
            const double a = i * kTau / spokes;
            cairo_move_to(cr, c + rr * 0.3 * std::cos(a), c + rr * 0.3 * std::sin(a));
            cairo_line_to(cr, c + rr * std::cos(a + 0.3), c + rr * std::sin(a + 0.3));
        }
        strokeWith(cr, Rgb::hex(0xffc040), size * 0.03, 0.9);
    }
}

// Numbers 1 to 5 use the board colours. 6 takes palette entry 0 as it is, whereas other numbers
// get the slightly darkened version of it from colorOf.
void drawAimDot(cairo_t* cr, double size, int color) {
    // Colour 6 is the rainbow ball's white dot.
    glossySphere(cr, size / 2, size / 2, size * 0.4, color == 6 ? palette::kBubble[0] : colorOf(color));
}

void drawStageButton(cairo_t* cr, double size, const std::string& look) {
    // "locked" is grey and "current" gold; any other look falls through to palette entry 3.
    const Rgb base = look == "locked"    ? Rgb::hex(0x9a9aa5)
                     : look == "current" ? palette::kGold
                                         : palette::kBubble[3];
    softShadow(cr, size / 2, size * 0.85, size * 0.4, size * 0.1, 0.35);
    glossySphere(cr, size / 2, size * 0.47, size * 0.4, base);
    if (look == "locked") {
        cairo_save(cr);
        // Puts the lock's box of half the size at (0.25, 0.22), so its middle is at (0.5, 0.47),
        // the centre of the ball. The save and restore keep the shift from reaching later drawing.
        cairo_translate(cr, size * 0.25, size * 0.22);
        drawIcon(cr, "lock", size * 0.5);
        cairo_restore(cr);
    }
}

void drawMapStrip(cairo_t* cr, double w, double h, int index) {
    // Two strips per chapter; strip 0 lies under chapter 1.
    const int chapter = std::clamp((index + 1) / 2, 1, 6);
    const std::string theme = "chapter" + std::to_string(chapter);
    const Rgb ground = themeSky(theme, 2), light = themeSky(theme, 1);
    cairo_pattern_t* land = cairo_pattern_create_linear(0, 0, w, h);
    const Rgb a = ground.shade(0.12), b = ground.shade(-0.1);
    cairo_pattern_add_color_stop_rgb(land, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(land, 1, b.r, b.g, b.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, land);
    cairo_fill(cr);
    cairo_pattern_destroy(land);
    // The path winds the same way at every strip's edge, so strips join without a seam.
    cairo_move_to(cr, w * 0.5, h);
    // The curve leaves the bottom and reaches the top at the same x and with the same slope: both
    // end directions are (-0.45w, -0.25h). Stacked strips of equal size thus continue each other
    // without a kink, and changing one control point means changing its partner.
    cairo_curve_to(cr, w * 0.05, h * 0.75, w * 0.95, h * 0.25, w * 0.5, 0);
    strokeWith(cr, palette::kWood.shade(0.45), w * 0.09, 0.85);
    // The path is traced again for the thin light line in the middle, since the broad stroke has
    // consumed it.
    cairo_move_to(cr, w * 0.5, h);
    cairo_curve_to(cr, w * 0.05, h * 0.75, w * 0.95, h * 0.25, w * 0.5, 0);
    strokeWith(cr, palette::kCream, w * 0.012, 0.5);
    // Bushes and flowers at fixed places per strip, from a small seeded sequence.
    unsigned seed = 2654435761u * static_cast<unsigned>(index + 7);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Takes the upper 24 of 32 bits and divides by 2 to the 24th, which gives a number from 0
        // up to but not including 1.
        return (seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 14; ++i) {
        const double x = next() * w, y = next() * h;
        // Keeps bushes out of the middle band, which at w = 1000 is 360 to 640. A skipped bush has
        // used two numbers of the sequence and a drawn one uses three, so changing this test or
        // the order of the draws moves everything placed afterwards.
        if (std::abs(x - w * 0.5) < w * 0.14) {
            continue;
        }
        const double r = w * (0.025 + 0.03 * next());
        softShadow(cr, x, y + r * 0.8, r * 1.1, r * 0.35, 0.25);
        // Chapter 6 derives its bushes from the theme's middle sky colour, the other chapters from
        // their ground colour.
        fillCircle(cr, x, y, r, chapter == 6 ? light.shade(-0.5) : ground.shade(-0.3));
        fillCircle(cr, x - r * 0.3, y - r * 0.3, r * 0.55,
                   chapter == 6 ? light.shade(-0.3) : ground.shade(0.15));
    }
    for (int i = 0; i < 24; ++i) {
        const double x = next() * w, y = next() * h;
        fillCircle(cr, x, y, w * 0.006, palette::kBubble[1 + i % 5].shade(0.3), 0.9);
    }
}

void drawAvatar(cairo_t* cr, double size, int index) {
    const double c = size / 2;
    // The index must not be negative, as the remainder would then point below the palette. Index
    // 7, for example, takes entry 3 in the darker version used from 5 upwards, and 7 % 3 = 1 gives
    // it the leaf.
    const Rgb face = palette::kBubble[1 + index % 5].shade(index >= 5 ? -0.2 : 0.15);
    fillCircle(cr, c, c, size * 0.48, palette::kCream);
    circle(cr, c, c, size * 0.48);
    strokeWith(cr, palette::kWoodDark, size * 0.04);
    glossySphere(cr, c, c, size * 0.38, face);
    const double eyeY = c - size * 0.05, eyeDx = size * 0.13;
    for (double dx : {-eyeDx, eyeDx}) {
        fillCircle(cr, c + dx, eyeY, size * 0.06, Rgb::hex(0xffffff));
        fillCircle(cr, c + dx + size * 0.01, eyeY + size * 0.01, size * 0.03, palette::kInk);
    }
    // From 54 to 126 degrees, the lower part of a circle, which makes a smile. The arc relies on
    // the path being empty after the last pupil was filled.
    cairo_arc(cr, c, c + size * 0.08, size * 0.12, 0.15 * kTau, 0.35 * kTau);
    strokeWith(cr, palette::kInk, size * 0.035);
    if (index % 3 == 1) {
        // A leaf on top for some of them.
        cairo_save(cr);
        cairo_translate(cr, c + size * 0.12, c - size * 0.36);
        cairo_rotate(cr, 0.6);
        cairo_scale(cr, 1, 0.5);
        circle(cr, 0, 0, size * 0.1);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, palette::kBubble[4].r, palette::kBubble[4].g, palette::kBubble[4].b);
        cairo_fill(cr);
    }
}

// The look chooses one of three pictures: "base" is the stone block with its shadow, "open" a ball
// with a tick, and anything else a golden ball with a lock. The first two return early.
void drawChapterGate(cairo_t* cr, double size, const std::string& look) {
    const double c = size / 2;
    if (look == "base") {
        softShadow(cr, c, size * 0.86, size * 0.42, size * 0.08, 0.35);
        roundedRect(cr, size * 0.1, size * 0.3, size * 0.8, size * 0.55, size * 0.12);
        cairo_set_source_rgb(cr, palette::kStone.r, palette::kStone.g, palette::kStone.b);
        cairo_fill_preserve(cr);
        strokeWith(cr, palette::kStone.shade(-0.4), size * 0.03);
        roundedRect(cr, size * 0.2, size * 0.38, size * 0.6, size * 0.12, size * 0.05);
        cairo_set_source_rgb(cr, palette::kStone.shade(0.3).r, palette::kStone.shade(0.3).g,
                             palette::kStone.shade(0.3).b);
        cairo_fill(cr);
        return;
    }
    if (look == "open") {
        glossySphere(cr, c, c, size * 0.38, palette::kBubble[4]);
        cairo_move_to(cr, size * 0.3, size * 0.52);
        cairo_line_to(cr, size * 0.45, size * 0.66);
        cairo_line_to(cr, size * 0.72, size * 0.36);
        strokeWith(cr, Rgb::hex(0xffffff), size * 0.08);
        return;
    }
    glossySphere(cr, c, c, size * 0.38, palette::kGold);
    cairo_save(cr);
    cairo_translate(cr, size * 0.25, size * 0.22);
    drawIcon(cr, "lock", size * 0.5);
    cairo_restore(cr);
}

// Draws a single frame of a named animation; the caller supplies frame from 0 to count - 1. The
// colour matters to "fall" alone. A name that matches no branch gives the star of the last one.
void drawMovementFrame(cairo_t* cr, double w, double h, const std::string& movement, int frame, int count,
                       int color) {
    // Runs from 0 on the first frame to 1 on the last: with five frames it is 0, 0.25, 0.5, 0.75
    // and 1. A single frame gets 1, the final pose, which also avoids dividing by zero. Looping
    // movements compute their own phase instead.
    const double t = count > 1 ? frame / static_cast<double>(count - 1) : 1.0;
    const double cx = w / 2, cy = h / 2, s = std::min(w, h);
    if (movement == "burst") {
        // A flash at the heart, then a ring of droplets flying out and fading.
        if (t < 0.4) {
            // The flash grows from 0.2s towards 0.36s while it fades from 0.8 to nothing, so it
            // has vanished by the time the condition stops it.
            fillCircle(cr, cx, cy, s * (0.2 + 0.4 * t), kWhite, 0.8 * (1 - t / 0.4));
        }
        const double r = s * (0.15 + 0.3 * t);
        circle(cr, cx, cy, r);
        // The added 1 keeps the pen from shrinking to nothing on the last frames; the ring
        // disappears through its opacity.
        strokeWith(cr, kWhite, s * 0.06 * (1 - t) + 1, 0.9 * (1 - t));
        for (int i = 0; i < 8; ++i) {
            const double a = i * kTau / 8 + 0.2;
            fillCircle(cr, cx + r * 1.1 * std::cos(a), cy + r * 1.1 * std::sin(a), s * 0.05 * (1 - 0.7 * t),
                       kWhite, 1 - t * 0.8);
        }
    } else if (movement == "fall") {
        // The falling ball in its own colour, stretched by its speed, with streaks trailing above it.
        const Rgb c = colorOf(color);
        const double stretch = 1 + 0.25 * t;
        for (int i = -1; i <= 1; ++i) {
            const double x = cx + i * s * 0.14, len = s * (0.12 + 0.22 * t) * (i == 0 ? 1.2 : 0.8);
            // The streaks start inside the ball's upper part, and the ball is painted over them.
            // The middle one is longest, and they lengthen and brighten as t grows.
            cairo_move_to(cr, x, cy - s * 0.3);
            cairo_line_to(cr, x, cy - s * 0.3 - len);
            strokeWith(cr, c.shade(0.6), s * 0.035, 0.3 + 0.5 * t);
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The ball gets up to 1.25 times as tall and about 0.89 times as wide. Width squared times
        // height stays constant, as for a real ball that keeps its volume. The origin was moved
        // first so that it stretches about its own centre.
        cairo_scale(cr, 1 / std::sqrt(stretch), stretch);
        glossySphere(cr, 0, 0, s * 0.3, c);
        cairo_restore(cr);
    } else if (movement == "shimmer") {
        // A glint sweeping across a bubble.
        const double x = cx - s * 0.35 + s * 0.7 * t;
        cairo_save(cr);
        circle(cr, cx, cy, s * 0.42);
        // Cuts the slanted band to a circle of 0.42s, so the glint doesn't leave the bubble. The
        // restore below removes the clip.
        cairo_clip(cr);
        cairo_move_to(cr, x - s * 0.08, cy - s * 0.5);
        cairo_line_to(cr, x + s * 0.04, cy - s * 0.5);
        cairo_line_to(cr, x - s * 0.04, cy + s * 0.5);
        cairo_line_to(cr, x - s * 0.16, cy + s * 0.5);
        cairo_close_path(cr);
        // The sine is zero at t = 0 and t = 1 and peaks halfway, so the glint fades in and out
        // instead of popping up at the edge.
        setColor(cr, kWhite, 0.7 * std::sin(t * kPi));
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (movement == "banner") {
        // A ribbon unrolling from the middle.
        const double bw = w * (0.2 + 0.8 * t);
        cairo_save(cr);
        cairo_translate(cr, (w - bw) / 2, 0);
        // The ribbon is drawn afresh at its present width, from 20% to 100% of w, and shifted to
        // stay centred. Scaling a finished one would squeeze its outlines and tails.
        drawRibbon(cr, bw, h, palette::kBubble[1]);
        cairo_restore(cr);
    } else if (movement == "ring") {
        // A bright ring spreading out and thinning, with a soft glow inside (tinted by the armature).
        const double r = s * (0.12 + 0.34 * t);
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0);
        // The glow is clear in the middle and strongest at the ring, and it is gone when t reaches
        // 1.
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0.45 * (1 - t));
        circle(cr, cx, cy, r);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        circle(cr, cx, cy, r);
        strokeWith(cr, kWhite, s * (0.08 * (1 - t) + 0.01), 1 - 0.85 * t);
    } else if (movement == "spinner") {
        // Eight dots round a circle; the bright one goes round once over the frames.
        for (int i = 0; i < 8; ++i) {
            const double a = i * kTau / 8 - kPi / 2;
            // Counts how many steps dot i is behind the bright one. C++ keeps the sign in a
            // remainder, hence the extra + 8: frame 1 and dot 3 give -2, then 6. That makes k =
            // 0.25, a small and faint dot, while the dot with behind = 0 is full.
            const int behind = ((frame - i) % 8 + 8) % 8;
            const double k = 1 - behind / 8.0;
            fillCircle(cr, cx + s * 0.34 * std::cos(a), cy + s * 0.34 * std::sin(a), s * (0.05 + 0.04 * k),
                       kWhite, 0.25 + 0.75 * k * k);
        }
    } else if (movement == "sparkle") {
        // Three four-pointed twinkles, each on its own phase, so a looping pass has no seam.
        const std::array<std::array<double, 3>, 3> spots = {
            {{-0.22, -0.2, 0.0}, {0.25, -0.05, 0.33}, {-0.02, 0.26, 0.66}}};
        // Divides by count, not count - 1, so the last frame is one step short of the first and a
        // loop shows no doubled frame. The squared sine below repeats after a phase of 1, whatever
        // offset a spot adds.
        const double phase = count > 0 ? frame / static_cast<double>(count) : 0;
        for (const auto& spot : spots) {
            const double k = std::pow(std::sin((phase + spot[2]) * kPi), 2);
            // A twinkle that is almost out is skipped, as its star would be vanishingly small.
            if (k < 0.02) {
                continue;
            }
            const double x = cx + spot[0] * s, y = cy + spot[1] * s, r = s * 0.16 * k;
            fillCircle(cr, x, y, r * 0.6, kWhite, 0.35 * k);
            starPath(cr, x, y, r, r * 0.18, 4);
            setColor(cr, kWhite, 0.95 * k);
            cairo_fill(cr);
        }
    } else if (movement == "give") {
        // The glow behind an item handed over: a warm disc and twelve rays that open out and turn a little,
        // brightest halfway, so the item shows against light.
        const double open = std::sin(std::min(t, 1.0) * kPi * 0.5), fade = t < 0.7 ? 1.0 : (1 - t) / 0.3;
        // The fan turns by 30 degrees over the whole run, which is exactly the distance between
        // two of its twelve rays. The length grows with open, from 0.22s to 0.48s, while fade
        // holds at 1 until t = 0.7 and then drops to 0.
        const double turn = t * kPi / 6, inner = s * 0.1, outer = s * (0.22 + 0.26 * open);
        for (int i = 0; i < 12; ++i) {
            const double a = turn + i * kTau / 12, half = kTau / 48;
            cairo_move_to(cr, cx + inner * std::cos(a - half), cy + inner * std::sin(a - half));
            cairo_line_to(cr, cx + outer * std::cos(a), cy + outer * std::sin(a));
            cairo_line_to(cr, cx + inner * std::cos(a + half), cy + inner * std::sin(a + half));
            cairo_close_path(cr);
            setColor(cr, i % 2 == 0 ? Rgb::hex(0xffe27a) : Rgb::hex(0xfff4d8), 0.75 * fade);
            cairo_fill(cr);
        }
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 0.3);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.8, 0.9 * fade);
        cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 0.85, 0.35, 0.45 * fade * open);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0);
        circle(cr, cx, cy, s * 0.3);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    } else if (movement == "gift") {
        // Confetti thrown up from an opened gift: paper bits of the five ball colours fly out on arcs,
        // tumble and fade, with a white flash at the start.
        static const std::array<unsigned, 5> paper = {0xe8403a, 0xf6c12e, 0x3a8ee8, 0x47bd55, 0x9d5bd8};
        if (t < 0.3) {
            fillCircle(cr, cx, cy, s * (0.08 + 0.2 * t / 0.3), kWhite, 0.8 * (1 - t / 0.3));
        }
        for (int i = 0; i < 14; ++i) {
            // The bits start in a fan of about 74 degrees to either side of straight up. (i * 7) %
            // 5 shuffles the speeds between 0.3 and 0.42, so neighbours don't fly in step.
            const double a = -kPi / 2 + (i - 6.5) * 0.2, speed = 0.3 + 0.12 * ((i * 7) % 5) / 4.0;
            // Straight motion plus a term in t squared that pulls downwards. Bit 6 flies almost
            // straight up at speed 0.36, is highest near t = 0.5 and ends about where it started.
            const double x = cx + s * speed * std::cos(a) * t,
                         y = cy + s * (speed * std::sin(a) * t + 0.35 * t * t);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // A starting angle that depends on the index plus one full turn over the run,
            // clockwise for even bits and anticlockwise for odd ones.
            cairo_rotate(cr, i * 1.3 + t * kTau * (i % 2 == 0 ? 1 : -1));
            cairo_rectangle(cr, -s * 0.035, -s * 0.018, s * 0.07, s * 0.036);
            setColor(cr, Rgb::hex(paper[static_cast<std::size_t>(i) % paper.size()]), 1 - 0.8 * t);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else if (movement == "leaf") {
        // A leaf tumbling down and fading.
        const double y = cy - s * 0.3 + s * 0.55 * t, x = cx + s * 0.18 * std::sin(t * kTau);
        // The leaf rocks through one and a half swings, up to 1.1 radians either way, while it
        // drifts once to each side, so the two motions don't look locked together.
        leafPath(cr, x, y, s * 0.34, s * 0.12, std::sin(t * kTau * 1.5) * 1.1);
        setColor(cr, Rgb::hex(0x5fbf4a), 1 - 0.7 * t);
        cairo_fill_preserve(cr);
        strokeWith(cr, Rgb::hex(0x2f6e2a), s * 0.02, 1 - 0.7 * t);
    } else if (movement == "arrow") {
        // A chevron rising and brightening, then fading, over the launcher.
        const double y = cy + s * 0.12 - s * 0.24 * t, a = std::sin(t * kPi);
        // The chevron is drawn twice, a broad golden line and then a narrow white core, and traced
        // again because the first stroke clears the path. Both share the opacity a, which is zero
        // on the first and last frame.
        cairo_move_to(cr, cx - s * 0.24, y + s * 0.14);
        cairo_line_to(cr, cx, y - s * 0.12);
        cairo_line_to(cr, cx + s * 0.24, y + s * 0.14);
        strokeWith(cr, palette::kGold, s * 0.1, a);
        cairo_move_to(cr, cx - s * 0.24, y + s * 0.14);
        cairo_line_to(cr, cx, y - s * 0.12);
        cairo_line_to(cr, cx + s * 0.24, y + s * 0.14);
        strokeWith(cr, kWhite, s * 0.04, a);
    } else if (movement == "check") {
        // A green disc popping in and a tick drawn across it.
        const double pop = std::min(1.0, t * 2.5);
        // The disc grows with pop until t = 0.4 and passes its final size on the way: at pop =
        // 0.95 the factor is 1.045, and from 1 on it is 1.0. That small overshoot is the pop.
        glossySphere(cr, cx, cy, s * 0.36 * (pop < 1 ? pop * 1.1 : 1.0), palette::kBubble[4]);
        const double d = std::clamp((t - 0.3) / 0.7, 0.0, 1.0);
        if (d > 0) {
            const double ax = cx - s * 0.17, ay = cy, bx = cx - s * 0.04, by = cy + s * 0.13,
                         ex = cx + s * 0.19, ey = cy - s * 0.14;
            cairo_move_to(cr, ax, ay);
            // The tick is drawn in proportion to d: the first 40% goes into the short leg and the
            // rest into the long one. At d = 0.2 the line ends halfway down the short leg, at d =
            // 0.7 halfway up the long one.
            if (d < 0.4) {
                cairo_line_to(cr, ax + (bx - ax) * d / 0.4, ay + (by - ay) * d / 0.4);
            } else {
                const double k = (d - 0.4) / 0.6;
                cairo_line_to(cr, bx, by);
                cairo_line_to(cr, bx + (ex - bx) * k, by + (ey - by) * k);
            }
            strokeWith(cr, kWhite, s * 0.08);
        }
    } else if (movement == "flame") {
        // The fireball's flame, flickering through a looping pass.
        const double phase = count > 0 ? frame / static_cast<double>(count) * kTau : 0;
        // The flicker adds sines at whole multiples of the phase, so it returns to its start after
        // a full turn. The width below uses 2 - k, which makes the flame narrower when it is
        // taller.
        const double k = 1 + 0.08 * std::sin(phase) + 0.04 * std::sin(phase * 3);
        flame(cr, cx + s * 0.03 * std::sin(phase * 2), cy + s * 0.3, s * 0.62 * (2 - k), s * 0.62 * k,
              Rgb::hex(0xff7a1a), Rgb::hex(0xffd84a));
    } else {
        // A star popping in: grows past its size, settles, then sparkles.
        const double k = t < 0.6 ? t / 0.6 * 1.2 : 1.2 - (t - 0.6) / 0.4 * 0.2;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The star starts turned by 0.6 radians and straightens as t reaches 1. It is drawn at the
        // origin so that it turns about its own centre.
        cairo_rotate(cr, (1 - t) * 0.6);
        shinyStar(cr, 0, 0, s * 0.38 * k, palette::kGold);
        cairo_restore(cr);
        if (t > 0.6) {
            // The small sparkle at the upper right grows from nothing at t = 0.6 to 0.08s at the
            // end.
            starPath(cr, cx + s * 0.3, cy - s * 0.3, s * 0.08 * (t - 0.6) / 0.4, s * 0.02, 4);
            setColor(cr, kWhite);
            cairo_fill(cr);
        }
    }
}

// Draws either the groove or the fill, both on the same w by h canvas with fully round ends. For
// the fill h must be above zero: the stripes advance by a multiple of h, and a step of zero would
// never reach the end of the loop.
void drawLoadingBar(cairo_t* cr, double w, double h, bool trough) {
    const double r = h / 2;
    if (trough) {
        // The groove the bar runs in: dark wood, sunk, with a light lower lip.
        roundedRect(cr, 0, 0, w, h, r);
        setColor(cr, palette::kWoodDark);
        cairo_fill(cr);
        roundedRect(cr, h * 0.12, h * 0.12, w - h * 0.24, h * 0.76, r * 0.76);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.10, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.19, 0.10);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    // The fill: a glossy green band lit from above, with light stripes.
    const Rgb c = palette::kBubble[4];
    roundedRect(cr, 0, 0, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = c.shade(0.45), bottom = c.shade(-0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // The rounded shape kept from the fill becomes the clip, which confines the stripes and the
    // gloss to the bar. It is released before the outline, or the outer part of that line would be
    // cut.
    cairo_clip(cr);
    // Starts one height left of the bar because the stripes lean to the right. With h = 20 the
    // first covers -20 to -8 at the bottom and -6 to 6 at the top, so the left end isn't bare; the
    // next follows 32 further on.
    for (double x = -h; x < w + h; x += h * 1.6) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.6, h);
        cairo_line_to(cr, x + h * 1.3, 0);
        cairo_line_to(cr, x + h * 0.7, 0);
        cairo_close_path(cr);
    }
    setColor(cr, kWhite, 0.16);
    cairo_fill(cr);
    roundedRect(cr, r * 0.5, h * 0.12, w - r, h * 0.28, h * 0.14);
    setColor(cr, kWhite, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    strokeWith(cr, c.shade(-0.55), std::max(1.0, h * 0.06));
}

void drawToastPlate(cairo_t* cr, double w, double h) {
    // A dark, glassy wooden plate for light text, with a cream inner line and a soft shadow below.
    const double r = std::min(w, h) * 0.3;
    // The shadow is painted first and 4% of the height lower than the plate, so it shows along the
    // bottom edge.
    roundedRect(cr, w * 0.01, h * 0.06, w * 0.98, h * 0.92, r);
    setColor(cr, kBlack, 0.25);
    cairo_fill(cr);
    roundedRect(cr, w * 0.01, h * 0.02, w * 0.98, h * 0.9, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.38, 0.24, 0.12, 0.94);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.22, 0.13, 0.06, 0.94);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, palette::kWoodDark);
    cairo_set_line_width(cr, std::max(2.0, h * 0.03));
    cairo_stroke(cr);
    // The cream line keeps at least 4 units from the plate's edge, so on a low plate it doesn't
    // run into the outline, which is itself at least 2 wide.
    const double inset = std::max(4.0, h * 0.07);
    roundedRect(cr, w * 0.01 + inset, h * 0.02 + inset, w * 0.98 - 2 * inset, h * 0.9 - 2 * inset, r * 0.7);
    setColor(cr, palette::kCream, 0.45);
    cairo_set_line_width(cr, std::max(1.5, h * 0.012));
    cairo_stroke(cr);
    roundedRect(cr, w * 0.06, h * 0.07, w * 0.88, h * 0.2, h * 0.1);
    setColor(cr, kWhite, 0.08);
    cairo_fill(cr);
}

void drawCharacter(cairo_t* cr, double size, int index) {
    // Eight critters told apart by body colour and ears: squirrel, frog, owl, fox, bunny, bear, cat, bat.
    struct Look {
        Rgb body;
        // Selects the shape that the ear lambda below draws. Round ears are discs; the others are
        // triangles that differ in height, and tufts get a dot near the tip.
        int ears;  // 0 round, 1 pointed, 2 long, 3 tufts
    };
    const Look looks[8] = {{Rgb::hex(0xc87a3a), 3}, {palette::kBubble[4], 0}, {Rgb::hex(0x9a7a5a), 1},
                           {Rgb::hex(0xe8743a), 1}, {Rgb::hex(0xf0e6e0), 2},  {Rgb::hex(0x8a5a3a), 0},
                           {Rgb::hex(0x9a9aa8), 1}, {palette::kBubble[5], 1}};
    // Index 1 is the first row and 8 the last. The added 8 lets 0 wrap to the last row instead of
    // reading before the table, and 9 starts again at the first.
    const Look& look = looks[(index - 1 + 8) % 8];
    const double c = size / 2;
    const double r = size * 0.34;
    softShadow(cr, c, size * 0.9, r * 0.9, size * 0.05, 0.25);
    auto ear = [&](double side) {
        const double ex = c + side * r * 0.62;
        const double ey = c - r * 0.78;
        setColor(cr, look.body.shade(-0.15));
        if (look.ears == 0) {
            cairo_arc(cr, ex, ey, r * 0.28, 0, 2 * 3.14159265);
        } else {
            // Long ears rise 1.1r above their anchor, pointed and tufted ones 0.55r.
            const double tall = look.ears == 2 ? r * 1.1 : r * 0.55;
            cairo_move_to(cr, ex - r * 0.26, ey + r * 0.2);
            cairo_line_to(cr, ex + side * r * 0.05, ey - tall);
            cairo_line_to(cr, ex + r * 0.26, ey + r * 0.2);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        if (look.ears == 3) {
            setColor(cr, look.body.shade(-0.4));
            cairo_arc(cr, ex + side * r * 0.05, ey - r * 0.5, r * 0.1, 0, 2 * 3.14159265);
            cairo_fill(cr);
        }
    };
    // The ears are painted before the head, which covers their lower ends so that they seem to
    // grow out of it.
    ear(-1);
    ear(1);
    glossySphere(cr, c, c + size * 0.04, r, look.body);
    // The face: a light muzzle, two eyes with glints, cheeks and a smile.
    setColor(cr, look.body.shade(0.55));
    cairo_save(cr);
    cairo_translate(cr, c, c + r * 0.35);
    // The muzzle is a circle flattened to 0.7 of its height. Its colour was set before the save,
    // so it is still the source after the restore.
    cairo_scale(cr, 1, 0.7);
    cairo_arc(cr, 0, 0, r * 0.55, 0, 2 * 3.14159265);
    cairo_restore(cr);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        setColor(cr, Rgb::hex(0xffffff));
        cairo_arc(cr, c + side * r * 0.36, c - r * 0.08, r * 0.2, 0, 2 * 3.14159265);
        cairo_fill(cr);
        setColor(cr, palette::kInk.shade(-0.5));
        // The pupil sits a little nearer the nose than the white and slightly lower, and the glint
        // goes on after it. The order white, pupil, glint has to stay.
        cairo_arc(cr, c + side * r * 0.33, c - r * 0.05, r * 0.12, 0, 2 * 3.14159265);
        cairo_fill(cr);
        setColor(cr, Rgb::hex(0xffffff));
        cairo_arc(cr, c + side * r * 0.3, c - r * 0.1, r * 0.04, 0, 2 * 3.14159265);
        cairo_fill(cr);
        setColor(cr, Rgb::hex(0xf07a8a), 0.6);
        cairo_arc(cr, c + side * r * 0.62, c + r * 0.3, r * 0.12, 0, 2 * 3.14159265);
        cairo_fill(cr);
    }
    setColor(cr, palette::kInk.shade(-0.3));
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // From 36 to 144 degrees, the lower part of a circle, hence a smile. The round caps set just
    // above soften its ends.
    cairo_arc(cr, c, c + r * 0.28, r * 0.2, 0.2 * 3.14159265, 0.8 * 3.14159265);
    cairo_stroke(cr);
    glassHighlight(cr, c, c + size * 0.04, r);
}

void drawSignInSlot(cairo_t* cr, double w, double h, const std::string& look) {
    // "today" is gold, "claimed" a light tint of palette entry 4, and any other look a muted
    // cream.
    const Rgb base = look == "today"     ? palette::kGold
                     : look == "claimed" ? palette::kBubble[4].shade(0.35)
                                         : palette::kCream.shade(-0.08);
    const double r = std::min(w, h) * 0.12;
    // The glow goes under the card and spreads over the whole canvas, so it shows in the narrow
    // margin around the card.
    if (look == "today") {
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) * 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
    }
    roundedRect(cr, w * 0.04, h * 0.05, w * 0.92, h * 0.92, r);
    setColor(cr, palette::kWoodDark, 0.5);
    cairo_fill(cr);
    roundedRect(cr, w * 0.04, h * 0.03, w * 0.92, h * 0.9, r);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = base.shade(0.35), bottom = base.shade(-0.1);
    cairo_pattern_add_color_stop_rgb(body, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(body, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    strokeWith(cr, look == "today" ? palette::kWood : palette::kWood.shade(0.3), std::max(3.0, w * 0.03));
    // A lighter window in the middle where the reward stands.
    fillCircle(cr, w / 2, h * 0.44, std::min(w, h) * 0.3, kWhite, look == "claimed" ? 0.25 : 0.45);
}

void drawGiftWrap(cairo_t* cr, double w, double h) {
    roundedRect(cr, w * 0.06, h * 0.05, w * 0.88, h * 0.88, std::min(w, h) * 0.1);
    // The wrap is only 35% opaque, so what the caller painted before it remains visible through
    // it.
    setColor(cr, palette::kBubble[3].shade(0.6), 0.35);
    cairo_fill(cr);
    const Rgb ribbon = palette::kBubble[1];
    // Both ribbon strips go into one path. Filled separately at 90%, they would show a darker
    // square where they cross.
    cairo_rectangle(cr, w * 0.46, h * 0.05, w * 0.08, h * 0.88);
    cairo_rectangle(cr, w * 0.06, h * 0.445, w * 0.88, h * 0.07);
    setColor(cr, ribbon, 0.9);
    cairo_fill(cr);
    // The bow: two loops and a knot at the crossing.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + side * w * 0.13, h * 0.4);
        // Turns a circle of radius 1 into an ellipse of the two given half axes. The scale is
        // undone before the stroke; left in place, it would multiply the pen's width as well.
        cairo_scale(cr, w * 0.14, h * 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, ribbon.shade(0.15));
        cairo_fill_preserve(cr);
        strokeWith(cr, ribbon.shade(-0.35), std::max(2.0, w * 0.015));
    }
    fillCircle(cr, w / 2, h * 0.42, w * 0.06, ribbon.shade(-0.15));
    glassHighlight(cr, w * 0.3, h * 0.25, w * 0.12);
}

void drawLantern(cairo_t* cr, double w, double h) {
    const Rgb red = palette::kBubble[1];
    const Rgb gold = palette::kBubble[2];
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w / 2, h * 0.16);
    strokeWith(cr, gold.shade(-0.4), std::max(2.0, w * 0.03));
    // The two caps span 0.14h to 0.2h and 0.74h to 0.8h. The paper body, painted next, reaches
    // from 0.18h to 0.76h and overlaps both, which leaves no gap.
    cairo_rectangle(cr, w * 0.34, h * 0.14, w * 0.32, h * 0.06);
    cairo_rectangle(cr, w * 0.34, h * 0.74, w * 0.32, h * 0.06);
    setColor(cr, gold);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.47);
    cairo_scale(cr, w * 0.44, h * 0.29);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, red);
    cairo_fill_preserve(cr);
    strokeWith(cr, red.shade(-0.4), std::max(2.0, w * 0.025));
    // The ribs of the paper.
    for (double k : {-0.5, 0.0, 0.5}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.47);
        // An ellipse supplies two ribs, its left and its right side: k = 0.5 has a half width of
        // 0.24w, and k = 0 one of 0.02w that reads as the middle line. The added 0.02w also keeps
        // the scale above zero, since cairo can't use a matrix that can't be inverted and would
        // put the context into an error state.
        cairo_scale(cr, w * 0.44 * std::abs(k) + w * 0.02, h * 0.29);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        strokeWith(cr, red.shade(-0.25), std::max(1.5, w * 0.015));
    }
    for (double x : {0.42, 0.5, 0.58}) {
        // The three threads of the tassel hang from the lower edge of the bottom cap, at 0.8h.
        cairo_move_to(cr, w * x, h * 0.8);
        cairo_line_to(cr, w * x, h * 0.97);
    }
    strokeWith(cr, gold, std::max(2.0, w * 0.025));
    glassHighlight(cr, w * 0.38, h * 0.36, w * 0.1);
}

void drawCrown(cairo_t* cr, double size, int place) {
    // Place 1 is gold and 2 silver; any other place gets the copper tone.
    const Rgb metal = place == 1 ? Rgb::hex(0xf2c230) : place == 2 ? Rgb::hex(0xc8d0d8) : Rgb::hex(0xc27a3a);
    const double s = size;
    cairo_move_to(cr, s * 0.12, s * 0.78);
    cairo_line_to(cr, s * 0.1, s * 0.3);
    cairo_line_to(cr, s * 0.32, s * 0.52);
    cairo_line_to(cr, s * 0.5, s * 0.18);
    cairo_line_to(cr, s * 0.68, s * 0.52);
    cairo_line_to(cr, s * 0.9, s * 0.3);
    cairo_line_to(cr, s * 0.88, s * 0.78);
    cairo_close_path(cr);
    setColor(cr, metal);
    cairo_fill_preserve(cr);
    strokeWith(cr, metal.shade(-0.45), std::max(2.0, s * 0.04));
    // The band spans 0.72s to 0.84s and is laid over the crown's lower edge at 0.78s.
    cairo_rectangle(cr, s * 0.12, s * 0.72, s * 0.76, s * 0.12);
    setColor(cr, metal.shade(-0.2));
    cairo_fill(cr);
    for (double x : {0.1, 0.5, 0.9}) {
        // The balls sit on the three points, centred 0.02s above the corners of the outline. The
        // middle point is higher, so it has a height of its own.
        fillCircle(cr, s * x, x == 0.5 ? s * 0.16 : s * 0.28, s * 0.06, metal.shade(0.3));
    }
    fillCircle(cr, s * 0.5, s * 0.62, s * 0.07, palette::kBubble[1]);
    glassHighlight(cr, s * 0.36, s * 0.5, s * 0.06);
}

void drawShareLogo(cairo_t* cr, double w, double h) {
    roundedRect(cr, w * 0.04, h * 0.08, w * 0.92, h * 0.84, h * 0.3);
    setColor(cr, Rgb::hex(0xfff6e0), 0.9);
    cairo_fill_preserve(cr);
    strokeWith(cr, palette::kBubble[2].shade(-0.4), std::max(2.0, h * 0.04));
    const double r = h * 0.26;
    // Pairs of a horizontal position, as a fraction of the width, and a palette entry.
    const std::array<std::pair<double, int>, 3> bubbles = {{{0.3, 1}, {0.5, 3}, {0.7, 4}}};
    for (const auto& [x, colour] : bubbles) {
        fillCircle(cr, w * x, h * 0.5, r, palette::kBubble[colour]);
        glassHighlight(cr, w * x - r * 0.35, h * 0.5 - r * 0.35, r * 0.3);
    }
}

// Paints a decorative grid in the style of a square code. The cells come from a fixed number
// sequence and from no data, so the picture is the same each time and carries no message.
void drawShareCode(cairo_t* cr, double size) {
    cairo_rectangle(cr, 0, 0, size, size);
    setColor(cr, Rgb::hex(0xffffff));
    cairo_fill(cr);
    constexpr int kCells = 21;
    // Two extra cells leave a light margin of one cell all round: at size 230 a cell is 10 and the
    // grid covers 10 to 220.
    const double cell = size / (kCells + 2);
    std::uint32_t seed = 20261227;
    auto corner = [](int x, int y) {
        return (x < 7 && y < 7) || (x >= kCells - 7 && y < 7) || (x < 7 && y >= kCells - 7);
    };
    for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
            // The sequence advances for the corner cells too, before they are overruled. The
            // pattern elsewhere therefore doesn't depend on how the corners are drawn.
            seed = seed * 1664525u + 1013904223u;
            bool dark = (seed >> 28) % 2 == 0;
            if (corner(x, y)) {
                // Brings a corner cell to coordinates from 0 to 6 within its block: x = 14 becomes
                // 0 and x = 20 becomes 6. Distance 0 or 6 is the dark frame, 2 to 4 the dark
                // middle, and the ring between them stays light.
                const int cx = x < 7 ? x : x - (kCells - 7);
                const int cy = y < 7 ? y : y - (kCells - 7);
                const bool ring = cx == 0 || cx == 6 || cy == 0 || cy == 6;
                const bool centre = cx >= 2 && cx <= 4 && cy >= 2 && cy <= 4;
                dark = ring || centre;
            }
            if (dark) {
                cairo_rectangle(cr, cell * (x + 1), cell * (y + 1), cell, cell);
            }
        }
    }
    setColor(cr, kDarkInk);
    cairo_fill(cr);
}

// Paints one page of the story: 1 is the witch, 2 the caught friends, and any other index the
// hero. The backdrop fills the canvas and has to come first; the "title" theme also brings its own
// drifting bubbles.
void drawStory(cairo_t* cr, double w, double h, int index) {
    drawBackground(cr, w, h, index == 1 ? "chapter4" : index == 2 ? "chapter2" : "title");
    if (index == 1) {
        // The witch on her broom against a large moon, a trail of bubbles behind her.
        fillCircle(cr, w * 0.66, h * 0.22, w * 0.16, Rgb::hex(0xfff0c0), 0.85);
        cairo_save(cr);
        cairo_translate(cr, w * 0.6, h * 0.26);
        // The witch is drawn around the middle of the broom and turned as a whole by -0.25
        // radians, so the right end points upwards. Parts inside this block use offsets from that
        // point.
        cairo_rotate(cr, -0.25);
        cairo_rectangle(cr, -w * 0.2, -h * 0.006, w * 0.4, h * 0.012);
        setColor(cr, palette::kWoodDark);
        cairo_fill(cr);
        cairo_move_to(cr, -w * 0.05, 0);
        cairo_line_to(cr, w * 0.05, 0);
        cairo_line_to(cr, 0, -h * 0.09);
        cairo_close_path(cr);
        setColor(cr, palette::kBubble[5].shade(-0.45));
        cairo_fill(cr);
        fillCircle(cr, 0, -h * 0.095, w * 0.03, palette::kBubble[4].shade(0.3));
        cairo_move_to(cr, -w * 0.05, -h * 0.11);
        cairo_line_to(cr, w * 0.05, -h * 0.11);
        cairo_line_to(cr, w * 0.01, -h * 0.19);
        cairo_close_path(cr);
        setColor(cr, palette::kNight);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int i = 0; i < 9; ++i) {
            // The trail leads to the lower left, and the bubbles shrink from 0.035w to 0.019w as
            // they get further away.
            glossySphere(cr, w * (0.38 - 0.035 * i), h * (0.3 + 0.03 * i), w * (0.035 - 0.002 * i),
                         palette::kBubble[1 + i % 5]);
        }
    } else if (index == 2) {
        // Friends of the forest, each caught inside a bubble, floating over the trees.
        for (int i = 0; i < 5; ++i) {
            const double cx = w * (0.18 + 0.16 * i), cy = h * (0.32 + 0.1 * (i % 2)), r = w * 0.09;
            cairo_save(cr);
            // The critter's box has a side of 1.4r, so moving by 0.7r puts its middle at the
            // bubble's centre. drawCharacter counts from 1, so i = 0 wraps to the last critter and
            // 1 to 4 give the first four.
            cairo_translate(cr, cx - r * 0.7, cy - r * 0.7);
            drawCharacter(cr, r * 1.4, i);
            cairo_restore(cr);
            // The tinted disc goes over the critter at 35%, which makes it appear to be inside the
            // bubble.
            fillCircle(cr, cx, cy, r, palette::kBubble[1 + i % 5].shade(0.5), 0.35);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            strokeWith(cr, kWhite, w * 0.006, 0.8);
            glassHighlight(cr, cx - r * 0.35, cy - r * 0.35, r * 0.35);
        }
    } else {
        // The hero with the launcher at the edge of the forest, bubbles ready.
        softShadow(cr, w * 0.5, h * 0.8, w * 0.22, h * 0.02, 0.35);
        cairo_save(cr);
        cairo_translate(cr, w * 0.32, h * 0.52);
        drawCharacter(cr, w * 0.36, 0);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, w * 0.62, h * 0.62);
        // The launcher is drawn in its own box of 0.22w by 0.16h at the shifted origin; the
        // restore brings back page coordinates for the balls.
        drawLauncher(cr, w * 0.22, h * 0.16);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            // (i * 2) % 5 skips every second colour, so the three balls take entries 1, 3 and 5.
            glossySphere(cr, w * (0.66 + 0.08 * i), h * 0.58, w * 0.035, palette::kBubble[1 + (i * 2) % 5]);
        }
    }
}

}  // namespace artgen

namespace artgen {

// Draws the tail first and the body over it. For w = 200 a left tail has its foot centred on 36
// and its tip at 8; the right one mirrors this with 164 and 192.
void drawHintFrame(cairo_t* cr, double w, double h, bool tailLeft) {
    const double r = std::min(w, h) * 0.22;
    const double bodyTop = h * 0.22;
    // The tail points up at the claimable button, from the left or the right corner.
    const double tx = tailLeft ? w * 0.18 : w * 0.82;
    // The foot reaches 2 units into the body, so the body covers it and no gap shows between the
    // two.
    cairo_move_to(cr, tx - w * 0.1, bodyTop + 2);
    cairo_line_to(cr, tailLeft ? w * 0.04 : w * 0.96, h * 0.02);
    cairo_line_to(cr, tx + w * 0.1, bodyTop + 2);
    cairo_close_path(cr);
    setColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kWoodDark, 0.8);
    cairo_set_line_width(cr, std::max(2.0, h * 0.03));
    cairo_stroke(cr);
    roundedRect(cr, w * 0.03, bodyTop, w * 0.94, h * 0.74, r);
    setColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kWoodDark, 0.8);
    // The line width set for the tail is still in force, so both parts get the same outline.
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.5);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "!", &ext);
    // Centres the ink of the mark in the body, whose middle is at 0.22h + 0.37h = 0.59h.
    // Subtracting the bearings matters because text is placed by its baseline origin and not by
    // the corner of its ink.
    cairo_move_to(cr, w / 2 - ext.width / 2 - ext.x_bearing,
                  bodyTop + h * 0.37 - ext.height / 2 - ext.y_bearing);
    setColor(cr, palette::kWoodDark);
    cairo_show_text(cr, "!");
}

}  // namespace artgen
