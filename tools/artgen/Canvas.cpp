/*
 * Wraps one Cairo ARGB32 surface with its drawing context and supplies the basic shapes drawn
 * through it. Drawing code takes the raw context, builds paths in pixel units with y growing
 * downwards, and leaves its result on the surface, which can then be greyed in place and written
 * as PNG. The helpers that change the transform, font or line settings bracket that in cairo_save
 * and cairo_restore, so those settings do not leak into the caller's next shape. The path helpers
 * only add a closed outline; the caller still has to fill or stroke it.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace artgen {

Rgb Rgb::shade(double t) const {
    const double target = t > 0 ? 1.0 : 0.0;
    const double k = std::clamp(std::abs(t), 0.0, 1.0);
    return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::desaturate() {
    // Cairo may hold pending drawing, so it is flushed before the bytes are read; the matching
    // mark_dirty at the end tells it that the pixels changed behind its back.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Premultiplied: lighten towards the alpha value, which is white at this coverage.
            const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
            // The upper clamp keeps the value within alpha, as premultiplied pixels require.
            // Opaque pure red (255, 0, 0) has grey 76.5, so it becomes 76.5 * 0.8 + 255 * 0.2 =
            // 112; a fully transparent pixel stays 0.
            const auto v =
                static_cast<uint32_t>(std::clamp(grey * 0.8 + a * 0.2, 0.0, static_cast<double>(a)));
            row[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    std::error_code ec;
    // The error code is deliberately not looked at: if the directory could not be made, the PNG
    // write below fails and gives the false result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap, so a 100 x 36 box
    // asked for 40 gets 18 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    constexpr double kPi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate, starting with an outer one straight up; five points give
    // ten corners 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double rr = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill,
                 const Rgb& outline, double outlineWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked box rather than the advance width or baseline; the bearings are the offset
    // from the pen position to that box.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline goes first and keeps the path, so the fill then covers its inner half and a
        // width of 4 shows as about 2 outside the letters.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glossySphere(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    cairo_save(cr);
    // Body: lit from the upper left, darkening to the lower right.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Rgb lit = base.shade(0.45), dark = base.shade(-0.45);
    cairo_pattern_add_color_stop_rgb(body, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, body);
    // Keeps the circle as the path for the rim stroke below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // Rim.
    setColor(cr, base.shade(-0.6), 0.9);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // Reflected light along the lower right edge.
    cairo_arc(cr, cx, cy, r * 0.86, 0.1 * std::numbers::pi, 0.45 * std::numbers::pi);
    setColor(cr, base.shade(0.5), 0.55);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    glassHighlight(cr, cx, cy, r);
}

void glassHighlight(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.36, cy - r * 0.42);
    cairo_rotate(cr, -std::numbers::pi / 5);
    // In the scaled space a unit circle and unit gradient become a tilted ellipse of 0.42r by
    // 0.24r.
    cairo_scale(cr, r * 0.42, r * 0.24);
    cairo_pattern_t* hl = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(hl, 0.6, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(hl, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, hl);
    cairo_fill(cr);
    cairo_pattern_destroy(hl);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_arc(cr, cx + r * 0.45, cy + r * 0.42, r * 0.08, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Both radii must be non-zero, since Cairo rejects a matrix that cannot be inverted and puts
    // the context into an error state.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace artgen
